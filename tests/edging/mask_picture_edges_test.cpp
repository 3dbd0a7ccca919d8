// Edge tables and fills from mask pictures: the coverage channel chosen by the mask's depth,
// stored and weighted colours, black raising, FillAlpha0, masks of another size or format,
// and failures.
#include <gtest/gtest.h>

#include <vector>

#include "support/edge_records.h"
#include "support/library_heap.h"
#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

// Runs EdgingAlpha2, EdgingAlpha2_Normal and FillAlpha0 on small pictures paired with a mask
// picture, then reads back pixels, edge records and the colour key. When a table is built, a mask
// value becomes a coverage a from 0 to 256: 0 clears the picture's pixel, 256 keeps it, and a
// value between moves its colour into the edge table with alpha 256 - a, leaving 0 on the surface.
// The table stays with the picture after the call, so a later build or fill first puts the old
// edge colours back.
enum class Kind { kEdge, kOpaque, kClear };

class MaskPictureEdges : public SurfaceTest {
 protected:
  // The colour key starts as 0x5A5A rather than 0, so a test that later reads 0 knows the call
  // under test set it.
  tag_vek_Picture* solid(int w, int h, const Format& f, uint32_t value) {
    return make_picture(w, h, f, [=](int, int) { return value; }, 0x5A5A);
  }
  // Both builders return 1 on success and 0 on failure. They differ in the colour recorded:
  // EdgingAlpha2 keeps the picture's own channels, EdgingAlpha2_Normal scales them by the
  // coverage.
  int edging(tag_vek_Picture* p, tag_vek_Picture* mask, bool weighted) {
    return weighted ? p->EdgingAlpha2_Normal(mask) : p->EdgingAlpha2(mask);
  }
};

// One mask channel decides: green at 16 bits, blue at 24 and 32. Rows with that channel at 0 and
// the others full must therefore come out clear.
TEST_F(MaskPictureEdges, CoverageChannelByMaskDepth) {
  // a = floor(v * 256 / M); the weighted colour is M AND floor((P AND M) * a / 255).
  struct Case {
    const char* name;
    const Format* format;
    uint32_t mask_pixel, picture_pixel;
    Kind kind;
    // The record holds 256 - a, so it falls as coverage rises: a = 130 gives 126, and the faintest
    // edge, a = 1, gives 255.
    uint32_t alpha;
    // Channels are weighted at their own bit positions and then cut to their masks. For the first
    // row, green is 0x07E0 * 130 / 255 = 0x0403, cut to 0x0400, and blue is 0x1F * 130 / 255 =
    // 0x0F.
    uint32_t wr, wg, wb;  // weighted colour
  } cases[] = {
      // 0x0400 * 256 / 0x07E0 = 130; red 0xF800 * 130 / 255 = 0x7E6E -> 0x7800.
      {"565 green 0x0400", &kRgb565, 0x0400, 0xFFFF, Kind::kEdge, 126, 0x7800, 0x0400, 0x0F},
      // 0x0200 * 256 / 0x03E0 = 132.
      {"555 green 0x0200", &kRgb555, 0x0200, 0x7FFF, Kind::kEdge, 124, 0x4000, 0x0200, 0x10},
      {"565 full green", &kRgb565, 0x07E0, 0x1234, Kind::kOpaque, 0, 0, 0, 0},
      {"565 red and blue only", &kRgb565, 0xF81F, 0x1234, Kind::kClear, 0, 0, 0, 0},
      // 0x80 * 256 / 0xFF = 128; 0xFF0000 * 128 / 255 = 0x800000 exactly.
      {"8888 blue 0x80", &kXrgb8888, 0x80, 0x00FF8040, Kind::kEdge, 128, 0x800000, 0x4000, 0x20},
      {"888 blue 0x80", &kRgb888, 0x80, 0xFF8040, Kind::kEdge, 128, 0x800000, 0x4000, 0x20},
      // a = 1: only red keeps a bit, 0xFF0000 / 255 = 0x10000.
      {"8888 blue 0x01", &kXrgb8888, 0x01, 0x00FF8040, Kind::kEdge, 255, 0x010000, 0, 0},
      {"8888 blue 0xFF", &kXrgb8888, 0xFF, 0x00FF8040, Kind::kOpaque, 0, 0, 0, 0},
      {"8888 red and green, blue 0", &kXrgb8888, 0xFFFF00, 0x00FF8040, Kind::kClear, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (bool weighted : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (weighted ? " weighted" : " stored"));
      tag_vek_Picture* p = solid(1, 1, *c.format, c.picture_pixel);
      tag_vek_Picture* mask = solid(1, 1, *c.format, c.mask_pixel);
      ASSERT_EQ(edging(p, mask, weighted), 1);
      EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0u);
      const auto records = edge_records(*p);
      if (c.kind == Kind::kEdge) {
        const uint32_t r = weighted ? c.wr : c.picture_pixel & c.format->red;
        const uint32_t g = weighted ? c.wg : c.picture_pixel & c.format->green;
        const uint32_t b = weighted ? c.wb : c.picture_pixel & c.format->blue;
        EXPECT_EQ(records, (std::vector<EdgeRecord>{{0, 0, c.alpha, r, g, b}}));
      } else {
        EXPECT_TRUE(records.empty());
      }
      // An edge pixel reads 0 just like a clear one, because its colour now lives in the table;
      // only full coverage leaves the colour on the surface.
      EXPECT_EQ(pixel(p->Surface, 0, 0), c.kind == Kind::kOpaque ? c.picture_pixel : 0u);
      EXPECT_EQ(pixel(mask->Surface, 0, 0), c.mask_pixel) << "the mask is only read";
    }
  }
}

