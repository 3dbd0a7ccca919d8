// Automatic edge amendment: the whole builder against its rules written out literally (the
// neighbour links found by searching the table, runs followed point by point), the worked
// pictures, and what happens to pictures that cannot be amended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "edging/amend_weights.h"
#include "support/edge_records.h"
#include "support/library_heap.h"
#include "support/surface_fixture.h"
#include "tests/edging/outline_pictures.h"

namespace zoruvu_test {
namespace {

using zoruvu::RunDirection;

// The four side bits tell which ends of a point's runs touch clear pixels or the picture's
// outside. The open and closed bits are set just on runs of three or more points whose two ends
// are alike, and they double as the work list of the second pass. The done bits keep a run from
// being measured again from its later points.
enum : uint32_t {
  kTop = 0x1, kBottom = 0x2, kLeft = 0x4, kRight = 0x8, kVShort = 0x10, kHShort = 0x40,
  kHOpen = 0x100, kHClosed = 0x200, kVOpen = 0x400, kVClosed = 0x800, kHDone = 0x1000, kVDone = 0x2000,
};

// What one edge point knows about the horizontal and the vertical run it lies in. The first and
// last fields are indices into the edge table, naming a point of the neighbouring run at that end,
// with -1 for none.
struct RunRecord {
  uint32_t hlen = 0, vlen = 0, flags = 0;
  int hfirst = -1, hlast = -1, vfirst = -1, vlast = -1;
};

// Channel strength on a scale of 0 to 256, rounded down. A blue of 0x10 under the mask 0x1F gives
// 16 * 256 / 31 = 132, and a full channel gives exactly 256.
uint32_t fraction(uint32_t c, uint32_t mask) { return static_cast<uint32_t>(uint64_t{c} * 256 / mask); }

// The amendment of a picture, followed rule by rule.
struct Amended {
  std::vector<EdgeRecord> records;
  std::vector<uint32_t> pixels;
};

// Works in four steps that must keep their order: collect the edge points, measure the runs and
// ramp those open at one end, shade the runs with two like ends, then fill in defaults and cap.
// The third step needs the run lengths of the whole table, so it cannot be merged into the second.
Amended amend_literally(const PixelGrid& g, const Format& f, uint32_t key) {
  const int w = g.width, h = g.height;
  // Bits outside the colour masks are dropped from the pixel but not from the key, so a key with
  // such bits would match no pixel.
  auto transparent = [&](int x, int y) { return (g.at(x, y) & f.rgb_mask()) == key; };
  auto outside_or_clear = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h || transparent(x, y); };
  std::vector<EdgeRecord> e;
  // The scan goes row by row, left to right, so the table is sorted by y and then x. The link
  // searches, the run detection and the column walk further down all rely on this order.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (transparent(x, y)) continue;
      // A border point is an edge whatever surrounds it. Deciding this first also keeps the
      // neighbour loop below from reading outside the picture, since it then runs for inner points
      // only.
      bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = transparent(x + dx, y + dy);
      if (edge) {
        const uint32_t p = g.at(x, y);
        // Alpha 0 means not shaded yet. The last step looks for it to hand out the defaults.
        e.push_back({x, y, 0, p & f.red, p & f.green, p & f.blue});
      }
    }
  const int n_points = static_cast<int>(e.size());
  std::vector<RunRecord> r(e.size());
  auto at = [&](int i, int x, int y) { return e[i].x == x && e[i].y == y; };
  // Links of a horizontal run's end point i: below, searched forward from `from`; else above,
  // searched backward from `back`.
  auto h_link = [&](int i, int from, int back) {
    // The table is sorted by row, so the search can stop at the first point more than one row
    // below. The backward search stops in the same way above. A point below wins over one above.
    for (int j = from; j < n_points && e[j].y <= e[i].y + 1; ++j)
      if (at(j, e[i].x, e[i].y + 1)) return j;
    for (int j = back; j >= 0 && e[j].y >= e[i].y - 1; --j)
      if (at(j, e[i].x, e[i].y - 1)) return j;
    return -1;
  };
  // Points side by side in a row are neighbours in the table too, so looking one index back and
  // one ahead is enough. The left neighbour wins over the right one.
  auto v_link = [&](int i) {
    if (i > 0 && at(i - 1, e[i].x - 1, e[i].y)) return i - 1;
    if (i + 1 < n_points && at(i + 1, e[i].x + 1, e[i].y)) return i + 1;
    return -1;
  };
  // The next point of a vertical run. Its index may be far from i, because the rest of the row and
  // the start of the next lie between them.
  auto below = [&](int i) {
    for (int j = i + 1; j < n_points && e[j].y <= e[i].y + 1; ++j)
      if (at(j, e[i].x, e[i].y + 1)) return j;
    return -1;
  };
  auto ramp = [](uint32_t n, uint32_t k, bool toward_end) {
    return toward_end ? zoruvu::ramp_toward_end(n, k) : zoruvu::ramp_toward_start(n, k);
  };
  for (int i = 0; i < n_points; ++i) {
    // A point without the done bit is the leftmost of its run, since an edge point directly to its
    // left would already have marked it. The same holds for the topmost point of a vertical run.
    if (!(r[i].flags & kHDone)) {
      int last = i;
      while (last + 1 < n_points && e[last + 1].y == e[i].y && e[last + 1].x == e[last].x + 1) ++last;
      const uint32_t n = static_cast<uint32_t>(last - i + 1);
      uint32_t ends = kHDone;
      // An end that is not open here borders an opaque point that is no edge, because an edge
      // point there would have belonged to the run.
      if (outside_or_clear(e[i].x - 1, e[i].y)) ends |= kLeft;
      if (outside_or_clear(e[last].x + 1, e[i].y)) ends |= kRight;
      // Both links are searched from outside the run: forward from the entry after its last point,
      // backward from the entry before its first.
      const int first_link = h_link(i, last + 1, i - 1), last_link = h_link(last, last + 1, i - 1);
      const bool l = ends & kLeft, rt = ends & kRight;
      for (int k = 0; k <= last - i; ++k) {
        // Each member gets the full description of the run, because a link may land on any point
        // of it and weight() reads the length and further links from there.
        RunRecord& m = r[i + k];
        m.flags |= ends;
        // Only the first point of a short run is marked, which is how two_point() later tells the
        // two points of a pair apart.
        if (n <= 2 && k == 0) m.flags |= kHShort;
        // Runs with two like ends are only marked here. Their shading depends on the lengths of
        // neighbouring runs, some of which have not been measured yet.
        if (n >= 3 && l == rt) m.flags |= l ? kHOpen : kHClosed;
        m.hlen = n;
        m.hfirst = first_link;
        m.hlast = last_link;
        // The ramp is written at once and replaces any earlier value. Where a horizontal and a
        // vertical ramp cross, the run reached later in the table wins, so the order of this loop
        // is part of the result.
        if (n >= 3 && l != rt) e[i + k].alpha = ramp(n, k, rt);
      }
    }
    if (!(r[i].flags & kVDone)) {
      // The members are kept as a list of indices, since a vertical run is not contiguous in the
      // table.
      std::vector<int> chain{i};
      for (int next = below(i); next >= 0; next = below(next)) chain.push_back(next);
      const uint32_t n = static_cast<uint32_t>(chain.size());
      const int last = chain.back();
      uint32_t ends = kVDone;
      if (outside_or_clear(e[i].x, e[i].y - 1)) ends |= kTop;
      if (outside_or_clear(e[i].x, e[last].y + 1)) ends |= kBottom;
      const bool t = ends & kTop, b = ends & kBottom;
      for (uint32_t k = 0; k < n; ++k) {
        RunRecord& m = r[chain[k]];
        m.flags |= ends;
        if (n <= 2 && k == 0) m.flags |= kVShort;
        if (n >= 3 && t == b) m.flags |= t ? kVOpen : kVClosed;
        m.vlen = n;
        m.vfirst = v_link(i);
        m.vlast = v_link(last);
        if (n >= 3 && t != b) e[chain[k]].alpha = ramp(n, k, b);
      }
    }
  }
  // How much the neighbouring step counts at one end of a run. It is 1 if there is no link or if
  // the linked run is not open on that same side.
  auto weight = [&](int link, uint32_t open, bool vertical, bool first) -> uint32_t {
    if (link < 0 || !(r[link].flags & open)) return 1;
    const uint32_t len = vertical ? r[link].vlen : r[link].hlen;
    const int further = vertical ? (first ? r[link].vfirst : r[link].vlast) : (first ? r[link].hfirst : r[link].hlast);
    if (further < 0) return len * len;
    // Integer division: a linked run of 4 points followed by one of 3 weighs 16 / 3 = 5. The
    // divisor is at least 1, because the pass above gave every point a length in both directions.
    return len * len / (vertical ? r[further].vlen : r[further].hlen);
  };
  for (int j = 0; j < n_points; ++j) {
    // This copy stays good for both turns of the loop below: the horizontal turn clears horizontal
    // bits only, so the vertical bits read from it are still current.
    const uint32_t flags = r[j].flags;
    // Horizontal comes before vertical, so a point waiting in both directions ends with the
    // vertical value. The order also matters because the short-step formula takes the point's
    // present Alpha as input.
    for (const bool vertical : {false, true}) {
      const uint32_t pending = vertical ? (kVOpen | kVClosed) : (kHOpen | kHClosed);
      if (!(flags & pending)) continue;
      const uint32_t n = vertical ? r[j].vlen : r[j].hlen;
      const uint32_t a = weight(vertical ? r[j].vfirst : r[j].hfirst, vertical ? kTop : kLeft, vertical, true);
      const uint32_t b = weight(vertical ? r[j].vlast : r[j].hlast, vertical ? kBottom : kRight, vertical, false);
      const bool open = flags & (vertical ? kVOpen : kHOpen);
      // Point j is the first of its run, as the earlier members would have cleared its pending
      // bit. A horizontal run is then the next n entries, and a vertical run the next n entries in
      // the same column.
      std::vector<int> members;
      for (int m = j; m < n_points && members.size() < n; ++m)
        if (!vertical || e[m].x == e[j].x) members.push_back(m);
      for (uint32_t k = 0; k < n; ++k) {
        EdgeRecord& p = e[members[k]];
        if (!open) {
          p.alpha = zoruvu::closed_run_alpha(n, k, a, b);
        } else if (a + b >= n) {
          // For an open run the weights decide the formula. In a run of 5 with one-point steps at
          // both ends, 1 + 1 is less than 5, so the short-step branch is taken instead of this
          // one.
          p.alpha = zoruvu::open_run_alpha(n, k, a, b);
        } else {
          p.alpha = zoruvu::open_short_steps_alpha(vertical ? RunDirection::kVertical : RunDirection::kHorizontal,
                                                   n, k, a, b, p.alpha);
        }
        // Clearing the bits on all members keeps the run from being shaded again, from its second
        // point on, with the wrong members.
        r[members[k]].flags &= ~pending;
      }
    }
  }
  // Alpha for a run of two points. With one open end, the point at that end gets 195 and the other
  // 75. Two open ends give 200 to both, two closed ends 128.
  auto two_point = [](uint32_t flags, uint32_t s_open, uint32_t e_open, uint32_t first) -> uint32_t {
    const bool s = flags & s_open, t = flags & e_open, is_first = flags & first;
    if (s && t) return 200;
    if (s) return is_first ? 195 : 75;
    if (t) return is_first ? 75 : 195;
    return 128;
  };
  Amended out{{}, g.pixels};
  for (int i = 0; i < n_points; ++i) {
    EdgeRecord& p = e[i];
    // Only points that still have 0 get a default. A horizontal pair is considered before a
    // vertical one, and a point in neither gets 1.
    if (p.alpha == 0) {
      p.alpha = r[i].hlen == 2   ? two_point(r[i].flags, kLeft, kRight, kHShort)
                : r[i].vlen == 2 ? two_point(r[i].flags, kTop, kBottom, kVShort)
                                 : 1;
    }
    // The cap leaves room for the point's strongest channel: a green of 0x8000 under 0xFF00 has
    // strength 128, so Alpha is at most 128. It has to follow the defaults, or a white point
    // capped to 0 would be raised again.
    const uint32_t m = std::max({fraction(p.r, f.red), fraction(p.g, f.green), fraction(p.b, f.blue)});
    p.alpha = std::min(p.alpha, 256 - m);
    uint32_t& pixel = out.pixels[static_cast<size_t>(p.y) * w + p.x];
    // At 32 bits the whole pixel becomes the key, top byte included. The case is separate because
    // shifting 1u by 32 is undefined. Narrower formats keep whatever lies above their own bits.
    pixel = f.bits == 32 ? key : (pixel & ~((1u << f.bits) - 1)) | (key & ((1u << f.bits) - 1));
  }
  out.records = std::move(e);
  return out;
}

