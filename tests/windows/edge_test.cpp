// Anti-aliased edges at 16 and 32 bits: the edge table a mask file gives, the pixels the
// builder clears and raises, every drawer through the blits that call it, the translucent
// edge blend, the diagnostic painter and the undo.
#include <cstdio>
#include <string>
#include <vector>

#include "display_session.h"
#include "harness.h"
#include "reference_blends.h"
#include "support/edge_records.h"
#include "support/gif_builder.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

// The destination is twice the sprite's size each way, so a sprite at (6, 5) ends at column 25 and
// row 14 and fits whole, while other positions can hang over a side.
constexpr int kWidth = 20;
constexpr int kHeight = 10;
constexpr int kDestWidth = 40;
constexpr int kDestHeight = 20;

// Coverage of each sprite pixel: a ring of partial and empty values, a full interior with
// a few partial pixels inside it.
uint8_t coverage(int x, int y) {
  // The ring holds the extremes 0, 1 and 254 but no 255, so the whole border is either empty or an
  // edge. Pixel (0, 0) gives 0, (1, 0) gives 40 and (0, 1) gives index 3, which is 128.
  static const uint8_t ring[] = {0, 40, 85, 128, 170, 200, 254, 1};
  if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) return ring[(x + 3 * y) % 8];
  // Scatters partial pixels inside the solid area: (2, 1) gives 11 and (1, 6) gives 11, so both
  // are 100.
  if ((x * 5 + y) % 11 == 0) return 100;
  return 255;
}

// The sprite's colours: a pattern, with a black pixel among the fully covered ones.
Image edge_sprite(const PixelLayout& layout) {
  Image image = pattern(kWidth, kHeight, layout, 7);
  // Pixel (4, 4) must keep coverage 255 for the raising of black to be tested: 4 * 5 + 4 is 24,
  // which leaves 2 modulo 11, so it is not one of the partial pixels.
  image.at(4, 4) = 0;
  return image;
}

std::string write_mask_file() {
  gif_test::Bytes indices;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) indices.push_back(coverage(x, y));
  }
  // Without a global colour table each index is its own grey, so its green is the coverage.
  gif_test::GifWriter gif(kWidth, kHeight, {}, 8);
  gif.image(kWidth, kHeight, indices).trailer();
  const std::string path = scratch_file("edge_mask.gif");
  // Binary mode matters on Windows, where text mode would write each 0x0A byte as two bytes and
  // break the GIF. If the file can't be opened the path is still returned, and the groups stop
  // when the builder does not return 1.
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return path;
  std::fwrite(gif.data().data(), 1, gif.data().size(), file);
  std::fclose(file);
  return path;
}

// The darkest value that is not black, which fully covered black pixels are raised to.
uint32_t darkest(const PixelLayout& layout) {
  // One lowest bit in each channel: 0x0800, 0x0020 and 0x0001 when green has six bits, 0x0400,
  // 0x0020 and 0x0001 otherwise.
  if (layout.bits == 16) return layout.green == 0x07E0 ? 0x0821 : 0x0421;
  return 0x010101;
}

// The weight of coverage a: a itself, except at 16 bits where it passes through the green
// channel's precision.
uint32_t weight(uint32_t a, const PixelLayout& layout) {
  if (layout.bits != 16) return a;
  // Both divisions round down, so the order of the steps is part of the result. With green 0x07E0
  // (2016), 40 becomes 316 and then 39, and 1 becomes 7 and then 0, so the faintest edge has no
  // weight at all.
  return (a * layout.green / 255) * 255 / layout.green;
}

using zoruvu_test::EdgeRecord;

// An edge record holding `colour`'s channels.
EdgeRecord record(int x, int y, uint32_t alpha, uint32_t colour, const PixelLayout& layout) {
  // The channels stay at their bit positions in the pixel and are not shifted down, so the three
  // parts together are the pixel's colour again.
  return {x, y, alpha, colour & layout.red, colour & layout.green, colour & layout.blue};
}

