// The meanings of the library's mode-call results, and a mode result described with the
// reason the display gave.
#include <cstdio>

#include "kernel/error_texts.h"
#include "kernel/trace.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/kernel.h"

extern "C" {

ZP_API const char* zp_hresult_name(HRESULT result) {
  const zp::ErrorText* e = zp::hresult_error(result);
  return e ? e->name : nullptr;
}

ZP_API const char* zp_mode_result_text(int code) {
  switch (code) {
    case 0:
      return "the mode is ready";
    case 1:
      return "the DirectDraw object could not be created";
    case 2:
      return "the cooperative level was refused";
    case 3:
      return "none of the depths of DisplayMode_BPPOrder was accepted";
    case 4:
      return "the primary surface could not be created";
    case 5:
      return "the flipping chain's back buffer or the back surface could not be created";
    case 6:
      return "the clipper could not be created";
    default:
      return nullptr;
  }
}

ZP_API char* zp_describe_mode_result(int code, char* text, size_t size) {
  if (!text || size == 0) return text;
  const char* meaning = zp_mode_result_text(code);
  const int written =
      std::snprintf(text, size, "%d: %s", code, meaning ? meaning : "not a mode result");
  // The reason is added only to a failure code with a known meaning, and only when the first part
  // fitted whole.
  if (code <= 0 || !meaning || written < 0 || static_cast<size_t>(written) >= size) return text;
  // The last error is read as an HRESULT, so the caller must not make calls that change it first.
  // Ordinary Win32 codes are small positive numbers, which do not pass FAILED and add nothing.
  const HRESULT reason = static_cast<HRESULT>(GetLastError());
  const zp::ErrorText* error = FAILED(reason) ? zp::hresult_error(reason) : nullptr;
  if (!error) return text;
  HRESULT noted = S_OK;
  const char* note = zp::last_refusal(&noted, nullptr);
  // The recorded note may belong to another failure, so it is used only when its result is the one
  // being described; otherwise the general text stands in.
  const bool has_note = noted == reason && note[0] != '\0';
  std::snprintf(text + written, size - static_cast<size_t>(written), " (%s: %s)", error->name,
                has_note ? note : error->text);
  return text;
}

}  // extern "C"