class EdgeAmendment : public SurfaceTest {
 protected:
  tag_vek_Picture* picture_from(const PixelGrid& g, const Format& f, uint32_t key) {
    return make_picture(g.width, g.height, f, [&](int x, int y) { return g.at(x, y); }, key);
  }
  // The Alpha of each record by position, for pictures drawn as text.
  static std::map<std::pair<int, int>, uint32_t> alphas(const tag_vek_Picture& p) {
    std::map<std::pair<int, int>, uint32_t> out;
    for (const EdgeRecord& e : edge_records(p)) out[{e.x, e.y}] = e.alpha;
    return out;
  }
};

// '#' black, '.' transparent (key white at 32 bits).
PixelGrid drawn(std::vector<const char*> rows) {
  // The width comes from the first row, so the other rows must be just as long.
  PixelGrid g{static_cast<int>(std::strlen(rows[0])), static_cast<int>(rows.size()), {}};
  for (const char* row : rows)
    for (int x = 0; x < g.width; ++x) g.pixels.push_back(row[x] == '#' ? 0x000000u : 0xFFFFFFu);
  return g;
}

// Swaps rows and columns, which turns horizontal runs into vertical ones with the same lengths and
// open ends.
PixelGrid transposed(const PixelGrid& g) {
  PixelGrid t{g.height, g.width, std::vector<uint32_t>(g.pixels.size())};
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) t.pixels[static_cast<size_t>(x) * t.width + y] = g.at(x, y);
  return t;
}

