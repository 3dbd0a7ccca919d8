// BitBlt between any two DCs, converting between their formats.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/blit_source.h"
#include "gdi/device_context.h"
#include "gdi/fast_rows.h"
#include "gdi/row_codec.h"

using namespace zp::gdi;

namespace {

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

void fill_rows(const Span& s, DeviceContext& dest, uint32_t rgb) {
  PixelFormat f = dest.format();
  uint32_t value = pixel_from_rgb(f, rgb);
  for (int j = 0; j < s.height; ++j) fill_row(f.bits_per_pixel, dest.row(s.dest_y + j), s.dest_x, s.width, value);
}

}  // namespace

extern "C" {

BOOL WINAPI BitBlt(HDC dest_dc, int x, int y, int width, int height, HDC source_dc, int src_x,
                   int src_y, DWORD rop) {
  auto dest = find_dc(dest_dc);
  if (!dest || width < 0 || height < 0) return FALSE;
  if (rop == BLACKNESS || rop == WHITENESS) {
    Span s{x, y, 0, 0, width, height};
    if (!dest->can_draw() || !clip_span(s, *dest, *dest)) return TRUE;
    fill_rows(s, *dest, rop == BLACKNESS ? 0x000000 : 0xFFFFFF);
    return TRUE;
  }
  if (rop != SRCCOPY) return FALSE;
  auto src = find_dc(source_dc);
  if (!src) return FALSE;
  if (!dest->can_draw() || !src->can_draw()) return TRUE;
  Span s{x, y, src_x, src_y, width, height};
  if (clip_span(s, *dest, *src)) copy_rows(s, *dest, *src);
  return TRUE;
}

}  // extern "C"
