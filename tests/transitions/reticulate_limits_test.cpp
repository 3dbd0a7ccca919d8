// vek_ShowReticulate against the walk the rules describe, cell by cell over every row and
// column in 32-bit words, on grids with far more cells than pixels, grids whose cell edges
// wrap, rectangles, positions and steps at the ends of the 32-bit range; and the work a
// call does, which follows the surfaces and not the number of cells.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <random>
#include <vector>

#include "support/surface_fixture.h"
#include "transitions/reticulate_cells.h"
#include "transitions/residue_search.h"
#include "zoruvu/transitions.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kBackground = 0x0841;

struct Grid {
  int x, y;
  RECT rect;
  uint32_t columns, rows, total_steps, step;
  bool keyed;
};

std::ostream& operator<<(std::ostream& out, const Grid& g) {
  return out << "at " << g.x << "," << g.y << " rect {" << g.rect.left << ", " << g.rect.top
             << ", " << g.rect.right << ", " << g.rect.bottom << "} " << g.columns << " x "
             << g.rows << " step " << g.step << " of " << g.total_steps
             << (g.keyed ? " keyed" : "");
}

int32_t word(uint32_t v) { return static_cast<int32_t>(v); }

// One axis as the rules give it, every quantity a 32-bit word.
struct RuleAxis {
  uint32_t first, extent, cells;
  int32_t centre, visible_lo, visible_hi, full_lo, full_hi;
  uint32_t offset;

  RuleAxis(int32_t lo, int32_t hi, int dest, uint32_t own, uint32_t other, uint32_t n)
      : first(static_cast<uint32_t>(lo)), extent(static_cast<uint32_t>(hi) - first), cells(n) {
    const uint32_t last = static_cast<uint32_t>(hi);
    const uint32_t c = first + static_cast<uint32_t>(word(extent) / 2);
    centre = word(c);
    visible_lo = word(c - other);
    visible_hi = word(c + other);
    full_lo = word(last - own);
    full_hi = word(first + own);
    offset = static_cast<uint32_t>(dest) - first;
  }
  uint32_t edge(uint32_t k) const { return first + k * extent / cells; }

  // Step 2 of the rules for one cell [a, b): false when its centre is not visible.
  bool span(uint32_t a, uint32_t b, LONG* from, LONG* to) const {
    const int32_t m = word(a + b) / 2;
    if (!(visible_lo <= m && m < visible_hi)) return false;
    if (full_lo <= m && m < full_hi) {
      *from = word(a + offset);
      *to = word(b + offset);
      return true;
    }
    const uint32_t size = b - a;
    const int32_t num = m < centre ? word(static_cast<uint32_t>(full_lo) - static_cast<uint32_t>(m))
                                   : word(static_cast<uint32_t>(m) - static_cast<uint32_t>(full_hi));
    const int32_t den = m < centre
                            ? word(static_cast<uint32_t>(full_lo) - static_cast<uint32_t>(visible_lo))
                            : word(static_cast<uint32_t>(visible_hi) - static_cast<uint32_t>(full_hi));
    if (den == 0) return false;
    const int32_t product = word(size * static_cast<uint32_t>(num));
    const int32_t s = den == -1 ? word(0u - static_cast<uint32_t>(product)) : product / den;
    *from = word(a + static_cast<uint32_t>(s / 2) + offset);
    *to = word(static_cast<uint32_t>(*from) + size - static_cast<uint32_t>(s));
    return true;
  }
};

