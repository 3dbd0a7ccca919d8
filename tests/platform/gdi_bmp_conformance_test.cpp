// Every well-formed test BMP must land in a surface DC exactly as its reference image:
// 32 and 24-bit surfaces hold the reference colours, 16-bit surfaces the same colours
// narrowed to their channel masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "gdi/set_dib_bits.h"
#include "gdi_test_support.h"

namespace {

using gdi_test::RgbImage;
using gdi_test::SurfaceFormat;
using gdi_test::TestSurface;

constexpr int kStretchTolerance = 16;
constexpr int kStretchOutlierShare = 20;  // at most 5 % of pixels further off

struct BmpFile {
  std::vector<uint8_t> bytes;
  const BITMAPINFO* info = nullptr;
  const uint8_t* bits = nullptr;
  size_t bits_size = 0;
  LONG width = 0, height = 0;
};

bool open_bmp(const std::string& path, BmpFile& f) {
  f.bytes = gdi_test::read_file(path);
  if (f.bytes.size() < 26 || f.bytes[0] != 'B' || f.bytes[1] != 'M') return false;
  DWORD offset;
  std::memcpy(&offset, &f.bytes[10], 4);
  if (offset > f.bytes.size()) return false;
  f.info = reinterpret_cast<const BITMAPINFO*>(&f.bytes[14]);
  f.bits = f.bytes.data() + offset;
  f.bits_size = f.bytes.size() - offset;
  bmp_suite::header_size(f.bytes, &f.width, &f.height);
  if (f.height < 0) f.height = -f.height;
  return true;
}

int channel_distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8)
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

// The surface must show the reference, narrowed to the surface's format.
void expect_matches(const TestSurface& surface, const RgbImage& ref, const std::string& what) {
  ASSERT_EQ(ref.width, surface.width()) << what;
  ASSERT_EQ(ref.height, surface.height()) << what;
  int mismatches = 0;
  for (int y = 0; y < ref.height; ++y) {
    for (int x = 0; x < ref.width; ++x) {
      uint32_t expected = surface.value_of_rgb(ref.at(x, y));
      uint32_t actual = surface.pixel(x, y);
      if (expected != actual && mismatches++ < 5)
        ADD_FAILURE() << what << " pixel (" << x << "," << y << "): expected " << std::hex
                      << expected << " got " << actual;
    }
  }
  EXPECT_EQ(mismatches, 0) << what;
  EXPECT_TRUE(surface.guards_intact()) << what;
}

// A reference taller than its bitmap by a whole factor shows non-square pixels at square
// size, resampled with filtering, so it cannot match to the bit where colours change from
// row to row. Each surface row must lie close to one of the reference rows it was stretched
// into, nearly everywhere.
void expect_resembles_stretched(const TestSurface& surface, const RgbImage& ref,
                                const std::string& what) {
  ASSERT_EQ(ref.width, surface.width()) << what;
  ASSERT_EQ(ref.height % surface.height(), 0) << what;
  const int scale = ref.height / surface.height();
  int far = 0;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < ref.width; ++x) {
      int best = 255;
      for (int k = 0; k < scale; ++k)
        best = std::min(best, channel_distance(surface.rgb(x, y), ref.at(x, y * scale + k)));
      far += best > kStretchTolerance;
    }
  EXPECT_LE(far, surface.width() * surface.height() / kStretchOutlierShare) << what;
  EXPECT_TRUE(surface.guards_intact()) << what;
}

class BmpConformance : public ::testing::TestWithParam<SurfaceFormat> {};

TEST_P(BmpConformance, EveryGoodFileMatchesItsReference) {
  const std::string dir = gdi_test::testdata_dir() + "/bmp";
  if (!gdi_test::exists(dir + "/reference/MAP.tsv")) GTEST_SKIP() << "no test data at " << dir;
  auto pairs = gdi_test::read_bmp_reference_map(dir);
  ASSERT_FALSE(pairs.empty());
  for (const auto& [bmp, png] : pairs) {
    BmpFile file;
    ASSERT_TRUE(open_bmp(dir + "/good/" + bmp, file)) << bmp;
    const RgbImage ref = gdi_test::read_png(dir + "/reference/" + png);
    ASSERT_FALSE(ref.empty()) << png;
    TestSurface surface(GetParam(), file.width, file.height);
    ASSERT_NE(surface.dc(), nullptr);
    // As the bitmap loader calls it: the whole image from its file header and data.
    int lines = SetDIBitsToDevice(surface.dc(), 0, 0, file.width, file.height, 0, 0, 0,
                                  file.height, file.bits, file.info, DIB_RGB_COLORS);
    EXPECT_EQ(lines, file.height) << bmp;
    if (ref.height != file.height) {
      expect_resembles_stretched(surface, ref, bmp + " in " + GetParam().name);
      continue;
    }
    expect_matches(surface, ref, bmp + " in " + GetParam().name);

    // The sized variant, given the exact file sizes, draws the same.
    TestSurface checked(GetParam(), file.width, file.height);
    zp::set_dib_bits_checked(checked.dc(), 0, 0, file.width, file.height, 0, 0, 0, file.height,
                             file.bits, file.bits_size, file.info,
                             static_cast<size_t>(file.bits - file.bytes.data()) - 14, DIB_RGB_COLORS);
    expect_matches(checked, ref, bmp + " (sized) in " + GetParam().name);
  }
}

INSTANTIATE_TEST_SUITE_P(SurfaceFormats, BmpConformance,
                         ::testing::Values(gdi_test::kXrgb32, gdi_test::kRgb24, gdi_test::kRgb565,
                                           gdi_test::kRgb555),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
