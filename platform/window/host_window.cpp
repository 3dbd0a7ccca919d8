#include "window/host_window.h"

#include <atomic>
#include <mutex>

#include "kernel/machine.h"
#include "window/sdl_window.h"
#include "window/window_backend.h"
#include "window/window_table.h"

namespace zp {
namespace {

std::atomic<int> g_backend{ZP_WINDOW_HEADLESS};
std::atomic<long> g_desktop_frames{0};

void reset_presentation() {
  g_backend.store(ZP_WINDOW_HEADLESS);
  g_desktop_frames.store(0);
  std::lock_guard<std::mutex> lock(window_mutex());
  for (WindowRecord* record : all_windows()) record->presented_frames = 0;
}

const bool g_reset_registered = (add_reset_hook(reset_presentation), true);

// `area` cut to the memory's bounds.
RECT clip_to_memory(const PixelMemory& screen, const RECT& area) {
  RECT clipped = area;
  if (clipped.left < 0) clipped.left = 0;
  if (clipped.top < 0) clipped.top = 0;
  if (clipped.right > screen.width) clipped.right = screen.width;
  if (clipped.bottom > screen.height) clipped.bottom = screen.height;
  return clipped;
}

}  // namespace

ZpWindowBackend current_window_backend() {
  return static_cast<ZpWindowBackend>(g_backend.load());
}

bool present_to_window(HWND window, const PixelMemory& screen, const RECT& area) {
  if (!window) {
    g_desktop_frames.fetch_add(1);
    return true;
  }
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  if (!record) return false;
  ++record->presented_frames;
  if (record->host && screen.bits) {
    const RECT clipped = clip_to_memory(screen, area);
    if (clipped.left < clipped.right && clipped.top < clipped.bottom) {
      present_host_window(record->host, screen, clipped);
    }
  }
  return true;
}

long presented_frame_count(HWND window) {
  if (!window) return g_desktop_frames.load();
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  return record ? record->presented_frames : 0;
}

}  // namespace zp

extern "C" {

ZP_API BOOL zp_set_window_backend(ZpWindowBackend backend) {
  if (backend == ZP_WINDOW_SDL2 && !zp::sdl_backend_built_in()) return FALSE;
  if (backend != ZP_WINDOW_HEADLESS && backend != ZP_WINDOW_SDL2) return FALSE;
  zp::g_backend.store(backend);
  return TRUE;
}

ZP_API long zp_presented_frames(HWND window) { return zp::presented_frame_count(window); }

}  // extern "C"