// The rules' walk: every row, and in every visible row every column, one blit per visible
// cell.
void walk_every_cell(IDirectDrawSurface* d, IDirectDrawSurface* s, const Grid& g) {
  const RECT& r = g.rect;
  const uint32_t w = static_cast<uint32_t>(r.right) - static_cast<uint32_t>(r.left);
  const uint32_t h = static_cast<uint32_t>(r.bottom) - static_cast<uint32_t>(r.top);
  const uint32_t m_w = w * g.step / g.total_steps, m_h = h * g.step / g.total_steps;
  const RuleAxis across(r.left, r.right, g.x, m_w, m_h, g.columns);
  const RuleAxis down(r.top, r.bottom, g.y, m_h, m_w, g.rows);
  const DWORD flags = DDBLT_WAIT | (g.keyed ? DDBLT_KEYSRC : 0u);
  for (uint32_t i = 0; i < g.rows; ++i) {
    const uint32_t y0 = down.edge(i), y1 = down.edge(i + 1);
    RECT to, from;
    if (!down.span(y0, y1, &to.top, &to.bottom)) continue;
    for (uint32_t j = 0; j < g.columns; ++j) {
      const uint32_t x0 = across.edge(j), x1 = across.edge(j + 1);
      if (!across.span(x0, x1, &to.left, &to.right)) continue;
      from = RECT{word(x0), word(y0), word(x1), word(y1)};
      d->Blt(&to, s, &from, flags, nullptr);
    }
  }
}

class ReticulateLimits : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    src_ = make_surface(48, 40, kRgb565, pattern_pixel);
    set_source_key(src_, pattern_pixel(7, 3) & 0xFFFF);
  }
  void TearDown() override {
    zoruvu::force_listed_reticulate_cells(false);
    SurfaceTest::TearDown();
  }

  // The call and the rules' walk, each onto a fresh 56 x 44 destination, give the same
  // pixels.
  void expect_same_as_every_cell(const Grid& g) {
    IDirectDrawSurface* want = destination_surface(56, 44, kRgb565, kBackground);
    walk_every_cell(want, src_, g);
    IDirectDrawSurface* got = destination_surface(56, 44, kRgb565, kBackground);
    vek_ShowReticulate(got, g.x, g.y, src_, &g.rect, g.columns, g.rows, g.total_steps, g.step,
                       g.keyed);
    ASSERT_EQ(pixel_bytes(got), pixel_bytes(want)) << g;
  }

  IDirectDrawSurface* src_ = nullptr;
};

// Grids of every shape over rectangles inside, across and beyond the 48 x 40 source:
// ordinary ones, more cells than pixels, and counts whose products (cells x extent) pass
// 2^32, so that the cell edges wrap round and cells recur.
std::vector<Grid> random_grids() {
  std::mt19937 rng(20261222u);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)); };
  std::vector<Grid> grids;
  for (int i = 0; i < 400; ++i) {
    Grid g;
    g.x = pick(-20, 30);
    g.y = pick(-20, 30);
    const int left = pick(-30, 40), top = pick(-30, 35);
    g.rect = RECT{left, top, left + pick(0, 90), top + pick(0, 80)};
    if (i % 17 == 0) std::swap(g.rect.left, g.rect.right);  // inverted
    g.columns = static_cast<uint32_t>(pick(1, 9));
    g.rows = static_cast<uint32_t>(pick(1, 9));
    switch (i % 5) {
      case 0: g.rows = static_cast<uint32_t>(pick(50, 3000)); break;     // empty rows
      case 1: g.columns = static_cast<uint32_t>(pick(50, 3000)); break;  // empty columns
      case 2:  // wrapping edges: rows x height beyond 2^32
        g.rows = static_cast<uint32_t>(pick(1, 4000));
        g.rect.bottom = static_cast<LONG>(g.rect.top + static_cast<int64_t>(0x100000000LL / g.rows) +
                                          pick(0, 3 * static_cast<int>(0x100000000LL / g.rows % 997)));
        break;
      default: break;
    }
    g.total_steps = static_cast<uint32_t>(pick(1, 40));
    g.step = static_cast<uint32_t>(pick(0, 60));
    g.keyed = (i % 3) == 0;
    grids.push_back(g);
  }
  return grids;
}

