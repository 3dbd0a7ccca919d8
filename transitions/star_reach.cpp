#include "transitions/star_reach.h"

#include <algorithm>

#include "core/surface_size.h"
#include "transitions/star_bands.h"

namespace zoruvu {
namespace {

bool cut_every_star = false;

// The smallest rectangle around a star's vertices.
struct Box {
  int64_t left, top, right, bottom;

  explicit Box(const POINT* star) : left(star[0].x), top(star[0].y), right(left), bottom(top) {
    for (int k = 1; k < 5; ++k) {
      left = std::min<int64_t>(left, star[k].x);
      right = std::max<int64_t>(right, star[k].x);
      top = std::min<int64_t>(top, star[k].y);
      bottom = std::max<int64_t>(bottom, star[k].y);
    }
  }
  // A polygon's pixels lie in [left, right) x [top, bottom): a right or bottom edge counts
  // out.
  bool meets(const RECT& r) const {
    return left < r.right && right > r.left && top < r.bottom && bottom > r.top;
  }
  bool within(const RECT& r, int64_t margin) const {
    return left >= r.left - margin && right <= r.right + margin && top >= r.top - margin &&
           bottom <= r.bottom + margin;
  }
};

// How a star that meets the reach goes into the region.
enum class StarFit {
  kWhole,    // as it is: it reaches no further than the margin beyond
  kCut,      // its part inside, as rectangles
  kPassing,  // larger, its edges passing by: one winding number for every pixel
};

StarFit fit_of(const POINT* star, const RECT& reach) {
  if (Box(star).within(reach, cut_every_star ? -1 : kNearMargin)) return StarFit::kWhole;
  return star_edges_near(star, reach) ? StarFit::kCut : StarFit::kPassing;
}

}  // namespace

void force_cut_stars(bool cut) { cut_every_star = cut; }

bool blit_reach(IDirectDrawSurface* dest, const RECT& dest_rect, RECT* reach) {
  LONG width, height;
  if (!surface_size(dest, &width, &height)) return false;
  const RECT r{std::max<LONG>(dest_rect.left, 0), std::max<LONG>(dest_rect.top, 0),
               std::min(dest_rect.right, width), std::min(dest_rect.bottom, height)};
  *reach = r.left < r.right && r.top < r.bottom ? r : RECT{0, 0, 0, 0};
  return true;
}

// The stars passing by add their winding numbers up into one for the whole reach. When
// that is larger than all other stars could take away (each gives a pixel at most 2 either
// way: a closed path of five edges winds at most twice), every pixel of the reach is in the
// region, whatever the others are.
bool limit_stars(StarList& stars, const RECT& reach, PolygonList& cut, RegionPolygons* out) {
  stars.keep_if([&](const POINT* star) { return Box(star).meets(reach); });
  int64_t whole = 0, others = 0;
  bool all_whole = true;
  for (int i = 0; i < stars.count(); ++i) {
    const StarFit fit = fit_of(stars.star(i), reach);
    all_whole &= fit == StarFit::kWhole;
    if (fit == StarFit::kPassing) whole += star_winding_at(stars.star(i), reach.left, reach.top);
    else ++others;
  }
  if (all_whole) {
    *out = {stars.points(), stars.counts(), stars.count()};
    return true;
  }
  const bool covered = (whole < 0 ? -whole : whole) > 2 * others;
  const int times = covered ? (whole < 0 ? -1 : 1) : static_cast<int>(whole);
  if (!cut.add_rect(reach.left, reach.top, reach.right, reach.bottom, times)) return false;
  for (int i = 0; i < stars.count() && !covered; ++i) {
    const POINT* star = stars.star(i);
    const StarFit fit = fit_of(star, reach);
    const bool kept = fit == StarFit::kWhole ? cut.add(star, 5)
                      : fit == StarFit::kCut ? add_star_inside(star, reach, cut)
                                           : true;
    if (!kept) return false;
  }
  *out = {cut.points(), cut.counts(), cut.count()};
  return true;
}

}  // namespace zoruvu
