// Holes: key pixels that no chain of key pixels, each a 4-neighbour of the next, joins to the
// picture's border. Pictures are drawn in characters ('.' the key's magenta, '#' opaque) and
// loaded through the bitmap loader at each depth.
#include "view/transparency_map.h"

#include <gtest/gtest.h>

#include "support/surface_pixels.h"
#include "view/picture_file.h"
#include "view/view_fixture.h"

namespace view_test {
namespace {

struct HoleCase {
  const char* name;
  std::vector<std::string> rows;
  uint32_t holes;
  uint32_t pixels;
  POINT first;
};

const HoleCase kHoleCases[] = {
    {"key only around the sprite", {"....", ".##.", ".##.", "...."}, 0, 0, {-1, -1}},
    {"one enclosed pixel", {".....", ".###.", ".#.#.", ".###.", "....."}, 1, 1, {2, 2}},
    {"an enclosed block",
     {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"},
     1,
     4,
     {2, 2}},
    {"two holes, the first the topmost",
     {".......", ".#####.", ".###.#.", ".#####.", ".#.###.", ".#####.", "......."},
     2,
     2,
     {4, 2}},
    // Diagonal steps do not join: the player sees through the gap all the same, but the key
    // pixel inside is cut off from the border in the four directions.
    {"joined only diagonally", {".....", ".#.#.", "..#..", ".#.#.", "....."}, 0, 0, {-1, -1}},
    {"cut off diagonally", {"......", ".##.#.", ".#.##.", ".####.", "......"}, 1, 1, {2, 2}},
    // Walls that reach the border: only a way through key pixels counts.
    {"a bay open at the bottom", {".####", "##..#", "#..##", "#.###", "#.###"}, 0, 0, {-1, -1}},
    {"a bay closed at the bottom", {".####", "##..#", "#..##", "#.###", "#####"}, 1, 5, {2, 1}},
    {"opaque everywhere", {"###", "###"}, 0, 0, {-1, -1}},
};

class HoleTest : public ViewTest, public ::testing::WithParamInterface<Depth> {
 protected:
  view::TransparencyMap map_of(const Art& art, const std::vector<view::EdgeSample>& edges = {}) {
    std::string error;
    EXPECT_TRUE(display_.open(GetParam().depth, &error)) << error;
    const std::string path = folder_.write("art.bmp", bitmap_file(art));
    view::PictureLoad load = view::load_picture_file(path);
    EXPECT_TRUE(load.loaded()) << view::describe_load_failure(load);
    if (!load.loaded()) return {};
    EXPECT_TRUE(zoruvu_test::in_format(load.picture->Surface, GetParam().format));
    return view::map_transparency(load.picture.get(), edges);
  }
  TempFolder folder_;
  view::DisplaySession display_;
};

TEST_P(HoleTest, EnclosedKeyPixelsAreHoles) {
  for (const HoleCase& c : kHoleCases) {
    const view::TransparencyMap map = map_of(Art{c.rows, standard_colours()});
    EXPECT_EQ(map.holes.holes, c.holes) << c.name;
    EXPECT_EQ(map.holes.pixels, c.pixels) << c.name;
    EXPECT_EQ(map.holes.first.x, c.first.x) << c.name;
    EXPECT_EQ(map.holes.first.y, c.first.y) << c.name;
  }
}

// A corridor of key pixels that winds through the whole picture from one opening in its
// border: tens of thousands of pixels in one chain, which the walk takes without recursion.
// Closed, the whole corridor is one hole.
TEST_P(HoleTest, LongWindingCorridors) {
  constexpr int kSide = 301;
  std::vector<std::string> rows(kSide, std::string(kSide, '#'));
  rows[0][0] = '.';
  uint32_t corridor = 0;
  for (int y = 1; y < kSide - 1; y += 2) {
    for (int x = 1; x < kSide - 1; ++x, ++corridor) rows[y][x] = '.';
    if (y + 2 < kSide - 1) {
      rows[y + 1][(y / 2) % 2 == 0 ? kSide - 2 : 1] = '.';
      ++corridor;
    }
  }
  rows[1][0] = '.';  // the opening, beside the key corner
  EXPECT_EQ(map_of(Art{rows, standard_colours()}).holes.holes, 0u);
  rows[1][0] = '#';
  const view::TransparencyMap closed = map_of(Art{rows, standard_colours()});
  EXPECT_EQ(closed.holes.holes, 1u);
  EXPECT_EQ(closed.holes.pixels, corridor);
  EXPECT_EQ(closed.holes.first.x, 1);
  EXPECT_EQ(closed.holes.first.y, 1);
  EXPECT_EQ(closed.holes.first_bounds.right, kSide - 1);
  EXPECT_EQ(closed.holes.first_bounds.bottom, kSide - 1);
}

// A colour that differs from the key below the precision of 16-bit channels becomes the key
// at 16 bits per pixel: the hole appears only there.
TEST_P(HoleTest, ColoursNearTheKeyBecomeHolesAtSixteenBits) {
  const view::TransparencyMap map =
      map_of(Art{{".....", ".###.", ".#n#.", ".###.", "....."}, standard_colours()});
  const bool sixteen = GetParam().depth == view::DisplayDepth::k16 ||
                       GetParam().depth == view::DisplayDepth::k16Rgb555;
  EXPECT_EQ(map.holes.holes, sixteen ? 1u : 0u);
  EXPECT_EQ(map.at(2, 2), sixteen ? view::PixelClass::kHole : view::PixelClass::kOpaque);
}

// Edge points are transparent in the surface but drawn: an enclosed group of edge points
// alone is no hole; with a key pixel in it, that pixel is.
TEST_P(HoleTest, EdgePointsAloneMakeNoHole) {
  const Art solid{{".....", ".###.", ".###.", ".###.", "....."}, standard_colours()};
  const view::TransparencyMap alone = map_of(solid, {{2, 2, 100}});
  EXPECT_EQ(alone.holes.holes, 0u);
  EXPECT_EQ(alone.at(2, 2), view::PixelClass::kEdgePoint);
  EXPECT_EQ(alone.transparent, 16u + 1u);

  const Art pierced{{".......", ".#####.", ".#####.", ".#####.", ".##.##.", ".#####.", "......."},
                    standard_colours()};
  const view::TransparencyMap mixed = map_of(pierced, {{3, 3, 100}});
  EXPECT_EQ(mixed.holes.holes, 1u);
  EXPECT_EQ(mixed.holes.pixels, 1u);
  EXPECT_EQ(mixed.holes.first.x, 3);
  EXPECT_EQ(mixed.holes.first.y, 4);
  EXPECT_EQ(mixed.at(3, 3), view::PixelClass::kEdgePoint);
}

INSTANTIATE_TEST_SUITE_P(Depths, HoleTest, ::testing::ValuesIn(kDepths), DepthName());

}  // namespace
}  // namespace view_test
