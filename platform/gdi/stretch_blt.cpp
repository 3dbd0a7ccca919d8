// StretchBlt with nearest sampling, mirroring by opposite signs, between any two formats,
// with every raster operation; and the DC's stretch mode, which every mode samples alike.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gdi/blit_source.h"
#include "gdi/drawing.h"
#include "gdi/raster_blit.h"
#include "gdi/row_codec.h"

using namespace zp::gdi;

namespace {

// GDI's coordinate space: within it the sampling's products stay within 64 bits.
constexpr int64_t kLargestCoordinate = (int64_t{1} << 27) - 1;

// One axis of the copy: `count` destination pixels from `dest_start`, each taking the
// source pixel nearest to its centre among `source_count` from `source_start`, the
// source reversed when `mirrored`.
struct Axis {
  int64_t dest_start, count, source_start, source_count;
  bool mirrored;

  static Axis of(int dest, int dest_extent, int source, int source_extent) {
    Axis a;
    a.dest_start = dest_extent < 0 ? int64_t{dest} + dest_extent : dest;
    a.count = std::llabs(dest_extent);
    a.source_start = source_extent < 0 ? int64_t{source} + source_extent : source;
    a.source_count = std::llabs(source_extent);
    a.mirrored = (dest_extent < 0) != (source_extent < 0);
    return a;
  }
  bool in_space() const {
    return std::llabs(dest_start) <= kLargestCoordinate && count <= kLargestCoordinate &&
           std::llabs(source_start) <= kLargestCoordinate && source_count <= kLargestCoordinate;
  }
  // The source coordinate of destination pixel dest_start + i.
  int64_t source_of(int64_t i) const {
    const int64_t j = (2 * i + 1) * source_count / (2 * count);
    return source_start + (mirrored ? source_count - 1 - j : j);
  }
  // The destination pixels [first, end) that land inside [0, size).
  void visible(int64_t size, int64_t* first, int64_t* end) const {
    *first = std::max<int64_t>(0, -dest_start);
    *end = std::min<int64_t>(count, size - dest_start);
  }
};

// For each visible destination pixel of an axis, its source coordinate, or -1 when that
// lies outside the source (such pixels are left as they are).
std::vector<int64_t> sample_table(const Axis& a, int64_t first, int64_t end, int64_t source_size) {
  std::vector<int64_t> table;
  table.reserve(static_cast<size_t>(std::max<int64_t>(end - first, 0)));
  for (int64_t i = first; i < end; ++i) {
    const int64_t s = a.source_of(i);
    table.push_back(s >= 0 && s < source_size ? s : -1);
  }
  return table;
}

// Which source pixel each visible destination pixel takes, along both axes.
struct Sampling {
  int64_t x_first = 0, y_first = 0;  // the first visible destination pixel, from the start
  std::vector<int64_t> columns, rows;

