/*
 * Runs the tests on windows that SDL2 opens on an X server and judges them by the pixels on its
 * screen. After SetUp has chosen the backend and renderer, a test makes a window, waits in
 * settle_screen until the server shows it at the expected size, paints the pattern into
 * BackSurface and presents it with vek_Flip. The screen is then read back and each pixel compared
 * with the colour computed from the same pattern_index. Injected events lie in SDL2's queue until
 * a helper serves or takes messages, so input is pushed first and looked for afterwards.
 */
#include "host_windows/host_window_fixture.h"

#include <cstring>
#include <mutex>

#include "window/sdl_host.h"

namespace zoruvu_test {

void HostWindowTest::SetUp() {
  DisplayTest::SetUp();
  DestroyWindow(window_);  // headless; the tests make windows that SDL2 shows
  window_ = nullptr;
  ASSERT_TRUE(zp_set_window_backend(ZP_WINDOW_SDL2)) << "built without SDL2";
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/with_virtual_display.sh";
  // Each pass runs where it says it does: on a bare server, or with a window manager.
  if (const char* pass = std::getenv("ZORUVU_TEST_WINDOW_MANAGER")) {
    // The value "bare" demands that no window manager runs and another value demands one; with the
    // variable unset nothing is checked.
    ASSERT_EQ(window_manager_running(), std::string(pass) != "bare") << "pass " << pass;
  }
  ZpWindowConfig config;
  zp_get_window_config(&config);
  config.renderer = ZP_RENDERER_SOFTWARE;  // the virtual server's OpenGL is not what is tested
  ASSERT_TRUE(zp_set_window_config(&config));
}

void HostWindowTest::TearDown() {
  MessageRecorder::answer() = nullptr;  // a test's answer may hold what is gone now
  DisplayTest::TearDown();
  // Cleared last, so that messages recorded during the base class's clean-up do not reach the next
  // test.
  MessageRecorder::clear();
}

HWND HostWindowTest::make_real_window(int left, int top, int width, int height) {
  window_ = make_window(left, top, width, height);
  EXPECT_NE(sdl_window_of(window_), nullptr) << "SDL2 opened no window: " << SDL_GetError();
  return window_;
}

HWND HostWindowTest::make_recorded_window(int left, int top, int width, int height) {
  MessageRecorder::clear();
  window_ = MessageRecorder::make(WS_POPUP | WS_VISIBLE, left, top, width, height);
  EXPECT_NE(sdl_window_of(window_), nullptr) << "SDL2 opened no window: " << SDL_GetError();
  serve_messages();
  MessageRecorder::clear();
  return window_;
}

// The retries count quietly, since early mismatches may only mean that the screen is not ready.
// The reporting run at the end reads the screen afresh and its count is the one returned, so it
// can still be 0.
int HostWindowTest::differences_once_settled(const std::function<int(bool)>& differences) {
  int count = differences(false);
  for (int tries = 0; tries < 100 && count != 0; ++tries) {
    SDL_Delay(10);
    serve_messages();
    vek_Flip();
    count = differences(false);
  }
  return count == 0 ? 0 : differences(true);
}

// With a null window `place` is in screen coordinates: 640 x 480 doubled on 1920 x 1080 is {320,
// 60, 1280, 960}.
int HostWindowTest::pattern_differences_once_settled(HWND window, int game_width,
                                                     int game_height, const Placement& place,
                                                     uint32_t (*colour_of)(int)) {
  return differences_once_settled([&](bool report) {
    return count_differences(window ? read_shown(window) : read_whole_screen(), game_width,
                             game_height, place, colour_of, report);
  });
}

// The limit counts 10 ms sleeps, so slow serving lengthens the wait. Below 10 milliseconds there
// is no try at all and `done` is not called.
bool HostWindowTest::serve_until(const std::function<bool()>& done, int milliseconds) {
  for (int tries = 0; tries < milliseconds / 10; ++tries) {
    serve_messages();
    if (done()) return true;
    SDL_Delay(10);
  }
  return false;
}

// Reads the configuration before changing it, which keeps the software renderer chosen in SetUp.
void HostWindowTest::set_scaling(ZpScaling scaling, int window_scale) {
  ZpWindowConfig config;
  zp_get_window_config(&config);
  config.scaling = scaling;
  config.window_scale = window_scale;
  ASSERT_TRUE(zp_set_window_config(&config));
}

HWND HostWindowTest::show_windowed_pattern(int left, int top, int width, int height, int scale) {
  set_scaling(ZP_SCALE_AUTO, scale);
  HWND window = make_real_window(left, top, width, height);
  Display = {left, top, 0, 0};
  EXPECT_EQ(vek_ModeNormal(window, width, height, FALSE), 0);
  // The server sees the scaled size: 64 x 48 at scale 2 must appear as 128 x 96.
  EXPECT_TRUE(settle_screen(window, width * scale, height * scale));
  paint_pattern(BackSurface);
  EXPECT_EQ(vek_Flip(), DD_OK);
  return window;
}

bool HostWindowTest::settle_screen(HWND window, int width, int height) {
  for (int tries = 0; tries < 200; ++tries) {
    // What is taken here is dispatched and dropped, so a test must push the input it wants to see
    // after settling.
    take_messages();
    const ScreenPlace place = place_on_screen(sdl_window_of(window));
    if (place.viewable && place.width == width && place.height == height) return true;
    SDL_Delay(10);
  }
  return false;
}

std::vector<MSG> HostWindowTest::take_messages() {
  std::vector<MSG> taken;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    taken.push_back(message);
    DispatchMessageA(&message);  // as a message loop does: WM_PAINT stays until painted
  }
  return taken;
}