// What the builder makes of the sprite: the records in row order, and the surface after.
struct Edged {
  std::vector<EdgeRecord> records;
  Image surface;
};

// Works out the builder's result independently of the library. Full coverage keeps the pixel,
// partial coverage moves it into a record and clears it, and zero coverage clears it without a
// record. `normal` changes only the colour stored in the records.
Edged expected_edging(const Image& sprite, const PixelLayout& layout, bool normal) {
  Edged out{{}, sprite};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t a = coverage(x, y);
      uint32_t& pixel = out.surface.at(x, y);
      if (a == 255) {
        // Zero is the colour key after the build, so a covered black pixel left at zero would be
        // skipped by the keyed copy.
        if (pixel == 0) pixel = darkest(layout);
        continue;
      }
      if (a != 0) {
        const uint32_t w = weight(a, layout);
        // The colour is taken before the pixel is cleared below, since `pixel` refers to the
        // surface being changed.
        uint32_t colour = pixel;
        if (normal) {
          colour = reference::per_channel(layout, [&](uint64_t m, int) {
            // The mask cuts off the fraction that the division spills into lower channels. For red
            // 0x800000 and weight 100 the quotient is 0x323232, and 0x320000 is kept.
            return static_cast<uint32_t>(m & (((pixel & m) * w) / 255));
          });
        }
        // Alpha runs against coverage: at 32 bits coverage 254 gives 2 and coverage 1 gives 255,
        // while at 16 bits coverage 1 has weight 0 and gives 256.
        out.records.push_back(record(x, y, 256 - w, colour, layout));
      }
      pixel = 0;
    }
  }
  return out;
}

void check_table(const std::vector<EdgeRecord>& got, const std::vector<EdgeRecord>& expected) {
  CHECK_EQ(got.size(), expected.size());
  // Stops at the shorter table, so a wrong count is reported above and the records both tables
  // have are still compared.
  for (size_t i = 0; i < got.size() && i < expected.size(); ++i) {
    Case c("edge record " + std::to_string(i));
    CHECK_EQ(got[i].x, expected[i].x);
    CHECK_EQ(got[i].y, expected[i].y);
    CHECK_EQ(got[i].alpha, expected[i].alpha);
    CHECK_EQ(got[i].colour(), expected[i].colour());
  }
}

struct Placed {
  int x, y;
  bool visible;
};

template <typename Column>
Placed place(int sx, int sy, int dx, int dy, const RECT& clip, const Image& dest, Column column) {
  const int x = dx + column(sx);
  const int y = dy + sy;
  // Right and bottom are exclusive, as in a Win32 RECT. The test against the image is needed too,
  // because a clip rectangle could reach past it and the callers index pixels with the result.
  const bool inside = x >= clip.left && y >= clip.top && x < clip.right && y < clip.bottom &&
                      dest.contains(x, y);
  return {x, y, inside};
}

int straight_column(int sx) { return sx; }
int mirrored_column(int sx) { return kWidth - 1 - sx; }

// The destination after a keyed copy of the edged surface and its edge points, each
// column mapped by `column` (straight or mirrored), at (dx, dy), limited to `clip`.
template <typename Column>
Image keyed_copy_with_edges(const Image& before, const Edged& edged, const PixelLayout& layout,
                            int dx, int dy, const RECT& clip, Column column) {
  Image expected = before;
  for (int sy = 0; sy < kHeight; ++sy) {
    for (int sx = 0; sx < kWidth; ++sx) {
      const Placed p = place(sx, sy, dx, dy, clip, expected, column);
      if (p.visible && edged.surface.at(sx, sy) != 0) expected.at(p.x, p.y) = edged.surface.at(sx, sy);
    }
  }
  // Edge pixels are zero in the edged surface, so the first pass left the destination untouched
  // there and each blend starts from the background.
  for (const EdgeRecord& r : edged.records) {
    const Placed p = place(r.x, r.y, dx, dy, clip, expected, column);
    if (p.visible) {
      expected.at(p.x, p.y) = reference::edge_blend(expected.at(p.x, p.y), r.alpha, r.colour(), layout);
    }
  }
  return expected;
}

