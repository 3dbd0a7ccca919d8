// Pictures are made in the format of the desktop at the moment they are made: in the
// display's format while that display is the last one made, in another once a display of
// another format has been made since. The fixture checks every picture it keeps against the
// display it opened, so a case can never run in another format unseen: here it is shown the
// wrong format on purpose and has to fail.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/bmp_builder.h"
#include "support/surface_fixture.h"
#include "zoruvu/display.h"

namespace zoruvu_test {
namespace {

using DisplayFormat = SurfaceTest;

// A 3 x 2 24-bit bitmap file.
std::vector<uint8_t> small_bitmap() {
  return bmp_test::make_bmp(3, 2, 24, {{0x102030, 0x405060, 0x708090}, {0xA0B0C0, 0xD0E0F0, 0x010203}});
}

TEST_F(DisplayFormat, LoadersMakePicturesInTheDisplaysFormat) {
  const std::vector<uint8_t> file = small_bitmap();
  for (const Format& f : kAllFormats) {
    SCOPED_TRACE(f.name);
    open_display(f);
    tag_vek_Picture* picture = keep(vek_BitmapDataToPicture(file.data(), 0));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->Surface, nullptr);
    EXPECT_TRUE(in_format(picture->Surface, f));
  }
}

// One DirectDraw object per format, made up front as a harness might: the desktop is in
// the format of the last, and the first object's pictures come out in that format too.
TEST_F(DisplayFormat, AFixtureShownAnotherFormatFails) {
  const std::vector<uint8_t> file = small_bitmap();
  open_display(kRgb565);
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.desktop_depth = 32;
  zp_set_display_config(&config);
  IDirectDraw* later = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &later, nullptr), DD_OK);

  ASSERT_EQ(DxDraw, dd_) << "pictures are still made through the 5-6-5 display's object";
  EXPECT_NONFATAL_FAILURE(keep(vek_BitmapDataToPicture(file.data(), 0)), "not in r5g6b5");
  IDirectDrawSurface* surface = nullptr;
  ASSERT_EQ(vek_CreateSurface(&surface, 4, 4, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY), DD_OK);
  EXPECT_NONFATAL_FAILURE(keep(surface), "not in r5g6b5");
  later->Release();
}

}  // namespace
}  // namespace zoruvu_test