TEST_F(MaskPictureEdges, FullMaskRaisesBlackOnly) {
  for (const Format& f : kAllFormats) {
    SCOPED_TRACE(f.name);
    const uint32_t full = f.bits == 16 ? f.green : f.blue;
    // The left pixel is black and the right one is dark but not 0, which shows that raising
    // depends on the whole pixel being 0 and not on it being dark.
    tag_vek_Picture* p = make_picture(2, 1, f, [](int x, int) { return x == 0 ? 0u : 0x0842u; });
    tag_vek_Picture* mask = solid(2, 1, f, full);
    ASSERT_EQ(p->EdgingAlpha2(mask), 1);
    EXPECT_EQ(p->EdgeCount, 0u);
    EXPECT_NE(p->Edges, nullptr) << "an empty table is still a table";
    // The raised value has the lowest bit of each channel set: 0x0800 | 0x0020 | 0x0001 = 0x0821
    // for 5-6-5. Since the builder makes 0 the colour key, opaque black left at 0 would turn
    // transparent.
    const uint32_t raised = f.bits == 16 ? (f.is_16bit_555() ? 0x0421u : 0x0821u) : 0x010101u;
    EXPECT_EQ(pixel(p->Surface, 0, 0), raised);
    EXPECT_EQ(pixel(p->Surface, 1, 0), 0x0842u);
  }
}

TEST_F(MaskPictureEdges, ZeroMaskClearsEveryPixelItCovers) {
  for (const Format& f : kAllFormats) {
    for (bool weighted : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (weighted ? " weighted" : " stored"));
      tag_vek_Picture* p = solid(3, 2, f, 0x00123456);
      // The mask is one column narrower than the picture, so column 2 has no mask pixel and must
      // keep its colour.
      tag_vek_Picture* mask = solid(2, 2, f, 0);
      ASSERT_EQ(edging(p, mask, weighted), 1);
      EXPECT_EQ(p->EdgeCount, 0u);
      for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(pixel(p->Surface, 0, y), 0u);
        EXPECT_EQ(pixel(p->Surface, 1, y), 0u);
        EXPECT_NE(pixel(p->Surface, 2, y), 0u) << "outside the mask";
      }
    }
  }
}

TEST_F(MaskPictureEdges, FillAlpha0PaintsOnlyUnderZeroMaskPixels) {
  struct Case {
    const Format* format;
    uint32_t edge;  // an in-between mask value
    uint32_t full;
    // The fill value is cut to the pixel's size and not to its colour channels, so a 32-bit pixel
    // takes the top byte 0x12 as well.
    uint32_t written;  // the part of 0x12345678 a pixel holds
  } cases[] = {{&kRgb565, 0x0400, 0x07E0, 0x5678},
               {&kRgb555, 0x0200, 0x03E0, 0x5678},
               {&kRgb888, 0x80, 0xFF, 0x345678},
               {&kXrgb8888, 0x80, 0xFF, 0x12345678}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format->name);
    tag_vek_Picture* p = make_picture(3, 1, *c.format, pattern_pixel, 0x5A5A);
    const std::vector<uint32_t> before = all_pixels(p->Surface);
    tag_vek_Picture* mask = make_picture(3, 1, *c.format, [&](int x, int) {
      return x == 0 ? 0u : x == 1 ? c.edge : c.full;
    });
    ASSERT_EQ(p->EdgingAlpha2(mask), 1);
    ASSERT_EQ(p->EdgeCount, 1u);
    // The old table is undone first: the edge pixel comes back, then only x = 0 is painted.
    ASSERT_EQ(p->FillAlpha0(mask, 0x12345678), 1);
    EXPECT_EQ(p->EdgeCount, 0u);
    EXPECT_EQ(p->Edges, nullptr);
    EXPECT_EQ(pixel(p->Surface, 0, 0), c.written);
    // Undoing puts back R | G | B: the X byte of a 32-bit edge pixel is not kept.
    EXPECT_EQ(pixel(p->Surface, 1, 0), before[1] & c.format->rgb_mask());
    EXPECT_EQ(pixel(p->Surface, 2, 0), before[2]);
    EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0u) << "EdgingAlpha2 set it";
  }
  // FillAlpha0 itself sets no colour key.
  tag_vek_Picture* p = make_picture(1, 1, kRgb565, pattern_pixel, 0x5A5A);
  // A new picture is needed here, as EdgingAlpha2 has already changed the key of those in the
  // loop.
  ASSERT_EQ(p->FillAlpha0(solid(1, 1, kRgb565, 0), 0), 1);
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0x5A5Au);
}

