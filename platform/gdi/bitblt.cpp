// BitBlt between any two DCs, converting between their formats, with every raster operation:
// SRCCOPY copies rows as they are where it can; the others combine through raster_blit.h.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/blit_source.h"
#include "gdi/device_context.h"
#include "gdi/fast_rows.h"
#include "gdi/raster_blit.h"
#include "gdi/row_codec.h"

using namespace zp::gdi;

namespace {

// One copy in pixels: two corners with a shared size. Clipping moves both corners together, so
// each destination pixel keeps its source pixel.
struct Span {
  int dest_x, dest_y, src_x, src_y, width, height;
};

// Clips the copy to both DCs; false when nothing is left. Positions anywhere in the int
// range are clipped in 64 bits; what is left lies inside both DCs.
bool clip_span(Span& s, const DeviceContext& dest, const DeviceContext& src) {
  auto clip_axis = [](int& d, int& sv, int& len, int dest_size, int src_size) {
    const int64_t shift = std::max<int64_t>({0, -int64_t{d}, -int64_t{sv}});
    const int64_t first_d = d + shift, first_s = sv + shift;
    const int64_t n = std::min({int64_t{len} - shift, dest_size - first_d, src_size - first_s});
    if (n <= 0) return false;
    d = static_cast<int>(first_d), sv = static_cast<int>(first_s), len = static_cast<int>(n);
    return true;
  };
  return clip_axis(s.dest_x, s.src_x, s.width, dest.memory.width, src.memory.width) &&
         clip_axis(s.dest_y, s.src_y, s.height, dest.memory.height, src.memory.height);
}

void copy_rows(const Span& s, DeviceContext& dest, const DeviceContext& src) {
  PixelFormat df = dest.format();
  uint32_t mono_colours[2];
  const PixelFormat sf = source_format(src, dest, mono_colours);
  bool overlap = dest.memory.bits == src.memory.bits;
  // Rows are walked bottom-up when copying within one DC downwards, so no row is read after
  // it was written.
  bool reverse = overlap && s.dest_y > s.src_y;
  if (same_format(df, sf) && df.bits_per_pixel >= 8) {
    size_t bytes = static_cast<size_t>(s.width) * static_cast<size_t>(df.bytes_per_pixel());
    for (int k = 0; k < s.height; ++k) {
      int j = reverse ? s.height - 1 - k : k;
      BYTE* d = dest.row(s.dest_y + j) + static_cast<size_t>(s.dest_x) * df.bytes_per_pixel();
      const BYTE* r = src.row(s.src_y + j) + static_cast<size_t>(s.src_x) * sf.bytes_per_pixel();
      std::memmove(d, r, bytes);
    }
    return;
  }
  if (FastRowFn fast = choose_fast_row(sf, df)) {
    for (int k = 0; k < s.height; ++k) {
      int j = reverse ? s.height - 1 - k : k;
      fast(src.row(s.src_y + j) + static_cast<size_t>(s.src_x) * sf.bytes_per_pixel(),
           dest.row(s.dest_y + j) + static_cast<size_t>(s.dest_x) * df.bytes_per_pixel(), s.width);
    }
    return;
  }
  std::vector<uint32_t> buffer(static_cast<size_t>(s.width));
  RowDecoder decoder(sf);
  RowEncoder encoder(df);
  for (int k = 0; k < s.height; ++k) {
    int j = reverse ? s.height - 1 - k : k;
    decoder.decode(src.row(s.src_y + j), s.src_x, s.width, buffer.data());
    encoder.encode(buffer.data(), s.width, dest.row(s.dest_y + j), s.dest_x);
  }
}

// The operation with the source, row by row; rows walk bottom-up when copying within one DC
// downwards, so that no row is read after it was written.
void combine_rows(const Span& s, DeviceContext& dest, const DeviceContext& src, RasterOp op) {
  uint32_t pattern = 0;
  if (!pattern_pixel(dest, &pattern) && op.uses_pattern()) return;  // a hollow brush
  RasterRows rows(dest, op, pattern, s.width);
  SourceConverter converter(src, dest);
  const bool reverse = dest.memory.bits == src.memory.bits && s.dest_y > s.src_y;
  for (int k = 0; k < s.height; ++k) {
    const int j = reverse ? s.height - 1 - k : k;
    converter.convert(src.row(s.src_y + j), s.src_x, s.width, rows.source_row());
    rows.combine(s.dest_y + j, s.dest_x, s.width);
  }
}

}  // namespace

namespace zp::gdi {

BOOL pattern_blt(DeviceContext& dest, int x, int y, int width, int height, RasterOp op) {
  if (width < 0) x += width, width = -width;
  if (height < 0) y += height, height = -height;
  uint32_t pattern = 0;
  if (!pattern_pixel(dest, &pattern) && op.uses_pattern()) return TRUE;  // a hollow brush
  Span s{x, y, 0, 0, width, height};
  if (!dest.can_draw() || !clip_span(s, dest, dest)) return TRUE;
  RasterRows rows(dest, op, pattern, s.width);
  for (int j = 0; j < s.height; ++j) rows.combine(s.dest_y + j, s.dest_x, s.width);
  return TRUE;
}

}  // namespace zp::gdi

extern "C" {

BOOL WINAPI BitBlt(HDC dest_dc, int x, int y, int width, int height, HDC source_dc, int src_x,
                   int src_y, DWORD rop) {
  auto dest = find_dc(dest_dc);
  if (!dest || width < 0 || height < 0) return FALSE;
  const RasterOp op = raster_op_of(rop);
  if (!op.uses_source()) return pattern_blt(*dest, x, y, width, height, op);
  auto src = find_dc(source_dc);
  if (!src) return FALSE;
  if (!dest->can_draw() || !src->can_draw()) return TRUE;
  Span s{x, y, src_x, src_y, width, height};
  if (!clip_span(s, *dest, *src)) return TRUE;
  if (op.table == raster_op_of(SRCCOPY).table && !colour_to_monochrome(*src, *dest))
    copy_rows(s, *dest, *src);
  else
    combine_rows(s, *dest, *src, op);
  return TRUE;
}

BOOL WINAPI PatBlt(HDC dest_dc, int x, int y, int width, int height, DWORD rop) {
  auto dest = find_dc(dest_dc);
  const RasterOp op = raster_op_of(rop);
  if (!dest || op.uses_source()) return FALSE;  // PatBlt has no source
  return pattern_blt(*dest, x, y, width, height, op);
}

}  // extern "C"
