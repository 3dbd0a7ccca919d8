// SetDIBitsToDevice: a DIB's pixels into a DC, converted to the DC's format.
#include "gdi/set_dib_bits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/dib_info.h"
#include "gdi/dib_placement.h"
#include "gdi/dib_rle.h"
#include "gdi/dib_rows.h"
#include "gdi/fast_rows.h"
#include "gdi/row_codec.h"
#include "gdi/surface_dc.h"

namespace zp::gdi {

namespace {

// The scan lines [first_scan, first_scan + lines) that `bits` holds, each `stride` apart.
struct ScanBand {
  // Points at the row of first_scan, not at scan 0.
  const BYTE* bits;
  int64_t first_scan;
  int64_t lines;
};

// Chooses a route for each row: indexed pixels go through a table of target values, direct ones
// through a fast row function if there is one, and otherwise through colours in buffer. The
// placement must not be empty.
void draw_rows(const DibInfo& dib, const ScanBand& band, const DibPlacement& place,
               DeviceContext& dc) {
  const PixelFormat target = dc.format();
  const int count = static_cast<int>(place.end_x - place.first_x);
  // x_offset turns a source column into a destination one: first_x 3, end_x 10 and x_offset 20
  // copy 7 pixels to column 23 onwards.
  const int dest_x = static_cast<int>(place.first_x + place.x_offset);
  std::vector<uint32_t> buffer(static_cast<size_t>(count));
  uint32_t table[256];
  // Converting the colour table once means that indexed rows need only look-ups.
  if (dib.indexed()) palette_to_target(dib, target, table);
  const PixelFormat source = direct_dib_format(dib);
  RowDecoder decoder(source);
  RowEncoder encoder(target);
  const FastRowFn fast = dib.indexed() ? nullptr : choose_fast_row(source, target);
  for (int64_t k = 0; k < band.lines; ++k) {
    int64_t scan = band.first_scan + k;
    int64_t y = place.dest_row_of_scan(scan);
    // A negative row marks a scan that is not drawn; later scans may still be, so the loop goes
    // on.
    if (y < 0) continue;
    // The offset uses k, not scan, because the band starts at first_scan: with first_scan 10, scan
    // 12 lies 2 strides in.
    const BYTE* src = band.bits + static_cast<size_t>(k) * dib.stride;
    BYTE* dst = dc.row(static_cast<LONG>(y));
    // When indices8_to_row returns false, the row takes the buffered route below.
    if (dib.bits_per_pixel == 8 &&
        indices8_to_row(src + place.first_x, count, table, target.bits_per_pixel,
                        dst + static_cast<ptrdiff_t>(dest_x) * target.bytes_per_pixel())) {
      continue;
    }
    if (dib.indexed()) {
      indices_to_values(src, dib.bits_per_pixel, place.first_x, count, table, buffer.data());
      row_from_values(target.bits_per_pixel, buffer.data(), count, dst, dest_x);
    } else if (fast) {
      // The fast function takes no pixel position, so both pointers are advanced to the first
      // pixel here.
      fast(src + place.first_x * source.bytes_per_pixel(), dst + dest_x * target.bytes_per_pixel(), count);
    } else {
      decoder.decode(src, static_cast<int>(place.first_x), count, buffer.data());
      encoder.encode(buffer.data(), count, dst, dest_x);
    }
  }
}

// How many whole rows of the band `bits_size` bytes hold; the last row needs only the
// bytes its pixels use, not the padding.
int64_t rows_in(size_t bits_size, const DibInfo& dib, int64_t wanted) {
  // SIZE_MAX stands for a size the caller does not know, so the wanted count is used as it is.
  if (bits_size == SIZE_MAX) return wanted;
  int64_t rows = static_cast<int64_t>(bits_size / dib.stride);
  // With a stride of 12 and 10 bytes used per row, 34 bytes hold 3 rows, but 33 hold only 2.
  if (rows < wanted && bits_size % dib.stride >= dib.row_bytes()) ++rows;
  return std::min(rows, wanted);
}

}  // namespace

}  // namespace zp::gdi