WIN_GROUP(edge_building) {
  const std::string mask = write_mask_file();
  for (int depth : {16, 32}) {
    for (bool normal : {false, true}) {
      Case at(std::string(normal ? "EdgingAlpha_Normal" : "EdgingAlpha") + " at " +
              std::to_string(depth) + " bits");
      ExclusiveDisplay display(depth);
      REQUIRE(display.ready());
      const PixelLayout layout = layout_of(BackSurface);
      const Image sprite = edge_sprite(layout);
      HostPicture picture(sprite);
      REQUIRE(picture.ok());
      // The builders are given a writable character pointer, so each pass hands over its own copy
      // and `mask` stays as it was for the next one.
      std::string path = mask;
      const int built = normal ? picture->EdgingAlpha_Normal(&path[0]) : picture->EdgingAlpha(&path[0]);
      REQUIRE(built == 1);
      const Edged expected = expected_edging(sprite, layout, normal);
      check_table(zoruvu_test::edge_records(*picture.get()), expected.records);
      compare_images(read_image(picture->Surface), expected.surface, "edged surface");
      // Starts from a key that is not the expected one, so a call that fills in nothing can't pass
      // as a key of zero.
      DDCOLORKEY key = {1, 1};
      CHECK_EQ(picture->Surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
      CHECK_EQ(key.dwColorSpaceLowValue, 0u);

      picture->UnEdgingScan();
      CHECK_EQ(picture->EdgeCount, 0u);
      CHECK(picture->Edges == nullptr);
      // The undo does not bring the sprite back whole. Pixels with zero coverage have no record
      // and stay black, the raised black pixel stays raised, and after the normal builder the
      // scaled colours are what returns.
      Image restored = expected.surface;
      for (const EdgeRecord& r : expected.records) restored.at(r.x, r.y) = r.colour();
      compare_images(read_image(picture->Surface), restored, "surface after UnEdgingScan");
    }
  }
  std::string missing = scratch_file("no_such_mask.gif");
  ExclusiveDisplay display(32);
  REQUIRE(display.ready());
  HostPicture picture(pattern(4, 4, layout_of(BackSurface), 3));
  CHECK_EQ(picture->EdgingAlpha(&missing[0]), 0);
}

WIN_GROUP(edge_drawing) {
  const std::string mask = write_mask_file();
  constexpr RECT kWholeDest = {0, 0, kDestWidth, kDestHeight};
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    HostPicture picture(edge_sprite(layout));
    std::string path = mask;
    REQUIRE(picture.ok() && picture->EdgingAlpha(&path[0]) == 1);
    const Edged edged = expected_edging(edge_sprite(layout), layout, false);
    const Image before = pattern(kDestWidth, kDestHeight, layout, 9);
    SurfaceRef dest(new_surface(kDestWidth, kDestHeight));
    REQUIRE(dest.get());

    struct Row {
      const char* name;
      // At (-3, -2) the first 3 columns and 2 rows are cut off. At (27, 14) the sprite would reach
      // column 46 and row 23, so 13 columns and 6 rows remain.
      int dx, dy;
    } placements[] = {{"inside", 6, 5}, {"over the left and top edges", -3, -2},
                      {"over the right and bottom edges", 27, 14}};
    const struct {
      const char* name;
      void(VEKAPI* blit)();
      decltype(&straight_column) column;
    } blits[] = {{"vek_BltFast ", vek_BltFast, straight_column},
                 {"vek_ReflexBlt ", vek_ReflexBlt, mirrored_column}};
    for (const auto& blit : blits) {
      for (const Row& row : placements) {
        Case c(std::string(blit.name) + row.name);
        write_image(dest.get(), before);
        // The blits take their arguments from globals, so these are set again before each call. A
        // blit may change them: layout_test.cpp expects DX to have moved from 0 to 2 after
        // vek_BltFastEx.
        DescSurface = dest.get();
        Picture = picture.get();
        DX = row.dx;
        DY = row.dy;
        Param1 = 1;
        blit.blit();
        compare_images(read_image(dest.get()),
                       keyed_copy_with_edges(before, edged, layout, row.dx, row.dy, kWholeDest,
                                             blit.column),
                       "destination");
      }
    }
    {
      Case c("vek_BltFastEx with a clip rectangle");
      write_image(dest.get(), before);
      // The sprite at (5, 2) covers columns 5 to 24 and rows 2 to 11, so this clip removes three
      // columns on either side and the top row, and nothing at the bottom.
      RECT clip = {8, 3, 22, 12};
      DescSurface = dest.get();
      Picture = picture.get();
      DX = 5;
      DY = 2;
      Param1 = 1;
      Param2 = reinterpret_cast<INT_PTR>(&clip);
      Param3 = 0;
      vek_BltFastEx();
      compare_images(read_image(dest.get()),
                     keyed_copy_with_edges(before, edged, layout, 5, 2, clip, straight_column),
                     "destination");
    }
    {
      Case c("vek_BltFast without the key draws no edges");
      write_image(dest.get(), before);
      DescSurface = dest.get();
      Picture = picture.get();
      DX = 6;
      DY = 5;
      Param1 = 0;
      vek_BltFast();
      Image expected = before;
      for (int y = 0; y < kHeight; ++y) {
        // Without the key the cleared pixels are copied as black too, so the whole rectangle is
        // replaced and no background shows through the edges.
        for (int x = 0; x < kWidth; ++x) expected.at(6 + x, 5 + y) = edged.surface.at(x, y);
      }
      compare_images(read_image(dest.get()), expected, "destination");
    }
    {
      Case c("DisplayAlpha");
      write_image(dest.get(), before);
      const DWORD colour = 0xFF4080C0;  // the top byte is not part of the colour
      picture->DisplayAlpha(dest.get(), -2, 3, colour);
      Image expected = before;
      // The painter puts one flat colour at each edge point, with no blending by alpha. At x = -2
      // the points of the first two columns fall outside and are skipped.
      const uint32_t painted = reference::colour_to_pixel(colour & 0xFFFFFF, layout);
      for (const EdgeRecord& r : edged.records) {
        if (expected.contains(r.x - 2, r.y + 3)) expected.at(r.x - 2, r.y + 3) = painted;
      }
      compare_images(read_image(dest.get()), expected, "destination");
    }
    // Covers both ends and the middle of the range. Solid pixels and edge points never share a
    // position, so the second loop blends over background that the first left alone.
    for (uint32_t t : {0u, 128u, 256u}) {
      Case c("vek_Transparent with edges, T " + std::to_string(t));
      write_image(dest.get(), before);
      DescSurface = dest.get();
      Picture = picture.get();
      DX = -1;
      DY = 4;
      Param1 = t;
      vek_Transparent();
      Image expected = before;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const uint32_t p = edged.surface.at(x, y);
          if (p != 0 && expected.contains(x - 1, y + 4)) {
            expected.at(x - 1, y + 4) = reference::translucent(expected.at(x - 1, y + 4), p, t, layout);
          }
        }
      }
      for (const EdgeRecord& r : edged.records) {
        if (!expected.contains(r.x - 1, r.y + 4)) continue;
        uint32_t& pixel = expected.at(r.x - 1, r.y + 4);
        pixel = reference::translucent_edge(pixel, r.alpha, r.colour(), t, layout);
      }
      compare_images(read_image(dest.get()), expected, "destination");
    }
  }
}

}  // namespace
}  // namespace wintest
