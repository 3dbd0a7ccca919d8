/*
 * Holds the process-wide choice of window backend and the presentation settings, and passes
 * presented frames from screen memory to a window's host. The environment is read once during
 * static initialisation; the zp_ setters may replace its choices afterwards, and the reset hook
 * puts back the built-in defaults, not the environment's values. Presenting looks the window up,
 * counts the frame and hands pixels on if the record has a host, so a headless window still
 * counts. The backend and the desktop's count are atomics, the settings have their own mutex, and
 * window records are read and changed under window_mutex.
 */
#include "window/host_window.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "kernel/machine.h"
#include "window/sdl_window.h"
#include "window/window_backend.h"
#include "window/window_table.h"

namespace zp {
namespace {

constexpr ZpWindowConfig kDefaultWindowConfig{ZP_SCALE_AUTO, 1, FALSE, ZP_RENDERER_AUTO};
constexpr int kLargestWindowScale = 16;

std::atomic<int> g_backend{ZP_WINDOW_HEADLESS};
std::atomic<long> g_desktop_frames{0};

struct WindowSettings {
  std::mutex mutex;
  ZpWindowConfig config = kDefaultWindowConfig;
};

// Made at first use, so that static initialisers may call it in any order, and never freed, so
// that it outlives whatever runs at exit.
WindowSettings& settings() {
  static auto* instance = new WindowSettings;
  return *instance;
}

// The settings lock is let go before window_mutex is taken: the two are not nested anywhere here,
// so they need no order between them.
void reset_presentation() {
  g_backend.store(ZP_WINDOW_HEADLESS);
  g_desktop_frames.store(0);
  {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().config = kDefaultWindowConfig;
  }
  std::lock_guard<std::mutex> lock(window_mutex());
  for (WindowRecord* record : all_windows()) record->presented_frames = 0;
}

const bool g_reset_registered = (add_reset_hook(reset_presentation), true);

// The environment chooses the window for a program that cannot call zp_set_window_backend
// (docs/porting.md lists the variables). Read once, as the platform is loaded; a value that
// makes no sense is reported on standard error and left out.
void complain(const char* name, const char* value, const char* wanted) {
  std::fprintf(stderr, "zoruvu: %s=%s is not %s; it is ignored\n", name, value, wanted);
}

// Each variable is judged by itself: a bad one leaves its own default and does not disturb the
// others. An empty ZORUVU_WINDOW counts as headless, without a complaint.
void read_window_environment() {
  ZpWindowConfig config = kDefaultWindowConfig;
  if (const char* value = std::getenv("ZORUVU_WINDOW")) {
    const std::string choice = value;
    if (choice == "sdl" || choice == "sdl2") {
      if (sdl_backend_built_in()) g_backend.store(ZP_WINDOW_SDL2);
      else std::fprintf(stderr, "zoruvu: ZORUVU_WINDOW=%s, but this build has no SDL2 windows\n", value);
    } else if (choice != "headless" && !choice.empty()) {
      complain("ZORUVU_WINDOW", value, "sdl or headless");
    }
  }
  if (const char* value = std::getenv("ZORUVU_WINDOW_SCALE")) {
    char* end = nullptr;
    const long scale = std::strtol(value, &end, 10);
    // `end != value` refuses text without a number, `*end` refuses a tail as in "2x", and a number
    // too large for strtol comes back as LONG_MAX, which the upper bound refuses.
    if (end != value && *end == '\0' && scale >= 1 && scale <= kLargestWindowScale)
      config.window_scale = static_cast<int>(scale);
    else
      complain("ZORUVU_WINDOW_SCALE", value, "a whole number from 1 to 16");
  }
  if (const char* value = std::getenv("ZORUVU_WINDOW_SCALING")) {
    const std::string rule = value;
    if (rule == "auto") config.scaling = ZP_SCALE_AUTO;
    else if (rule == "integer") config.scaling = ZP_SCALE_INTEGER;
    else if (rule == "aspect") config.scaling = ZP_SCALE_ASPECT;
    else complain("ZORUVU_WINDOW_SCALING", value, "auto, integer or aspect");
  }
  std::lock_guard<std::mutex> lock(settings().mutex);
  settings().config = config;
}

const bool g_environment_read = (read_window_environment(), true);

// Rectangles that do not meet give an inverted result: 0..10 with 20..30 becomes left 20, right
// 10. Callers must test left < right and top < bottom before using it.
RECT intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The int a C caller stored in an enumeration field, which may be any int: read as an int,
// a value outside the enumeration is refused rather than loaded as an enumerator.
template <class Enum>
int stored_value(const Enum& field) {
  static_assert(sizeof(Enum) == sizeof(int));
  int value;
  std::memcpy(&value, &field, sizeof value);
  return value;
}

// The range tests take the named enumerators as the ends of their enumerations; one added beyond
// them is refused until the bounds move too.
bool valid_config(const ZpWindowConfig& config) {
  const int scaling = stored_value(config.scaling);
  const int renderer = stored_value(config.renderer);
  return scaling >= ZP_SCALE_AUTO && scaling <= ZP_SCALE_ASPECT && config.window_scale >= 1 &&
         config.window_scale <= kLargestWindowScale && renderer >= ZP_RENDERER_AUTO &&
         renderer <= ZP_RENDERER_SOFTWARE;
}

}  // namespace

// The cast is sound because each store to g_backend writes one of the two values
// zp_set_window_backend accepts.
ZpWindowBackend current_window_backend() {
  return static_cast<ZpWindowBackend>(g_backend.load());
}

ZpWindowConfig current_window_config() {
  std::lock_guard<std::mutex> lock(settings().mutex);
  return settings().config;
}

bool present_to_window(HWND window, const PixelMemory& screen, const RECT& area,
                       const RECT* changed) {
  if (!window) {
    g_desktop_frames.fetch_add(1);
    return true;
  }
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  if (!record) return false;
  // Counted before the host is looked at, so a frame with no host or an empty area counts as well.
  ++record->presented_frames;
  if (record->host && screen.bits && area.left < area.right && area.top < area.bottom) {
    // Only pixels that the screen memory has and the window shows are taken.
    const RECT memory{0, 0, screen.width, screen.height};
    // With `area` 100,100..740,580, `changed` 0,0..200,200 and a 640 x 480 screen, `fresh` is
    // 100,100..200,200.
    const RECT fresh = intersection(intersection(changed ? *changed : area, area), memory);
    // When nothing new is visible the host is still called, with this zero-sized rectangle at the
    // area's corner in place of an inverted one.
    const RECT empty{area.left, area.top, area.left, area.top};
    const bool any = fresh.left < fresh.right && fresh.top < fresh.bottom;
    present_host_window(record->host, screen, area, any ? fresh : empty);
  }
  return true;
}

long presented_frame_count(HWND window) {
  if (!window) return g_desktop_frames.load();
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  return record ? record->presented_frames : 0;
}

// Without a record or a host this does nothing, and the request is not kept for later.
void show_window_exclusive(HWND window, bool exclusive, bool minimise_when_left) {
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  if (record && record->host)
    set_host_window_exclusive(record->host, *record, exclusive, minimise_when_left);
}

}  // namespace zp

