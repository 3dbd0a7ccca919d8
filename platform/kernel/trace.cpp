/*
 * Holds the trace switch and turns failing calls into single lines on standard error. Each thread
 * has its own count of errors set and its own last refusal, so neither needs a lock. A caller
 * reads refusal_serial before the traced call and passes it to trace_result, which adds the
 * refusal's text only if the serial has moved since. Calls that fail through the last error go to
 * write_last_error_trace instead, and both ways end in write_trace.
 */
#include "kernel/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "kernel/error_texts.h"
#include "kernel/machine.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/kernel.h"

namespace zp {

// Only unset, "" and exactly "0" mean off; "00" or "off" would turn the trace on.
bool trace_wanted(const char* value) { return value && *value && std::strcmp(value, "0") != 0; }

std::atomic<bool> g_tracing{trace_wanted(std::getenv("ZORUVU_TRACE"))};

namespace {

thread_local uint64_t t_errors_set = 0;

// zp_reset puts the switch back to what the environment asked for.
void reset_tracing() { g_tracing.store(trace_wanted(std::getenv("ZORUVU_TRACE"))); }
struct RegisterReset {
  RegisterReset() { add_reset_hook(reset_tracing); }
} g_register_reset;

struct Refusal {
  HRESULT result = S_OK;
  uint64_t serial = 0;
  char text[256] = {};
};
thread_local Refusal t_refusal;

std::string vformat(const char* format, va_list arguments) {
  va_list again;
  // The first vsnprintf uses up `arguments`, so the second pass for long text needs its own copy.
  va_copy(again, arguments);
  char small[256];
  const int length = std::vsnprintf(small, sizeof small, format, arguments);
  std::string out;
  // The length leaves out the terminator: 255 characters still fit here, 256 take the second pass.
  // A negative length (a formatting error) gives an empty string.
  if (length >= 0 && static_cast<size_t>(length) < sizeof small) {
    out.assign(small, static_cast<size_t>(length));
  } else if (length >= 0) {
    // One byte more for the terminator vsnprintf writes, cut off again afterwards.
    out.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(length));
  }
  va_end(again);
  return out;
}

}  // namespace

std::string trace_format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string out = vformat(format, arguments);
  va_end(arguments);
  return out;
}

std::string rect_text(const RECT* rect) {
  if (!rect) return "NULL";
  return trace_format("{%d, %d, %d, %d}", rect->left, rect->top, rect->right, rect->bottom);
}

std::string quoted(const char* text) {
  if (!text) return "NULL";
  std::string out(1, '"');
  out.append(text);
  out.push_back('"');
  return out;
}

std::string hresult_label(HRESULT result) {
  if (const ErrorText* e = hresult_error(result)) return e->name;
  return trace_format("0x%08X", static_cast<unsigned>(result));
}

std::string error_label(DWORD error) {
  if (const ErrorText* e = win32_error(error)) return trace_format("%s (%u)", e->name, error);
  return trace_format("%u", error);
}

void write_trace(const char* call, const std::string& arguments, const std::string& result) {
  // Never deleted, so calls traced while static objects are being destroyed can still lock it.
  static std::mutex* mutex = new std::mutex;
  std::lock_guard<std::mutex> lock(*mutex);
  std::fprintf(stderr, "zoruvu trace: %s(%s) -> %s\n", call, arguments.c_str(), result.c_str());
  std::fflush(stderr);
}

uint64_t errors_set_on_thread() { return t_errors_set; }
void count_error_set() { ++t_errors_set; }

void note_refusal(HRESULT result, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // Longer text is cut to 255 characters.
  std::vsnprintf(t_refusal.text, sizeof t_refusal.text, format, arguments);
  va_end(arguments);
  t_refusal.result = result;
  ++t_refusal.serial;
}

uint64_t refusal_serial() { return t_refusal.serial; }

// The returned text is this thread's own buffer: the next note_refusal on the thread overwrites
// it.
const char* last_refusal(HRESULT* result, uint64_t* serial) {
  if (result) *result = t_refusal.result;
  if (serial) *serial = t_refusal.serial;
  return t_refusal.text;
}

void write_last_error_trace(const char* call, const std::string& arguments) {
  write_trace(call, arguments, error_label(GetLastError()));
}

HRESULT trace_result(const char* call, HRESULT result, uint64_t refusals_before,
                     const std::string& arguments) {
  if (!FAILED(result) || !tracing()) return result;
  std::string label = hresult_label(result);
  HRESULT noted = S_OK;
  uint64_t serial = 0;
  const char* detail = last_refusal(&noted, &serial);
  // With a serial of 4 before the call and 5 now, the note was made during the call; it must also
  // be about this very result.
  if (serial != refusals_before && noted == result) label += std::string(": ") + detail;
  write_trace(call, arguments, label);
  return result;
}

}  // namespace zp

extern "C" ZP_API void zp_set_trace(BOOL on) {
  zp::g_tracing.store(on != FALSE, std::memory_order_relaxed);
}

extern "C" ZP_API const char* zp_last_refusal(HRESULT* result) {
  return zp::last_refusal(result, nullptr);
}
