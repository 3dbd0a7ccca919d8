// The desktop's screen saver (screen_saver.cpp). Win32 asks the foreground window first
// (WM_SYSCOMMAND with SC_SCREENSAVE) and starts the saver only when the message reaches
// DefWindowProcA, so a game that answers it itself keeps the screen on.
#pragma once

namespace zp {

// DefWindowProcA's SC_SCREENSAVE: the screen saver starts (on an SDL2 desktop, the display
// server's own).
void start_screen_saver();

}  // namespace zp
