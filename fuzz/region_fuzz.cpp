// libFuzzer target: GDI regions driven by a byte program over four region slots:
// rectangles, polygons (WINDING and ALTERNATE, several per call), CombineRgn in every
// mode, OffsetRgn, SetRectRgn, GetRegionData round trips through ExtCreateRegion, FillRgn
// onto a guarded surface, and the library's picture regions of a surface filled from the
// input.
//
// Checks: the rectangle list GetRegionData gives is banded (rows top to bottom, left to
// right within a row, none empty or overlapping) inside its bounds and GetRgnBox's box,
// it makes an equal region again, PtInRegion agrees with it, every CombineRgn result holds
// exactly the points its mode says at every corner of its sources, and FillRgn paints
// nothing outside the region's box.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "fuzz_display.h"
#include "fuzz_input.h"
#include "support/locked_pixels.h"
#include "surface_guard.h"

namespace {

using namespace fuzz_support;

constexpr int kSlots = 4;
constexpr int kMostPoints = 48;

int32_t coordinate(FuzzInput& in) { return in.byte() >= 0xE0 ? in.edgy() : static_cast<int8_t>(in.byte()); }

// The region's rectangles through GetRegionData, into a block of exactly the size asked
// for; the list is checked for the banded form.
std::vector<RECT> rects_of(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) fail("GetRegionData gives no size", "GetRegionData");
  std::vector<uint8_t> block(size);
  auto* data = reinterpret_cast<RGNDATA*>(block.data());
  if (GetRegionData(region, size - 1, data) != 0) fail("GetRegionData filled a short block", "GetRegionData");
  if (GetRegionData(region, size, data) != size) fail("GetRegionData refused its own size", "GetRegionData");
  const RGNDATAHEADER& h = data->rdh;
  if (h.dwSize != sizeof h || h.iType != RDH_RECTANGLES || h.nRgnSize != h.nCount * sizeof(RECT) ||
      sizeof h + h.nRgnSize != size)
    fail("GetRegionData header", "GetRegionData");
  std::vector<RECT> rects(h.nCount);
  if (!rects.empty()) std::memcpy(rects.data(), block.data() + sizeof h, h.nRgnSize);
  RECT box{};
  const int kind = GetRgnBox(region, &box);
  if (kind != (rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION))
    fail("GetRgnBox's complexity", "GetRgnBox");
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    if (r.left >= r.right || r.top >= r.bottom) fail("an empty rectangle in a region", "GetRegionData");
    if (r.left < h.rcBound.left || r.right > h.rcBound.right || r.top < h.rcBound.top || r.bottom > h.rcBound.bottom ||
        r.left < box.left || r.right > box.right || r.top < box.top || r.bottom > box.bottom)
      fail("a rectangle outside the region's bounds", "GetRegionData");
    if (i > 0) {
      const RECT& p = rects[i - 1];
      const bool same_band = p.top == r.top && p.bottom == r.bottom;
      if (same_band ? p.right > r.left : p.bottom > r.top) fail("rectangles out of band order", "GetRegionData");
    }
  }
  return rects;
}

// Whether a banded rectangle list holds the point: the bands above it are passed over by
// a binary search (bands come top to bottom, so their bottoms only grow), then the band
// that may hold it is read.
bool contains(const std::vector<RECT>& rects, int64_t x, int64_t y) {
  auto r = std::partition_point(rects.begin(), rects.end(), [&](const RECT& b) { return b.bottom <= y; });
  for (; r != rects.end() && r->top <= y; ++r)
    if (x >= r->left && x < r->right) return true;
  return false;
}

