// CreateFontIndirectA and CreateFontA: a font object only records its LOGFONTA; the face is
// looked up and sized the first time text is measured or drawn with it.
#include <cstring>
#include <mutex>
#include <new>

#include "gdi/font.h"
#include "gdi/font_face.h"
#include "gdi/text_codec.h"
#include "kernel/faults.h"

namespace zp::gdi {

// Stores its own copy of the LOGFONTA, so the caller's structure need not outlive the call. Gives
// 0 both when the allocation fails and when the handle table is full.
uintptr_t register_font(const LOGFONTA& logfont) {
  auto font = std::shared_ptr<Font>(new (std::nothrow) Font);
  if (!font) return 0;
  font->logfont = logfont;
  // A caller may fill all 32 bytes of the name without a terminator. Forcing the last byte to zero
  // keeps later string reads inside the array, at the cost of a 32nd character.
  font->logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return register_object(std::move(font));
}

// The face is kept together with the code page it was found under, and looked up again if the
// character set now maps to a different one. The mutex stops two threads that draw with one font
// from replacing the face at the same time, and the returned shared pointer keeps a caller's face
// alive if it is replaced later.
std::shared_ptr<FontFace> face_of_font(Font& font) {
  UINT code_page = code_page_of_charset(font.logfont.lfCharSet);
  std::lock_guard lock(font.face_mutex);
  if (!font.face || font.face_code_page != code_page) {
    font.face = face_of(font.logfont);
    font.face_code_page = code_page;
  }
  return font.face;
}

// The static is initialised once, even with several threads arriving together, so each call gives
// the same handle. It goes to register_font directly and so bypasses the should_fail check in
// CreateFontIndirectA.
uintptr_t stock_font_handle() {
  static uintptr_t handle = [] {
    LOGFONTA logfont{};
    logfont.lfHeight = 16;
    logfont.lfWeight = FW_BOLD;
    logfont.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(logfont.lfFaceName, "System");
    return register_font(logfont);
  }();
  return handle;
}

}  // namespace zp::gdi

using namespace zp::gdi;

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* logfont) {
  if (logfont == nullptr) return nullptr;
  if (zp::should_fail(ZP_OP_CREATE_FONT)) return nullptr;
  return to_handle(register_font(*logfont));
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strike_out, DWORD charset,
                         DWORD out_precision, DWORD clip_precision, DWORD quality,
                         DWORD pitch_and_family, LPCSTR face_name) {
  LOGFONTA logfont{};
  logfont.lfHeight = height;
  logfont.lfWidth = width;
  logfont.lfEscapement = escapement;
  logfont.lfOrientation = orientation;
  logfont.lfWeight = weight;
  logfont.lfItalic = static_cast<BYTE>(italic);
  logfont.lfUnderline = static_cast<BYTE>(underline);
  logfont.lfStrikeOut = static_cast<BYTE>(strike_out);
  // The DWORD arguments keep only their low byte: a charset of 0x186 is stored as 0x86.
  logfont.lfCharSet = static_cast<BYTE>(charset);
  logfont.lfOutPrecision = static_cast<BYTE>(out_precision);
  logfont.lfClipPrecision = static_cast<BYTE>(clip_precision);
  logfont.lfQuality = static_cast<BYTE>(quality);
  logfont.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  // Copies at most 31 characters. The structure started zeroed, so the last byte stays the
  // terminator that strncpy does not write for a long name.
  if (face_name) std::strncpy(logfont.lfFaceName, face_name, LF_FACESIZE - 1);
  return CreateFontIndirectA(&logfont);
}

}  // extern "C"
