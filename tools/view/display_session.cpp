/*
 * Turns the depth and surface size given as text into values, and sets up the emulated display.
 * open() saves the platform's settings, changes them, then creates a window and puts windowed mode
 * on it; the destructor takes these steps back in reverse order. The settings have to change
 * before vek_ModeNormal runs, because windowed mode takes its pixel format from the desktop depth.
 */
#include "view/display_session.h"

#include <zoruvu_platform/control.h>

#include <charconv>

#include "view/formatted.h"

namespace view {
namespace {

// The widest and tallest surface the platform makes at all (control.h).
constexpr DWORD kPlatformLargestSurface = 16384;
// The headless window of the session; its size does not matter to loading.
constexpr int kSessionSize = 64;

// The whole text must be a number: from_chars takes no plus sign or leading space here, and the
// end check refuses anything left over. "640" passes, while "", "+5", "64a", "0" and "65536" fail.
// *value is written only on success.
bool parse_dimension(std::string_view text, DWORD* value) {
  unsigned parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < 1 || parsed > 65535) {
    return false;
  }
  *value = parsed;
  return true;
}

const char* mode_failure(int code) {
  switch (code) {
    case 1:
      return "the DirectDraw object could not be created";
    case 2:
      return "the cooperative level was refused";
    case 4:
      return "the primary surface could not be created";
    case 5:
      return "the back surface could not be created";
    case 6:
      return "the clipper could not be created";
    default:
      return "an unknown result";
  }
}

}  // namespace

bool parse_display_depth(std::string_view text, DisplayDepth* depth) {
  struct Name {
    std::string_view text;
    DisplayDepth depth;
  };
  for (const Name& name : {Name{"16", DisplayDepth::k16}, Name{"16-565", DisplayDepth::k16},
                           Name{"16-555", DisplayDepth::k16Rgb555}, Name{"24", DisplayDepth::k24},
                           Name{"32", DisplayDepth::k32}}) {
    if (text == name.text) {
      *depth = name.depth;
      return true;
    }
  }
  return false;
}

// Gives names that parse_display_depth accepts; a depth given as "16-565" comes back as "16".
const char* display_depth_name(DisplayDepth depth) {
  switch (depth) {
    case DisplayDepth::k16:
      return "16";
    case DisplayDepth::k16Rgb555:
      return "16-555";
    case DisplayDepth::k24:
      return "24";
    case DisplayDepth::k32:
      return "32";
  }
  return "?";
}

// Splits at the first 'x', so "640x480x2" leaves "480x2" as the height and fails. *size changes
// only when both halves parse.
bool parse_surface_size(std::string_view text, SurfaceSize* size) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  SurfaceSize parsed;
  if (!parse_dimension(text.substr(0, x), &parsed.width) ||
      !parse_dimension(text.substr(x + 1), &parsed.height)) {
    return false;
  }
  *size = parsed;
  return true;
}

// configured_ guards the restore: without it, a session that was never opened would write its
// empty previous_ over the platform's settings. The library is cleaned up before the window it was
// given goes away.
DisplaySession::~DisplaySession() {
  vek_DxDrawCleanup();
  if (window_) DestroyWindow(window_);
  if (configured_) zp_set_display_config(&previous_);
}

bool DisplaySession::open(DisplayDepth depth, std::string* error) {
  depth_ = depth;
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  previous_ = config;
  configured_ = true;
  // Has to be read before the limits are widened below, or the machine's own limit would be lost.
  largest_ = {config.max_surface_width, config.max_surface_height};
  // Windowed mode takes the desktop's format.
  config.desktop_depth = depth == DisplayDepth::k24 ? 24 : depth == DisplayDepth::k32 ? 32 : 16;
  config.rgb555 = depth == DisplayDepth::k16Rgb555 ? TRUE : FALSE;
  config.max_surface_width = kPlatformLargestSurface;
  config.max_surface_height = kPlatformLargestSurface;
  zp_set_display_config(&config);

  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.lpszClassName = "zoruvu-view-session";
  RegisterClassA(&window_class);  // already registered by an earlier session: fine
  window_ = CreateWindowExA(0, "zoruvu-view-session", "zoruvu-view", WS_POPUP, 0, 0, kSessionSize,
                            kSessionSize, nullptr, nullptr, nullptr, nullptr);
  // A failed open undoes nothing itself: configured_ is already set, so the destructor still
  // restores the settings.
  if (!window_) {
    *error = formatted("no window for the display (last error %lu)",
                       static_cast<unsigned long>(GetLastError()));
    return false;
  }
  const int code = vek_ModeNormal(window_, kSessionSize, kSessionSize, FALSE);
  if (code != 0) {
    *error = formatted("vek_ModeNormal failed with %d: %s", code, mode_failure(code));
    return false;
  }
  return true;
}

}  // namespace view