TEST_F(EdgeAmendment, MatchesTheRulesOnRandomShapes) {
  const uint32_t seed = shape_seed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (--gtest_random_seed replays it)");
  // The tiny sizes consist of border points only and give runs of one or two points and single
  // lines. The larger ones leave room for interiors and linked steps.
  struct Size {
    int w, h;
  } sizes[] = {{1, 1}, {3, 1}, {1, 4}, {2, 5}, {7, 3}, {13, 11}, {32, 29}};
  for (const Format& f : kAllFormats) {
    for (const Size& size : sizes) {
      for (uint32_t key : {0u, 0x0842u}) {
        for (uint32_t round = 0; round < 4; ++round) {
          const uint32_t case_seed = seed * 31 + size.w * 7 + size.h * 3 + key + round * 1009;
          SCOPED_TRACE(::testing::Message() << f.name << " " << size.w << "x" << size.h << " key " << key
                                            << " round " << round);
          const PixelGrid g = random_shape(size.w, size.h, f, key, case_seed);
          tag_vek_Picture* p = picture_from(g, f, key);
          p->EdgingAmend();
          // The expected result is worked out from the grid, because the call has already cleared
          // the edges on the surface.
          const Amended expected = amend_literally(g, f, key);
          ASSERT_EQ(edge_records(*p), expected.records);
          ASSERT_EQ(all_pixels(p->Surface), expected.pixels);
          EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, key) << "the key stays";
        }
      }
    }
  }
}