TEST_F(ReticulateLimits, SameAsDrawingEveryCellOfTheGrid) {
  for (const Grid& g : random_grids()) {
    expect_same_as_every_cell(g);
    if (HasFailure()) return;
  }
}

// Growing grids listed the way wrapping ones are (each cell with its last place) draw the
// same as walked in order: the list holds each cell once and in order.
TEST_F(ReticulateLimits, ListedCellsDrawAsTheWalk) {
  zoruvu::force_listed_reticulate_cells(true);
  for (const Grid& g : random_grids()) {
    expect_same_as_every_cell(g);
    if (HasFailure()) return;
  }
}

// Where rows x height passes 2^32 the edges wrap and come round again, the same cell recurring;
// drawn once at its last place it gives the same pixels. In these grids cells of height 1
// to 4 near the top of the source recur, shrunk (the full-size zone is narrow), and the
// cells of a row or of a column overlap those of another round.
TEST_F(ReticulateLimits, WrappingEdgesAsTheRulesGiveThem) {
  const Grid grids[] = {
      {0, 0, {0, -10, 50, -10 + 185376}, 5, 57871, 25, 46338, false},
      {2, 1, {0, -6, 48, -6 + 151327}, 4, 45505, 18, 28387, true},
      {0, 0, {0, 3, 48, 3 + 108573}, 3, 57565, 35, 39584, false},
      // The same across.
      {0, 0, {-10, 0, -10 + 185376, 50}, 57871, 5, 25, 46338, false},
      {1, 2, {-6, 0, -6 + 151327, 48}, 45505, 4, 18, 28387, true},
  };
  for (const Grid& g : grids) {
    expect_same_as_every_cell(g);
    if (HasFailure()) return;
  }
}

// At the ends of the 32-bit range: margins that wrap at steps far past the total, an
// inverted rectangle, positions next to INT_MAX and INT_MIN, rectangles wider or taller than
// 2^31. Each is as the rules' 32-bit words give it, with no arithmetic outside them (the
// sanitizer build checks that). The painted cells are worked out beside each case.
TEST_F(ReticulateLimits, ArithmeticAtTheEndsOfTheRange) {
  IDirectDrawSurface* cells = make_surface(40, 40, kRgb565, [](int x, int y) {
    return static_cast<uint32_t>(0x8000 | (y / 10) << 6 | (x / 10));
  });
  struct Case {
    const char* name;
    Grid grid;
    std::vector<RECT> painted;  // each showing its own cell at full size
  } cases[] = {
      // mW = mH = 10 * 2^30 mod 2^32 = 2^31, -2^31 as a word: the visible zone 5 + 2^31 <=
      // m < 5 - 2^31 is empty.
      {"10 x 10 at step 2^30 of 1", {0, 0, {0, 0, 10, 10}, 2, 2, 1, 0x40000000, false}, {}},
      // 10 * 0x0CCCCCCC = 2^31 - 8: still inside the word, every cell full size.
      {"10 x 10 at step 0x0CCCCCCC of 1", {0, 0, {0, 0, 10, 10}, 2, 2, 1, 0x0CCCCCCC, false},
       {{0, 0, 10, 10}}},
      // 40 * (2^30 + 1) wraps to 40: the last step again.
      {"40 x 40 at step 2^30 + 1", {0, 0, {0, 0, 40, 40}, 4, 4, 1, 0x40000001, false},
       {{0, 0, 40, 40}}},
      // H = -10: the one cell runs from 10 up to 0, which no blit takes; with two rows the
      // edges are 10, 10 + (2^32 - 10) / 2 (a word below 0) and 0.
      {"inverted {0, 10, 10, 0}", {0, 0, {0, 10, 10, 0}, 1, 1, 1, 1, false}, {}},
      {"inverted, two rows", {0, 0, {0, 10, 10, 0}, 2, 2, 1, 1, false}, {}},
      // The destination spans wrap below 0, far off the destination.
      {"DestX = INT_MAX - 5", {INT_MAX - 5, 0, {0, 0, 40, 40}, 4, 4, 1, 1, false}, {}},
      {"DestY = INT_MIN + 3", {0, INT_MIN + 3, {0, 0, 40, 40}, 4, 4, 1, 1, false}, {}},
      {"DestX = INT_MIN", {INT_MIN, INT_MIN, {0, 0, 40, 40}, 4, 4, 2, 1, true}, {}},
      // W = 2.5e9 wraps to a negative word: cx = -1e9 + W / 2 = -1897483648, so the
      // visible zone (+-40 about it) is far from every cell on the source.
      {"2.5e9 wide", {0, 0, {-1000000000, 0, 1500000000, 40}, 1000, 4, 1, 1, false}, {}},
      // 2^31 - 1 high in 2^27 + 1 rows: the edges wrap and stay below 32; the visible zone
      // is cy +- mW = 2^30 - 1 +- 40, far below them.
      {"2^31 - 1 high", {0, 0, {0, 0, 40, INT_MAX}, 4, (1u << 27) + 1, 1, 1, false}, {}},
      // One cell over the whole word, INT_MIN .. INT_MAX, which no blit takes.
      {"INT_MIN to INT_MAX", {0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 1, 1, 1, 1, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Grid& g = c.grid;
    IDirectDrawSurface* d = destination_surface(40, 40, kRgb565, kBackground);
    vek_ShowReticulate(d, g.x, g.y, cells, &g.rect, g.columns, g.rows, g.total_steps, g.step,
                       g.keyed);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        bool in = false;
        for (const RECT& p : c.painted) in |= x >= p.left && x < p.right && y >= p.top && y < p.bottom;
        ASSERT_EQ(pixel(d, x, y), in ? pixel(cells, x, y) : kBackground) << "at " << x << "," << y;
      }
    }
  }
}

