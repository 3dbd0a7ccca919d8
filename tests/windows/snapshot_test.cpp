// Surface snapshots at 16 and 32 bits: the headers, the bottom-up rows with their padding
// and each pixel widened to 8 bits per channel by the snapshot's own formula.
#include <fstream>
#include <string>
#include <vector>

#include "display_session.h"
#include "harness.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads little-endian bytes without a range check. The top byte is made unsigned before the shift,
// since as an int a value of 0x80 or more would run into the sign bit.
uint32_t u32_at(const Bytes& b, size_t i) {
  return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24;
}
uint32_t u16_at(const Bytes& b, size_t i) { return b[i] | b[i + 1] << 8; }

// Blue, green, red of a pixel as the snapshot writes them.
void widen(uint32_t p, const PixelLayout& layout, uint8_t out[3]) {
  // At 32 bits blue is taken from the low byte and the X byte is ignored.
  if (layout.bits == 32) {
    out[0] = p & 0xFF;
    out[1] = p >> 8 & 0xFF;
    out[2] = p >> 16 & 0xFF;
    return;
  }
  // Tells 5-6-5 from 5-5-5 by the green mask, which also decides where red starts. Scaling cuts
  // the fraction: 1 of 31 gives 8, 1 of 63 gives 4, and a full channel gives 255.
  const bool six_green = layout.green == 0x07E0;
  out[0] = static_cast<uint8_t>((p & 0x1F) * 255 / 31);
  out[1] = static_cast<uint8_t>(six_green ? (p >> 5 & 0x3F) * 255 / 63 : (p >> 5 & 0x1F) * 255 / 31);
  out[2] = static_cast<uint8_t>((six_green ? p >> 11 & 0x1F : p >> 10 & 0x1F) * 255 / 31);
}

WIN_GROUP(surface_snapshots) {
  // The widths need different padding: 7 pixels are 21 bytes in a row of 24, one pixel is 3 in 4,
  // two are 6 in 8.
  const struct {
    const char* name;
    bool whole;
    RECT rect;
  } rows[] = {{"whole surface", true, {}},
              {"one column", false, {2, 1, 3, 4}},
              {"two by two", false, {3, 0, 5, 2}}};
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    Image image = pattern(7, 5, layout, 11);
    image.at(0, 0) = layout.rgb();  // white widens to 255 in every channel
    if (depth == 16) image.at(1, 0) = 0x0821;
    SurfaceRef surface(new_surface(7, 5));
    REQUIRE(surface.get());
    write_image(surface.get(), image);
    for (const auto& row : rows) {
      Case c(row.name);
      const std::string path = scratch_file("snapshot.bmp");
      RECT rect = row.rect;
      CHECK_EQ(vek_SurfaceToBitmap(surface.get(), row.whole ? nullptr : &rect, path.c_str()), DD_OK);
      // Opened in binary mode so that no byte pair is translated as a line end. The stream closes
      // at the end of each pass, before the same path is written again.
      std::ifstream in(path, std::ios::binary);
      const Bytes file((std::istreambuf_iterator<char>(in)), {});
      const RECT r = row.whole ? RECT{0, 0, 7, 5} : row.rect;
      const uint32_t w = r.right - r.left, h = r.bottom - r.top;
      const uint32_t row_size = (3 * w + 3) / 4 * 4;
      // Checked before the fields, because the readers index without bounds. The whole surface
      // gives 54 + 24 * 5 = 174 bytes.
      REQUIRE(file.size() == 54 + row_size * h);
      // The 14-byte file header starts with "BM" and the 40-byte info header follows, so pixels
      // begin at 54. A positive height means bottom-up rows.
      CHECK_EQ(u16_at(file, 0), 0x4D42u);
      CHECK_EQ(u32_at(file, 2), 54 + row_size * h);
      CHECK_EQ(u32_at(file, 10), 54u);
      CHECK_EQ(u32_at(file, 14), 40u);
      CHECK_EQ(u32_at(file, 18), w);
      CHECK_EQ(u32_at(file, 22), h);
      CHECK_EQ(u16_at(file, 28), 24u);
      CHECK_EQ(u32_at(file, 34), row_size * h);
      for (uint32_t j = 0; j < h; ++j) {
        const size_t start = 54 + static_cast<size_t>(j) * row_size;
        for (uint32_t i = 0; i < w; ++i) {
          uint8_t expected[3];
          // Row 0 of the file is the rectangle's last row: for {3, 0, 5, 2} it is y = 1.
          widen(image.at(r.left + i, r.bottom - 1 - j), layout, expected);
          for (int k = 0; k < 3; ++k) CHECK_EQ(file[start + 3 * i + k], expected[k]);
        }
        for (size_t pad = 3 * w; pad < row_size; ++pad) CHECK_EQ(file[start + pad], 0);
      }
    }
    // Checks the reference formula itself against numbers worked by hand, apart from any file.
    if (depth == 16) {
      Case c("16-bit widening");
      uint8_t bgr[3];
      widen(0x0821, layout, bgr);
      CHECK(bgr[0] == 8 && bgr[1] == 4 && bgr[2] == 8);
    }
  }
}

}  // namespace
}  // namespace wintest
