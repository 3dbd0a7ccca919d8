// Rotation and the screen transitions at 16 and 32 bits: vek_RotateAnyAngle against the
// per-pixel double mapping with its rounding rule, vek_Approach against its formula (also in
// place), vek_ShowReticulate on a worked step, and both star fills against the region of
// the stars they place, with the destination's own clipper back afterwards.
#include <cmath>
#include <string>
#include <vector>

#include "display_session.h"
#include "harness.h"
#include "support/rotation_reference.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

// The destination after turning `sprite` by `degrees` about (cx, cy), keyed or not.
Image expected_turn(const Image& before, const Image& sprite, int cx, int cy, uint32_t degrees,
                    bool keyed, int dx, int dy) {
  Image out = before;
  // Sprite pixels hold channel mask bits only, 24 at most in these formats, so 0xFFFFFFFF equals
  // none of them and can stand for "no key".
  const uint32_t key = keyed ? sprite.at(0, 0) : 0xFFFFFFFFu;
  out.pixels = zoruvu_test::turned(before.pixels, before.width, before.height, sprite.pixels, sprite.width,
                                   sprite.height, {cx, cy, degrees, key, dx, dy});
  return out;
}

WIN_GROUP(rotation) {
  // The sprite is 41 x 25, so pivot (20, 12) is its centre pixel and (41, 25) lies one past its
  // last column and row. Offsets of -12 and -9 place the 333 degree turn beyond the destination's
  // top-left corner, and 1000 degrees is two full turns plus 280, which covers angles above 360.
  const struct Turn {
    int cx, cy;
    uint32_t degrees;
    bool keyed;
    int dx, dy;
  } turns[] = {{0, 0, 0, true, 3, 2},      {20, 12, 30, true, 10, 8},  {20, 12, 90, false, 10, 8},
               {20, 12, 180, true, 10, 8}, {20, 12, 270, true, 10, 8}, {7, 3, 333, true, -12, -9},
               {41, 25, 45, false, 30, 20}, {20, 12, 1000, true, 0, 0}};
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    // The masks are asked for only once the display is ready, because they depend on the mode just
    // set.
    const PixelLayout layout = layout_of(BackSurface);
    const Image sprite_image = sprite(41, 25, layout, 21);
    const Image before = pattern(70, 50, layout, 22);
    HostPicture picture(sprite_image);
    SurfaceRef dest(new_surface(70, 50));
    REQUIRE(picture.ok() && dest.get());
    for (const Turn& t : turns) {
      Case c("pivot " + std::to_string(t.cx) + "," + std::to_string(t.cy) + ", " +
             std::to_string(t.degrees) + " degrees at " + std::to_string(t.dx) + "," +
             std::to_string(t.dy));
      // Each turn draws over the destination, so the pattern is put back first; otherwise pixels
      // of the previous turn would count as differences.
      write_image(dest.get(), before);
      // vek_RotateAnyAngle takes no arguments: destination, picture, position, pivot, key flag and
      // angle reach it through these globals, so they all have to be set before the call.
      DescSurface = dest.get();
      Picture = picture.get();
      DX = t.dx;
      DY = t.dy;
      Param1 = t.cx;
      Param2 = t.cy;
      Param3 = t.keyed ? 1 : 0;
      Param4 = static_cast<INT_PTR>(t.degrees);
      vek_RotateAnyAngle();
      compare_images(read_image(dest.get()),
                     expected_turn(before, sprite_image, t.cx, t.cy, t.degrees, t.keyed, t.dx, t.dy),
                     "destination");
    }
  }
}

uint32_t approached(uint32_t s, uint32_t colour, uint32_t amount, const PixelLayout& l) {
  // Each channel moves from `s` towards the target by amount / 256 of the distance. The colour has
  // red in its low byte, and a component is scaled to its mask where the mask lies: 0x80 with red
  // mask 0xF800 gives 128 * 63488 / 255 = 31868 = 0x7C7C, which the final mask cuts to 0x7800.
  const int64_t tr = static_cast<int64_t>((static_cast<uint64_t>(colour & 0xFF) * l.red) / 255);
  const uint32_t tg = ((colour >> 8) & 0xFF) * l.green / 255;
  const uint32_t tb = ((colour >> 16) & 0xFF) * l.blue / 255;
  const int64_t sr = s & l.red;
  const uint32_t sg = s & l.green, sb = s & l.blue;
  // Red is signed and 64 bits wide, since a difference of up to 0xFF0000 times 256 passes the
  // signed 32-bit range; its division rounds a falling change towards zero. Green and blue wrap in
  // unsigned 32 bits instead: the shift rounds the change down, and stray bits from bit 24 up fall
  // to the mask.
  return (static_cast<uint32_t>(sr + (tr - sr) * static_cast<int64_t>(amount) / 256) & l.red) |
         ((sg + (((tg - sg) * amount) >> 8)) & l.green) | ((sb + (((tb - sb) * amount) >> 8)) & l.blue);
}

