/*
 * Turns a rectangle of screen memory into 32-bit colours, picking the path by bit depth. For
 * 16-bit screens, decode has fit_table bring the kept table up to date before reading it, so calls
 * on one object must not overlap.
 */
#include "window/screen_decoder.h"

#include <cstring>

#include "gdi/pixel_format.h"
#include "gdi/row_codec.h"

namespace zp {

// The table is GDI's decoder run over every 16-bit value once.
void ScreenDecoder::fit_table(const PixelMemory& screen) {
  const DWORD masks[3] = {screen.red_mask, screen.green_mask, screen.blue_mask};
  // The empty test forces the first build even when the screen's masks are all zero, which would
  // match the initial masks_.
  if (!colours_.empty() && std::memcmp(masks, masks_, sizeof masks) == 0) return;
  std::memcpy(masks_, masks, sizeof masks);
  std::vector<uint16_t> values(65536);
  // Each value sits at its own index, so colours_[v] becomes the colour of pixel v.
  for (size_t v = 0; v < values.size(); ++v) values[v] = static_cast<uint16_t>(v);
  colours_.resize(values.size());
  const gdi::RowDecoder decoder(gdi::format_of(screen, 0));
  decoder.decode(reinterpret_cast<const BYTE*>(values.data()), 0, 65536, colours_.data());
}

void ScreenDecoder::decode(const PixelMemory& screen, const RECT& area, BYTE* out, int pitch) {
  const int width = area.right - area.left;
  const auto row_of = [&](int y) { return screen.bits + static_cast<ptrdiff_t>(y) * screen.pitch; };
  const auto out_row = [&](int y) {
    // Output rows count from area.top: with top 10 and pitch 2560, y 12 starts 5120 bytes in.
    return reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y - area.top) * pitch);
  };
  if (screen.bits_per_pixel == 16) {
    fit_table(screen);
    const uint32_t* colours = colours_.data();
    for (int y = area.top; y < area.bottom; ++y) {
      const BYTE* from = row_of(y) + 2 * static_cast<ptrdiff_t>(area.left);
      uint32_t* to = out_row(y);
      for (int i = 0; i < width; ++i) {
        uint16_t pixel;
        std::memcpy(&pixel, from + 2 * i, 2);  // a row may start at an odd address
        to[i] = colours[pixel];
      }
    }
    return;
  }
  const gdi::RowDecoder decoder(gdi::format_of(screen, 256));
  for (int y = area.top; y < area.bottom; ++y) decoder.decode(row_of(y), area.left, width, out_row(y));
}

}  // namespace zp
