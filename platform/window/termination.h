// Termination requests (termination.cpp): SIGTERM and SIGINT reach a program with windows
// as Win32 programs are asked to end: WM_CLOSE to its windows (DefWindowProcA destroys
// them; the program posts WM_QUIT from WM_DESTROY), or WM_QUIT when it has none.
#pragma once

namespace zp {

// Takes SIGTERM and SIGINT where the program left them to their default action (a program
// with handlers of its own keeps them). The first top-level window does it; later calls do
// nothing.
void install_termination_handlers();

// The request that a signal made, handed to the program (desktop_events.cpp): WM_CLOSE to
// each shown top-level window, oldest first, or WM_QUIT (exit code 0) with none. A request
// already handed over, or dropped by zp_reset, does nothing.
void deliver_termination_request();

}  // namespace zp
