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

// A large star whose edges all pass by the reach gives its every pixel one winding
// number, and such stars together add their numbers up. When that sum is larger than all
// other stars could take away (each gives a pixel at most 2 either way, as a closed path of
// five edges winds at most twice), every pixel of the reach is in the region.
bool limit_stars(StarList& stars, const RECT& reach, PolygonList& cut, RegionPolygons* out) {
  const int64_t margin = cut_every_star ? -1 : kNearMargin;
  stars.keep_if([&](const POINT* star) { return Box(star).meets(reach); });
  int64_t whole = 0;  // the winding number the stars passing by give every pixel
  int64_t others = 0;
  bool any_large = false;
  for (int i = 0; i < stars.count(); ++i) {
    const POINT* star = stars.star(i);
    if (Box(star).within(reach, margin)) {
      ++others;
    } else {
      any_large = true;
      if (star_edges_near(star, reach)) ++others;
      else whole += star_winding_at(star, reach.left, reach.top);
    }
  }
  if (!any_large) {
    *out = {stars.points(), stars.counts(), stars.count()};
    return true;
  }
  const bool covered = (whole < 0 ? -whole : whole) > 2 * others;
  if (covered || whole != 0) {
    const int times = covered ? (whole < 0 ? -1 : 1) : static_cast<int>(whole);
    if (!cut.add_rect(reach.left, reach.top, reach.right, reach.bottom, times)) return false;
  }
  for (int i = 0; i < stars.count() && !covered; ++i) {
    const POINT* star = stars.star(i);
    bool kept = true;
    if (Box(star).within(reach, margin)) kept = cut.add(star, 5);
    else if (star_edges_near(star, reach)) kept = add_star_inside(star, reach, cut);
    if (!kept) return false;
  }
  *out = {cut.points(), cut.counts(), cut.count()};
  return true;
}

}  // namespace zoruvu
