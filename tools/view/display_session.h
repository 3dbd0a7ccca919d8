// The display a game would draw on, set up for the tool: the platform's emulated display at
// a chosen depth, a headless window and windowed mode (vek_ModeNormal), so that the loaders
// make their surfaces in that depth's pixel format.
#pragma once

#include <zoruvu/zoruvu.h>
#include <zoruvu_platform/control.h>

#include <string>
#include <string_view>

namespace view {

enum class DisplayDepth { k16, k16Rgb555, k24, k32 };

// "16" (5-6-5), "16-555", "24" or "32"; false for anything else.
bool parse_display_depth(std::string_view text, DisplayDepth* depth);
const char* display_depth_name(DisplayDepth depth);

// Width and height of a surface.
struct SurfaceSize {
  DWORD width = 0;
  DWORD height = 0;
};
// "WxH" with both between 1 and 65535; false for anything else.
bool parse_surface_size(std::string_view text, SurfaceSize* size);

class DisplaySession {
 public:
  DisplaySession() = default;
  DisplaySession(const DisplaySession&) = delete;
  DisplaySession& operator=(const DisplaySession&) = delete;
  // Cleans the display up and puts the platform's display settings back as they were.
  ~DisplaySession();

  // Sets the platform's display to `depth` and puts up windowed mode on a small headless
  // window. Pictures up to the platform's own limit load, so that a picture larger than
  // the machine's largest surface can still be looked at; the machine's limit itself is
  // largest_surface(). False, with *error saying why, when the mode cannot be set.
  bool open(DisplayDepth depth, std::string* error);
  // The largest surface the emulated display makes by default (before open widened it).
  SurfaceSize largest_surface() const { return largest_; }
  DisplayDepth depth() const { return depth_; }

 private:
  HWND window_ = nullptr;
  bool configured_ = false;
  ZpDisplayConfig previous_ = {};  // put back when the session ends
  DisplayDepth depth_ = DisplayDepth::k16;
  SurfaceSize largest_;
};

}  // namespace view