TEST_F(MaskPictureEdges, MaskOfAnotherSizeTouchesOnlyTheCommonArea) {
  struct Case {
    const char* name;
    int mask_w, mask_h;
  } cases[] = {{"larger", 6, 5}, {"smaller", 2, 2}, {"wider, shorter", 9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_vek_Picture* p = solid(4, 3, kRgb565, 0xFFFF);
    tag_vek_Picture* mask = solid(c.mask_w, c.mask_h, kRgb565, 0x0400);
    ASSERT_EQ(p->EdgingAlpha2(mask), 1);
    // The common area is the smaller extent on each axis: the 9 x 1 mask on the 4 x 3 picture
    // gives 4 x 1, so 4 records.
    const int w = std::min(4, c.mask_w), h = std::min(3, c.mask_h);
    EXPECT_EQ(p->EdgeCount, static_cast<uint32_t>(w * h));
    for (const EdgeRecord& e : edge_records(*p)) {
      EXPECT_LT(e.x, w);
      EXPECT_LT(e.y, h);
    }
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixel(p->Surface, x, y), x < w && y < h ? 0u : 0xFFFFu) << x << "," << y;
  }
}

TEST_F(MaskPictureEdges, MaskOfAnotherFormatIsReadInItsOwn) {
  // The coverage comes from the mask's own channel; the table has the picture's form.
  struct Case {
    const char* name;
    const Format* picture;
    const Format* mask;
    uint32_t mask_pixel;
    uint32_t alpha;
  } cases[] = {{"32-bit mask on 5-6-5", &kRgb565, &kXrgb8888, 0x80, 128},
               {"5-6-5 mask on 32-bit", &kXrgb8888, &kRgb565, 0x0400, 126},
               {"5-5-5 mask on 24-bit", &kRgb888, &kRgb555, 0x0200, 124},
               {"24-bit mask on 5-5-5", &kRgb555, &kRgb888, 0x01, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_vek_Picture* p = make_picture(5, 3, *c.picture, pattern_pixel, 0x5A5A);
    const std::vector<uint32_t> before = all_pixels(p->Surface);
    tag_vek_Picture* mask = solid(5, 3, *c.mask, c.mask_pixel);
    ASSERT_EQ(p->EdgingAlpha2(mask), 1);
    const auto records = edge_records(*p);
    ASSERT_EQ(records.size(), 15u);
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].alpha, c.alpha);
      // Records come in row order, so record i belongs to pixel i. The three channels occupy
      // separate bits, and OR-ing them rebuilds the picture's colour whatever the mask's format.
      EXPECT_EQ(records[i].r | records[i].g | records[i].b, before[i] & c.picture->rgb_mask());
    }
  }
}

TEST_F(MaskPictureEdges, MaskWithoutCoverageChannelScansNothing) {
  tag_vek_Picture* p = solid(2, 2, kRgb565, 0x1234);
  IDirectDrawSurface* palettised = make_surface(2, 2, kIndexed8);
  tag_vek_Picture mask;
  mask.Surface = palettised;
  // A palettised mask is not an error: the call succeeds with an empty table. A palettised
  // picture, by contrast, makes the call fail, as FailuresChangeNoPixel checks.
  ASSERT_EQ(p->EdgingAlpha2(&mask), 1);
  EXPECT_EQ(p->EdgeCount, 0u);
  EXPECT_NE(p->Edges, nullptr);
  ASSERT_EQ(p->FillAlpha0(&mask, 0), 1);
  EXPECT_EQ(pixel(p->Surface, 1, 1), 0x1234u);
  mask.Surface = nullptr;  // the fixture releases the surface
}

