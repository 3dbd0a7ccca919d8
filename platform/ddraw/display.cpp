/*
 * Keeps the display's mode, exclusive owner, surface registry and video-memory count in
 * process-wide state. The mode, owner and registry accessors take no lock, so their callers must
 * hold display_mutex, while the memory count is a separate atomic that needs none. Two flags
 * select desktop, exclusive or suspended mode, and no transition leaves both set.
 */
#include "ddraw/display.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "ddraw/surface.h"
#include "kernel/machine.h"

namespace zp::ddraw {
namespace {

struct DisplayState {
  bool exclusive_mode_set = false;
  bool exclusive_mode_suspended = false;  // exclusive_mode is kept for the switch back
  // Meaningful only while one of the two flags is set; returning to the desktop leaves the old
  // value here.
  DisplayMode exclusive_mode;
  const void* exclusive_owner = nullptr;
  // Non-owning pointers in registration order. A surface must unregister before it dies, or the
  // loops below would follow a dangling pointer.
  std::vector<Surface*> surfaces;
};

std::atomic<uint64_t> g_video_used{0};

// Never destroyed: a host that exits with a display still set up releases its surfaces from
// the library's unload handler, which runs after static destructors.
DisplayState& state() {
  static auto* display = new DisplayState;
  return *display;
}

uint64_t budget_of(const ZpDisplayConfig& config) { return config.video_memory; }

}  // namespace

std::recursive_mutex& display_mutex() {
  // Also never destroyed, so surfaces released during unload can still lock it.
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

DisplayMode current_display_mode() {
  if (state().exclusive_mode_set) return state().exclusive_mode;
  const ZpDisplayConfig config = machine_config();
  DisplayMode mode;
  mode.width = config.desktop_width;
  mode.height = config.desktop_height;
  // A configured depth without a display format falls back to 32 bits.
  if (!display_format(config.desktop_depth, config, &mode.format))
    display_format(32, config, &mode.format);
  return mode;
}

void set_exclusive_display_mode(const DisplayMode& mode) {
  state().exclusive_mode_set = true;
  state().exclusive_mode_suspended = false;
  state().exclusive_mode = mode;
}

void restore_desktop_mode() {
  state().exclusive_mode_set = false;
  state().exclusive_mode_suspended = false;
}

void suspend_exclusive_display_mode() {
  // A repeated call stops here, so one switch away loses the surfaces once.
  if (!state().exclusive_mode_set) return;
  state().exclusive_mode_set = false;
  state().exclusive_mode_suspended = true;
  lose_video_surfaces_locked();
}

// Only the flags change: surfaces lost by the suspension stay lost.
void resume_exclusive_display_mode() {
  if (!state().exclusive_mode_suspended) return;
  state().exclusive_mode_suspended = false;
  state().exclusive_mode_set = true;
}

bool exclusive_display_mode_suspended() { return state().exclusive_mode_suspended; }

bool exclusive_display_mode_set() { return state().exclusive_mode_set; }

const void* exclusive_owner() { return state().exclusive_owner; }
void set_exclusive_owner(const void* owner) { state().exclusive_owner = owner; }

bool reserve_video_memory(uint64_t bytes) {
  const uint64_t budget = budget_of(machine_config());
  uint64_t used = g_video_used.load(std::memory_order_relaxed);
  // A failed exchange reloads `used`, so the budget is checked again against the new count.
  do {
    // Subtracting avoids overflow in used + bytes. With a budget of 100 and 90 used, a request for
    // 10 passes and one for 20 fails. The first test keeps the subtraction from wrapping.
    if (used > budget || bytes > budget - used) return false;
  } while (!g_video_used.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
  return true;
}

// Pass exactly the size reserved; a larger one would wrap the unsigned count.
void release_video_memory(uint64_t bytes) {
  g_video_used.fetch_sub(bytes, std::memory_order_relaxed);
}

uint64_t video_memory_budget() { return budget_of(machine_config()); }

uint64_t video_memory_free() {
  const uint64_t budget = video_memory_budget();
  const uint64_t used = g_video_used.load(std::memory_order_relaxed);
  return used >= budget ? 0 : budget - used;
}

void register_surface(Surface* surface) { state().surfaces.push_back(surface); }

const std::vector<Surface*>& registered_surfaces() { return state().surfaces; }

void unregister_surface(Surface* surface) {
  auto& surfaces = state().surfaces;
  // Keeps the order of the remaining surfaces, and does nothing if the pointer is absent.
  surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), surface), surfaces.end());
}

void lose_video_surfaces_locked() {
  for (Surface* surface : state().surfaces) {
    if (surface->in_video_memory()) surface->mark_lost();
  }
}

void present_palette_change(const Palette* palette) {
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  for (Surface* surface : state().surfaces) {
    if (surface->shows_palette(palette)) surface->present_whole();
  }
}

}  // namespace zp::ddraw

extern "C" ZP_API void zp_lose_video_surfaces(void) {
  std::lock_guard<std::recursive_mutex> lock(zp::ddraw::display_mutex());
  zp::ddraw::lose_video_surfaces_locked();
}

namespace zp::ddraw {
namespace {

// zp_reset brings the desktop back even when a test left a device in exclusive mode.
void reset_display() {
  // Registered surfaces and their memory reservations are left alone.
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  state().exclusive_mode_set = false;
  state().exclusive_mode_suspended = false;
  state().exclusive_owner = nullptr;
}

// Initializing this constant registers the hook at load time; the comma expression discards the
// call's result and yields true.
const bool g_reset_hook_added = (add_reset_hook(reset_display), true);

}  // namespace
}  // namespace zp::ddraw
