// The test program's window and the display modes the groups draw in.
#pragma once

#include <zoruvu/zoruvu.h>

namespace wintest {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// A visible pop-up window of the screen's size at the top-left corner, made on first use
// with its own class (a real Win32 window needs a registered class).
HWND test_window();

// Hands every queued message of the thread to its window procedure.
void pump_messages();

// Full-screen exclusive mode at `depth` bits per pixel with `back_buffers` as the mode call
// takes it; the mode call's result, or -1 (and a failed check) when the primary and back
// surfaces it made are of another bit count.
int exclusive_mode(int depth, int back_buffers = 0);

// Releases everything of the display (vek_DxDrawCleanup) and restores the default
// preference list.
void end_display();

// Sets up the display at `depth` for the duration of a scope and ends it afterwards.
class ExclusiveDisplay {
 public:
  explicit ExclusiveDisplay(int depth) : ready_(exclusive_mode(depth) == 0) {}
  ~ExclusiveDisplay() { end_display(); }
  ExclusiveDisplay(const ExclusiveDisplay&) = delete;
  ExclusiveDisplay& operator=(const ExclusiveDisplay&) = delete;
  bool ready() const { return ready_; }

 private:
  bool ready_;
};

}  // namespace wintest