// The points where membership can change: every corner of every rectangle and the pixels
// just inside and outside it.
std::vector<POINT> probe_points(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  std::vector<POINT> points;
  for (const std::vector<RECT>* list : {&a, &b})
    for (size_t i = 0; i < list->size() && points.size() < 2048; ++i) {
      const RECT& r = (*list)[i];
      for (int64_t x : {int64_t{r.left} - 1, int64_t{r.left}, int64_t{r.right} - 1, int64_t{r.right}})
        for (int64_t y : {int64_t{r.top} - 1, int64_t{r.top}, int64_t{r.bottom} - 1, int64_t{r.bottom}})
          if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX)
            points.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
    }
  return points;
}

void check_round_trip(HRGN region) {
  const std::vector<RECT> rects = rects_of(region);
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<uint8_t> block(size);
  GetRegionData(region, size, reinterpret_cast<RGNDATA*>(block.data()));
  HRGN again = ExtCreateRegion(nullptr, size, reinterpret_cast<const RGNDATA*>(block.data()));
  if (!again || EqualRgn(region, again) != TRUE) fail("a region's data does not make the region again", "ExtCreateRegion");
  DeleteObject(again);
  for (const POINT& p : probe_points(rects, {}))
    if ((PtInRegion(region, p.x, p.y) == TRUE) != contains(rects, p.x, p.y))
      fail("PtInRegion disagrees with the region's rectangles", "PtInRegion");
}

bool in_mode(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;  // RGN_COPY
  }
}

void combine(HRGN dest, HRGN a, HRGN b, int mode) {
  const std::vector<RECT> ra = rects_of(a), rb = rects_of(b), rd = rects_of(dest);
  const int result = CombineRgn(dest, a, b, mode);
  if (mode < RGN_AND || mode > RGN_COPY) {
    if (result != ERROR) fail("CombineRgn took an unknown mode", "CombineRgn");
    if (rects_of(dest).size() != rd.size()) fail("a refused CombineRgn changed its destination", "CombineRgn");
    return;
  }
  if (result == ERROR) return;
  const std::vector<RECT> out = rects_of(dest);
  for (const POINT& p : probe_points(ra, rb))
    if (contains(out, p.x, p.y) != in_mode(mode, contains(ra, p.x, p.y), contains(rb, p.x, p.y)))
      fail("a CombineRgn result is not its mode's", "CombineRgn");
}

HRGN polygons(FuzzInput& in) {
  const int count = in.in_range(0, kMostPoints);
  std::vector<POINT> points(static_cast<size_t>(count));
  for (POINT& p : points) p = POINT{coordinate(in), coordinate(in)};
  const int fill_mode = in.byte() >= 0xF0 ? in.edgy() : ALTERNATE + in.pick(2);
  if (in.flag()) return CreatePolygonRgn(points.empty() ? nullptr : points.data(), count, fill_mode);
  std::vector<INT> counts(in.pick(6));
  for (INT& c : counts) c = in.byte() >= 0xF0 ? in.edgy() : in.pick(12);
  int total = 0;
  for (INT c : counts) total += std::clamp(c, 0, kMostPoints);
  if (total > count) return nullptr;  // Win32 reads as many points as the counts add up to
  return CreatePolyPolygonRgn(points.empty() ? nullptr : points.data(), counts.empty() ? nullptr : counts.data(),
                              static_cast<int>(counts.size()), fill_mode);
}

void fill_region(HRGN region, FuzzInput& in) {
  static constexpr LONG kSide = 40;
  const Format& format = kDisplayFormats[in.pick(std::size(kDisplayFormats))];
  GuardedDestination dest(use_display(format), kSide, kSide, format);
  if (!dest.ready()) return;
  HBRUSH brush = CreateSolidBrush(in.u32() & 0xFFFFFF);
  RECT box{};
  GetRgnBox(region, &box);
  dest.arm();
  HDC dc = nullptr;
  if (dest.surface()->GetDC(&dc) == DD_OK) {
    FillRgn(dc, region, brush);
    dest.surface()->ReleaseDC(dc);
  }
  dest.check(box, "FillRgn");
  DeleteObject(brush);
}

