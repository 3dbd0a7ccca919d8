/*
 * Reads the X server's screen and window state, and sends the requests that another program or a
 * window manager would, over Xlib connections separate from SDL2's. An SDL2 window is first turned
 * into its X window id; without that id or the shared connection a helper gives an empty result or
 * false, or does nothing. Focus, close and screen saver requests end with XSync, so the server has
 * handled them on return, but the reaction of SDL2 or a window manager may come later and callers
 * have to wait for it.
 */
#include "host_windows/x_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace zoruvu_test {
namespace {

// One connection of the test's own for the whole program, apart from SDL2's.
Display* test_display() {
  // Opened at the first call and kept until the program ends. A failed open is kept too, as null,
  // so callers test for it each time.
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

Window x_window_of(SDL_Window* shown) {
  if (!shown) return 0;
  SDL_SysWMinfo info;
  // SDL2 reads the version from the struct before filling it in, so it has to be set before the
  // call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(shown, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

// The position of a channel's lowest bit and its width, from the visual's mask.
struct Channel {
  int shift = 0, bits = 0;
};
// A mask of 0xF800 gives shift 11 and 5 bits. An empty mask passes both loops and gives 0 bits,
// which to_8_bits turns into 0.
Channel channel_of(unsigned long mask) {
  Channel channel;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++channel.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++channel.bits;
  }
  return channel;
}

// Stretches the channel so that its largest value becomes 255: with 5 bits, 31 gives 255 and 16
// gives 131. The test for 0 bits also keeps the division from being by zero.
uint32_t to_8_bits(unsigned long pixel, Channel channel) {
  if (channel.bits == 0) return 0;
  const unsigned long value = (pixel >> channel.shift) & ((1ul << channel.bits) - 1);
  return static_cast<uint32_t>(value * 255 / ((1ul << channel.bits) - 1));
}

}  // namespace

WindowPixels read_screen(int x, int y, int width, int height) {
  WindowPixels out;
  Display* display = test_display();
  if (!display || width <= 0 || height <= 0) return out;
  XSync(display, False);
  // Reading the root window gives what is visible, including whatever covers the game's window.
  // The rectangle must lie wholly inside the root, or the server answers with an error instead of
  // an image.
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y,
                            static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) return out;
  const Channel red = channel_of(image->red_mask);
  const Channel green = channel_of(image->green_mask);
  const Channel blue = channel_of(image->blue_mask);
  // The size is set only once the image has arrived, so a width of 0 tells the caller that the
  // read failed.
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      out.pixels[static_cast<size_t>(row) * width + column] =
          to_8_bits(pixel, red) << 16 | to_8_bits(pixel, green) << 8 | to_8_bits(pixel, blue);
    }
  }
  XDestroyImage(image);
  return out;
}

WindowPixels read_whole_screen() {
  Display* display = test_display();
  if (!display) return {};
  const int screen = DefaultScreen(display);
  return read_screen(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
}

ScreenPlace place_on_screen(SDL_Window* window) {
  ScreenPlace place;
  Display* display = test_display();
  const Window shown = x_window_of(window);
  if (!display || !shown) return place;
  XSync(display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, shown, &attributes)) return place;
  Window child;
  // The position in the attributes is relative to the parent, which may be a window manager's
  // frame. Translating the window's own (0, 0) to the root gives the client area's place on the
  // screen.
  XTranslateCoordinates(display, shown, DefaultRootWindow(display), 0, 0, &place.x, &place.y,
                        &child);
  place.width = attributes.width;
  place.height = attributes.height;
  place.viewable = attributes.map_state == IsViewable;
  return place;
}

bool pointer_on_screen(int* x, int* y) {
  Display* display = test_display();
  if (!display) return false;
  XSync(display, False);
  Window root, child;
  int window_x, window_y;
  unsigned int buttons;
  // False also when the pointer is on another screen than this root's.
  return XQueryPointer(display, DefaultRootWindow(display), &root, &child, x, y, &window_x,
                       &window_y, &buttons) == True;
}

bool window_manager_running() {
  Display* display = test_display();
  if (!display) return false;
  // By ICCCM convention a window manager owns the selection WM_Sn for the screen n it manages, so
  // this asks about screen 0 only.
  const Atom selection = XInternAtom(display, "WM_S0", False);
  return XGetSelectionOwner(display, selection) != None;
}