namespace zp {

using namespace gdi;

// Returns the number of scan lines accepted, or 0 when the arguments or the DIB are refused. A
// bits_size of SIZE_MAX means that the size is not known.
int set_dib_bits_checked(HDC hdc, int dest_x, int dest_y, DWORD width, DWORD height, int src_x,
                         int src_y, UINT start_scan, UINT scan_lines, const void* bits,
                         size_t bits_size, const BITMAPINFO* info, size_t info_size, UINT usage) {
  auto dc = find_dc(hdc);
  if (!dc || bits == nullptr || info == nullptr) return 0;
  if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return 0;
  PixelFormat target = dc->format();
  DibInfo dib;
  uint32_t pal_colours[256];
  // The DC's palette is fetched before parsing, because a DIB_PAL_COLORS table holds palette
  // indices instead of colours.
  const int pal_count = dc->pal_colours(pal_colours);
  if (!parse_dib_info(info, info_size, usage, pal_colours, pal_count, dib)) return 0;
  if (!dc->can_draw()) return static_cast<int>(scan_lines);  // information DC: nothing to draw
  DibPlacement place = place_dib(dib, dest_x, dest_y, width, height, src_x, src_y,
                                 dc->memory.width, dc->memory.height);
  const BYTE* data = static_cast<const BYTE*>(bits);

  if (dib.rle()) {
    // RLE data has no row structure to bound it: only its stated size (or the caller's) does.
    size_t size = dib.size_image != 0 ? std::min<size_t>(dib.size_image, bits_size) : bits_size;
    if (size == SIZE_MAX) return 0;  // no size known: refuse rather than read without end
    uint32_t table[256];
    palette_to_target(dib, target, table);
    if (!place.empty()) draw_rle(dib, data, size, place, table, *dc);
    // start_scan and scan_lines play no part for RLE data: the full height is reported, even if
    // clipping left nothing to draw.
    return static_cast<int>(dib.height);
  }

  // This test also keeps the subtraction below positive. With a height of 10, start_scan 8 and
  // scan_lines 5, only 2 lines remain.
  if (start_scan >= static_cast<UINT>(dib.height)) return 0;
  int64_t lines = std::min<int64_t>(scan_lines, int64_t{dib.height} - start_scan);
  lines = rows_in(bits_size, dib, lines);
  if (lines <= 0) return 0;
  if (!place.empty()) draw_rows(dib, ScanBand{data, int64_t{start_scan}, lines}, place, *dc);
  return static_cast<int>(lines);
}

// Wraps the caller's pixels in a temporary DC and draws the DIB at its origin. -1 means that no DC
// could be made; 0 means that the DIB was refused.
int draw_dib_as_xrgb(uint32_t* pixels, LONG width, LONG height, const void* bits,
                     size_t bits_size, const BITMAPINFO* info, size_t info_size) {
  PixelMemory memory;
  memory.bits = reinterpret_cast<BYTE*>(pixels);
  // The rows are tightly packed, so pixels must hold width * height values.
  memory.pitch = width * 4;
  memory.width = width;
  memory.height = height;
  memory.bits_per_pixel = 32;
  memory.red_mask = 0xFF0000;
  memory.green_mask = 0x00FF00;
  memory.blue_mask = 0x0000FF;
  HDC dc = create_surface_dc(memory);
  if (!dc) return -1;
  const int lines = set_dib_bits_checked(dc, 0, 0, static_cast<DWORD>(width),
                                         static_cast<DWORD>(height), 0, 0, 0,
                                         static_cast<UINT>(height), bits, bits_size, info,
                                         info_size, DIB_RGB_COLORS);
  release_surface_dc(dc);
  return lines;
}

}  // namespace zp

extern "C" {

int WINAPI SetDIBitsToDevice(HDC dc, int dest_x, int dest_y, DWORD width, DWORD height,
                             int src_x, int src_y, UINT start_scan, UINT scan_lines,
                             const void* bits, const BITMAPINFO* info, UINT usage) {
  // This call carries no buffer sizes, so the caller's buffer must really hold the scan lines it
  // announces, and RLE data must state its size in the header or it is refused.
  return zp::set_dib_bits_checked(dc, dest_x, dest_y, width, height, src_x, src_y, start_scan,
                                  scan_lines, bits, SIZE_MAX, info, SIZE_MAX, usage);
}

}  // extern "C"
