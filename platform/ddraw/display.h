// The one display of the emulated machine, shared by every DirectDraw object: its current
// mode, the exclusive owner, video memory and the live surfaces that a mode change or
// zp_lose_video_surfaces loses.
//
// Outside exclusive mode the display shows the desktop mode of the machine configuration.
// The headless screen is memory: the primary surface is a screen-sized buffer, and windows
// are rectangles on it at their screen positions.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "ddraw/surface_format.h"

namespace zp::ddraw {

class Palette;
class Surface;

struct DisplayMode {
  DWORD width = 0;
  DWORD height = 0;
  SurfaceFormat format;
};

// Guards the display mode, the exclusive owner, the device objects' cooperative state,
// reference counts of flip chains and the surface registry. Recursive, because releasing a
// surface (which unregisters it) happens inside guarded device calls.
std::recursive_mutex& display_mutex();

// The mode shown now: the one set by SetDisplayMode in exclusive mode, else the desktop.
DisplayMode current_display_mode();  // caller holds display_mutex
void set_exclusive_display_mode(const DisplayMode& mode);
void restore_desktop_mode();
bool exclusive_display_mode_set();

// The user switching away from the exclusive-mode program: the desktop comes back, every
// video-memory surface is lost, and they cannot be restored until the program is switched
// back to, which sets its mode again. Nothing happens outside an exclusive display mode.
void suspend_exclusive_display_mode();
void resume_exclusive_display_mode();
bool exclusive_display_mode_suspended();

// The device that holds exclusive mode (an opaque owner pointer), or null.
const void* exclusive_owner();
void set_exclusive_owner(const void* owner);

// Video memory: the budget is the configured size; every video-memory surface reserves
// pitch x height bytes while it exists (lost surfaces keep their reservation). Lock-free.
bool reserve_video_memory(uint64_t bytes);  // false when short
void release_video_memory(uint64_t bytes);
uint64_t video_memory_budget();
uint64_t video_memory_free();

void register_surface(Surface* surface);
void unregister_surface(Surface* surface);
// Every live surface, oldest first (caller holds display_mutex).
const std::vector<Surface*>& registered_surfaces();
// Marks every video-memory surface lost.
void lose_video_surfaces_locked();
// The screen shows new colours: every front buffer that shows `palette` presents again.
void present_palette_change(const Palette* palette);

}  // namespace zp::ddraw
