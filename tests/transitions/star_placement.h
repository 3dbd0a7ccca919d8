// The stars of the two star fills as the rules place them, and their region made at full
// size in one WINDING polygon region: what a step reveals, worked out apart from the
// library.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "zoruvu/win32.h"

namespace zoruvu_test {

struct Star {
  int x, y;
  double rx, ry;
};

// The region of the stars as the rules place them: vertex k at
// (x + trunc(rx sin(k a)), y - trunc(ry cos(k a))), a = 144 degrees, filled WINDING.
inline HRGN star_region(const std::vector<Star>& stars) {
  std::vector<POINT> points;
  std::vector<INT> counts;
  for (const Star& s : stars) {
    for (int k = 0; k < 5; ++k) {
      const double a = k * 2.5132741228718345;
      points.push_back(POINT{s.x + static_cast<int>(s.rx * std::sin(a)),
                             s.y - static_cast<int>(s.ry * std::cos(a))});
    }
    counts.push_back(5);
  }
  return CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()), WINDING);
}

// The ring placement: radius and turn grow by (S - 1) / (rings - 1) and H per ring, star
// angles by 360 / n (an integer quotient), each a running sum.
inline std::vector<Star> ring_stars(const RECT& d, int rings, int per_ring, int twist, int rx,
                                    int ry, unsigned spread_steps, unsigned grow_steps,
                                    unsigned step) {
  const int hw = (d.right - d.left) / 2, hh = (d.bottom - d.top) / 2;
  const double reach = std::sqrt(double(hw) * hw + double(hh) * hh) + 2.0;
  const double spread = step < spread_steps ? reach * step / spread_steps : reach;
  const double turn = twist * spread / reach / rings;
  const double gap = rings > 1 ? (spread - 1) / (rings - 1) : 0;
  const double apart = 360 / per_ring;
  std::vector<Star> out;
  double rho = 0, phi = 0;
  for (int r = 0; r < rings; ++r, rho += gap, phi += turn) {
    double theta = phi;
    for (int k = 0; k < per_ring; ++k, theta += apart) {
      const double angle = theta * 0.017453292519943295;
      out.push_back(Star{(d.left + d.right) / 2 + static_cast<int>(rho * std::sin(angle)),
                         (d.top + d.bottom) / 2 - static_cast<int>(rho * std::cos(angle)),
                         double(rx) * step / grow_steps, double(ry) * step / grow_steps});
    }
  }
  return out;
}

// The grid placement: the area grows about the centre (64-bit products, truncated), the
// spacing is single precision from the area's first pixel to its last, and the radii are
// truncated quotients.
inline std::vector<Star> grid_stars(const RECT& d, int columns, int rows, int rx, int ry,
                                    unsigned area_steps, unsigned grow_steps, unsigned step) {
  RECT a = d;
  if (step < area_steps) {
    const int cx = (d.left + d.right) / 2, cy = (d.top + d.bottom) / 2;
    a = RECT{static_cast<LONG>(cx - int64_t(cx - d.left) * step / area_steps),
             static_cast<LONG>(cy - int64_t(cy - d.top) * step / area_steps),
             static_cast<LONG>(cx + int64_t(d.right - cx) * step / area_steps),
             static_cast<LONG>(cy + int64_t(d.bottom - cy) * step / area_steps)};
  }
  const float sx = columns > 1 ? float(a.right - a.left - 1) / float(columns - 1) : float(a.right - a.left - 1);
  const float sy = rows > 1 ? float(a.bottom - a.top - 1) / float(rows - 1) : float(a.bottom - a.top - 1);
  if (sx == 0.0f || sy == 0.0f) return {};
  const double srx = double(int64_t(rx) * step / grow_steps);
  const double sry = double(int64_t(ry) * step / grow_steps);
  std::vector<Star> stars;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      stars.push_back({static_cast<int>(float(a.left) + float(j) * sx),
                       static_cast<int>(float(a.top) + float(i) * sy), srx, sry});
  return stars;
}

}  // namespace zoruvu_test
