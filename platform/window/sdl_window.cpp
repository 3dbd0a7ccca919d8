// SDL2 windows for host windows: opening and closing them, their size and visibility,
// full screen for exclusive mode, and presentation through their SdlPresenter.
#include "window/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "window/input_state.h"
#include "window/sdl_host.h"
#include "window/window_backend.h"

namespace zp {
namespace {

int g_open_windows = 0;  // guarded by window_mutex, like every call here

// SDL2's event loop and windows belong to the thread that opened the first window.
bool start_video() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // The software renderer draws straight into the window's own surface, which SDL2 would
  // otherwise put behind a GPU texture of its own (a second copy per frame). A setting in
  // the environment still wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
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

}  // namespace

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
}

void set_host_window_title(HostWindow* host, const std::string& title) {
  if (host) SDL_SetWindowTitle(host->window, title.c_str());
}

void set_host_window_exclusive(HostWindow* host, const WindowRecord& record, bool exclusive,
                               bool minimise_when_left) {
  if (!host) return;
  host->minimise_when_left = minimise_when_left;
  if (host->exclusive == exclusive) return;
  host->exclusive = exclusive;
  if (exclusive) {
    SDL_ShowWindow(host->window);  // exclusive mode shows the display whatever the window
    SDL_SetWindowFullscreen(host->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Without a window manager nothing gives the window its size back: ask for it.
    SDL_SetWindowFullscreen(host->window, 0);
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