// 2^32 - 1 rows over 40 pixel rows: the edges wrap, and only cells 0 .. 1 high exist.
// The call blits no more cells than there are distinct cells on the source, and it takes
// about the time of a grid of one row per pixel.
TEST_F(ReticulateLimits, WorkFollowsTheSurfacesNotTheCellCount) {
  const RECT r{0, 0, 48, 40};
  IDirectDrawSurface* d = destination_surface(48, 40, kRgb565, kBackground);
  struct Case {
    uint32_t columns, rows;
    long most_blits;
  } cases[] = {
      {1, 40, 40},                  // one cell per pixel row: the peer
      {1, 4000000, 40},             // 40 cells of one row, the rest empty
      {1, 100000000, 40},           // 4e9: just below 2^32
      {1, 200000000, 40},           // the edges wrap once: cells 0 .. 21 twice
      {1, 0xFFFFFFFFu, 2},          // edges (k 40 mod 2^32) / (2^32 - 1): 0 or 1 only
      {0xFFFFFFFFu, 1, 2},
      {4000000, 4000000, 48 * 40},
  };
  double peer_seconds = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    const long before = zp_call_count(ZP_OP_BLT);
    const auto start = std::chrono::steady_clock::now();
    vek_ShowReticulate(d, 0, 0, src_, &r, c.columns, c.rows, 1, 1, FALSE);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(zp_call_count(ZP_OP_BLT) - before, c.most_blits);
    if (c.rows == 40) peer_seconds = seconds;
    // Generous: the walk over every cell of these grids takes seconds to hours.
    EXPECT_LT(seconds, 20 * peer_seconds + 0.05);
  }
  EXPECT_EQ(pixel_bytes(d), pixel_bytes(src_)) << "the last step shows the whole source";
}

