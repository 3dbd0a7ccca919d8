// SIGTERM and SIGINT as a Win32 program's request to end. The signal handler does only what
// is safe in a handler: it notes the signal in a lock-free flag and writes a byte to a pipe.
// A thread of the platform waits on the pipe and queues the request as a desktop event,
// which the program's next PeekMessageA or GetMessageA hands over as WM_CLOSE or WM_QUIT.
// A second signal while the first is still not handed over (a program that does not serve
// its queue) ends the process the default way, so a stuck program can still be stopped.
#include "window/termination.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/machine.h"
#include "window/message_sources.h"
#include "window/window_table.h"

namespace zp {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

std::atomic<int> g_pending{0};  // the signal not handed over yet, or 0
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");
int g_pipe[2] = {-1, -1};

void on_termination_signal(int signal_number) {
  const int saved_errno = errno;
  if (g_pending.exchange(signal_number) != 0) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    raise(signal_number);
  }
  const char byte = 1;
  ssize_t written;
  do {
    written = write(g_pipe[1], &byte, 1);
  } while (written < 0 && errno == EINTR);
  errno = saved_errno;
}

void watch_pipe() {
  for (;;) {
    char byte;
    const ssize_t got = read(g_pipe[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    queue_desktop_event(DesktopEvent{DesktopEvent::Kind::kTerminate, nullptr, false});
  }
}

bool left_to_default(int signal_number) {
  struct sigaction current {};
  if (sigaction(signal_number, nullptr, &current) != 0) return false;
  return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
}

void install_once() {
  if (pipe2(g_pipe, O_CLOEXEC) != 0) return;
  std::thread(watch_pipe).detach();
  for (const int signal_number : kSignals) {
    if (!left_to_default(signal_number)) continue;
    struct sigaction handler {};
    handler.sa_handler = on_termination_signal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    sigaction(signal_number, &handler, nullptr);
  }
}

void forget_request() { g_pending = 0; }

const bool g_reset_registered = (add_reset_hook(forget_request), true);

std::vector<HWND> shown_top_level_windows() {
  std::lock_guard<std::mutex> lock(window_mutex());
  std::vector<HWND> windows;
  for (const WindowRecord* record : all_windows())
    if (!record->parent && record->visible) windows.push_back(record->handle);
  return windows;
}

}  // namespace

void install_termination_handlers() {
  static std::once_flag installed;
  std::call_once(installed, install_once);
}

void deliver_termination_request() {
  if (g_pending.exchange(0) == 0) return;
  const std::vector<HWND> windows = shown_top_level_windows();
  if (windows.empty()) {
    PostQuitMessage(0);
    return;
  }
  for (HWND window : windows)
    if (IsWindow(window)) SendMessageA(window, WM_CLOSE, 0, 0);
}

}  // namespace zp
