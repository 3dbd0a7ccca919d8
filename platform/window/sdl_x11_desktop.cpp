// The desktop of SDL2 windows on X11, asked of the X server through SDL2's own connection.
// Xlib's names (Display, Window, None, ...) stay in this file.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "window/sdl_desktop.h"

namespace zp {
namespace {

struct XWindow {
  ::Display* display = nullptr;
  ::Window window = 0;
};

XWindow x_window_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return {};
  return {info.info.x11.display, info.info.x11.window};
}

// The window named by the root's (or a window's) _NET_SUPPORTING_WM_CHECK, or 0.
::Window supporting_check(::Display* display, ::Window of) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window named = 0;
  if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data) {
    named = *reinterpret_cast<::Window*>(data);
  }
  if (data) XFree(data);
  return named;
}

// An EWMH manager's check window names itself; a stale property (its manager gone) names a
// window that no longer exists, and asking a missing window is an X error, which is caught.
int ignore_error(::Display*, XErrorEvent*) { return 0; }

bool live_ewmh_manager(::Display* display, int screen) {
  const ::Window named = supporting_check(display, RootWindow(display, screen));
  if (!named) return false;
  XSync(display, False);
  auto* previous = XSetErrorHandler(ignore_error);
  const bool live = supporting_check(display, named) == named;
  XSync(display, False);
  XSetErrorHandler(previous);
  return live;
}

}  // namespace

bool desktop_has_window_manager(SDL_Window* window) {
  const XWindow x = x_window_of(window);
  if (!x.display) return true;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display, x.window, &attributes)) return true;
  const int screen = XScreenNumberOfScreen(attributes.screen);
  char name[32];
  std::snprintf(name, sizeof name, "WM_S%d", screen);
  const Atom selection = XInternAtom(x.display, name, False);
  if (XGetSelectionOwner(x.display, selection) != None) return true;
  return live_ewmh_manager(x.display, screen);
}

bool window_place_on_screen(SDL_Window* window, SDL_Rect* place) {
  const XWindow x = x_window_of(window);
  if (!x.display) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display, x.window, &attributes)) return false;
  int left = 0, top = 0;
  ::Window child;
  if (!XTranslateCoordinates(x.display, x.window, attributes.root, 0, 0, &left, &top, &child))
    return false;
  *place = SDL_Rect{left, top, attributes.width, attributes.height};
  return true;
}

Uint32 desktop_screen_saver_timeout_ms(SDL_Window* window) {
  const XWindow x = x_window_of(window);
  if (!x.display) return 0;
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(x.display, &timeout, &interval, &blanking, &exposures);
  return timeout > 0 ? static_cast<Uint32>(timeout) * 1000u : 0;
}

void start_desktop_screen_saver(SDL_Window* window) {
  const XWindow x = x_window_of(window);
  if (!x.display) return;
  XForceScreenSaver(x.display, ScreenSaverActive);
  XFlush(x.display);
}

}  // namespace zp