// The residue search against stepping through the multiples one by one.
TEST(ResidueSearch, FirstResidueInARange) {
  struct Case {
    uint32_t a, b, lo, hi;
    uint64_t want;
  } cases[] = {
      {0, 5, 5, 5, 0},                           // x = 0 when b is in range
      {0, 5, 6, 9, zoruvu::kNoResidue},          // a = 0 never moves
      {7, 0, 20, 22, 3},                         // 21
      {7, 0, 22, 27, 613566760u},                // past 2^32 at 613566757 (3), then 10, 17, 24
      {1u << 31, 1, 0, 0, zoruvu::kNoResidue},   // 1, 2^31 + 1, 1, ...
      {1u << 31, 1, 0x80000001u, 0x80000001u, 1},
      {0xFFFFFFFFu, 3, 0, 0, 3},                 // -1 each step
      {0xFFFFFFFFu, 3, 0xFFFFFFFEu, 0xFFFFFFFFu, 4},
      {3, 0, 1, 1, 0xAAAAAAABu},                 // 3 x = 2^33 + 1
      {2, 1, 0, 0, zoruvu::kNoResidue},          // odd values only
      {0x10001u, 0xFFFF0000u, 0x10u, 0x10u, 0xFFF10010u},  // 0xFFFF0001 is 0x10001's inverse
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zoruvu::first_residue_in(c.a, c.b, c.lo, c.hi), c.want)
        << c.a << " x + " << c.b << " in [" << c.lo << ", " << c.hi << "]";
  }
  // Random cases: wide ranges (found within a few steps), small multipliers with a range a
  // little way on (found before the first wrap, or just after it), and narrow ranges, where
  // the answer may lie far out: it is checked to land in the range, and no x below 4096 may.
  std::mt19937 rng(20261222u);
  for (int i = 0; i < 3000; ++i) {
    const int kind = i % 3;
    const uint32_t a = kind == 1 ? 1 + rng() % 1024 : rng(), b = rng();
    const uint32_t lo = kind == 1 ? b + rng() % 65536 : rng();
    const uint32_t width = kind == 0 ? rng() >> (rng() % 12) : rng() % 4096;
    const uint32_t hi = lo + width < lo ? 0xFFFFFFFFu : lo + width;
    const uint64_t got = zoruvu::first_residue_in(a, b, lo, hi);
    SCOPED_TRACE(testing::Message() << a << " x + " << b << " in [" << lo << ", " << hi << "]");
    uint32_t v = b;
    uint64_t x = 0;
    const uint64_t looked = kind == 2 ? 4096 : 1u << 17;
    for (; x < looked && !(v >= lo && v <= hi); ++x) v += a;
    if (x < looked) {
      ASSERT_EQ(got, x);
    } else if (got != zoruvu::kNoResidue) {
      ASSERT_GE(got, looked);
      const uint32_t at = static_cast<uint32_t>(a * got + b);
      ASSERT_TRUE(at >= lo && at <= hi);
    } else {
      ASSERT_NE(kind, 0) << "a wide range is always reached";
    }
  }
}

TEST(ResidueSearch, LastMultipleBelowACount) {
  EXPECT_EQ(zoruvu::last_multiple_in(5, 10, 0, 100), 9u);
  EXPECT_EQ(zoruvu::last_multiple_in(5, 10, 0, 44), 8u);
  EXPECT_EQ(zoruvu::last_multiple_in(5, 10, 1, 4), zoruvu::kNoResidue);
  EXPECT_EQ(zoruvu::last_multiple_in(5, 0, 0, 100), zoruvu::kNoResidue);
  // 2^31 + 1 alternates 0, 2^31 + 1, 2, 2^31 + 3, ...: the last even i below 2^20 lands on
  // 2^20 - 2.
  EXPECT_EQ(zoruvu::last_multiple_in(0x80000001u, 1u << 20, 0, 0x7FFFFFFFu), (1u << 20) - 2);
  EXPECT_EQ(zoruvu::last_multiple_in(0x80000001u, 1u << 20, 0x80000000u, 0xFFFFFFFFu),
            (1u << 20) - 1);
}

}  // namespace
}  // namespace zoruvu_test