TEST_F(EdgeAmendment, OpaquePictureIsItsBorderInRunsOpenAtBothEnds) {
  // The inner points touch no clear pixel, so only the border is edge. The top run has 5 points
  // and the left one 4, each open at both ends with weights 1 and 1.
  const PixelGrid g = drawn({"#####", "#####", "#####", "#####"});
  tag_vek_Picture* p = picture_from(g, kXrgb8888, 0xFFFFFF);
  p->EdgingAmend();
  // The long sides are shaded from the one-point steps at their ends, the corners darkest.
  const std::map<std::pair<int, int>, uint32_t> expected = {
      {{0, 0}, 256}, {{1, 0}, 128}, {{2, 0}, 128}, {{3, 0}, 128}, {{4, 0}, 256},
      {{0, 1}, 128}, {{4, 1}, 128}, {{0, 2}, 128}, {{4, 2}, 128},
      {{0, 3}, 256}, {{1, 3}, 128}, {{2, 3}, 128}, {{3, 3}, 128}, {{4, 3}, 256}};
  EXPECT_EQ(alphas(*p), expected);
  EXPECT_EQ(pixel(p->Surface, 2, 2), 0u) << "the interior stays";
  EXPECT_EQ(pixel(p->Surface, 0, 0), 0xFFFFFFu) << "edges are cleared to the key";
}