// Empties the whole queue even when the first message matches; the others are dispatched but lost
// to the caller. Two calls in a row need new input between them.
MSG HostWindowTest::take_first(UINT kind) {
  for (const MSG& message : take_messages()) {
    if (message.message == kind) return message;
  }
  MSG none{};
  return none;
}

// The lock covers only the lookup. The returned pointer is good only as long as the window is not
// destroyed.
SDL_Window* sdl_window_of(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  const zp::WindowRecord* record = zp::find_window(window);
  return record && record->host ? record->host->window : nullptr;
}

Uint32 sdl_window_id_of(HWND window) {
  SDL_Window* shown = sdl_window_of(window);
  return shown ? SDL_GetWindowID(shown) : 0;
}

WindowPixels read_shown(HWND window) {
  const ScreenPlace place = place_on_screen(sdl_window_of(window));
  return read_screen(place.x, place.y, place.width, place.height);
}

// x + 3y alone would repeat every 8 pixels both ways; the product changes the phase between blocks
// 7 wide and 5 high. At (10, 8) the sum is 10 + 24 + 1 = 35, and 35 & 7 gives index 3.
int pattern_index(int x, int y) { return (x + 3 * y + (x / 7) * (y / 5)) & 7; }

// Bit 0 is red, bit 1 green and bit 2 blue, so 5 gives 0xFF00FF. Index 0 is black, the same as the
// border.
uint32_t pure_colour(int index) {
  return ((index & 1) ? 0xFF0000u : 0) | ((index & 2) ? 0x00FF00u : 0) |
         ((index & 4) ? 0x0000FFu : 0);
}

void paint_pattern(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
  const DWORD bytes = format.dwRGBBitCount / 8;
  for (DWORD y = 0; y < desc.dwHeight; ++y) {
    // Rows are lPitch bytes apart, which may be more than the width times the pixel size.
    auto* row = static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
    for (DWORD x = 0; x < desc.dwWidth; ++x) {
      const int index = pattern_index(static_cast<int>(x), static_cast<int>(y));
      DWORD pixel = static_cast<DWORD>(index);
      if (bytes > 1) {
        pixel = ((index & 1) ? format.dwRBitMask : 0) | ((index & 2) ? format.dwGBitMask : 0) |
                ((index & 4) ? format.dwBBitMask : 0);
      }
      // Low byte first and exactly `bytes` of them, so a 24-bit pixel does not spill into its
      // neighbour. A 16-bit 0xF800 is stored as 00, F8.
      for (DWORD b = 0; b < bytes; ++b) row[x * bytes + b] = static_cast<BYTE>(pixel >> (8 * b));
    }
  }
  surface->Unlock(desc.lpSurface);
}

namespace {

// The game pixels nearest sampling may show at output pixel `offset` of a `shown`-pixel run
// of `source` pixels: the one under the output pixel's centre; when that centre lies within
// a few hundredths of a pixel of a boundary, the renderer's fixed-point stepping may take the
// pixel on the other side too.
struct Candidates {
  int first, second;
};
// Showing 640 pixels as 1000, offset 12 has its centre at 12.5 * 640 / 1000 = 8.0, right on a
// boundary, so 8 and 7 are both accepted. The range checks keep the second candidate inside the
// source.
Candidates sampled(int offset, int shown, int source) {
  const double centre = (offset + 0.5) * source / shown;
  const int pixel = static_cast<int>(centre);
  const double fraction = centre - pixel;
  if (fraction < 0.03 && pixel > 0) return {pixel, pixel - 1};
  if (fraction > 0.97 && pixel + 1 < source) return {pixel, pixel + 1};
  return {pixel, pixel};
}

}  // namespace

int count_differences(const WindowPixels& shown, int game_width, int game_height,
                      const Placement& place, uint32_t (*colour_of)(int), bool report) {
  int differences = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const bool inside = x >= place.x && x < place.x + place.width && y >= place.y &&
                          y < place.y + place.height;
      const uint32_t got = shown.at(x, y) & 0xFFFFFF;
      uint32_t expected = 0;
      bool matches = got == 0;
      if (inside) {
        const Candidates gx = sampled(x - place.x, place.width, game_width);
        const Candidates gy = sampled(y - place.y, place.height, game_height);
        expected = colour_of(pattern_index(gx.first, gy.first));
        matches = false;
        // Each axis may stray on its own, so all pairings of the candidates count as a match.
        for (const int cx : {gx.first, gx.second})
          for (const int cy : {gy.first, gy.second})
            matches = matches || got == colour_of(pattern_index(cx, cy));
      }
      // The increment must stay ahead of `report`: it counts every mismatch in quiet runs too,
      // while only the first one is printed.
      if (!matches && differences++ == 0 && report) {
        ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << std::hex << got
                      << ", expected " << expected;
      }
    }
  }
  return differences;
}

void push_event(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// x and y are in the window's pixels, before scaling is undone: at scale 3, (31, 62) reaches the
// game as (10, 20).
void push_mouse_motion(HWND window, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = sdl_window_id_of(window);
  event.motion.x = x;
  event.motion.y = y;
  push_event(event);
}

// data1 and data2 stay 0, so a kind that carries a size or position arrives with zeros.
void push_window_event(HWND window, Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = sdl_window_id_of(window);
  event.window.event = kind;
  push_event(event);
}

}  // namespace zoruvu_test
