// Edge muting: the band of opaque pixels within `width` of the outline, its linear fade, the
// clearing to the key, equivalence with the ring search pixel by pixel, and what happens to
// pictures that cannot be muted.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/edge_records.h"
#include "support/library_heap.h"
#include "support/surface_fixture.h"
#include "tests/edging/outline_pictures.h"

namespace zoruvu_test {
namespace {

// The channel stays in place under its mask, since the shift cancels in the division, and the
// result is in 256ths rounded down: 5-6-5 green 0x0400 over 0x07E0 is 1024 * 256 / 2016 = 130. A
// full channel gives 256, not 255.
uint32_t fraction(uint32_t c, uint32_t mask) {
  return static_cast<uint32_t>((static_cast<uint64_t>(c) * 256) / mask);
}

// The muting rule pixel by pixel: for each opaque pixel the rings k = 1 .. t that fit in the
// picture are searched for a transparent pixel; k = t + 1 when none holds one.
struct MutedPicture {
  std::vector<EdgeRecord> records;
  std::vector<uint32_t> pixels;
};

// Serves as the slow reference for EdgingMute. Records come out row by row from the top, left to
// right, and the comparison with the picture's table depends on that order. The search reads only
// `g`, so clearing a pixel cannot make its neighbours look nearer to the outline.
MutedPicture mute_by_rings(const PixelGrid& g, const Format& f, uint32_t key, uint32_t width) {
  MutedPicture out{{}, g.pixels};
  // Masking drops bits outside the channels, such as the top byte at 32 bits, so `key` must have
  // none of them set or nothing would match.
  auto transparent = [&](int x, int y) { return (g.at(x, y) & f.rgb_mask()) == key; };
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      if (transparent(x, y)) continue;
      // Rings are cut off where they would leave the picture. A border pixel has t = 0, so the
      // loop does not run and k stays 1: the picture's border counts as outline.
      const uint32_t t = std::min<uint32_t>({width, static_cast<uint32_t>(y), static_cast<uint32_t>(x),
                                             static_cast<uint32_t>(g.height - 1 - y),
                                             static_cast<uint32_t>(g.width - 1 - x)});
      uint32_t k = 1;
      for (; k <= t; ++k) {
        const int r = static_cast<int>(k);
        bool found = false;
        // Walks the four sides of the square at distance r together, so distance is the larger of
        // the x and y offsets and a diagonal neighbour is in ring 1.
        for (int i = -r; i <= r && !found; ++i)
          found = transparent(x + i, y - r) || transparent(x + i, y + r) ||
                  transparent(x - r, y + i) || transparent(x + r, y + i);
        if (found) break;
      }
      // Only a full search of `width` rings without a hit gives k = width + 1. When the border cut
      // the search short, k = t + 1 is still within `width` and the pixel belongs to the band.
      if (k > width) continue;
      const uint32_t p = g.at(x, y);
      const uint32_t rr = p & f.red, gg = p & f.green, bb = p & f.blue;
      const uint32_t m = std::max({fraction(rr, f.red), fraction(gg, f.green), fraction(bb, f.blue)});
      // Multiplying before dividing keeps the fade exact until the last step: black at width 3 and
      // k = 2 gives 2 * 256 / 3 = 170.
      out.records.push_back({x, y, (width - k + 1) * (256 - m) / width, rr, gg, bb});
    }
  for (const EdgeRecord& e : out.records) {
    uint32_t& p = out.pixels[static_cast<size_t>(e.y) * g.width + e.x];
    // At 32 bits the whole value becomes the key, top byte included. Narrower depths replace only
    // their own bits, and 32 needs its own branch because shifting 1u by 32 is undefined.
    p = f.bits == 32 ? key : (p & ~((1u << f.bits) - 1)) | (key & ((1u << f.bits) - 1));
  }
  return out;
}

class EdgeMuting : public SurfaceTest {
 protected:
  tag_vek_Picture* picture_from(const PixelGrid& g, const Format& f, uint32_t key) {
    return make_picture(g.width, g.height, f, [&](int x, int y) { return g.at(x, y); }, key);
  }
};

TEST_F(EdgeMuting, MatchesTheRingSearchPixelByPixel) {
  const uint32_t seed = shape_seed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (--gtest_random_seed replays it)");
  struct Size {
    int w, h;
  } sizes[] = {{1, 1}, {2, 5}, {7, 3}, {13, 11}, {24, 17}};
  // The second key is not zero, so clearing to the key can be told from clearing to 0.
  const uint32_t keys[] = {0, 0x0842};
  for (const Format& f : kAllFormats) {
    for (const Size& size : sizes) {
      for (uint32_t width : {1u, 2u, 3u, 5u, 9u}) {
        for (uint32_t key : keys) {
          // The format is left out of the mix, so formats share a shape seed for the same size,
          // width and key.
          const uint32_t case_seed = seed * 31 + size.w * 7 + size.h * 3 + width + key;
          SCOPED_TRACE(::testing::Message() << f.name << " " << size.w << "x" << size.h
                                            << " width " << width << " key " << key);
          const PixelGrid g = random_shape(size.w, size.h, f, key, case_seed);
          tag_vek_Picture* p = picture_from(g, f, key);
          p->EdgingMute(width);
          // The expectation is worked out from `g`, because the surface has already been edged by
          // now.
          const MutedPicture expected = mute_by_rings(g, f, key, width);
          ASSERT_EQ(edge_records(*p), expected.records);
          ASSERT_EQ(all_pixels(p->Surface), expected.pixels);
          EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, key);
        }
      }
    }
  }
}

