// The screen that window DCs draw on (window/window_screen.h). On Windows, GDI on a window
// draws into the display's memory, which is the primary surface's; so it does here: into
// the primary of the window's DirectDraw device (the buffer GDI draws on, for a flipping
// chain), or, with no primary surface to draw on, into a desktop screen of the desktop's
// size and format that host windows show the same way.
#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "ddraw/display.h"
#include "ddraw/surface.h"
#include "kernel/machine.h"
#include "window/host_window.h"
#include "window/window_screen.h"
#include "window/window_table.h"

namespace zp::ddraw {
namespace {

// The desktop's own screen, made on first use. Guarded by display_mutex; kept for the life
// of the process (a new size or format makes a new one).
struct DesktopScreen {
  std::vector<BYTE> pixels;
  PixelMemory memory;
};

DesktopScreen*& desktop_screen() {
  static DesktopScreen* screen = nullptr;
  return screen;
}

bool same_layout(const PixelMemory& a, const PixelMemory& b) {
  return a.width == b.width && a.height == b.height && a.bits_per_pixel == b.bits_per_pixel &&
         a.red_mask == b.red_mask && a.green_mask == b.green_mask && a.blue_mask == b.blue_mask;
}

// The desktop's size and format; an 8-bit desktop is kept at 32 bits, for it has no palette
// of its own to draw with.
PixelMemory desktop_layout() {
  const ZpDisplayConfig config = machine_config();
  SurfaceFormat format;
  const DWORD depth = config.desktop_depth == 8 ? 32 : config.desktop_depth;
  if (!display_format(depth, config, &format)) display_format(32, config, &format);
  PixelMemory layout;
  layout.width = static_cast<LONG>(std::min<DWORD>(config.desktop_width, Surface::kMaxSize));
  layout.height = static_cast<LONG>(std::min<DWORD>(config.desktop_height, Surface::kMaxSize));
  layout.bits_per_pixel = format.bits_per_pixel;
  layout.red_mask = format.red_mask;
  layout.green_mask = format.green_mask;
  layout.blue_mask = format.blue_mask;
  layout.pitch = Surface::pitch_for(layout.width, format);
  return layout;
}

// With display_mutex held: the desktop screen at the desktop's current layout.
DesktopScreen* current_desktop_screen() {
  const PixelMemory layout = desktop_layout();
  DesktopScreen*& screen = desktop_screen();
  if (screen && same_layout(screen->memory, layout)) return screen;
  if (screen) {
    screen_pixels_going(screen);
    delete screen;
    screen = nullptr;
  }
  auto made = std::unique_ptr<DesktopScreen>(new (std::nothrow) DesktopScreen);
  if (!made) return nullptr;
  try {
    made->pixels.assign(static_cast<size_t>(layout.pitch) * static_cast<size_t>(layout.height), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  made->memory = layout;
  made->memory.bits = made->pixels.data();
  screen = made.release();
  return screen;
}

// With display_mutex held: the front buffer a window's DC draws on, or null.
Surface* primary_for(HWND window) {
  Surface* newest = nullptr;
  Surface* exclusive = nullptr;
  for (Surface* surface : registered_surfaces()) {
    if (!surface->is_front_buffer() || surface->lost()) continue;
    if (window && surface->device().window == window) return surface;
    if (surface->device().exclusive()) exclusive = surface;
    newest = surface;
  }
  return exclusive ? exclusive : newest;
}

// With display_mutex held: the live surface holding `owner`'s pixels, or null.
Surface* holder_of(const void* owner) {
  for (Surface* surface : registered_surfaces())
    if (surface->buffer_identity() == owner) return surface;
  return nullptr;
}

RECT intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool empty(const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

// The desktop screen changed under `area`: every shown top-level window over it shows it.
void show_desktop_area(const DesktopScreen& screen, const RECT& area) {
  struct Shown {
    HWND window;
    RECT client;
  };
  std::vector<Shown> shown;
  {
    std::lock_guard<std::mutex> lock(window_mutex());
    for (const WindowRecord* record : all_windows()) {
      if (record->parent || !record->visible) continue;
      const POINT origin = client_origin(*record);
      shown.push_back({record->handle, RECT{origin.x, origin.y, origin.x + record->width,
                                            origin.y + record->height}});
    }
  }
  for (const Shown& window : shown) {
    const RECT changed = intersection(window.client, area);
    if (!empty(changed)) present_to_window(window.window, screen.memory, window.client, &changed);
  }
}

}  // namespace

Surface* Surface::gdi_surface() {
  if (!chain_) return this;
  for (Surface* member : chain_->members)
    if (member->buffer_->bits() == chain_->gdi_bits) return member;
  return this;
}

}  // namespace zp::ddraw

namespace zp {

bool screen_for_window(HWND window, ScreenPixels* out) {
  std::lock_guard<std::recursive_mutex> lock(ddraw::display_mutex());
  if (ddraw::Surface* front = ddraw::primary_for(window)) {
    ddraw::Surface* drawn = front->gdi_surface();
    out->memory = drawn->screen_pixels();
    out->owner = drawn->buffer_identity();
    return true;
  }
  ddraw::DesktopScreen* desktop = ddraw::current_desktop_screen();
  if (!desktop) return false;
  out->memory = desktop->memory;
  out->owner = desktop;
  return true;
}

SIZE current_screen_size() {
  std::lock_guard<std::recursive_mutex> lock(ddraw::display_mutex());
  const ddraw::DisplayMode mode = ddraw::current_display_mode();
  return SIZE{static_cast<LONG>(mode.width), static_cast<LONG>(mode.height)};
}

void screen_drawing_starts(const void* owner) {
  std::lock_guard<std::recursive_mutex> lock(ddraw::display_mutex());
  if (ddraw::Surface* holder = ddraw::holder_of(owner)) holder->note_outside_write();
}

void screen_drawn(const void* owner, const RECT& area) {
  std::lock_guard<std::recursive_mutex> lock(ddraw::display_mutex());
  if (owner == ddraw::desktop_screen()) {
    ddraw::show_desktop_area(*ddraw::desktop_screen(), area);
    return;
  }
  ddraw::Surface* holder = ddraw::holder_of(owner);
  if (!holder) return;
  holder->note_outside_write();
  // Only a buffer that is on the screen now shows what was drawn on it.
  if (holder->is_front_buffer() && !holder->lost()) holder->present(area);
}

}  // namespace zp