extern "C" {

// Stores the choice and nothing more; no existing window is touched here. A refused value leaves
// the earlier choice in force.
ZP_API BOOL zp_set_window_backend(ZpWindowBackend backend) {
  if (backend == ZP_WINDOW_SDL2 && !zp::sdl_backend_built_in()) return FALSE;
  if (backend != ZP_WINDOW_HEADLESS && backend != ZP_WINDOW_SDL2) return FALSE;
  zp::g_backend.store(backend);
  return TRUE;
}

ZP_API long zp_presented_frames(HWND window) { return zp::presented_frame_count(window); }

// Tells whether the window has a host, not whether it is visible at the moment.
ZP_API BOOL zp_window_shown(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  const zp::WindowRecord* record = zp::find_window(window);
  return record && record->host ? TRUE : FALSE;
}

ZP_API void zp_get_window_config(ZpWindowConfig* config) {
  if (config) *config = zp::current_window_config();
}

// One field out of range refuses the whole structure, and the earlier settings stay as they were.
ZP_API BOOL zp_set_window_config(const ZpWindowConfig* config) {
  if (!config || !zp::valid_config(*config)) return FALSE;
  std::lock_guard<std::mutex> lock(zp::settings().mutex);
  zp::settings().config = *config;
  return TRUE;
}

}  // extern "C"