// No pixel has the key colour 0xFFFFFF, so the borders alone make the band.
TEST_F(EdgeMuting, OpaquePictureFadesInRingsFromItsBorder) {
  // Black: 256 - m = 256, so ring k from the outside gets (3 - k + 1) * 256 / 3.
  tag_vek_Picture* p = make_picture(8, 7, kXrgb8888, [](int, int) { return 0u; }, 0xFFFFFF);
  p->EdgingMute(3);
  const uint32_t by_ring[] = {256, 170, 85};
  const auto records = edge_records(*p);
  EXPECT_EQ(records.size(), 8u * 7 - 2 * 1);  // all but the 2 x 1 core
  for (const EdgeRecord& e : records) {
    // The distance to the nearest side, counted from 0, so ring 0 here is k = 1 in the rule.
    const int ring = std::min({e.x, e.y, 7 - e.x, 6 - e.y});
    EXPECT_EQ(e.alpha, by_ring[ring]) << e.x << "," << e.y;
  }
  EXPECT_EQ(pixel(p->Surface, 0, 0), 0xFFFFFFu) << "cleared to the key";
  EXPECT_EQ(pixel(p->Surface, 3, 3), 0u) << "the core stays";
}

// The picture is one row high, so its middle pixel has k = 1 and the width cancels: 2 * (256 - m)
// / 2 = 256 - m. White has m = 256 and still gets a record, with alpha 0.
TEST_F(EdgeMuting, BandPixelAlphaLeavesRoomForItsColour) {
  struct Case {
    const char* name;
    const Format* format;
    uint32_t colour;
    uint32_t alpha;  // next to the outline, width 2
  } cases[] = {
      {"black", &kRgb565, 0x0000, 256},
      {"white", &kRgb565, 0xFFFF, 0},
      {"5-6-5 green half", &kRgb565, 0x0400, 256 - 130},
      {"5-5-5 blue 0x10", &kRgb555, 0x0010, 256 - 132},
      {"24-bit red 0x40", &kRgb888, 0x400000, 256 - 64},
      {"32-bit, X byte ignored", &kXrgb8888, 0xFF000080, 256 - 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A key other than 0 keeps the black case opaque.
    const uint32_t key = 0x0001;
    tag_vek_Picture* p = make_picture(3, 1, *c.format, [&](int x, int) { return x == 1 ? c.colour : key; }, key);
    p->EdgingMute(2);
    const auto records = edge_records(*p);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].alpha, c.alpha);
    // The channel masks do not overlap, so joining the three parts gives back the colour without
    // its X byte.
    EXPECT_EQ(records[0].r | records[0].g | records[0].b, c.colour & c.format->rgb_mask());
  }
}