WIN_GROUP(approach) {
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    Image source = pattern(37, 11, layout, 31);
    source.at(0, 0) |= ~layout.rgb() & (depth == 32 ? 0xFF000000u : 0u);  // the X byte is cleared
    SurfaceRef src(new_surface(37, 11)), dst(new_surface(37, 11));
    REQUIRE(src.get() && dst.get());
    // 0 must leave the colour channels as they are, 256 must land on the target itself, and 255 is
    // the last step before it.
    for (uint32_t amount : {0u, 1u, 100u, 255u, 256u}) {
      for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x000080u, 0x3060C0u}) {
        Case c("amount " + std::to_string(amount) + ", colour " + std::to_string(colour));
        Image expected(37, 11);
        // Worked out from the image in memory, not from the surface, so one expectation serves
        // both calls below.
        for (int y = 0; y < 11; ++y)
          for (int x = 0; x < 37; ++x) expected.at(x, y) = approached(source.at(x, y), colour, amount, layout);
        // The source is written anew each round because the in-place call leaves its result there.
        write_image(src.get(), source);
        CHECK_EQ(vek_Approach(dst.get(), src.get(), colour, amount), DD_OK);
        compare_images(read_image(dst.get()), expected, "destination");
        CHECK_EQ(vek_Approach(src.get(), src.get(), colour, amount), DD_OK);
        compare_images(read_image(src.get()), expected, "in place");
      }
    }
    // The literal below holds only for a 5-6-5 layout; 16 bits can also mean 5-5-5, where green
    // has another mask.
    if (depth == 16 && layout.green == 0x07E0) {
      write_image(src.get(), Image(37, 11, 0xFFFF));
      // White taken all the way to 0x000080: green and blue drop to 0 and red ends at 0x7C7C &
      // 0xF800 = 0x7800, a check that does not lean on `approached`.
      vek_Approach(src.get(), src.get(), 0x000080, 256);
      CHECK_EQ(read_image(src.get()).at(5, 5), 0x7800u);
    }
    // A null destination has to come back as an error code.
    CHECK(vek_Approach(nullptr, src.get(), 0, 0) != DD_OK);
  }
}

// A source whose 4 x 4 cells of 25 pixels each have their own value.
Image cell_image(const PixelLayout& layout) {
  // One pattern pixel colours one cell: (30, 60) lies in cell (30 / 25, 60 / 25) = (1, 2).
  const Image colours = pattern(4, 4, layout, 41);
  Image out(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) out.at(x, y) = colours.at(x / 25, y / 25);
  return out;
}

WIN_GROUP(reticulate) {
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    const Image cells = cell_image(layout);
    const Image before(120, 120, 0);
    SurfaceRef src(new_surface(100, 100)), dst(new_surface(120, 120));
    REQUIRE(src.get() && dst.get());
    write_image(src.get(), cells);
    const RECT r{0, 0, 100, 100};
    {
      Case c("step 0");
      write_image(dst.get(), before);
      vek_ShowReticulate(dst.get(), 5, 7, src.get(), &r, 4, 4, 10, 0, FALSE);
      compare_images(read_image(dst.get()), before, "destination");
    }
    {
      // Step 3 of 10: the four middle cells as 9 x 9 squares at 33 .. 42 and 58 .. 67.
      Case c("step 3 of 10");
      write_image(dst.get(), before);
      vek_ShowReticulate(dst.get(), 5, 7, src.get(), &r, 4, 4, 10, 3, FALSE);
      // A 9-pixel square centred in a 25-pixel cell starts 8 in, so cell 1 gives 25 + 8 = 33 and
      // cell 2 gives 50 + 8 = 58; with the offset (5, 7) the first square starts at (38, 40). A
      // cell has one colour, so its top-left pixel stands for the whole square. The twelve outer
      // cells must still be hidden.
      Image expected = before;
      for (int cy : {1, 2})
        for (int cx : {1, 2})
          for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
              expected.at(5 + (cx == 1 ? 33 : 58) + x, 7 + (cy == 1 ? 33 : 58) + y) = cells.at(cx * 25, cy * 25);
      compare_images(read_image(dst.get()), expected, "destination");
    }
    {
      Case c("last step");
      write_image(dst.get(), before);
      // A step equal to the step count shows the full rectangle, now at (0, 0); the 20 columns and
      // rows past it must stay 0.
      vek_ShowReticulate(dst.get(), 0, 0, src.get(), &r, 4, 4, 10, 10, FALSE);
      Image expected = before;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) expected.at(x, y) = cells.at(x, y);
      compare_images(read_image(dst.get()), expected, "destination");
    }
  }
}

