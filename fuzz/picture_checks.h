// Checks the fuzz targets make on the pictures the library hands back: the record matches
// its surface, and the scan tables describe the surface's pixels.
#pragma once

#include <cstdint>

#include "fuzz_display.h"

namespace fuzz_support {

struct SurfaceSize {
  LONG width = 0, height = 0;
};

inline SurfaceSize size_of(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  if (!surface || surface->GetSurfaceDesc(&desc) != DD_OK) return {};
  return {static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
}

// A loaded picture: its surface is in the case's format and Rect is {0, 0, width, height}.
inline void check_loaded(const tag_vek_Picture& picture, const Format& format, const char* loader) {
  if (!picture.Surface) return;
  require_format(picture.Surface, format);
  const SurfaceSize size = size_of(picture.Surface);
  const RECT& r = picture.Rect;
  if (r.left != 0 || r.top != 0 || r.right != size.width || r.bottom != size.height)
    fail("the picture's Rect is not its surface's size", loader);
}

// The run table lies inside the surface, row by row and left to right without overlaps,
// and its lengths add up to PixelCount; below 16 bits per pixel it is empty.
inline void check_runs(const tag_vek_Picture& picture, const Format& format, const char* after) {
  if (!picture.Surface) return;
  if (format.bits < 16) {
    if (picture.LineCount != 0 || picture.PixelCount != 0) fail("scan tables below 16 bits per pixel", after);
    return;
  }
  const SurfaceSize size = size_of(picture.Surface);
  uint64_t pixels = 0;
  int64_t last_y = -1, last_end = 0;
  for (uint32_t i = 0; i < picture.LineCount; ++i) {
    const LineRun& run = picture.Lines[i];
    if (run.Length < 1 || run.X < 0 || run.Y < 0 || run.Y >= size.height ||
        int64_t{run.X} + run.Length > size.width)
      fail("a run outside the surface", after);
    if (run.Y < last_y || (run.Y == last_y && run.X < last_end)) fail("runs out of order", after);
    last_y = run.Y;
    last_end = int64_t{run.X} + run.Length;
    pixels += static_cast<uint64_t>(run.Length);
  }
  if (pixels != picture.PixelCount) fail("the runs do not add up to PixelCount", after);
}

}  // namespace fuzz_support
