// Failures that say why: FormatMessageA with its buffer kinds and inserts, local memory,
// the names of HRESULTs, the mode results described, and the opt-in trace of failing calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/ddraw.h"
#include "zoruvu_platform/ole.h"
#include "zoruvu_platform/windows.h"

namespace {

// Resets the platform on both sides of each test, as the last error, display settings and trace
// are state the tests change.
class ErrorTextTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

// Fetches a system message the way programs do when they don't know its length. Returns "(none)"
// when the call fails, so a missing text shows up as an ordinary mismatch.
std::string system_text(DWORD code, DWORD flags = 0) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the buffer argument is really the address of a pointer that receives the
  // block, hence the cast of &text. IGNORE_INSERTS is needed because no arguments are passed.
  const DWORD count = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                         FORMAT_MESSAGE_IGNORE_INSERTS | flags,
                                     nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                     reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (count == 0) return "(none)";
  // The returned count leaves out the NUL.
  EXPECT_EQ(count, std::strlen(text));
  std::string copy(text, count);
  // The allocated block belongs to the caller, and null is LocalFree's sign of success; the text
  // was copied first.
  EXPECT_EQ(LocalFree(text), nullptr);
  return copy;
}

TEST_F(ErrorTextTest, SystemTextsOfTheCodesThePlatformSets) {
  struct Case {
    DWORD code;
    const char* text;
  };
  // Covers plain Win32 codes and HRESULTs. 0x80070002 wraps Win32 code 2 and so shares its text,
  // whereas E_OUTOFMEMORY wraps 14, not the 8 of ERROR_NOT_ENOUGH_MEMORY, and has a text of its
  // own.
  const Case cases[] = {
      {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command.\r\n"},
      {ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format.\r\n"},
      {ERROR_INVALID_DATA, "The data is invalid.\r\n"},
      {ERROR_NOT_READY, "The device is not ready.\r\n"},
      {ERROR_SHARING_VIOLATION,
       "The process cannot access the file because it is being used by another process.\r\n"},
      {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
      {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.\r\n"},
      {ERROR_MOD_NOT_FOUND, "The specified module could not be found.\r\n"},
      {ERROR_DISCARDED, "The segment is already discarded and cannot be locked.\r\n"},
      {ERROR_RESOURCE_DATA_NOT_FOUND, "The specified image file did not contain a resource section.\r\n"},
      {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file.\r\n"},
      {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file.\r\n"},
      {static_cast<DWORD>(E_OUTOFMEMORY),  // an HRESULT made from ERROR_OUTOFMEMORY
       "Not enough memory resources are available to complete this operation (DDERR_OUTOFMEMORY).\r\n"},
      {static_cast<DWORD>(0x80070002), "The system cannot find the file specified.\r\n"},
      {static_cast<DWORD>(DDERR_INVALIDRECT), "The rectangle does not fit the surface or is empty.\r\n"},
      {static_cast<DWORD>(DDERR_SURFACELOST),
       "The surface's memory was lost (a mode change or switching away); Restore it.\r\n"},
      {static_cast<DWORD>(CTL_E_INVALIDPICTURE), "The data is not a picture the picture loader reads.\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(system_text(c.code), c.text) << std::hex << c.code;
  // The width mask makes the text's own line break a blank.
  EXPECT_EQ(system_text(ERROR_FILE_NOT_FOUND, FORMAT_MESSAGE_MAX_WIDTH_MASK),
            "The system cannot find the file specified. ");
}

TEST_F(ErrorTextTest, FailuresOfFormatMessageItself) {
  // Eight bytes are too few for "Access is denied.", which gives the insufficient-buffer case.
  char small[8];
  struct Case {
    DWORD flags;
    DWORD code;
    LPSTR buffer;
    DWORD size;
    DWORD error;
  };
  // Each row has one thing wrong: an unknown code, a short buffer, no buffer, no format string, or
  // no source flag at all.
  const Case cases[] = {
      {FORMAT_MESSAGE_FROM_SYSTEM, 0x12345, small, sizeof small, ERROR_MR_MID_NOT_FOUND},
      {FORMAT_MESSAGE_FROM_SYSTEM, ERROR_ACCESS_DENIED, small, sizeof small, ERROR_INSUFFICIENT_BUFFER},
      {FORMAT_MESSAGE_FROM_SYSTEM, ERROR_ACCESS_DENIED, nullptr, 0, ERROR_INVALID_PARAMETER},
      {FORMAT_MESSAGE_FROM_STRING, 0, small, sizeof small, ERROR_INVALID_PARAMETER},  // no string
      {0, ERROR_ACCESS_DENIED, small, sizeof small, ERROR_INVALID_PARAMETER},          // no source
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FormatMessageA(c.flags, nullptr, c.code, 0, c.buffer, c.size, nullptr), 0u);
    EXPECT_EQ(GetLastError(), c.error) << c.code;
  }
  // 17 characters, the line break's two and the NUL fill the array exactly; the returned 19 leaves
  // out the NUL.
  char exact[20];  // "Access is denied.\r\n" and its NUL
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, exact,
                          sizeof exact, nullptr), 19u);
  EXPECT_STREQ(exact, "Access is denied.\r\n");
}

// FormatMessageA takes a pointer to a va_list, so this variadic wrapper lets the tests pass
// inserts as ordinary arguments.
DWORD from_string(char* out, DWORD size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const DWORD count = FormatMessageA(FORMAT_MESSAGE_FROM_STRING, format, 0, 0, out, size, &arguments);
  va_end(arguments);
  return count;
}

TEST_F(ErrorTextTest, InsertsAndEscapes) {
  char out[128];
  // A bare %1 is a string, while the part between exclamation marks is a printf format for that
  // insert; %n is a line break.
  from_string(out, sizeof out, "%1 is %2!d! x %3!d!%n", "hero.bmp", 32, 48);
  EXPECT_STREQ(out, "hero.bmp is 32 x 48\r\n");
  // %% gives one percent sign, 04X pads 0xBE to 00BE, and %0 ends the message there, dropping "
  // never".
  from_string(out, sizeof out, "100%% %1!04X!%0 never", 0xBEu);
  EXPECT_STREQ(out, "100% 00BE");
  // With ARGUMENT_ARRAY the last parameter is an array of pointer-sized values, passed under the
  // va_list type. %1 is element 0, "two", so "%2 then %1" comes out reversed.
  const DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>("two"), reinterpret_cast<DWORD_PTR>("one")};
  FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%2 then %1", 0, 0, out,
                 sizeof out, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(array)));
  EXPECT_STREQ(out, "one then two");
  // Inserts are left as text here, so null arguments are fine; the call after it has the same null
  // and fails because %1 needs a value.
  FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, "keep %1 as is", 0, 0,
                 out, sizeof out, nullptr);
  EXPECT_STREQ(out, "keep %1 as is");
  SetLastError(0);
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "needs %1", 0, 0, out, sizeof out, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ErrorTextTest, LocalBlocksAreGlobalBlocks) {
  // A fixed block's handle is its address, so it can be used without locking, and LPTR also asks
  // for zeroed bytes.
  HLOCAL fixed = LocalAlloc(LPTR, 16);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(fixed)[15], 0);
  EXPECT_EQ(LocalSize(fixed), 16u);
  EXPECT_EQ(LocalFree(fixed), nullptr);
  HLOCAL moveable = LocalAlloc(LHND, 8);
  ASSERT_NE(moveable, nullptr);
  void* bytes = LocalLock(moveable);
  ASSERT_NE(bytes, nullptr);
  // A moveable block's handle is not its address; LocalLock supplies that.
  EXPECT_NE(bytes, moveable);
  // FALSE is the right answer here: it means the lock count has dropped to zero.
  EXPECT_FALSE(LocalUnlock(moveable));
  // The block may move as it grows, but the handle the program holds stays the same.
  EXPECT_EQ(LocalReAlloc(moveable, 64, LMEM_MOVEABLE), moveable);
  EXPECT_EQ(LocalSize(moveable), 64u);
  EXPECT_EQ(LocalFree(moveable), nullptr);
  // LocalFree reports failure by handing the handle back, the opposite of the null it returned a
  // line earlier.
  EXPECT_EQ(LocalFree(moveable), moveable);  // gone already
}

