// SDL2 windows for host windows. Without SDL2 in the build every function here reports
// that no window can be opened, and host windows stay headless.
#include "window/sdl_window.h"

#if defined(ZP_HAVE_SDL2)

#include <SDL.h>

#include <algorithm>

namespace zp {

struct HostWindow {
  SDL_Window* window = nullptr;
  Uint32 id = 0;
};

namespace {

int g_open_windows = 0;  // guarded by window_mutex, like every call here

// SDL2's event loop and windows belong to the thread that opened the first window.
bool start_video() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void stop_video_when_unused() {
  if (g_open_windows == 0 && SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WPARAM virtual_key_of(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    default: return 0;
  }
}

UINT button_message(Uint8 button, bool down) {
  switch (button) {
    case SDL_BUTTON_LEFT: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
  }
}

LPARAM point_lparam(int x, int y) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

HWND window_of_id(Uint32 id) {
  for (WindowRecord* record : all_windows()) {
    if (record->host && record->host->id == id) return record->handle;
  }
  return nullptr;
}

// One SDL2 event as a window message; message 0 when it has none.
HostInput message_of(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_CLOSE) break;
      return {window_of_id(event.window.windowID), WM_CLOSE, 0, 0};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (WPARAM key = virtual_key_of(event.key.keysym.sym)) {
        return {window_of_id(event.key.windowID),
                static_cast<UINT>(event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP), key, 1};
      }
      break;
    case SDL_MOUSEMOTION:
      return {window_of_id(event.motion.windowID), WM_MOUSEMOVE, 0,
              point_lparam(event.motion.x, event.motion.y)};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (UINT message = button_message(event.button.button, event.type == SDL_MOUSEBUTTONDOWN)) {
        return {window_of_id(event.button.windowID), message, 0,
                point_lparam(event.button.x, event.button.y)};
      }
      break;
    default:
      break;
  }
  return {nullptr, 0, 0, 0};
}

// An SDL2 surface over the screen memory (no copy), or null for a format SDL2 cannot take.
SDL_Surface* wrap_screen(const PixelMemory& screen) {
  if (screen.bits_per_pixel == 8) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        screen.bits, screen.width, screen.height, 8, screen.pitch, SDL_PIXELFORMAT_INDEX8);
    if (surface && screen.palette) {
      SDL_Color colours[256];
      for (int i = 0; i < 256; ++i) {
        const DWORD entry = screen.palette[i];
        colours[i] = SDL_Color{static_cast<Uint8>(entry >> 16), static_cast<Uint8>(entry >> 8),
                               static_cast<Uint8>(entry), 255};
      }
      SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
    }
    return surface;
  }
  DWORD red = screen.red_mask, green = screen.green_mask, blue = screen.blue_mask;
  if (!red && !green && !blue) {
    red = 0xFF0000;
    green = 0x00FF00;
    blue = 0x0000FF;
  }
  return SDL_CreateRGBSurfaceFrom(screen.bits, screen.width, screen.height,
                                  static_cast<int>(screen.bits_per_pixel), screen.pitch, red,
                                  green, blue, 0);
}

}  // namespace

bool sdl_backend_built_in() { return true; }

HostWindow* open_host_window(const WindowRecord& record) {
  if (!start_video()) return nullptr;
  const Uint32 flags = record.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(record.title.c_str(), record.x, record.y,
                                        std::max<LONG>(record.width, 1),
                                        std::max<LONG>(record.height, 1), flags);
  if (!window) {
    stop_video_when_unused();
    return nullptr;
  }
  ++g_open_windows;
  return new HostWindow{window, SDL_GetWindowID(window)};
}

void close_host_window(HostWindow* host) {
  if (!host) return;
  SDL_DestroyWindow(host->window);
  delete host;
  --g_open_windows;
  stop_video_when_unused();
}

void update_host_window(HostWindow* host, const WindowRecord& record) {
  if (!host) return;
  SDL_SetWindowSize(host->window, std::max<LONG>(record.width, 1),
                    std::max<LONG>(record.height, 1));
  if (record.visible) SDL_ShowWindow(host->window);
  else SDL_HideWindow(host->window);
}

void present_host_window(HostWindow* host, const PixelMemory& screen, const RECT& area) {
  SDL_Surface* target = SDL_GetWindowSurface(host->window);
  if (!target) return;
  SDL_Surface* source = wrap_screen(screen);
  if (!source) return;
  SDL_Rect from{area.left, area.top, area.right - area.left, area.bottom - area.top};
  SDL_BlitScaled(source, &from, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(host->window);
}

bool any_host_window_open() { return g_open_windows > 0; }

std::vector<HostInput> take_host_input() {
  std::vector<HostInput> input;
  if (g_open_windows == 0) return input;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const HostInput message = message_of(event);
    if (message.message != 0 && message.window) input.push_back(message);
  }
  return input;
}

}  // namespace zp

#else  // no SDL2: every window stays headless

namespace zp {

bool sdl_backend_built_in() { return false; }
HostWindow* open_host_window(const WindowRecord&) { return nullptr; }
void close_host_window(HostWindow*) {}
void update_host_window(HostWindow*, const WindowRecord&) {}
void present_host_window(HostWindow*, const PixelMemory&, const RECT&) {}
bool any_host_window_open() { return false; }
std::vector<HostInput> take_host_input() { return {}; }

}  // namespace zp

#endif
