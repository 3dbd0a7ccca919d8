// Fixtures for the GDI tests: DCs over test-owned pixel buffers in any surface format,
// file reading, and PNG reference images.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gdi/surface_dc.h"
#include "support/bmp_suite.h"
#include "support/file_bytes.h"
#include "support/png_reader.h"
#include "support/rects.h"
#include "zoruvu_platform/gdi.h"

namespace gdi_test {

struct SurfaceFormat {
  const char* name;
  DWORD bits_per_pixel;
  DWORD red_mask, green_mask, blue_mask;
};

inline constexpr SurfaceFormat kRgb565{"r5g6b5", 16, 0xF800, 0x07E0, 0x001F};
inline constexpr SurfaceFormat kRgb555{"x1r5g5b5", 16, 0x7C00, 0x03E0, 0x001F};
inline constexpr SurfaceFormat kRgb24{"r8g8b8", 24, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr SurfaceFormat kXrgb32{"x8r8g8b8", 32, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr SurfaceFormat kPal8{"pal8", 8, 0, 0, 0};

// GoogleTest prints a format by its name, in failures and in parameterised test listings.
inline void PrintTo(const SurfaceFormat& f, std::ostream* out) { *out << f.name; }

// A block of pixel memory with a DC over it. Rows are padded with guard bytes that must
// stay untouched.
class TestSurface {
 public:
  TestSurface(const SurfaceFormat& format, LONG width, LONG height, uint8_t fill = 0xA5);
  ~TestSurface();
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  HDC dc() const { return dc_; }
  LONG width() const { return memory_.width; }
  LONG height() const { return memory_.height; }
  const SurfaceFormat& format() const { return format_; }
  DWORD palette[256] = {};

  uint32_t pixel(LONG x, LONG y) const;        // raw pixel value
  void set_pixel(LONG x, LONG y, uint32_t v);  // raw pixel value
  // 0x00RRGGBB of the raw pixel, channels widened to the nearest 8-bit level.
  uint32_t rgb(LONG x, LONG y) const;
  // The raw value `rgb` narrows to in this format (channels truncated).
  uint32_t value_of_rgb(uint32_t rgb) const;
  bool guards_intact() const;
  // Every byte of the rows, guards included.
  const std::vector<uint8_t>& bytes() const { return storage_; }
  // How many pixels differ from `fill` bytes.
  int touched_pixels() const;

 private:
  SurfaceFormat format_;
  std::vector<uint8_t> storage_;
  zp::PixelMemory memory_;
  HDC dc_ = nullptr;
  uint8_t fill_;
  static constexpr size_t kGuard = 16;
};

using zoruvu_test::read_file;

// A region's rectangles through GetRegionData, checking the header as it goes.
std::vector<RECT> rects_of(HRGN region);
using zoruvu_test::describe_rects;
using zoruvu_test::same_rects;

using zoruvu_test::read_png;
using zoruvu_test::RgbImage;

std::string testdata_dir();
bool exists(const std::string& path);

// The (bitmap file, reference PNG) pairs of the bitmap conformance folder `dir`, from its
// reference/MAP.tsv.
inline std::map<std::string, std::string> read_bmp_reference_map(const std::string& dir) {
  return bmp_suite::read_reference_map(dir + "/reference/MAP.tsv");
}

}  // namespace gdi_test
