/*
 * Starts the screen saver and counts the starts, so that zp_screen_saver_due can compare the count
 * before and after its SC_SCREENSAVE message and tell whether the active window let the saver
 * start. With no active window it starts directly.
 */
#include "window/screen_saver.h"

#include <atomic>

#include "kernel/machine.h"
#include "window/activation.h"
#include "window/sdl_window.h"

namespace zp {
namespace {

std::atomic<long> g_starts{0};

void reset_starts() { g_starts = 0; }

const bool g_reset_registered = (add_reset_hook(reset_starts), true);

}  // namespace

void start_screen_saver() {
  ++g_starts;
  start_host_screen_saver();
}

}  // namespace zp

extern "C" {

ZP_API BOOL zp_screen_saver_due(void) {
  const long before = zp::g_starts.load();
  if (HWND foreground = zp::active_window())
    SendMessageA(foreground, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  else
    zp::start_screen_saver();  // no window to ask
  return zp::g_starts.load() != before ? TRUE : FALSE;
}

ZP_API long zp_screen_saver_starts(void) { return zp::g_starts.load(); }

}  // extern "C"
