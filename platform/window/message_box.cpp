// MessageBoxA on a host without a screen: the box goes to standard error as UTF-8 and into
// a record that tests read back (control.h, zp_message_box).
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/code_page.h"
#include "kernel/machine.h"
#include "zoruvu_platform/user.h"

namespace zp {
namespace {

struct ShownBox {
  std::string caption;
  std::string text;
  UINT style = 0;
};

struct Record {
  std::mutex mutex;
  std::vector<ShownBox> boxes;
};

Record& record() {
  static auto* instance = new Record;
  return *instance;
}

void clear_boxes() {
  std::lock_guard<std::mutex> lock(record().mutex);
  record().boxes.clear();
}

const bool g_reset_registered = (add_reset_hook(clear_boxes), true);

// The button a headless box answers with: its default button (MB_DEFBUTTONn) among the
// buttons of its type.
int default_button(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},                   // MB_OK
      {IDOK, IDCANCEL, IDCANCEL},           // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},         // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},              // MB_YESNOCANCEL
      {IDYES, IDNO, IDNO},                  // MB_YESNO
      {IDRETRY, IDCANCEL, IDCANCEL},        // MB_RETRYCANCEL
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE},   // MB_CANCELTRYCONTINUE
  };
  const UINT buttons = type & MB_TYPEMASK;
  if (buttons > MB_CANCELTRYCONTINUE) return IDOK;
  UINT which = (type & MB_DEFMASK) >> 8;
  if (which > 2) which = 0;
  return kButtons[buttons][which];
}

std::string decode(LPCSTR text) {
  return text ? ansi_to_utf8(text, std::strlen(text), machine_config().ansi_code_page)
              : std::string();
}

// Copies `from` into `to` (size bytes, NUL-terminated), cutting only between UTF-8
// characters.
void copy_utf8(const std::string& from, char* to, size_t size) {
  if (!to || size == 0) return;
  size_t length = from.size() < size - 1 ? from.size() : size - 1;
  while (length > 0 && length < from.size() &&
         (static_cast<unsigned char>(from[length]) & 0xC0) == 0x80) {
    --length;
  }
  std::memcpy(to, from.data(), length);
  to[length] = '\0';
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  zp::ShownBox box{caption ? zp::decode(caption) : std::string("Error"), zp::decode(text), type};
  std::fprintf(stderr, "[message box] %s: %s\n", box.caption.c_str(), box.text.c_str());
  std::fflush(stderr);
  {
    std::lock_guard<std::mutex> lock(zp::record().mutex);
    zp::record().boxes.push_back(box);
  }
  return zp::default_button(type);
}

ZP_API int zp_message_box_count(void) {
  std::lock_guard<std::mutex> lock(zp::record().mutex);
  return static_cast<int>(zp::record().boxes.size());
}

ZP_API BOOL zp_message_box(int index, char* caption, size_t caption_size, char* text,
                           size_t text_size, UINT* style) {
  std::lock_guard<std::mutex> lock(zp::record().mutex);
  const auto& boxes = zp::record().boxes;
  if (index < 0 || static_cast<size_t>(index) >= boxes.size()) return FALSE;
  const zp::ShownBox& box = boxes[static_cast<size_t>(index)];
  zp::copy_utf8(box.caption, caption, caption_size);
  zp::copy_utf8(box.text, text, text_size);
  if (style) *style = box.style;
  return TRUE;
}

}  // extern "C"
