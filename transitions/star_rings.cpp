// vek_ShowStarFill: stars on concentric rings about the destination's centre; the rings
// spread to just beyond the corners and twist into a spiral as the steps go on.
#include <algorithm>

#include "transitions/star_shape.h"
#include "zoruvu/transitions.h"

namespace {

constexpr double kDegree = 0.017453292519943295;  // pi / 180
constexpr double kLargestRadius = 2147483647.0;

// The rings of one step, all in double precision. Ring r has radius r G and is turned by
// r H degrees; its stars lie A degrees apart from there, angle 0 straight up and angles
// growing clockwise on the screen.
struct Rings {
  double spread;        // S: radius of the outermost ring plus one
  double twist;         // H: degrees added per ring
  double spacing;       // G: radius added per ring
  double star_angle;    // A = 360 / stars per ring, an integer quotient
  double rx, ry;        // star radii
  int32_t cx, cy;       // centre
};

Rings rings_of_step(const RECT& d, int ring_count, int stars_per_ring, int twist, int radius_x,
                    int radius_y, DWORD spread_steps, DWORD grow_steps, DWORD step) {
  Rings r;
  const int64_t hw = (int64_t{d.right} - d.left) / 2, hh = (int64_t{d.bottom} - d.top) / 2;
  const double reach = std::sqrt(static_cast<double>(hw) * hw + static_cast<double>(hh) * hh) + 2.0;
  r.spread = step < spread_steps ? reach * step / spread_steps : reach;
  // The centre of any rectangle fits a 32-bit word; the sum of its sides may not.
  r.cx = static_cast<int32_t>((int64_t{d.left} + d.right) / 2);
  r.cy = static_cast<int32_t>((int64_t{d.top} + d.bottom) / 2);
  r.twist = twist * r.spread / reach / ring_count;
  r.spacing = ring_count > 1 ? (r.spread - 1) / (ring_count - 1) : 0.0;
  r.star_angle = static_cast<double>(360 / stars_per_ring);
  // Radii past what a 32-bit offset holds are taken as the largest, as the grid's are:
  // saturating each vertex offset on its own instead would bend the stars.
  r.rx = std::clamp(static_cast<double>(radius_x) * step / grow_steps, -kLargestRadius, kLargestRadius);
  r.ry = std::clamp(static_cast<double>(radius_y) * step / grow_steps, -kLargestRadius, kLargestRadius);
  return r;
}

}  // namespace

extern "C" ZORUVU_API void VEKAPI vek_ShowStarFill(
    IDirectDrawSurface* dest_surface, const RECT* dest_rect, IDirectDrawClipper* clipper,
    int ring_count, int stars_per_ring, int twist, int star_radius_x, int star_radius_y,
    IDirectDrawSurface* src_surface, const RECT* src_rect, DWORD spread_steps,
    DWORD grow_steps, DWORD step) {
  using namespace zoruvu;
  if (!dest_surface || !dest_rect || !clipper || ring_count < 1 || stars_per_ring < 1 ||
      grow_steps == 0) {
    return;
  }
  StarList stars(int64_t{ring_count} * stars_per_ring);
  if (!stars.ok()) return;
  const Rings r = rings_of_step(*dest_rect, ring_count, stars_per_ring, twist, star_radius_x,
                                star_radius_y, spread_steps, grow_steps, step);
  const StarShape shape;
  double rho = 0.0, phi = 0.0;
  for (int ring = 0; ring < ring_count; ++ring) {
    double theta = phi;
    for (int k = 0; k < stars_per_ring; ++k) {
      const int32_t x = saturate_to_int32(int64_t{r.cx} + truncate_to_int32(rho * std::sin(theta * kDegree)));
      const int32_t y = saturate_to_int32(int64_t{r.cy} - truncate_to_int32(rho * std::cos(theta * kDegree)));
      stars.add(shape, x, y, r.rx, r.ry);
      theta += r.star_angle;
    }
    rho += r.spacing;
    phi += r.twist;
  }
  reveal_through_stars(stars, dest_surface, dest_rect, clipper, src_surface, src_rect);
}
