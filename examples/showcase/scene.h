// A showcase scene: it draws frames into BackSurface, and may load what it needs once the
// display is set up.
#pragma once

#include <zoruvu/zoruvu.h>

namespace showcase {

// The pointer as the window's messages gave it, in the display's pixels.
struct Pointer {
  bool seen = false;  // a WM_MOUSEMOVE came since the display was set up
  POINT at{0, 0};
};

struct Frame {
  IDirectDrawSurface* back;  // BackSurface
  int width;
  int height;
  int index;  // 0 .. count - 1
  int count;
  Pointer pointer;
};

struct Scene {
  const char* name;
  const char* summary;
  bool (*start)();                   // optional: after the mode is set; false skips the scene
  void (*draw)(const Frame& frame);  // fills BackSurface for one frame
  void (*finish)();                  // optional: releases what start made
  HRESULT (*present)() = nullptr;    // optional: presents the frame instead of vek_Flip
};

// The scenes, one file each.
Scene color_bars_scene();
Scene plasma_scene();
Scene sprites_scene();
Scene effects_scene();
Scene primitives_scene();
Scene animation_scene();
Scene pictures_scene();
Scene edges_scene();
Scene transitions_scene();
// Where the sprite scene saves its bitmaps and its snapshot of the back surface.
void set_snapshot_folder(const char* folder);

}  // namespace showcase
