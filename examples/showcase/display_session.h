// The showcase's display: a host window, a mode through vek_ModeNormal or
// vek_ModeExclusive, and a present loop paced by vek_WaitForEvent.
#pragma once

#include <zoruvu/zoruvu.h>

#include "options.h"
#include "scene.h"

namespace showcase {

// Creates the window and sets up the mode; prints what it got. Null on failure.
HWND open_display(const Options& options);
void close_display(HWND window);

struct SceneRun {
  int presented = 0;        // frames vek_Flip presented with DD_OK
  int failed = 0;           // frames whose present returned an error
  HRESULT first_error = DD_OK;
  int input_wakes = 0;      // waits that ended early on window input
  DWORD milliseconds = 0;
  bool quit = false;        // the window was closed or Escape was pressed
};

// Draws and presents the scene's frames at the options' pace.
SceneRun run_scene(const Scene& scene, const Options& options);

}  // namespace showcase