// With 4 columns no pixel is more than 1 from a side, so k is at most 2 and all 4 * 9 = 36 pixels
// are band.
TEST_F(EdgeMuting, NarrowPictureIsBandThroughout) {
  tag_vek_Picture* p = make_picture(4, 9, kRgb565, [](int, int) { return 0x1234u; }, 0);
  p->EdgingMute(2);
  EXPECT_EQ(p->EdgeCount, 36u);
  for (uint32_t v : all_pixels(p->Surface)) EXPECT_EQ(v, 0u);
}

TEST_F(EdgeMuting, RebuildsFromThePictureAsItWasBeforeEdging) {
  const PixelGrid g = random_shape(20, 14, kRgb565, 0, 7);
  tag_vek_Picture* p = picture_from(g, kRgb565, 0);
  p->EdgingMute(4);
  p->EdgingMute(2);
  EXPECT_EQ(edge_records(*p), mute_by_rings(g, kRgb565, 0, 2).records);
  // Counted with a table in place: the next call has to release that table as it makes its own for
  // the total to stay the same.
  const long blocks = library_blocks();
  p->EdgingMute(2);
  EXPECT_EQ(library_blocks(), blocks);
  p->UnEdgingScan();
  EXPECT_EQ(all_pixels(p->Surface), g.pixels);
}

TEST_F(EdgeMuting, PicturesThatCannotBeMuted) {
  const PixelGrid g = random_shape(6, 6, kXrgb8888, 0, 3);
  struct Case {
    const char* name;
    bool keep_old_table;  // the call changes nothing at all
    // Runs after the first table is made, so an injected failure hits only the second EdgingMute.
    // The middle argument of zp_fail_next is how many calls pass first: with 1, the lock that
    // undoes the old table succeeds and the next one fails.
    void (*prepare)(tag_vek_Picture*);
    DWORD width;
  } cases[] = {
      {"width 0", true, [](tag_vek_Picture*) {}, 0},
      {"lock fails", false, [](tag_vek_Picture*) { zp_fail_next(ZP_OP_LOCK, 1, 1); }, 2},
      {"no source key", false, [](tag_vek_Picture* p) { p->Surface->SetColorKey(DDCKEY_SRCBLT, nullptr); }, 2},
      {"no distance buffer", false, [](tag_vek_Picture*) { zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1); }, 2},
      {"no table", false, [](tag_vek_Picture*) { zp_fail_next(ZP_OP_HEAP_ALLOC, 1, 1); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_vek_Picture* p = picture_from(g, kXrgb8888, 0);
    p->EdgingMute(1);
    const auto old_table = edge_records(*p);
    // Without an old table the checks for undoing or keeping it would prove nothing.
    ASSERT_FALSE(old_table.empty());
    const auto edged = all_pixels(p->Surface);
    const long blocks = library_blocks();
    c.prepare(p);
    p->EdgingMute(c.width);
    // Faults are cleared before `unlocked`, which takes a lock itself and could otherwise use up
    // one left over.
    zp_clear_faults(ZP_OP_LOCK);
    zp_clear_faults(ZP_OP_HEAP_ALLOC);
    EXPECT_TRUE(unlocked(p->Surface));
    if (c.keep_old_table) {
      EXPECT_EQ(edge_records(*p), old_table);
      EXPECT_EQ(all_pixels(p->Surface), edged);
    } else {
      EXPECT_EQ(p->EdgeCount, 0u);
      EXPECT_EQ(p->Edges, nullptr);
      EXPECT_EQ(all_pixels(p->Surface), g.pixels) << "the old table was undone";
      // One block fewer means the old table was freed and the failed call kept nothing of its own.
      EXPECT_EQ(library_blocks(), blocks - 1);
    }
  }
  tag_vek_Picture* palettised = make_picture(4, 4, kIndexed8, [](int x, int) { return x ? 3u : 0u; }, 0);
  palettised->EdgingMute(1);
  EXPECT_EQ(palettised->Edges, nullptr);
  EXPECT_EQ(pixel(palettised->Surface, 1, 1), 3u);
  EXPECT_TRUE(unlocked(palettised->Surface));
  // A picture without a surface: the call only has to return.
  tag_vek_Picture empty;
  empty.EdgingMute(1);
}

}  // namespace
}  // namespace zoruvu_test
