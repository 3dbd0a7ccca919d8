// The examples' screenshot helper: it saves the part of its rectangle that is on the screen,
// reading nothing outside the primary surface, however the rectangle hangs over its sides.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "examples/directdraw_common/screen_shot.h"
#include "platform/ddraw_test_support.h"
#include "support/file_bytes.h"

namespace ddraw_test {
namespace {

// Gives each process its own bitmap path, so test runs in parallel do not overwrite each other's
// file, and removes it before the base teardown.
class ExampleScreenShot : public DdrawTest {
 protected:
  void TearDown() override {
    std::remove(path_.c_str());
    DdrawTest::TearDown();
  }
  std::string path_ = "/tmp/zoruvu_screen_shot_" + std::to_string(getpid()) + ".bmp";
};

// Little-endian read. The top byte is widened to unsigned first, since shifting 0x80 or more left
// by 24 does not fit an int.
int32_t field(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24);
}

TEST_F(ExampleScreenShot, SavesThePartOfItsRectangleOnTheScreen) {
  exclusive_mode(320, 240, 32);
  IDirectDrawSurface* screen = primary();
  ASSERT_NE(screen, nullptr);
  DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = 0x00336699;
  ASSERT_EQ(screen->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  struct Case {
    const char* what;
    RECT area;
    LONG width, height;  // 0: nothing saved
  };
  // Sizes are the overlap with the 320 x 240 screen: x 300 to 340 leaves 20 columns and y 200 to
  // 260 leaves 40 rows.
  const Case cases[] = {
      {"inside", {10, 20, 50, 30}, 40, 10},
      {"over the right and bottom sides", {300, 200, 340, 260}, 20, 40},
      {"over the left and top sides", {-30, -5, 10, 5}, 10, 5},
      {"wider than the row buffer", {-5000, 0, 5000, 2}, 320, 2},
      {"off the screen", {400, 0, 450, 10}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the previous case's file could pass for this one's.
    std::remove(path_.c_str());
    ASSERT_EQ(SaveScreenShot(screen, &c.area, path_.c_str()), c.width != 0 ? TRUE : FALSE);
    if (c.width == 0) continue;
    const std::vector<uint8_t> file = zoruvu_test::read_file(path_);
    ASSERT_GE(file.size(), 54u + 3);
    // The width follows the 14-byte file header and the 4-byte biSize, hence offset 18; the height
    // comes next at 22.
    EXPECT_EQ(field(file, 18), c.width);
    EXPECT_EQ(field(file, 22), c.height);
    // Rows are padded to 4 bytes: 10 pixels take 30 bytes, stored as 32.
    const size_t row_bytes = (static_cast<size_t>(c.width) * 3 + 3) & ~size_t{3};
    ASSERT_EQ(file.size(), 54 + row_bytes * static_cast<size_t>(c.height));
    EXPECT_EQ(file[54], 0x99);  // blue, green, red
    EXPECT_EQ(file[55], 0x66);
    EXPECT_EQ(file[56], 0x33);
  }
}

}  // namespace
}  // namespace ddraw_test