// vek_GetPictureRegion_F and its enlarged form over a surface filled from the input and
// keyed on its top-left pixel: the region lies within the surface grown by the margin.
void picture_region(FuzzInput& in) {
  const Format& format = kDisplayFormats[in.pick(std::size(kDisplayFormats))];
  const LONG w = in.in_range(1, 24), h = in.in_range(1, 24);
  IDirectDrawSurface* surface = make_surface(use_display(format), w, h, format);
  if (!surface) return;
  {
    const zoruvu_test::LockedPixels pixels(surface);
    if (pixels.ok())
      for (int y = 0; y < pixels.height(); ++y)
        for (LONG x = 0; x < pixels.desc().lPitch; ++x) pixels.at(0, y)[x] = in.byte() & 0x81;
  }
  if (in.flag()) {
    DDCOLORKEY key{0, 0};
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
  }
  DescSurface = surface;
  const int32_t margin = in.byte() >= 0xF0 ? in.edgy() : static_cast<int8_t>(in.byte()) / 8;
  Param1 = margin;
  for (bool enlarged : {false, true}) {
    HRGN region = enlarged ? vek_GetPictureRegion_F_Enlarge() : vek_GetPictureRegion_F();
    if (!region) continue;
    RECT box{};
    GetRgnBox(region, &box);
    const int64_t m = enlarged ? std::abs(int64_t{margin}) : 0;
    if (box.left < -m || box.top < -m || box.right > w + m || box.bottom > h + m)
      fail("a picture region reaches beyond the surface and its margin", enlarged ? "vek_GetPictureRegion_F_Enlarge" : "vek_GetPictureRegion_F");
    check_round_trip(region);
    DeleteObject(region);
  }
  surface->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  HRGN slots[kSlots] = {};
  for (HRGN& slot : slots) slot = CreateRectRgn(0, 0, 0, 0);
  for (int step = 0; step < 64 && !in.exhausted(); ++step) {
    HRGN& target = slots[in.pick(kSlots)];
    switch (in.pick(10)) {
      case 0:
      case 1: {
        HRGN made = nullptr;
        const RECT r{coordinate(in), coordinate(in), coordinate(in), coordinate(in)};
        made = in.flag() ? CreateRectRgn(r.left, r.top, r.right, r.bottom) : CreateRectRgnIndirect(&r);
        if (made) DeleteObject(target), target = made;
        break;
      }
      case 2:
        if (HRGN made = polygons(in)) DeleteObject(target), target = made;
        break;
      case 3:
      case 4: {
        const int mode = in.byte() >= 0xF0 ? in.edgy() : 1 + in.pick(5);
        HRGN a = slots[in.pick(kSlots)];
        HRGN b = slots[in.pick(kSlots)];
        combine(target, a, b, mode);
        break;
      }
      case 5: {
        const int dx = coordinate(in);
        const int dy = coordinate(in);
        const std::vector<RECT> before = rects_of(target);
        if (OffsetRgn(target, dx, dy) == ERROR && rects_of(target).size() != before.size())
          fail("a refused OffsetRgn changed the region", "OffsetRgn");
        break;
      }
      case 6:
      {
        const RECT r{coordinate(in), coordinate(in), coordinate(in), coordinate(in)};
        SetRectRgn(target, r.left, r.top, r.right, r.bottom);
      }
        break;
      case 7:
        if (in.flag()) {
          check_round_trip(target);
        } else {
          // Region data as a caller may hand it over: any bytes, in a block of the size given.
          const std::vector<uint8_t> block = in.bytes(in.u16() % 512);
          if (HRGN made = ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()),
                                          block.empty() ? nullptr : reinterpret_cast<const RGNDATA*>(block.data())))
            DeleteObject(target), target = made;
        }
        break;
      case 8:
        fill_region(target, in);
        break;
      default:
        picture_region(in);
        break;
    }
  }
  for (HRGN slot : slots) {
    check_round_trip(slot);
    DeleteObject(slot);
  }
  return 0;
}
