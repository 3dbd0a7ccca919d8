// The opt-in trace of failing platform calls, and the platform's own words on why it
// refused a call.
//
// With the trace on (ZORUVU_TRACE set to anything but "" or "0" when the program starts,
// or control.h's zp_set_trace), every failing call of the traced set writes one line to
// standard error:
//   zoruvu trace: CreateFileA("hero.bmp", 0x80000000, 1, 3, 0x20) -> ERROR_FILE_NOT_FOUND (2)
//   zoruvu trace: IDirectDraw::SetDisplayMode(100000, 480, 16) -> DDERR_INVALIDMODE: ...
// The success path pays one relaxed load of the switch: calls that report through the last
// error construct a TracedCall (ZP_TRACE_CALL), which looks at the switch and, only when it
// is on, notes the last-error count to compare with at the end; DirectDraw objects made
// while the trace is on are made as traced objects (ddraw/traced_objects.h), and objects
// made with it off cost nothing at all.
#pragma once

#include <atomic>
#include <string>

#include "zoruvu_platform/kernel.h"

namespace zp {

extern std::atomic<bool> g_tracing;
inline bool tracing() { return g_tracing.load(std::memory_order_relaxed); }

// Whether an environment value asks for the trace.
bool trace_wanted(const char* value);

// printf-style formatting into a string.
std::string trace_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A rectangle as "{left, top, right, bottom}", or "NULL".
std::string rect_text(const RECT* rect);
// A string argument quoted, or NULL.
std::string quoted(const char* text);
// "DDERR_INVALIDRECT", or the value in hex for an HRESULT without a name.
std::string hresult_label(HRESULT result);
// "ERROR_FILE_NOT_FOUND (2)", or the number alone.
std::string error_label(DWORD error);

// Writes "zoruvu trace: <call>(<arguments>) -> <result>" to standard error.
void write_trace(const char* call, const std::string& arguments, const std::string& result);

// Nonzero last errors set on this thread so far (SetLastError counts them).
uint64_t errors_set_on_thread();
void count_error_set();

// The platform's own words on why it refused a call, noted where it knows more than the
// HRESULT says. Cheap enough for refusals; never noted on a hot path.
void note_refusal(HRESULT result, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The last note of this thread, and how many were noted so far.
const char* last_refusal(HRESULT* result, uint64_t* serial);

// A call that reports failure through the last error: at its end, when the trace is on and
// the call set a nonzero last error, writes the call and that error.
template <class Arguments>
class TracedCall {
 public:
  TracedCall(const char* call, Arguments arguments)
      : call_(call), arguments_(arguments), on_(tracing()) {
    if (on_) errors_before_ = errors_set_on_thread();
  }
  // ERROR_ALREADY_EXISTS is what CreateFileA, CreateEventA and CreateMutexA leave when
  // they succeed on an existing object: no failure.
  ~TracedCall() {
    if (on_ && errors_set_on_thread() != errors_before_ && GetLastError() != ERROR_ALREADY_EXISTS)
      finish();
  }
  TracedCall(const TracedCall&) = delete;
  TracedCall& operator=(const TracedCall&) = delete;

 private:
  void finish();

  const char* call_;
  Arguments arguments_;
  bool on_;
  uint64_t errors_before_ = 0;
};

void write_last_error_trace(const char* call, const std::string& arguments);

template <class Arguments>
void TracedCall<Arguments>::finish() {
  write_last_error_trace(call_, arguments_());
}

// A call that returns an HRESULT: writes the call when the result is a failure (with the
// platform's note on it, when one was made during the call). Returns the result.
HRESULT trace_result(const char* call, HRESULT result, uint64_t refusals_before,
                     const std::string& arguments);

// How many refusals this thread noted so far.
uint64_t refusal_serial();

// trace_result for a call whose arguments are formatted (by `arguments()`) only when the
// trace is on and the result is a failure.
template <class Arguments>
HRESULT traced_hresult(const char* call, HRESULT result, uint64_t refusals_before,
                       Arguments arguments) {
  if (FAILED(result) && tracing()) return trace_result(call, result, refusals_before, arguments());
  return result;
}

}  // namespace zp

// Traces the enclosing call by its name and its arguments, formatted printf-style only when
// the trace is on and the call failed.
#define ZP_TRACE_CALL(call, ...) \
  ::zp::TracedCall zp_traced_call_(call, [&] { return ::zp::trace_format(__VA_ARGS__); })