TEST_F(ErrorTextTest, HresultNames) {
  struct Case {
    HRESULT result;
    const char* name;
  };
  // Several DirectDraw constants share their value with a COM code, and the value alone cannot
  // tell them apart; the COM name is the one expected, as with DD_OK and DDERR_GENERIC.
  const Case cases[] = {
      {DD_OK, "S_OK"},
      {DDERR_INVALIDRECT, "DDERR_INVALIDRECT"},
      {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
      {DDERR_TOOBIGWIDTH, "DDERR_TOOBIGWIDTH"},
      {DDERR_OUTOFVIDEOMEMORY, "DDERR_OUTOFVIDEOMEMORY"},
      {DDERR_INVALIDPARAMS, "E_INVALIDARG"},  // DirectDraw's alias of a COM code
      {DDERR_GENERIC, "E_FAIL"},
      {E_NOINTERFACE, "E_NOINTERFACE"},
      {CTL_E_INVALIDPICTURE, "CTL_E_INVALIDPICTURE"},
      {STG_E_MEDIUMFULL, "STG_E_MEDIUMFULL"},
  };
  for (const Case& c : cases) EXPECT_STREQ(zp_hresult_name(c.result), c.name);
  // An unknown code gives null rather than a made-up name, so callers have to check.
  EXPECT_EQ(zp_hresult_name(static_cast<HRESULT>(0x80991234)), nullptr);
}

TEST_F(ErrorTextTest, ModeResults) {
  // The codes run from 0 to 6, and both neighbours of that range must give null.
  for (int code = 0; code <= 6; ++code) EXPECT_NE(zp_mode_result_text(code), nullptr) << code;
  EXPECT_EQ(zp_mode_result_text(7), nullptr);
  EXPECT_EQ(zp_mode_result_text(-1), nullptr);
  char text[256];
  SetLastError(ERROR_SUCCESS);
  EXPECT_STREQ(zp_describe_mode_result(0, text, sizeof text), "0: the mode is ready");
  // The reason in brackets comes from the last error, so it is set before each description; result
  // 0 carries no reason.
  SetLastError(static_cast<DWORD>(DDERR_GENERIC));
  EXPECT_STREQ(zp_describe_mode_result(2, text, sizeof text),
               "2: the cooperative level was refused (E_FAIL: Unspecified error (DDERR_GENERIC).)");
  // The last error is still DDERR_GENERIC, yet an unknown result is described without it.
  EXPECT_STREQ(zp_describe_mode_result(9, text, sizeof text), "9: not a mode result");
  // Eight bytes hold seven characters and the NUL, so the text breaks off after "none".
  EXPECT_STREQ(zp_describe_mode_result(3, text, 8), "3: none");  // cut to the buffer
}

// A device in exclusive mode on a window, for the refusals of SetDisplayMode.
struct ExclusiveDevice {
  HWND window = CreateWindowExA(0, "trace", "trace", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                nullptr, nullptr);
  IDirectDraw* device = nullptr;
  ExclusiveDevice() {
    // If this fails, device stays null; the destructor allows for that, and a test can check it.
    if (DirectDrawCreate(nullptr, &device, nullptr) == DD_OK)
      device->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  }
  ~ExclusiveDevice() {
    // The device goes first, because its cooperative level is tied to the window.
    if (device) device->Release();
    DestroyWindow(window);
  }
};

TEST_F(ErrorTextTest, RefusedModesSayWhy) {
  ZpDisplayConfig config;
  // Starts from the current settings so that just the accepted depths change; leaving out 24 bits
  // is what makes the third case below a refusal.
  zp_get_display_config(&config);
  config.accepted_depths = ZP_DEPTH_16 | ZP_DEPTH_32;
  zp_set_display_config(&config);
  ExclusiveDevice display;
  ASSERT_NE(display.device, nullptr);
  struct Case {
    DWORD width, height, bits;
    HRESULT result;
    const char* note;
  };
  const Case cases[] = {
      {100000, 480, 16, DDERR_INVALIDMODE,
       "100000 x 480 is wider than the widest mode of this display, 8192 pixels"},
      {640, 20000, 16, DDERR_INVALIDMODE,
       "640 x 20000 is taller than the tallest mode of this display, 8192 pixels"},
      {640, 480, 24, DDERR_INVALIDMODE, "this display offers no mode of 24 bits per pixel"},
      {0, 480, 16, DDERR_INVALIDPARAMS, "a mode of 0 x 480 has no pixels"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(display.device->SetDisplayMode(c.width, c.height, c.bits), c.result);
    // Begins as S_OK, so the comparison shows that zp_last_refusal really stored the refused
    // call's result.
    HRESULT noted = S_OK;
    EXPECT_STREQ(zp_last_refusal(&noted), c.note);
    EXPECT_EQ(noted, c.result);
  }
  char text[256];
  // The description draws on two sources: the last error gives the code, and the refused call
  // after it gives the note with the actual numbers, which replaces the general text for that
  // code.
  SetLastError(static_cast<DWORD>(DDERR_INVALIDMODE));
  display.device->SetDisplayMode(100000, 480, 32);
  EXPECT_STREQ(zp_describe_mode_result(3, text, sizeof text),
               "3: none of the depths of DisplayMode_BPPOrder was accepted (DDERR_INVALIDMODE: "
               "100000 x 480 is wider than the widest mode of this display, 8192 pixels)");
}

class TraceTest : public ErrorTextTest {
 protected:
  void SetUp() override {
    // The base reset has to come first, before the trace is turned on and stderr is captured.
    ErrorTextTest::SetUp();
    zp_set_trace(TRUE);
    testing::internal::CaptureStderr();
  }
  // Ends the trace and the capture together, so it can be called once in a test, after the calls
  // it is to report.
  std::string trace() {
    zp_set_trace(FALSE);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(TraceTest, FailingCallsAreWrittenWithArgumentsAndResult) {
  CreateFileA("/no/such/dir/hero.bmp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
              FILE_ATTRIBUTE_NORMAL, nullptr);
  char value[8];
  // The caller still gets the default "640", but the missing file counts as a failure and is
  // traced.
  GetPrivateProfileStringA("Video", "Width", "640", value, sizeof value, "/no/such/dir/game.ini");
  ExclusiveDevice display;
  display.device->SetDisplayMode(100000, 480, 16);
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  // These three flags make the 0x7, and the two caps below the 0x840, that the trace line shows.
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = 20000;
  desc.dwHeight = 10;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface* surface = nullptr;
  display.device->CreateSurface(&desc, &surface, nullptr);
  const std::string lines = trace();
  // Searched for as fragments, since the addresses of the value buffer and of the surface pointer
  // differ from run to run and have to be left out. (nil) is how glibc prints a null pointer.
  const char* expected[] = {
      "zoruvu trace: CreateFileA(\"/no/such/dir/hero.bmp\", 0x80000000, 0x1, (nil), 3, 0x80, (nil)) "
      "-> ERROR_PATH_NOT_FOUND (3)\n",
      "zoruvu trace: GetPrivateProfileStringA(\"Video\", \"Width\", \"640\", ",
      ", 8, \"/no/such/dir/game.ini\") -> ERROR_FILE_NOT_FOUND (2)\n",
      "zoruvu trace: IDirectDraw::SetDisplayMode(100000, 480, 16) -> DDERR_INVALIDMODE: 100000 x "
      "480 is wider than the widest mode of this display, 8192 pixels\n",
      "zoruvu trace: IDirectDraw::CreateSurface({flags 0x7, 20000 x 10, caps 0x840, back buffers "
      "0}, ",
      "-> DDERR_TOOBIGWIDTH: 20000 pixels is wider than the widest surface this display makes, "
      "8192\n",
  };
  for (const char* line : expected) EXPECT_NE(lines.find(line), std::string::npos) << line << "\nin\n" << lines;
}

TEST_F(TraceTest, SuccessesAndUntracedObjectsWriteNothing) {
  {
    // Whether an object is traced is settled when it is made, so turning the trace on again leaves
    // this device silent even though its call is refused.
    zp_set_trace(FALSE);
    ExclusiveDevice untraced;  // made with the trace off: its methods are not traced
    zp_set_trace(TRUE);
    untraced.device->SetDisplayMode(100000, 480, 16);
  }
  HANDLE created = CreateFileA("/tmp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);  // a directory: fails, traced
  ExclusiveDevice traced;
  // A success on a traced device; together with the silent refusal above, it means SetDisplayMode
  // must not appear in the output.
  EXPECT_EQ(traced.device->SetDisplayMode(640, 480, 16), DD_OK);
  const std::string lines = trace();
  EXPECT_EQ(created, INVALID_HANDLE_VALUE);
  EXPECT_EQ(lines.find("SetDisplayMode"), std::string::npos) << lines;
  // Shows that the trace was on, without which the missing SetDisplayMode line would prove
  // nothing.
  EXPECT_NE(lines.find("CreateFileA(\"/tmp\""), std::string::npos) << lines;
}

}  // namespace