struct OtherProgramWindow::Connection {
  Display* display = nullptr;
  Window window = 0;
};

OtherProgramWindow::OtherProgramWindow(int x, int y, int width, int height)
    : connection_(new Connection) {
  // A connection of its own makes this window another client's in the server's eyes. If it cannot
  // be opened, the window stays 0 and the other methods do nothing.
  connection_->display = XOpenDisplay(nullptr);
  Display* display = connection_->display;
  if (!display) return;
  connection_->window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y,
                                            static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, 0, 0xFFFFFF);
  // Has to come before the mapping: a MapNotify sent before it was selected would be lost, and the
  // loop below would block for good.
  XSelectInput(display, connection_->window, StructureNotifyMask);
  XMapRaised(display, connection_->window);
  // Mapped (and so able to take the focus) once the server says so.
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
}

OtherProgramWindow::~OtherProgramWindow() {
  if (connection_->display) {
    if (connection_->window) XDestroyWindow(connection_->display, connection_->window);
    XCloseDisplay(connection_->display);
  }
  delete connection_;
}

void OtherProgramWindow::take_focus() {
  Display* display = connection_->display;
  if (!display) return;
  XSetInputFocus(display, connection_->window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

namespace {

bool viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Sends a client message about `window` to the root window, as pagers and task bars do.
void ask_window_manager(Display* display, Window window, const char* request, long data0) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, request, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = data0;
  event.xclient.data.l[1] = CurrentTime;
  // The substructure masks on the root are what a window manager selects, so the event reaches it
  // and not the window's own program.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
}

}  // namespace

void give_focus_to(SDL_Window* window) {
  Display* display = test_display();
  const Window shown = x_window_of(window);
  if (!display || !shown) return;
  if (window_manager_running()) {
    ask_window_manager(display, shown, "_NET_ACTIVE_WINDOW", 2);  // 2: asked by the user
    return;
  }
  XMapRaised(display, shown);
  // Mapping takes effect later, and the server refuses the focus to a window that is not viewable.
  // Waits at most about 200 x 5 ms, one second.
  for (int tries = 0; tries < 200 && !viewable(display, shown); ++tries) {
    XSync(display, False);
    SDL_Delay(5);
  }
  XSetInputFocus(display, shown, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

bool has_keyboard_focus(SDL_Window* window) {
  Display* display = test_display();
  const Window shown = x_window_of(window);
  if (!display || !shown) return false;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // Only the window itself counts: focus on a frame around it or on a child gives false.
  return focus == shown;
}

void minimise_as_user(SDL_Window* window) {
  Display* display = test_display();
  const Window shown = x_window_of(window);
  if (!display || !shown) return;
  ask_window_manager(display, shown, "WM_CHANGE_STATE", IconicState);
}

void set_screen_saver_timeout(int seconds) {
  Display* display = test_display();
  if (!display) return;
  XSetScreenSaver(display, seconds, 0, PreferBlanking, AllowExposures);
  XSync(display, False);
}

void stop_screen_saver() {
  Display* display = test_display();
  if (!display) return;
  // The time-out goes to 0 first, so the saver cannot start again by itself after the reset.
  XSetScreenSaver(display, 0, 0, PreferBlanking, AllowExposures);
  XForceScreenSaver(display, ScreenSaverReset);
  XSync(display, False);
}

std::string title_on_screen(SDL_Window* window) {
  Display* display = test_display();
  const Window shown = x_window_of(window);
  if (!display || !shown) return {};
  XSync(display, False);
  // _NET_WM_NAME (UTF-8) where the program set it, else the ICCCM name.
  const Atom utf8_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so up to 4096 bytes of title are read. The call also succeeds
  // when the property is absent or of another type, which is why the type is tested as well.
  if (XGetWindowProperty(display, shown, utf8_name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success && data && type == utf8) {
    title.assign(reinterpret_cast<const char*>(data), count);
  } else {
    char* name = nullptr;
    if (XFetchName(display, shown, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  // Freed outside the branches, since data may be set even when the type did not match.
  if (data) XFree(data);
  return title;
}

void press_close_button(SDL_Window* window) {
  Display* display = test_display();
  const Window shown = x_window_of(window);
  if (!display || !shown) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = shown;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // here SDL2's connection. Nothing is destroyed; the program decides how to answer.
  XSendEvent(display, shown, False, NoEventMask, &event);
  XSync(display, False);
}

}  // namespace zoruvu_test