TEST_F(MaskPictureEdges, FailuresChangeNoPixel) {
  tag_vek_Picture* p = solid(2, 2, kXrgb8888, 0x00102030);
  tag_vek_Picture* mask = solid(2, 2, kXrgb8888, 0x80);
  tag_vek_Picture empty;
  // Taken once both pictures exist, so a working table left behind by a failed call shows up as a
  // higher count.
  const long blocks = library_blocks();
  auto expect_unchanged = [&](const char* what) {
    EXPECT_EQ(p->EdgeCount, 0u) << what;
    EXPECT_EQ(p->Edges, nullptr) << what;
    EXPECT_EQ(pixel(p->Surface, 1, 1), 0x00102030u) << what;
    EXPECT_TRUE(unlocked(p->Surface)) << what;
    EXPECT_TRUE(unlocked(mask->Surface)) << what;
    EXPECT_EQ(library_blocks(), blocks) << what;
  };
  // The three operations share one picture, which works because a failed call must leave it
  // exactly as it was.
  for (int op = 0; op < 3; ++op) {
    auto run = [&](tag_vek_Picture* target, tag_vek_Picture* m) {
      return op == 0 ? target->EdgingAlpha2(m)
                     : op == 1 ? target->EdgingAlpha2_Normal(m) : target->FillAlpha0(m, 7);
    };
    SCOPED_TRACE(op);
    EXPECT_EQ(run(p, nullptr), 0);
    expect_unchanged("no mask");
    EXPECT_EQ(run(p, &empty), 0);
    expect_unchanged("mask without a surface");
    EXPECT_EQ(run(&empty, mask), 0);
    EXPECT_EQ(run(p, p), 0);
    expect_unchanged("the picture as its own mask");
    // The second argument is the number of locks to let through before one fails. The picture is
    // locked first, so 0 hits the picture and 1 hits the mask.
    zp_fail_next(ZP_OP_LOCK, 0, 1);
    EXPECT_EQ(run(p, mask), 0);
    expect_unchanged("the picture would not lock");
    // Here the picture is already locked when the mask's lock fails, so the call has to unlock the
    // picture on its way out.
    zp_fail_next(ZP_OP_LOCK, 1, 1);
    EXPECT_EQ(run(p, mask), 0);
    expect_unchanged("the mask would not lock");
    zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1);
    // FillAlpha0 succeeds here and still changes nothing, as the mask is 0x80 throughout and only
    // zero mask pixels are painted.
    EXPECT_EQ(run(p, mask), op == 2 ? 1 : 0) << "FillAlpha0 allocates nothing";
    if (op != 2) expect_unchanged("no working table");
  }
  tag_vek_Picture* palettised = make_picture(2, 2, kIndexed8, [](int, int) { return 1u; });
  EXPECT_EQ(palettised->EdgingAlpha2(mask), 0);
  EXPECT_EQ(palettised->FillAlpha0(mask, 0), 0);
  EXPECT_TRUE(unlocked(palettised->Surface));
  EXPECT_TRUE(unlocked(mask->Surface));
}

TEST_F(MaskPictureEdges, RebuildingUndoesTheOldTableFirst) {
  tag_vek_Picture* p = make_picture(4, 4, kRgb565, pattern_pixel, 0x5A5A);
  tag_vek_Picture* mask = make_picture(4, 4, kRgb565, [](int x, int y) {
    return static_cast<uint32_t>(((x + y) % 3) * 0x0400);  // clear, edge, beyond full green
  });
  ASSERT_EQ(p->EdgingAlpha2(mask), 1);
  const auto first = edge_records(*p);
  const auto pixels = all_pixels(p->Surface);
  const long blocks = library_blocks();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(p->EdgingAlpha2(mask), 1);
    // Edge pixels are 0 on the surface after a build. If their colours were not put back first,
    // the next build would read 0 there and record black edges.
    EXPECT_EQ(edge_records(*p), first);
    EXPECT_EQ(all_pixels(p->Surface), pixels);
    EXPECT_EQ(library_blocks(), blocks) << "the old table was freed";
  }
  // An empty table is freed too when the next one is built.
  tag_vek_Picture* full = solid(4, 4, kRgb565, 0x07E0);
  ASSERT_EQ(p->EdgingAlpha2(full), 1);
  // A new baseline is needed because the mask `full` was made after `blocks` was counted. The
  // table now present is empty but still allocated, so a build that skipped freeing it would raise
  // the count.
  const long with_empty_table = library_blocks();
  ASSERT_EQ(p->EdgingAlpha2(full), 1);
  EXPECT_EQ(library_blocks(), with_empty_table);
}

}  // namespace
}  // namespace zoruvu_test