TEST_F(EdgeAmendment, ThreePointRunsOpenAtOneEndRampTowardIt) {
  // The three edge points of row 1 step down from row 0: closed on the side of the interior,
  // open toward the transparent corner. Their vertical runs have at most two points, so the
  // ramp is what they keep. The same shapes turned on their side ramp the vertical runs.
  const std::vector<const char*> right_open = {"###.....", "#####...", "########", "########", "########"};
  // In the first shape, column 1 of row 1 has only opaque neighbours and so closes the run at
  // columns 2 to 4, while column 5 is clear. This shape is its mirror image.
  const std::vector<const char*> left_open = {".....###", "...#####", "########", "########", "########"};
  struct Case {
    const char* name;
    PixelGrid grid;
    bool vertical;
    std::vector<std::pair<int, uint32_t>> run;  // column (row) along line 1, Alpha
  } cases[] = {
      {"open right", drawn(right_open), false, {{2, 43}, {3, 170}, {4, 256}}},
      {"open left", drawn(left_open), false, {{3, 256}, {4, 170}, {5, 43}}},
      {"open at the bottom", transposed(drawn(right_open)), true, {{2, 43}, {3, 170}, {4, 256}}},
      {"open at the top", transposed(drawn(left_open)), true, {{3, 256}, {4, 170}, {5, 43}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_vek_Picture* p = picture_from(c.grid, kXrgb8888, 0xFFFFFF);
    p->EdgingAmend();
    const auto a = alphas(*p);
    for (const auto& [along, alpha] : c.run) {
      const std::pair<int, int> at = c.vertical ? std::pair{1, along} : std::pair{along, 1};
      ASSERT_TRUE(a.count(at)) << along;
      EXPECT_EQ(a.at(at), alpha) << along;
    }
    EXPECT_EQ(edge_records(*p), amend_literally(c.grid, kXrgb8888, 0xFFFFFF).records);
  }
}

TEST_F(EdgeAmendment, WhiteEdgesEndAtZeroAndColoursLeaveRoom) {
  struct Case {
    const Format* format;
    uint32_t colour;
    uint32_t limit;
  } cases[] = {
      {&kRgb565, 0xFFFF, 0}, {&kRgb565, 0x0000, 256}, {&kRgb555, 0x0010, 256 - 132},
      {&kRgb888, 0x400000, 256 - 64}, {&kXrgb8888, 0xFF0000FF, 0}, {&kXrgb8888, 0x00008000, 256 - 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.format->name << " 0x" << std::hex << c.colour);
    const uint32_t key = 0x0001;
    // The left column and the bottom row are clear, so edges arise both beside the key and at the
    // picture's border.
    tag_vek_Picture* p = make_picture(6, 6, *c.format, [&](int x, int y) { return x == 0 || y == 5 ? key : c.colour; }, key);
    p->EdgingAmend();
    const auto records = edge_records(*p);
    ASSERT_FALSE(records.empty());
    for (const EdgeRecord& e : records) {
      // Only the ceiling is checked, as the shading may well give less.
      EXPECT_LE(e.alpha, c.limit);
      EXPECT_EQ(e.r | e.g | e.b, c.colour & c.format->rgb_mask());
    }
    if (c.limit == 0) {
      for (const EdgeRecord& e : records) EXPECT_EQ(e.alpha, 0u);
    }
  }
}

TEST_F(EdgeAmendment, ShortRunsTakeTheDefaults) {
  // A single point: 1. A horizontal pair open at both ends: 200. A vertical pair open at
  // both ends: 200 too.
  struct Case {
    const char* name;
    std::vector<const char*> rows;
    std::vector<EdgeRecord> expected;
  } cases[] = {
      {"single point", {"...", ".#.", "..."}, {{1, 1, 1, 0, 0, 0}}},
      {"horizontal pair", {"....", ".##.", "...."}, {{1, 1, 200, 0, 0, 0}, {2, 1, 200, 0, 0, 0}}},
      {"vertical pair", {"...", ".#.", ".#.", "..."}, {{1, 1, 200, 0, 0, 0}, {1, 2, 200, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_vek_Picture* p = picture_from(drawn(c.rows), kXrgb8888, 0xFFFFFF);
    p->EdgingAmend();
    EXPECT_EQ(edge_records(*p), c.expected);
  }
  // A pair open only on its left, closed by the interior on its right: (2, 2) is the point
  // away from the open end and no longer run shades it, so it gets 75.
  const PixelGrid step = drawn({"........", "..#####.", ".######.", ".######.", ".######.", "........"});
  tag_vek_Picture* p = picture_from(step, kXrgb8888, 0xFFFFFF);
  p->EdgingAmend();
  EXPECT_EQ(alphas(*p).at({2, 2}), 75u);
  EXPECT_EQ(edge_records(*p), amend_literally(step, kXrgb8888, 0xFFFFFF).records);
}

TEST_F(EdgeAmendment, SecondCallRebuildsTheSameTable) {
  const PixelGrid g = random_shape(23, 19, kRgb565, 0, 11);
  tag_vek_Picture* p = picture_from(g, kRgb565, 0);
  p->EdgingAmend();
  const auto first = edge_records(*p);
  const auto edged = all_pixels(p->Surface);
  // Counted while the first table is alive, so an equal count after the second call means one
  // table has replaced the other and nothing else remains.
  const long blocks = library_blocks();
  p->EdgingAmend();
  EXPECT_EQ(edge_records(*p), first);
  EXPECT_EQ(all_pixels(p->Surface), edged);
  EXPECT_EQ(library_blocks(), blocks) << "the old table is freed, the working blocks too";
  p->UnEdgingScan();
  EXPECT_EQ(all_pixels(p->Surface), g.pixels);
}

TEST_F(EdgeAmendment, MutingOfWidthOneFindsTheSameEdges) {
  for (const Format& f : kAllFormats) {
    SCOPED_TRACE(f.name);
    const PixelGrid g = random_shape(17, 13, f, 0, 5);
    tag_vek_Picture* amended = picture_from(g, f, 0);
    tag_vek_Picture* muted = picture_from(g, f, 0);
    amended->EdgingAmend();
    muted->EdgingMute(1);
    auto a = edge_records(*amended);
    const auto m = edge_records(*muted);
    ASSERT_EQ(a.size(), m.size());
    for (size_t i = 0; i < a.size(); ++i) {
      const uint32_t limit = std::max({fraction(a[i].r, f.red), fraction(a[i].g, f.green), fraction(a[i].b, f.blue)});
      EXPECT_EQ(m[i].alpha, 256 - limit);
      // The two calls agree on the points and colours but not on Alpha, where muting gives just
      // the colour cap. Copying it over lets the comparison below check all the rest.
      a[i].alpha = m[i].alpha;
    }
    EXPECT_EQ(a, m);
    EXPECT_EQ(all_pixels(amended->Surface), all_pixels(muted->Surface));
  }
}

TEST_F(EdgeAmendment, PicturesThatCannotBeAmended) {
  const PixelGrid g = random_shape(9, 7, kXrgb8888, 0, 3);
  // Each allocation of the call fails in turn: the scan rows, the table, the run records.
  struct Case {
    const char* name;
    void (*prepare)(tag_vek_Picture*);
  } cases[] = {
      {"lock fails", [](tag_vek_Picture*) { zp_fail_next(ZP_OP_LOCK, 1, 1); }},
      {"no source key", [](tag_vek_Picture* p) { p->Surface->SetColorKey(DDCKEY_SRCBLT, nullptr); }},
      {"no scan rows", [](tag_vek_Picture*) { zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1); }},
      {"no table", [](tag_vek_Picture*) { zp_fail_next(ZP_OP_HEAP_ALLOC, 1, 1); }},
      {"no run records", [](tag_vek_Picture*) { zp_fail_next(ZP_OP_HEAP_ALLOC, 2, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_vek_Picture* p = picture_from(g, kXrgb8888, 0);
    p->EdgingAmend();
    // Without a table from the first call, the block count expected below would prove nothing.
    ASSERT_GT(p->EdgeCount, 0u);
    const long blocks = library_blocks();
    c.prepare(p);
    p->EdgingAmend();
    // A fault that was not used up must not reach the checks below or the next case.
    zp_clear_faults(ZP_OP_LOCK);
    zp_clear_faults(ZP_OP_HEAP_ALLOC);
    EXPECT_TRUE(unlocked(p->Surface));
    EXPECT_EQ(p->EdgeCount, 0u);
    EXPECT_EQ(p->Edges, nullptr);
    EXPECT_EQ(all_pixels(p->Surface), g.pixels) << "the old table was undone, nothing else changed";
    // One block fewer: the old table is gone and no new one took its place.
    EXPECT_EQ(library_blocks(), blocks - 1);
  }
  // Once the allocations are past, nothing fails: the fourth allocation is never asked for.
  tag_vek_Picture* p = picture_from(g, kXrgb8888, 0);
  zp_fail_next(ZP_OP_HEAP_ALLOC, 3, 1);
  p->EdgingAmend();
  zp_clear_faults(ZP_OP_HEAP_ALLOC);
  EXPECT_EQ(edge_records(*p), amend_literally(g, kXrgb8888, 0).records);

  tag_vek_Picture* palettised = make_picture(4, 4, kIndexed8, [](int x, int) { return x ? 3u : 0u; }, 0);
  palettised->EdgingAmend();
  EXPECT_EQ(palettised->Edges, nullptr);
  EXPECT_EQ(palettised->EdgeCount, 0u);
  EXPECT_EQ(pixel(palettised->Surface, 1, 1), 3u);
  EXPECT_TRUE(unlocked(palettised->Surface));
  // A picture that was never given a surface only has to survive the call.
  tag_vek_Picture empty;
  empty.EdgingAmend();
}

}  // namespace
}  // namespace zoruvu_test
