// Colour conversion at 16 and 32 bits: COLORREF to pixel, pixel back to COLORREF, and the
// picture's colour keys.
#include <string>

#include "display_session.h"
#include "harness.h"
#include "reference_blends.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

WIN_GROUP(colours_and_keys) {
  // Channels scale by their maximum over 255 and truncate. For 0x808080 at 16 bits, 128 * 31 / 255
  // gives 15 and 128 * 63 / 255 gives 31, so 0x7800 | 0x03E0 | 0x000F is 0x7BEF, where plain
  // shifts would give 0x8410. The 16-bit rows need a layout with six green bits. In the last row
  // the top byte is dropped.
  const struct {
    int depth;
    COLORREF colour;
    uint32_t pixel;
  } worked[] = {{16, 0x808080, 0x7BEF}, {16, 0x0000FF, 0xF800}, {16, 0x123456, 0x5182},
                {16, 0x010101, 0x0000}, {32, 0x123456, 0x563412}, {32, 0xFF808080, 0x808080}};
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    for (const auto& row : worked) {
      if (row.depth != depth) continue;
      Case c("vek_GetColor " + show(static_cast<uint32_t>(row.colour)));
      CHECK_EQ(vek_GetColor(BackSurface, row.colour), row.pixel);
    }
    // The uneven step moves all three channels at once and samples 24 colours across the range.
    for (uint32_t colour = 0; colour < 0x1000000; colour += 0x0B0D0F) {
      CHECK_EQ(vek_GetColor(BackSurface, colour), reference::colour_to_pixel(colour, layout));
    }

    const Image image = pattern(9, 4, layout, 13);
    HostPicture picture(image);
    REQUIRE(picture.ok());
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 9; ++x) {
        CHECK_EQ(picture->GetRGB(x, y), reference::pixel_to_colour(image.at(x, y), layout));
      }
    }
    Case c("GetRGB outside the picture");
    // The picture is 9 by 4, so x = 9 and y = 4 are the first positions outside it.
    CHECK_EQ(picture->GetRGB(9, 0), 0u);
    CHECK_EQ(picture->GetRGB(0, 4), 0u);
    CHECK_EQ(picture->GetRGB(-1, 0), 0u);

    DDCOLORKEY key = {};
    // Given coordinates, the key is the raw value of that pixel.
    picture->SetColorkey(3, 2);
    CHECK_EQ(picture->Surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    CHECK_EQ(key.dwColorSpaceLowValue, image.at(3, 2));
    CHECK_EQ(key.dwColorSpaceHighValue, image.at(3, 2));
    // The DWORD overload takes a COLORREF, so the key is the converted pixel.
    picture->SetColorkey(DWORD{0x4080C0});
    CHECK_EQ(picture->Surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    CHECK_EQ(key.dwColorSpaceLowValue, reference::colour_to_pixel(0x4080C0, layout));
  }
}

}  // namespace
}  // namespace wintest