  // False when no destination pixel is visible.
  bool plan(const DeviceContext& dest, const DeviceContext& src, const Axis& across,
            const Axis& down) {
    int64_t x_end, y_end;
    across.visible(dest.memory.width, &x_first, &x_end);
    down.visible(dest.memory.height, &y_first, &y_end);
    if (x_first >= x_end || y_first >= y_end) return false;
    columns = sample_table(across, x_first, x_end, src.memory.width);
    rows = sample_table(down, y_first, y_end, src.memory.height);
    return true;
  }
};

// A raster operation: each destination row combined with its sampled source row, brought
// into the destination's format first. The columns that take a source pixel run together
// (the source coordinate moves one way), so each row is one run.
void stretch_combining(DeviceContext& dest, const DeviceContext& src, const Axis& across,
                       const Axis& down, RasterOp op) {
  Sampling s;
  if (!s.plan(dest, src, across, down)) return;
  const auto inside = [](int64_t c) { return c >= 0; };
  const auto first = std::find_if(s.columns.begin(), s.columns.end(), inside);
  const auto last = std::find_if(s.columns.rbegin(), s.columns.rend(), inside).base();
  if (first >= last) return;
  uint32_t pattern = 0;
  if (!pattern_pixel(dest, &pattern) && op.uses_pattern()) return;  // a hollow brush
  const int count = static_cast<int>(last - first);
  const int x = static_cast<int>(across.dest_start + s.x_first + (first - s.columns.begin()));
  RasterRows rows(dest, op, pattern, count);
  SourceConverter converter(src, dest);
  const int bits = dest.format().bits_per_pixel;
  std::vector<BYTE> converted((static_cast<size_t>(src.memory.width) * 32 + 7) / 8 + 4);
  int64_t converted_row = -1;
  for (size_t r = 0; r < s.rows.size(); ++r) {
    if (s.rows[r] < 0) continue;
    if (s.rows[r] != converted_row) {
      converter.convert(src.row(static_cast<LONG>(s.rows[r])), 0, src.memory.width, converted.data());
      converted_row = s.rows[r];
    }
    for (int i = 0; i < count; ++i)
      store_pixel(rows.source_row(), i, bits,
                  load_pixel(converted.data(), static_cast<int>(first[i]), bits));
    rows.combine(static_cast<LONG>(down.dest_start + s.y_first + static_cast<int64_t>(r)), x, count);
  }
}

void stretch(DeviceContext& dest, const DeviceContext& src, const Axis& across, const Axis& down) {
  Sampling sampling;
  if (!sampling.plan(dest, src, across, down)) return;
  const int64_t x_first = sampling.x_first, y_first = sampling.y_first;
  const std::vector<int64_t>& columns = sampling.columns;
  const std::vector<int64_t>& rows = sampling.rows;

  uint32_t mono_colours[2];
  const PixelFormat sf = source_format(src, dest, mono_colours);
  const PixelFormat df = dest.format();
  RowDecoder decoder(sf);
  RowEncoder encoder(df);
  const int width = static_cast<int>(columns.size());
  std::vector<uint32_t> source_row(static_cast<size_t>(src.memory.width));
  std::vector<uint32_t> out(static_cast<size_t>(width));
  // Copying pixel values as they are keeps colours exact when both formats mean the same.
  const bool as_is = same_format(sf, df);
  int64_t decoded_row = -1;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r] < 0) continue;
    const int64_t y = down.dest_start + y_first + static_cast<int64_t>(r);
    BYTE* dest_row = dest.row(static_cast<LONG>(y));
    const BYTE* source = src.row(static_cast<LONG>(rows[r]));
    if (as_is) {
      for (int i = 0; i < width; ++i) {
        if (columns[static_cast<size_t>(i)] < 0) continue;
        const int x = static_cast<int>(across.dest_start + x_first + i);
        store_pixel(dest_row, x, df.bits_per_pixel,
                    load_pixel(source, static_cast<int>(columns[static_cast<size_t>(i)]),
                               sf.bits_per_pixel));
      }
      continue;
    }
    if (rows[r] != decoded_row) {
      decoder.decode(source, 0, src.memory.width, source_row.data());
      decoded_row = rows[r];
    }
    for (int i = 0; i < width; ++i) {
      const int64_t c = columns[static_cast<size_t>(i)];
      if (c < 0) {
        // Keep the destination pixel: read it back in colour so the row encodes whole.
        const int x = static_cast<int>(across.dest_start + x_first + i);
        out[static_cast<size_t>(i)] =
            rgb_from_pixel(df, load_pixel(dest_row, x, df.bits_per_pixel));
      } else {
        out[static_cast<size_t>(i)] = source_row[static_cast<size_t>(c)];
      }
    }
    encoder.encode(out.data(), width, dest_row, static_cast<int>(across.dest_start + x_first));
  }
}

}  // namespace

extern "C" {

BOOL WINAPI StretchBlt(HDC dest_dc, int x, int y, int width, int height, HDC source_dc,
                       int src_x, int src_y, int src_width, int src_height, DWORD rop) {
  auto dest = find_dc(dest_dc);
  if (!dest) return FALSE;
  const Axis across = Axis::of(x, width, src_x, src_width);
  const Axis down = Axis::of(y, height, src_y, src_height);
  const RasterOp op = raster_op_of(rop);
  if (!op.uses_source()) {
    if (!across.in_space() || !down.in_space()) return TRUE;
    return pattern_blt(*dest, static_cast<int>(across.dest_start), static_cast<int>(down.dest_start),
                       static_cast<int>(across.count), static_cast<int>(down.count), op);
  }
  auto src = find_dc(source_dc);
  if (!src) return FALSE;
  if (!dest->can_draw() || !src->can_draw()) return TRUE;
  if (across.count == 0 || down.count == 0 || across.source_count == 0 || down.source_count == 0)
    return TRUE;
  if (!across.in_space() || !down.in_space()) return TRUE;
  if (op.table == raster_op_of(SRCCOPY).table && !colour_to_monochrome(*src, *dest))
    stretch(*dest, *src, across, down);
  else
    stretch_combining(*dest, *src, across, down, op);
  return TRUE;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  return exchange_mode<&DeviceContext::stretch_mode>(hdc, mode,
                       mode >= BLACKONWHITE && mode <= HALFTONE);
}

int WINAPI GetStretchBltMode(HDC hdc) { return read_mode<&DeviceContext::stretch_mode>(hdc); }

}  // extern "C"
