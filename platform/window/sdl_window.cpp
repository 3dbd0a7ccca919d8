// SDL2 windows for host windows: opening and closing them, their size and visibility,
// full screen for exclusive mode, and presentation through their SdlPresenter.
#include "window/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "window/input_state.h"
#include "window/sdl_desktop.h"
#include "window/sdl_host.h"
#include "window/window_backend.h"

namespace zp {
namespace {

int g_open_windows = 0;  // guarded by window_mutex, like every call here

// How long a window manager is given to put a window full screen before the platform looks
// whether it did.
constexpr Uint32 kFullScreenCheckDelayMs = 1000;

// SDL2's event loop and windows belong to the thread that opened the first window.
bool start_video() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // The software renderer draws straight into the window's own surface, which SDL2 would
  // otherwise put behind a GPU texture of its own (a second copy per frame). A setting in
  // the environment still wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // SIGINT and SIGTERM are the platform's to hand to the program as WM_CLOSE
  // (window/termination.h); SDL2 would take them for an SDL_QUIT event nobody reads.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL2 falls back to a driver that shows nothing to anyone. Unless the
  // program or its environment chose that driver (SDL_VIDEODRIVER), there is no display, and
  // the windows stay headless.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool shows_nothing =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (shows_nothing && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

void stop_video_when_unused() {
  if (g_open_windows == 0 && SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Extent client_extent(const WindowRecord& record) {
  return {std::max<LONG>(record.width, 1), std::max<LONG>(record.height, 1)};
}

// The client area's screen rectangle: what the window shows until the next present says.
RECT client_screen_rect(const WindowRecord& record) {
  const POINT origin = client_origin(record);
  return RECT{origin.x, origin.y, origin.x + record.width, origin.y + record.height};
}

Extent window_extent(SDL_Window* window) {
  Extent size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  return size;
}

// The window size that shows the client area at the window's scale in output pixels: on a
// HiDPI desktop the window's units are larger than pixels, so it asks for fewer units.
void size_window_for_client(HostWindow& host, Extent client) {
  Extent output;
  if (host.presenter) SDL_GetRendererOutputSize(SDL_GetRenderer(host.window), &output.width,
                                                &output.height);
  const Extent size =
      window_size_for_scale(client, host.scale, window_extent(host.window), output);
  SDL_SetWindowSize(host.window, size.width, size.height);
}

// The display's whole area, in the window's units.
bool display_bounds(SDL_Window* window, SDL_Rect* bounds) {
  const int display = SDL_GetWindowDisplayIndex(window);
  return display >= 0 && SDL_GetDisplayBounds(display, bounds) == 0;
}

// Places the window over the whole display without borders: what a window manager does for
// a full-screen request, done by the program where no manager runs. On a bare X server the
// requests take effect as they are made.
void cover_display_by_hand(HostWindow& host) {
  SDL_Rect bounds;
  if (!display_bounds(host.window, &bounds)) return;
  if (SDL_GetWindowFlags(host.window) & SDL_WINDOW_FULLSCREEN)
    SDL_SetWindowFullscreen(host.window, 0);
  SDL_SetWindowBordered(host.window, SDL_FALSE);
  SDL_SetWindowPosition(host.window, bounds.x, bounds.y);
  SDL_SetWindowSize(host.window, bounds.w, bounds.h);
  SDL_RaiseWindow(host.window);
  host.covered_by_hand = true;
  host.check_cover_at = 0;
}

bool covers_display(SDL_Window* window) {
  SDL_Rect bounds, place;
  if (!display_bounds(window, &bounds) || !window_place_on_screen(window, &place)) return true;
  return place.x <= bounds.x && place.y <= bounds.y && place.x + place.w >= bounds.x + bounds.w &&
         place.y + place.h >= bounds.y + bounds.h;
}

void uncover_display(HostWindow& host) {
  if (host.covered_by_hand) SDL_SetWindowBordered(host.window, SDL_TRUE);
  else SDL_SetWindowFullscreen(host.window, 0);
  host.covered_by_hand = false;
  host.check_cover_at = 0;
}

}  // namespace

void cover_display(HostWindow& host) {
  SDL_ShowWindow(host.window);  // exclusive mode shows the display whatever the window
  if (!desktop_has_window_manager(host.window)) {
    cover_display_by_hand(host);
    return;
  }
  host.covered_by_hand = false;
  SDL_SetWindowFullscreen(host.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  host.check_cover_at = SDL_GetTicks() + kFullScreenCheckDelayMs;
  if (host.check_cover_at == 0) host.check_cover_at = 1;
}

void check_full_screen_windows() {
  const Uint32 now = SDL_GetTicks();
  for (WindowRecord* record : all_windows()) {
    HostWindow* host = record->host;
    if (!host || !host->exclusive || host->check_cover_at == 0 ||
        static_cast<Sint32>(now - host->check_cover_at) < 0)
      continue;
    host->check_cover_at = 0;
    if (!covers_display(host->window)) cover_display_by_hand(*host);
  }
}

bool sdl_backend_built_in() { return true; }

WindowRecord* record_of_sdl_window(Uint32 id) {
  for (WindowRecord* record : all_windows()) {
    if (record->host && record->host->id == id) return record;
  }
  return nullptr;
}

HostWindow* open_host_window(const WindowRecord& record) {
  if (!start_video()) return nullptr;
  const ZpWindowConfig config = current_window_config();
  const Extent client = client_extent(record);
  const Uint32 flags = (record.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN) |
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window = SDL_CreateWindow(record.title.c_str(), record.x, record.y,
                                        client.width * config.window_scale,
                                        client.height * config.window_scale, flags);
  if (!window) {
    stop_video_when_unused();
    return nullptr;
  }
  auto host = std::make_unique<HostWindow>();
  host->window = window;
  host->id = SDL_GetWindowID(window);
  host->scale = config.window_scale;
  host->presenter = SdlPresenter::create(window, config.renderer, config.vsync != FALSE);
  if (!host->presenter) {
    SDL_DestroyWindow(window);
    stop_video_when_unused();
    return nullptr;
  }
  host->shown = client_screen_rect(record);
  size_window_for_client(*host, client);
  SDL_ShowCursor(cursor_display_count() >= 0 ? SDL_ENABLE : SDL_DISABLE);
  ++g_open_windows;
  return host.release();
}

void close_host_window(HostWindow* host) {
  if (!host) return;
  host->presenter.reset();
  SDL_DestroyWindow(host->window);
  delete host;
  --g_open_windows;
  stop_video_when_unused();
}

void update_host_window(HostWindow* host, const WindowRecord& record) {
  if (!host) return;
  host->shown = client_screen_rect(record);
  if (!host->exclusive) size_window_for_client(*host, client_extent(record));
  if (record.visible || host->exclusive) SDL_ShowWindow(host->window);
  else SDL_HideWindow(host->window);
  const bool minimised = (record.style & WS_MINIMIZE) != 0;
  if (minimised != host->minimised) {
    host->minimised = minimised;
    if (minimised) SDL_MinimizeWindow(host->window);
    else SDL_RestoreWindow(host->window);
  }
}

void update_host_window_title(HostWindow* host, const WindowRecord& record) {
  if (host) SDL_SetWindowTitle(host->window, record.title.c_str());
}

void raise_host_window(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(window);
  if (!record || !record->host || !(record->visible || record->host->exclusive)) return;
  SDL_Window* shown = record->host->window;
  SDL_RaiseWindow(shown);
  // A window manager hands the keyboard to the raised window; on a bare server the window
  // takes it itself, or the keys would go wherever the pointer is.
  if (!desktop_has_window_manager(shown)) SDL_SetWindowInputFocus(shown);
  record->host->focused = true;
}

void capture_host_pointer(bool capture) {
  if (any_host_window_open()) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// `area` (screen coordinates) in the window's units, through the display as drawn now;
// false when the window shows none of it.
bool area_in_window(const HostWindow& host, const RECT& area, SDL_Rect* out) {
  const Extent game{host.shown.right - host.shown.left, host.shown.bottom - host.shown.top};
  const Extent output = host.presenter->output();
  const Viewport view = host.presenter->viewport();
  Extent window;
  SDL_GetWindowSize(host.window, &window.width, &window.height);
  if (game.empty() || output.empty() || window.empty() || view.width <= 0 || view.height <= 0)
    return false;
  const auto to_window_x = [&](LONG x) {
    const long clamped = std::clamp<long>(x - host.shown.left, 0, game.width);
    const long pixel = view.x + clamped * view.width / game.width;
    return static_cast<int>(pixel * window.width / output.width);
  };
  const auto to_window_y = [&](LONG y) {
    const long clamped = std::clamp<long>(y - host.shown.top, 0, game.height);
    const long pixel = view.y + clamped * view.height / game.height;
    return static_cast<int>(pixel * window.height / output.height);
  };
  const int left = to_window_x(area.left), right = to_window_x(area.right);
  const int top = to_window_y(area.top), bottom = to_window_y(area.bottom);
  if (left >= right || top >= bottom) return false;
  *out = SDL_Rect{left, top, right - left, bottom - top};
  return true;
}

void confine_host_pointer(const RECT* area) {
  std::lock_guard<std::mutex> lock(window_mutex());
  for (WindowRecord* record : all_windows()) {
    if (!record->host) continue;
    SDL_Rect inside;
    if (area && area_in_window(*record->host, *area, &inside))
      SDL_SetWindowMouseRect(record->host->window, &inside);
    else
      SDL_SetWindowMouseRect(record->host->window, nullptr);
  }
}

void warp_host_pointer(POINT point) {
  std::lock_guard<std::mutex> lock(window_mutex());
  for (WindowRecord* record : all_windows()) {
    if (!record->host) continue;
    const HostWindow& host = *record->host;
    const RECT& shown = host.shown;
    if (point.x < shown.left || point.x >= shown.right || point.y < shown.top ||
        point.y >= shown.bottom)
      continue;
    const Extent game{shown.right - shown.left, shown.bottom - shown.top};
    const Extent output = host.presenter->output();
    const Viewport view = host.presenter->viewport();
    Extent window;
    SDL_GetWindowSize(host.window, &window.width, &window.height);
    if (output.empty() || window.empty() || view.width <= 0 || view.height <= 0) continue;
    // The output pixel under the middle of the game pixel, then in the window's units.
    const auto middle = [](long offset, long source, int start, int length) {
      return start + (2 * offset + 1) * length / (2 * source);
    };
    const long px = middle(point.x - shown.left, game.width, view.x, view.width);
    const long py = middle(point.y - shown.top, game.height, view.y, view.height);
    SDL_WarpMouseInWindow(host.window, static_cast<int>(px * window.width / output.width),
                          static_cast<int>(py * window.height / output.height));
    return;
  }
}

// The desktop's screen saver while SDL2 windows are open. SDL2 keeps the display server's
// own saver off while its video runs, as a game that blocks it would; so the platform times
// the user's idleness itself, by the display server's own time-out, and asks the program
// (SC_SCREENSAVE) as Windows does. Guarded by window_mutex.
struct ScreenSaverWatch {
  Uint32 idle_since = 0;      // SDL ticks of the last input, or of the last asking
  bool running = false;       // the platform started the saver
  Uint32 timeout_ms = 0;      // the display server's, read now and then
  Uint32 timeout_read_at = 0;
  bool timeout_known = false;
};
ScreenSaverWatch g_saver;

constexpr Uint32 kScreenSaverTimeoutRereadMs = 1000;

SDL_Window* first_host_window() {
  for (WindowRecord* record : all_windows())
    if (record->host) return record->host->window;
  return nullptr;
}

void start_host_screen_saver() {
  std::lock_guard<std::mutex> lock(window_mutex());
  SDL_Window* window = first_host_window();
  if (!window) return;
  SDL_EnableScreenSaver();  // or SDL2 would wake the display again at once
  start_desktop_screen_saver(window);
  g_saver.running = true;
}

void note_user_input() {
  g_saver.idle_since = SDL_GetTicks();
  if (g_saver.running) {
    g_saver.running = false;
    SDL_DisableScreenSaver();
  }
}

bool screen_saver_due() {
  SDL_Window* window = first_host_window();
  if (!window) return false;
  const Uint32 now = SDL_GetTicks();
  if (!g_saver.timeout_known || now - g_saver.timeout_read_at >= kScreenSaverTimeoutRereadMs) {
    g_saver.timeout_ms = desktop_screen_saver_timeout_ms(window);
    g_saver.timeout_read_at = now;
    if (!g_saver.timeout_known) g_saver.idle_since = now;
    g_saver.timeout_known = true;
  }
  // A program that kept the saver off is asked again after another idle spell.
  if (g_saver.running || g_saver.timeout_ms == 0 || now - g_saver.idle_since < g_saver.timeout_ms)
    return false;
  g_saver.idle_since = now;
  return true;
}

void set_host_window_exclusive(HostWindow* host, const WindowRecord& record, bool exclusive,
                               bool minimise_when_left) {
  if (!host) return;
  host->minimise_when_left = minimise_when_left;
  if (host->exclusive == exclusive) return;
  host->exclusive = exclusive;
  if (exclusive) {
    cover_display(*host);
  } else {
    // Without a window manager nothing gives the window its size back: ask for it.
    uncover_display(*host);
    size_window_for_client(*host, client_extent(record));
    const POINT origin = client_origin(record);
    SDL_SetWindowPosition(host->window, origin.x, origin.y);
  }
}

void present_host_window(HostWindow* host, const PixelMemory& screen, const RECT& shown,
                         const RECT& changed) {
  host->shown = shown;
  host->presenter->present(screen, shown, changed, current_window_config().scaling);
}

bool any_host_window_open() { return g_open_windows > 0; }

void show_host_cursor(bool show) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace zp
