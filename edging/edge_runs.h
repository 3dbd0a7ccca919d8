// The run table of automatic amendment and its passes: the edge points of a picture's
// outline are grouped into horizontal and vertical runs; runs that end in a step of the
// outline get ramps (pass 1), runs closed or open at both ends are shaded from the lengths
// of the neighbouring steps (pass 2), and points no run shaded get fixed values (defaults).
//
// A horizontal run is a maximal sequence of table entries in one row with X rising by 1; a
// vertical run a maximal chain of edge points at (x, y), (x, y + 1), ... An end is open when
// the pixel beyond it is transparent or outside the picture, closed when the outline goes on
// through an opaque pixel there. Member k counts from 0 at the left or top point.
//
// The table is in row order and every position holds at most one point, so each point's
// neighbours above and below are found once, by walking each pair of adjacent rows side by
// side; runs and links then need no search, and the passes are linear in the edge points.
#pragma once

#include <cstdint>

#include "edging/amend_weights.h"

namespace zoruvu {

// Run flags.
enum : uint16_t {
  kTopOpen = 0x0001,      // above the vertical run's top point: transparent or outside
  kBottomOpen = 0x0002,   // below its bottom point
  kLeftOpen = 0x0004,     // left of the horizontal run's first point
  kRightOpen = 0x0008,    // right of its last point
  kVShortFirst = 0x0010,  // first point of a vertical run of 1 or 2 points
  kHShortFirst = 0x0040,  // first point of a horizontal run of 1 or 2 points
  kHBothOpen = 0x0100,    // member of a horizontal run of 3 or more open at both ends, for pass 2
  kHBothClosed = 0x0200,  // ... closed at both ends
  kVBothOpen = 0x0400,
  kVBothClosed = 0x0800,
  kHDone = 0x1000,        // the point's horizontal run was handled in pass 1
  kVDone = 0x2000,
};

// Which of a point's four neighbours are transparent or outside, found by the scan.
enum : uint8_t { kSideLeft = 1, kSideRight = 2, kSideTop = 4, kSideBottom = 8 };

constexpr int32_t kNoLink = -1;

// One record per edge point, record i for point i; links are indices into the same table.
struct EdgeRunRecord {
  uint32_t HLength;    // points in the horizontal run holding this point
  uint32_t VLength;    // points in the vertical run holding this point
  uint16_t Flags;
  uint8_t OpenSides;   // kSide* bits of the point itself
  int32_t HFirstLink;  // neighbour of the horizontal run's first point: below it, else above
  int32_t HLastLink;   // the same for its last point
  int32_t VFirstLink;  // neighbour of the vertical run's top point: left of it, else right
  int32_t VLastLink;   // the same for its bottom point
  int32_t Below;       // the edge point at (x, y + 1), or kNoLink
  int32_t Above;       // the edge point at (x, y - 1), or kNoLink
};

namespace edge_runs {

// Below and Above of every point, from each pair of adjacent rows walked side by side.
template <class Point>
void link_rows(const Point* p, EdgeRunRecord* r, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) r[i].Below = r[i].Above = kNoLink;
  uint32_t upper = 0;  // first entry of the row above the current one
  uint32_t row = 0;    // first entry of the current row
  while (row < count) {
    uint32_t end = row;
    while (end < count && p[end].Y == p[row].Y) ++end;
    if (row > 0 && p[upper].Y + 1 == p[row].Y) {
      uint32_t j = upper;
      for (uint32_t i = row; i < end; ++i) {
        while (j < row && p[j].X < p[i].X) ++j;
        if (j == row) break;
        if (p[j].X == p[i].X) {
          r[i].Above = static_cast<int32_t>(j);
          r[j].Below = static_cast<int32_t>(i);
        }
      }
    }
    upper = row;
    row = end;
  }
}

// The vertical run's neighbour of point i: the entry just before when it is the point to
// the left, else the entry just after when it is the point to the right.
template <class Point>
int32_t side_link(const Point* p, uint32_t count, uint32_t i) {
  if (i > 0 && p[i - 1].Y == p[i].Y && p[i - 1].X + 1 == p[i].X) return static_cast<int32_t>(i - 1);
  if (i + 1 < count && p[i + 1].Y == p[i].Y && p[i + 1].X == p[i].X + 1) return static_cast<int32_t>(i + 1);
  return kNoLink;
}

// Members of one run in order, for either direction.
struct RunWalk {
  const EdgeRunRecord* r;
  bool vertical;
  uint32_t next(uint32_t i) const { return vertical ? static_cast<uint32_t>(r[i].Below) : i + 1; }
};

// Flags, lengths and links every member of a run takes in pass 1, and the ramp of a long
// run open at one end.
struct RunShape {
  uint32_t n;
  uint16_t ends;      // the done flag and the open-end flags
  int32_t first_link, last_link;
};

template <class Point>
void mark_run(Point* p, EdgeRunRecord* r, uint32_t first, const RunShape& s, RunWalk walk) {
  const bool vertical = walk.vertical;
  const uint16_t start_open = vertical ? kTopOpen : kLeftOpen;
  const uint16_t end_open = vertical ? kBottomOpen : kRightOpen;
  const bool opens_start = (s.ends & start_open) != 0;
  const bool opens_end = (s.ends & end_open) != 0;
  uint16_t member_flags = s.ends;
  if (s.n >= 3 && opens_start == opens_end) {
    member_flags |= vertical ? (opens_start ? kVBothOpen : kVBothClosed)
                             : (opens_start ? kHBothOpen : kHBothClosed);
  }
  uint32_t i = first;
  for (uint32_t k = 0; k < s.n; ++k, i = k < s.n ? walk.next(i) : i) {
    EdgeRunRecord& m = r[i];
    // Runs of 1 or 2 points: their first point is marked, and the flags go to the first and
    // last points only, which are all the points there are.
    m.Flags |= member_flags | (s.n <= 2 && k == 0 ? (vertical ? kVShortFirst : kHShortFirst) : 0);
    (vertical ? m.VLength : m.HLength) = s.n;
    (vertical ? m.VFirstLink : m.HFirstLink) = s.first_link;
    (vertical ? m.VLastLink : m.HLastLink) = s.last_link;
    if (s.n >= 3 && opens_start != opens_end) {
      p[i].Alpha = static_cast<uint16_t>(opens_end ? ramp_toward_end(s.n, k) : ramp_toward_start(s.n, k));
    }
  }
}

// Pass 1: each point's horizontal run (met first at its first point), then its vertical run
// (met first at its top point); a later Alpha replaces an earlier one.
template <class Point>
void pass_runs(Point* p, EdgeRunRecord* r, uint32_t count) {
  auto below_or_above = [&](uint32_t i) { return r[i].Below != kNoLink ? r[i].Below : r[i].Above; };
  for (uint32_t i = 0; i < count; ++i) {
    if (!(r[i].Flags & kHDone)) {
      uint32_t last = i;
      while (last + 1 < count && p[last + 1].Y == p[i].Y && p[last + 1].X == p[last].X + 1) ++last;
      uint16_t ends = kHDone;
      if (r[i].OpenSides & kSideLeft) ends |= kLeftOpen;
      if (r[last].OpenSides & kSideRight) ends |= kRightOpen;
      mark_run(p, r, i, RunShape{last - i + 1, ends, below_or_above(i), below_or_above(last)},
               RunWalk{r, false});
    }
    if (!(r[i].Flags & kVDone)) {
      uint32_t last = i, n = 1;
      while (r[last].Below != kNoLink) {
        last = static_cast<uint32_t>(r[last].Below);
        ++n;
      }
      uint16_t ends = kVDone;
      if (r[i].OpenSides & kSideTop) ends |= kTopOpen;
      if (r[last].OpenSides & kSideBottom) ends |= kBottomOpen;
      mark_run(p, r, i, RunShape{n, ends, side_link(p, count, i), side_link(p, count, last)},
               RunWalk{r, true});
    }
  }
}

// The weight of a neighbouring step: 1 unless the link exists and its run is open toward
// it; then its run length squared (32-bit), divided by the length of its own link's run.
inline uint32_t step_weight(const EdgeRunRecord* r, int32_t link, uint16_t open_flag, bool vertical,
                            bool first) {
  if (link == kNoLink || !(r[link].Flags & open_flag)) return 1;
  const EdgeRunRecord& s = r[link];
  const uint32_t length = vertical ? s.VLength : s.HLength;
  const uint32_t square = length * length;
  const int32_t further = vertical ? (first ? s.VFirstLink : s.VLastLink)
                                   : (first ? s.HFirstLink : s.HLastLink);
  if (further == kNoLink) return square;
  const uint32_t divisor = vertical ? r[further].VLength : r[further].HLength;
  return divisor != 0 ? square / divisor : square;  // every point has a length after pass 1
}

template <class Point>
void shade_run(Point* p, EdgeRunRecord* r, uint32_t first, bool vertical) {
  const EdgeRunRecord& head = r[first];
  const uint32_t n = vertical ? head.VLength : head.HLength;
  const uint32_t a = step_weight(r, vertical ? head.VFirstLink : head.HFirstLink,
                                 vertical ? kTopOpen : kLeftOpen, vertical, true);
  const uint32_t b = step_weight(r, vertical ? head.VLastLink : head.HLastLink,
                                 vertical ? kBottomOpen : kRightOpen, vertical, false);
  const uint16_t pending = vertical ? (kVBothOpen | kVBothClosed) : (kHBothOpen | kHBothClosed);
  const bool open = (head.Flags & (vertical ? kVBothOpen : kHBothOpen)) != 0;
  const bool long_steps = static_cast<int64_t>(a) + b >= static_cast<int64_t>(n);
  const RunWalk walk{r, vertical};
  const RunDirection direction = vertical ? RunDirection::kVertical : RunDirection::kHorizontal;
  uint32_t i = first;
  for (uint32_t k = 0; k < n; ++k, i = k < n ? walk.next(i) : i) {
    uint32_t alpha;
    if (!open) {
      alpha = closed_run_alpha(n, k, a, b);
    } else if (long_steps) {
      alpha = open_run_alpha(n, k, a, b);
    } else {
      alpha = open_short_steps_alpha(direction, n, k, a, b, p[i].Alpha);
    }
    p[i].Alpha = static_cast<uint16_t>(alpha);
    r[i].Flags &= static_cast<uint16_t>(~pending);
  }
}

// Pass 2: runs of 3 or more points closed or open at both ends, each once, from its first
// (or top) point; the horizontal run of a point before its vertical one.
template <class Point>
void pass_both_ends(Point* p, EdgeRunRecord* r, uint32_t count) {
  for (uint32_t j = 0; j < count; ++j) {
    const uint16_t flags = r[j].Flags;
    if (flags & (kHBothOpen | kHBothClosed)) shade_run(p, r, j, false);
    if (flags & (kVBothOpen | kVBothClosed)) shade_run(p, r, j, true);
  }
}

// A two-point run's default: 200 open at both ends, 128 closed at both, else 195 on the
// point at the open end and 75 on the other.
constexpr uint16_t two_point_default(uint16_t flags, uint16_t start_open, uint16_t end_open,
                                     uint16_t short_first) {
  const bool s = (flags & start_open) != 0, e = (flags & end_open) != 0;
  if (s && e) return 200;
  if (!s && !e) return 128;
  const bool first = (flags & short_first) != 0;
  return (s == first) ? 195 : 75;
}

// Points still at Alpha 0 take the default of their two-point run, horizontal first, or 1.
template <class Point>
void apply_defaults(Point* p, const EdgeRunRecord* r, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (p[i].Alpha != 0) continue;
    if (r[i].HLength == 2) {
      p[i].Alpha = two_point_default(r[i].Flags, kLeftOpen, kRightOpen, kHShortFirst);
    } else if (r[i].VLength == 2) {
      p[i].Alpha = two_point_default(r[i].Flags, kTopOpen, kBottomOpen, kVShortFirst);
    } else {
      p[i].Alpha = 1;
    }
  }
}

}  // namespace edge_runs

// Every point's Alpha from the shape of the outline around it (before the final limit).
// `runs` holds `count` records with OpenSides filled and everything else zero.
template <class Point>
void amend_alphas(Point* points, EdgeRunRecord* runs, uint32_t count) {
  edge_runs::link_rows(points, runs, count);
  edge_runs::pass_runs(points, runs, count);
  edge_runs::pass_both_ends(points, runs, count);
  edge_runs::apply_defaults(points, runs, count);
}

}  // namespace zoruvu