// Pixels inside `region` and `area` show the source; the others keep `before`.
Image revealed(const Image& before, const Image& source, HRGN region, const RECT& area) {
  // `area` must lie inside both images, as `at` checks no bounds, while the region may reach
  // beyond it. Region, source and destination share the same coordinates.
  Image out = before;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (PtInRegion(region, x, y)) out.at(x, y) = source.at(x, y);
  return out;
}

HRGN stars_region(const std::vector<POINT>& centres, int rx, int ry) {
  std::vector<POINT> points;
  std::vector<INT> counts;
  for (const POINT& c : centres) {
    for (int k = 0; k < 5; ++k) {
      // Successive points are 4 * pi / 5, or 144 degrees, apart, so the edges cross into a
      // five-pointed star that starts at the top. The casts cut towards zero: centre (32, 32) with
      // radius 12 gives (32, 20), then (32 + 7, 32 + 9) = (39, 41).
      const double a = k * 2.5132741228718345;
      points.push_back(POINT{c.x + static_cast<LONG>(rx * std::sin(a)),
                             c.y - static_cast<LONG>(ry * std::cos(a))});
    }
    counts.push_back(5);
  }
  // WINDING also fills the pentagon in the middle of a star, which ALTERNATE would leave out. The
  // caller deletes the region.
  return CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()), WINDING);
}

WIN_GROUP(star_fills) {
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    const Image source = pattern(64, 64, layout, 51);
    const Image before(64, 64, 0);
    SurfaceRef src(new_surface(64, 64)), dst(new_surface(64, 64));
    IDirectDrawClipper* clipper = nullptr;
    REQUIRE(src.get() && dst.get() && DxDraw->CreateClipper(0, &clipper, nullptr) == DD_OK);
    write_image(src.get(), source);
    const RECT all{0, 0, 64, 64};
    IDirectDrawClipper* attached = nullptr;
    {
      Case c("step 0");
      write_image(dst.get(), before);
      vek_ShowStarFill(dst.get(), &all, clipper, 3, 5, 10, 20, 20, src.get(), &all, 10, 10, 0);
      // Both fills run on the same blank surface, so one comparison covers them.
      vek_ShowStarFill2(dst.get(), &all, clipper, 3, 3, 20, 20, src.get(), &all, 10, 10, 0);
      compare_images(read_image(dst.get()), before, "destination");
      // The destination came without a clipper, so GetClipper must fail: the one passed to the
      // fills may not stay attached.
      CHECK(dst->GetClipper(&attached) != DD_OK);
    }
    {
      // One ring: all nine stars on the centre (32, 32), radius 12 at step 4 of 4.
      Case c("one ring");
      write_image(dst.get(), before);
      vek_ShowStarFill(dst.get(), &all, clipper, 1, 9, 0, 12, 12, src.get(), &all, 4, 4, 4);
      // Nine equal stars on one point cover the same pixels as one, so a single centre is enough.
      HRGN want = stars_region({{32, 32}}, 12, 12);
      compare_images(read_image(dst.get()), revealed(before, source, want, all), "destination");
      DeleteObject(want);
      CHECK(dst->GetClipper(&attached) != DD_OK);
    }
    {
      // A grid of one star on the whole rectangle's top-left corner, and the host's clipper
      // on the destination, which is back afterwards.
      Case c("one star on the corner, host clipper");
      IDirectDrawClipper* host = nullptr;
      REQUIRE(DxDraw->CreateClipper(0, &host, nullptr) == DD_OK);
      CHECK_EQ(dst->SetClipper(host), DD_OK);
      write_image(dst.get(), before);
      vek_ShowStarFill2(dst.get(), &all, clipper, 1, 1, 10, 10, src.get(), &all, 2, 2, 2);
      // The star reaches out to negative coordinates, but `revealed` walks only `all`, so just the
      // part right of and below the corner counts.
      HRGN want = stars_region({{0, 0}}, 10, 10);
      // The host's clipper comes off for the read and goes back on for a second fill, after which
      // the surface must still name it.
      dst->SetClipper(nullptr);
      compare_images(read_image(dst.get()), revealed(before, source, want, all), "destination");
      DeleteObject(want);
      dst->SetClipper(host);
      vek_ShowStarFill2(dst.get(), &all, clipper, 1, 1, 10, 10, src.get(), &all, 2, 2, 2);
      CHECK_EQ(dst->GetClipper(&attached), DD_OK);
      CHECK(attached == host);
      // GetClipper added a reference, which is given back here.
      if (attached) attached->Release();
      // Detaching makes the surface give up its reference before the host drops its own.
      dst->SetClipper(nullptr);
      host->Release();
    }
    clipper->Release();
  }
}

}  // namespace
}  // namespace wintest
