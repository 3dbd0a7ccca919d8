// vek_SurfaceToBitmap: the file's exact layout, the pixel conversions, and what it does with
// rectangles reaching outside the surface and with surfaces it cannot save.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/bmp_builder.h"
#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

class Snapshot : public SurfaceTest {
 protected:
  std::string path_ = files_.path(".bmp");
  std::vector<uint8_t> save(IDirectDrawSurface* s, RECT* r, HRESULT expected = DD_OK) {
    std::filesystem::remove(path_);
    EXPECT_EQ(vek_SurfaceToBitmap(s, r, path_.c_str()), expected);
    return read_file(path_);
  }
};

uint32_t u32(const std::vector<uint8_t>& f, size_t at) {
  uint32_t v;
  std::memcpy(&v, &f[at], 4);
  return v;
}
uint16_t u16(const std::vector<uint8_t>& f, size_t at) {
  uint16_t v;
  std::memcpy(&v, &f[at], 2);
  return v;
}

// A 2 x 2 rectangle: 54 bytes of headers and two rows of 6 pixel bytes padded to 8.
TEST_F(Snapshot, TwoByTwoFileIsSeventyBytesLaidOutExactly) {
  IDirectDrawSurface* s = make_surface(4, 4, kXrgb8888, [](int x, int y) {
    return static_cast<uint32_t>(0xAA000000 | (x << 16) | (y << 8) | 0x77);
  });
  RECT r{1, 1, 3, 3};
  const auto f = save(s, &r);
  ASSERT_EQ(f.size(), 70u);
  EXPECT_EQ(u16(f, 0), 0x4D42);
  EXPECT_EQ(u32(f, 2), 70u);
  EXPECT_EQ(u32(f, 6), 0u);
  EXPECT_EQ(u32(f, 10), 54u);
  EXPECT_EQ(u32(f, 14), 40u);
  EXPECT_EQ(u32(f, 18), 2u);
  EXPECT_EQ(u32(f, 22), 2u);
  EXPECT_EQ(u16(f, 26), 1);
  EXPECT_EQ(u16(f, 28), 24);
  EXPECT_EQ(u32(f, 30), 0u);
  EXPECT_EQ(u32(f, 34), 16u);
  for (size_t at = 38; at < 54; at += 4) EXPECT_EQ(u32(f, at), 0u);
  // First row in the file is the rectangle's bottom row (source row 2): blue, green, red.
  const std::vector<uint8_t> rows(f.begin() + 54, f.end());
  EXPECT_EQ(rows, (std::vector<uint8_t>{0x77, 2, 1, 0x77, 2, 2, 0, 0,  //
                                        0x77, 1, 1, 0x77, 1, 2, 0, 0}));
}

struct ConversionCase {
  const char* name;
  const Format* format;
  uint32_t pixel;
  uint8_t blue, green, red;
};

const ConversionCase kConversions[] = {
    {"565 white", &kRgb565, 0xFFFF, 255, 255, 255},
    // 1 * 255 / 31 = 8, 1 * 255 / 63 = 4, 1 * 255 / 31 = 8.
    {"565 0x0821", &kRgb565, 0x0821, 8, 4, 8},
    {"555 white", &kRgb555, 0x7FFF, 255, 255, 255},
    {"555 top bit alone is black", &kRgb555, 0x8000, 0, 0, 0},
    {"555 0x0421", &kRgb555, 0x0421, 8, 8, 8},
    {"24 bytes in memory order", &kRgb888, 0x123456, 0x56, 0x34, 0x12},
    {"32 fourth byte dropped", &kXrgb8888, 0xFF123456, 0x56, 0x34, 0x12},
};

// A 1-pixel-wide rectangle also shows the row padding: 3 bytes and one zero byte.
TEST_F(Snapshot, PixelsAreWidenedToBlueGreenRed) {
  for (const auto& c : kConversions) {
    IDirectDrawSurface* s = make_surface(1, 1, *c.format, [&](int, int) { return c.pixel; });
    const auto f = save(s, nullptr);
    ASSERT_EQ(f.size(), 58u) << c.name;
    EXPECT_EQ(f[54], c.blue) << c.name;
    EXPECT_EQ(f[55], c.green) << c.name;
    EXPECT_EQ(f[56], c.red) << c.name;
    EXPECT_EQ(f[57], 0) << c.name;
  }
}

TEST_F(Snapshot, RowsAreStoredBottomUp) {
  IDirectDrawSurface* s = make_surface(1, 3, kRgb888, [](int, int y) { return static_cast<uint32_t>(y + 1); });
  const auto f = save(s, nullptr);
  ASSERT_EQ(f.size(), 54u + 3 * 4);
  EXPECT_EQ(f[54], 3);
  EXPECT_EQ(f[58], 2);
  EXPECT_EQ(f[62], 1);
}

TEST_F(Snapshot, EightBitSurfaceWritesNoFile) {
  IDirectDrawSurface* s = make_surface(4, 4, kIndexed8);
  const auto f = save(s, nullptr, DD_OK);
  EXPECT_TRUE(f.empty());
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(Snapshot, FailedLockReturnsItsResultAndWritesNothing) {
  IDirectDrawSurface* s = make_surface(4, 4, kRgb565);
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  save(s, nullptr, DDERR_SURFACEBUSY);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// A rectangle reaching outside the surface is cut to the surface: the file holds the part
// that exists, and nothing outside the surface is read.
TEST_F(Snapshot, RectangleOutsideTheSurfaceIsClipped) {
  IDirectDrawSurface* s = make_surface(3, 2, kRgb888, [](int x, int y) { return static_cast<uint32_t>(0x10 * y + x); });
  RECT r{-5, 1, 10, 40};
  const auto f = save(s, &r);
  ASSERT_EQ(f.size(), 54u + 12);  // 3 x 1: one row of 9 bytes padded to 12
  EXPECT_EQ(u32(f, 18), 3u);
  EXPECT_EQ(u32(f, 22), 1u);
  EXPECT_EQ(f[54], 0x10);
  EXPECT_EQ(f[60], 0x12);

  RECT outside{10, 10, 20, 20};
  const auto empty = save(s, &outside);
  ASSERT_EQ(empty.size(), 54u);
  EXPECT_EQ(u32(empty, 18), 0u);
  EXPECT_EQ(u32(empty, 22), 0u);
}

TEST_F(Snapshot, InvertedRectangleWritesNoFile) {
  IDirectDrawSurface* s = make_surface(3, 3, kRgb565);
  RECT r{0, 2, 2, 1};
  save(s, &r, DD_OK);
  EXPECT_FALSE(std::filesystem::exists(path_));
  RECT zero_height{0, 1, 2, 1};
  EXPECT_EQ(save(s, &zero_height).size(), 54u) << "headers only, no pixel bytes";
}

TEST_F(Snapshot, WriteFailureStillReturnsTheUnlockResult) {
  IDirectDrawSurface* s = make_surface(2, 2, kRgb565);
  zp_fail_next(ZP_OP_WRITE_FILE, 0, 1);
  const auto f = save(s, nullptr, DD_OK);
  EXPECT_TRUE(f.empty()) << "the first header failed, so nothing after it was written";
  EXPECT_EQ(vek_SurfaceToBitmap(nullptr, nullptr, path_.c_str()), DDERR_INVALIDPARAMS);
}

}  // namespace
}  // namespace zoruvu_test
