#include "ole/picture_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/fast_rows.h"
#include "gdi/row_codec.h"

namespace zp::ole {
namespace {

using gdi::PixelFormat;

// One direction of the mapping: the destination coordinates drawn, from `first`, and the
// source pixel each one samples.
struct AxisMap {
  int64_t first = 0;
  std::vector<int32_t> source;

  int count() const { return static_cast<int>(source.size()); }
  // Source pixels follow one another one for one: the row can be read in place.
  bool one_to_one() const {
    for (size_t i = 0; i < source.size(); ++i)
      if (source[i] != source[0] + static_cast<int32_t>(i)) return false;
    return true;
  }
};

// Destination coordinate d of [origin, origin + extent) (either order) samples the source
// at start + t * span pixels, t = (d + 0.5 - origin) / extent, the centre of d's share of
// the rectangle. Coordinates outside [0, limit) or sampling outside [0, pixels) are dropped;
// the mapping is monotonic, so the rest is one run.
AxisMap map_axis(int64_t origin, int64_t extent, LONG limit, double start, double span, LONG pixels) {
  AxisMap map;
  const int64_t lo = std::max<int64_t>(std::min(origin, origin + extent), 0);
  const int64_t hi = std::min<int64_t>(std::max(origin, origin + extent), limit);
  if (lo >= hi) return map;
  std::vector<int32_t> all(static_cast<size_t>(hi - lo));
  for (int64_t d = lo; d < hi; ++d) {
    const double t = (static_cast<double>(d - origin) + 0.5) / static_cast<double>(extent);
    const double s = std::floor(start + t * span);
    all[static_cast<size_t>(d - lo)] = s < 0 ? -1 : s >= pixels ? pixels : static_cast<int32_t>(s);
  }
  auto inside = [pixels](int32_t s) { return s >= 0 && s < pixels; };
  auto begin = std::find_if(all.begin(), all.end(), inside);
  auto end = std::find_if_not(begin, all.end(), inside);
  map.first = lo + (begin - all.begin());
  map.source.assign(begin, end);
  return map;
}

// One channel of a source pixel over a destination pixel:
//   (s * a + d * (255 - a) + 127) / 255, so alpha 255 gives s and alpha 0 gives d.
constexpr uint32_t blend_channel(uint32_t s, uint32_t d, uint32_t a) {
  return (s * a + d * (255 - a) + 127) / 255;
}

// `under` (0x00RRGGBB) becomes `over` (0xAARRGGBB) blended over it.
void blend_row(const uint32_t* __restrict over, uint32_t* __restrict under, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t s = over[i], d = under[i], a = s >> 24;
    under[i] = blend_channel((s >> 16) & 0xFF, (d >> 16) & 0xFF, a) << 16 |
               blend_channel((s >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8 |
               blend_channel(s & 0xFF, d & 0xFF, a);
  }
}

void gather_row(const uint32_t* __restrict row, const int32_t* columns, int count,
                uint32_t* __restrict out) {
  for (int i = 0; i < count; ++i) out[i] = row[columns[i]];
}

// Writes the mapped pixels row by row; the converters are chosen once for the call.
class RowWriter {
 public:
  RowWriter(gdi::DeviceContext& dc, const Image& image, const AxisMap& columns)
      : dc_(dc),
        image_(image),
        columns_(columns),
        target_(dc.format()),
        fast_(image.transparent ? nullptr : gdi::choose_fast_row(kImageFormat, target_)),
        encoder_(target_),
        decoder_(target_),
        in_place_(columns.one_to_one()),
        gathered_(in_place_ ? 0 : columns.source.size()),
        under_(image.transparent ? columns.source.size() : 0) {}

  void write(LONG dest_y, int32_t source_y) {
    const int n = columns_.count();
    const int dest_x = static_cast<int>(columns_.first);
    const uint32_t* src = image_.row(source_y);
    if (in_place_) {
      src += columns_.source[0];
    } else {
      gather_row(src, columns_.source.data(), n, gathered_.data());
      src = gathered_.data();
    }
    BYTE* dst = dc_.row(dest_y);
    if (image_.transparent) {
      write_blended(src, n, dst, dest_x);
    } else if (fast_) {
      fast_(reinterpret_cast<const BYTE*>(src), dst + dest_x * target_.bytes_per_pixel(), n);
    } else {
      encoder_.encode(src, n, dst, dest_x);
    }
  }

 private:
  // Fully transparent pixels are not written at all: a DC pixel decoded and encoded again
  // need not come back the same (the unused byte of a 32-bit pixel, a palette that holds a
  // colour twice). The rest goes in runs of pixels with some opacity.
  void write_blended(const uint32_t* src, int n, BYTE* dst, int dest_x) {
    for (int i = 0; i < n;) {
      if ((src[i] >> 24) == 0) {
        ++i;
        continue;
      }
      int end = i + 1;
      while (end < n && (src[end] >> 24) != 0) ++end;
      const int run = end - i;
      decoder_.decode(dst, dest_x + i, run, under_.data());
      blend_row(src + i, under_.data(), run);
      encoder_.encode(under_.data(), run, dst, dest_x + i);
      i = end;
    }
  }

  gdi::DeviceContext& dc_;
  const Image& image_;
  const AxisMap& columns_;
  PixelFormat target_;
  gdi::FastRowFn fast_;
  gdi::RowEncoder encoder_;
  gdi::RowDecoder decoder_;
  bool in_place_;
  std::vector<uint32_t> gathered_;
  std::vector<uint32_t> under_;
};

// Picks the mapped pixels of one display row: source pixel columns[i] goes to pixel i.
template <int Bytes>
void pick_row(const BYTE* __restrict row, const int32_t* columns, int count, BYTE* __restrict out) {
  using Store = gdi::PixelStore<Bytes>;
  for (int i = 0; i < count; ++i) Store::store(out + i * Bytes, Store::load(row + columns[i] * Bytes));
}

using PickRowFn = void (*)(const BYTE*, const int32_t*, int, BYTE*);

PickRowFn choose_pick_row(int bytes_per_pixel) {
  switch (bytes_per_pixel) {
    case 2: return pick_row<2>;
    case 3: return pick_row<3>;
    default: return pick_row<4>;
  }
}

// Which pixels a Render draws: the destination columns and rows inside the DC, each with
// the picture pixel it samples.
struct RenderMap {
  AxisMap columns;
  AxisMap rows;
  bool empty() const { return columns.count() == 0 || rows.count() == 0; }
};

// The DC a Render draws into, or null (E_INVALIDARG) for an unknown DC or an extent of 0.
std::shared_ptr<gdi::DeviceContext> render_dc(HDC hdc, HimetricSize size, Extent dest, Extent source) {
  auto dc = gdi::find_dc(hdc);
  if (!dc || dest.cx == 0 || dest.cy == 0 || source.cx == 0 || source.cy == 0 || size.width <= 0 ||
      size.height <= 0)
    return nullptr;
  return dc;
}

// HIMETRIC to pixels: x from the left edge, y from the bottom edge up, so a row counted from
// the top is (height - y) scaled.
RenderMap map_render(const gdi::DeviceContext& dc, LONG width, LONG height, HimetricSize size,
                     Extent dest, Extent source) {
  const double x_scale = static_cast<double>(width) / size.width;
  const double y_scale = static_cast<double>(height) / size.height;
  return RenderMap{
      map_axis(dest.x, dest.cx, dc.memory.width, source.x * x_scale, source.cx * x_scale, width),
      map_axis(dest.y, dest.cy, dc.memory.height, (static_cast<double>(size.height) - source.y) * y_scale,
               -static_cast<double>(source.cy) * y_scale, height)};
}

// Row y of the DC gets row y of the picture, pixel x pixel x, for every row and column of
// both: the DC's memory would end up holding the rows' bytes as they are.
bool draws_every_row_as_it_is(const RenderMap& map, const DisplayRows& rows) {
  if (map.columns.first != 0 || map.columns.count() != rows.width || map.columns.source[0] != 0 ||
      !map.columns.one_to_one() || map.rows.first != 0 || map.rows.count() != rows.height)
    return false;
  for (int j = 0; j < map.rows.count(); ++j)
    if (map.rows.source[static_cast<size_t>(j)] != j) return false;
  return true;
}

// The surface under the DC takes the rows' block as its memory, when it is a surface of
// exactly the rows' layout that can: its own block is freed, and `rows` is left empty.
bool hand_to_surface(DisplayRows& rows, HDC hdc) {
  PixelMemory layout;
  layout.width = rows.width;
  layout.height = rows.height;
  layout.pitch = rows.pitch;
  layout.bits_per_pixel = static_cast<DWORD>(rows.format.bits_per_pixel);
  BYTE* old = exchange_surface_dc_memory(hdc, layout, rows.bits.get());
  if (!old) return false;
  // The surface's block is as large as the rows': the deleter frees it as it would have.
  static_cast<void>(rows.bits.release());
  rows.bits.reset(old);
  rows = DisplayRows{};
  return true;
}

}  // namespace

HRESULT render_image(const Image& image, HimetricSize size, HDC hdc, Extent dest, Extent source) {
  auto dc = render_dc(hdc, size, dest, source);
  if (!dc) return E_INVALIDARG;
  if (!dc->can_draw()) return S_OK;  // an information DC has no pixels
  const RenderMap map = map_render(*dc, image.width, image.height, size, dest, source);
  if (map.empty()) return S_OK;
  RowWriter writer(*dc, image, map.columns);
  for (int j = 0; j < map.rows.count(); ++j)
    writer.write(static_cast<LONG>(map.rows.first + j), map.rows.source[static_cast<size_t>(j)]);
  return S_OK;
}

std::optional<HRESULT> render_display_rows(DisplayRows& rows, HimetricSize size, HDC hdc,
                                           Extent dest, Extent source) {
  auto dc = render_dc(hdc, size, dest, source);
  if (!dc) return E_INVALIDARG;
  if (!dc->can_draw()) return S_OK;
  if (!gdi::same_format(dc->format(), rows.format)) return std::nullopt;
  const RenderMap map = map_render(*dc, rows.width, rows.height, size, dest, source);
  if (map.empty()) return S_OK;
  if (draws_every_row_as_it_is(map, rows) && hand_to_surface(rows, hdc)) return S_OK;
  const int bytes = rows.format.bytes_per_pixel();
  const int n = map.columns.count();
  const size_t dest_x = static_cast<size_t>(map.columns.first) * static_cast<size_t>(bytes);
  const int32_t* columns = map.columns.source.data();
  const PickRowFn pick = map.columns.one_to_one() ? nullptr : choose_pick_row(bytes);
  for (int j = 0; j < map.rows.count(); ++j) {
    const BYTE* src = rows.row(map.rows.source[static_cast<size_t>(j)]);
    BYTE* dst = dc->row(static_cast<LONG>(map.rows.first + j)) + dest_x;
    if (pick) {
      pick(src, columns, n, dst);
    } else {
      std::memcpy(dst, src + static_cast<size_t>(columns[0]) * bytes, static_cast<size_t>(n) * bytes);
    }
  }
  return S_OK;
}

}  // namespace zp::ole
