// CreateDIBSection and GetDIBits.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/device_context.h"
#include "gdi/dib_info.h"
#include "gdi/row_codec.h"
#include "kernel/faults.h"

using namespace zp::gdi;

namespace {

// Turns a parsed header into a bitmap with zeroed pixels, and rebuilds a BITMAPINFOHEADER from the
// parsed values rather than keeping the caller's.
std::shared_ptr<Bitmap> bitmap_for_dib(const DibInfo& dib) {
  auto bitmap = make_bitmap(dib.width, dib.height, dib.bits_per_pixel, dib.top_down);
  if (!bitmap) return nullptr;
  bitmap->dib_section = true;
  bitmap->dib_header.biSize = sizeof(BITMAPINFOHEADER);
  bitmap->dib_header.biWidth = dib.width;
  // DibInfo keeps height positive, so the sign that marks a top-down DIB is put back here.
  bitmap->dib_header.biHeight = dib.top_down ? -dib.height : dib.height;
  bitmap->dib_header.biPlanes = 1;
  bitmap->dib_header.biBitCount = static_cast<WORD>(dib.bits_per_pixel);
  bitmap->dib_header.biCompression = dib.compression;
  // The stride includes padding: 3 x 2 pixels at 24 bits take 9 bytes a row, padded to 12, so 24
  // in all.
  bitmap->dib_header.biSizeImage = static_cast<DWORD>(dib.stride * static_cast<size_t>(dib.height));
  if (dib.indexed()) {
    std::memcpy(bitmap->palette, dib.palette, sizeof bitmap->palette);
    // The size is that of the full index range, 16 at 4 bits, so every pixel value has an entry;
    // biClrUsed keeps the count the header gave.
    bitmap->palette_size = 1 << dib.bits_per_pixel;  // a short table reads as black beyond it
    bitmap->dib_header.biClrUsed = static_cast<DWORD>(dib.palette_size);
  } else {
    std::memcpy(bitmap->bitfields, dib.masks, sizeof bitmap->bitfields);
    // The masks must be in place before the bitmap is selected, since attach_bitmap copies
    // `memory` into the DC.
    bitmap->memory.red_mask = dib.masks[0];
    bitmap->memory.green_mask = dib.masks[1];
    bitmap->memory.blue_mask = dib.masks[2];
  }
  return bitmap;
}

// Writes a BITMAPINFOHEADER (and masks or colour table) describing the bitmap as a DIB of
// `bpp` bits per pixel.
void describe(const Bitmap& bitmap, int bpp, BITMAPINFO* info) {
  BITMAPINFOHEADER& h = info->bmiHeader;
  // The caller's sign is read before biHeight is overwritten, so a top-down request stays
  // top-down.
  LONG height = h.biHeight < 0 ? -bitmap.memory.height : bitmap.memory.height;
  h.biWidth = bitmap.memory.width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  h.biCompression = BI_RGB;
  // Rows round up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16 bytes,
  // and 3 rows give 48.
  h.biSizeImage = static_cast<DWORD>(((static_cast<int64_t>(bitmap.memory.width) * bpp + 31) / 32) * 4 *
                                     bitmap.memory.height);
  h.biClrUsed = 0;
  h.biClrImportant = 0;
}

}  // namespace

extern "C" {

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD) {
  // Cleared first so that every failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (section != nullptr) return nullptr;  // file mappings are not supported
  if (zp::should_fail(ZP_OP_CREATE_DIB_SECTION)) return nullptr;
  auto dc = hdc ? find_dc(hdc) : nullptr;
  uint32_t pal_colours[256];
  // Without a DC the count is 0, and a DIB_PAL_COLORS table then reads as black.
  const int pal_count = dc ? dc->pal_colours(pal_colours) : 0;
  DibInfo dib;
  if (!parse_dib_info(info, SIZE_MAX, usage, pal_colours, pal_count, dib)) return nullptr;
  // Run-length data has no fixed place for each pixel, so it cannot serve as memory to draw into.
  if (dib.rle()) return nullptr;
  auto bitmap = bitmap_for_dib(dib);
  if (!bitmap) return nullptr;
  // Taken before the bitmap is moved into register_object, which leaves the local pointer null.
  BYTE* storage = bitmap->storage;
  uintptr_t handle = register_object(std::move(bitmap));
  if (handle == 0) return nullptr;
  if (bits) *bits = storage;
  return to_handle(handle);
}

// Reads a bitmap's pixels as a 24 or 32-bit BI_RGB DIB, or fills in its header when `bits`
// is null. Other formats are not offered.
int WINAPI GetDIBits(HDC hdc, HBITMAP handle, UINT start_scan, UINT scan_lines, LPVOID bits,
                     LPBITMAPINFO info, UINT usage) {
  auto bitmap = find<Bitmap>(handle);
  if (!find_dc(hdc) || !bitmap || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  if (info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  int bpp = info->bmiHeader.biBitCount;
  // A header query writes no pixels and returns the full height. A depth other than 24 or 32 is
  // replaced by the bitmap's own.
  if (bits == nullptr) {
    describe(*bitmap, bpp == 24 || bpp == 32 ? bpp : static_cast<int>(bitmap->memory.bits_per_pixel),
             info);
    return bitmap->memory.height;
  }
  if (bpp != 24 && bpp != 32) return 0;
  bool top_down = info->bmiHeader.biHeight < 0;
  describe(*bitmap, bpp, info);
  const LONG height = bitmap->memory.height;
  if (start_scan >= static_cast<UINT>(height)) return 0;
  // The check above keeps the subtraction from wrapping. With height 10, start 8 and 5 lines asked
  // for, 2 are read.
  UINT lines = std::min<UINT>(scan_lines, static_cast<UINT>(height) - start_scan);
  // Only the depth matters here: this describes the output pixels and owns no memory.
  PixelFormat dest = format_of(zp::PixelMemory{nullptr, 0, 0, 0, static_cast<DWORD>(bpp), 0, 0, 0, nullptr}, 0);
  PixelFormat src = bitmap->format();
  size_t stride = ((static_cast<size_t>(bitmap->memory.width) * bpp + 31) / 32) * 4;
  std::vector<uint32_t> buffer(static_cast<size_t>(bitmap->memory.width));
  RowDecoder decoder(src);
  RowEncoder encoder(dest);
  for (UINT k = 0; k < lines; ++k) {
    UINT scan = start_scan + k;
    // Scans count from the bottom unless top-down was asked for, while bitmap rows count from the
    // top: at height 10, scan 0 is row 9.
    LONG y = top_down ? static_cast<LONG>(scan) : height - 1 - static_cast<LONG>(scan);
    const BYTE* row = bitmap->memory.bits + static_cast<ptrdiff_t>(y) * bitmap->memory.pitch;
    decoder.decode(row, 0, bitmap->memory.width, buffer.data());
    // The output offset uses k, not the scan number, so the first requested scan lands at the
    // start of `bits`.
    encoder.encode(buffer.data(), bitmap->memory.width, static_cast<BYTE*>(bits) + k * stride, 0);
  }
  return static_cast<int>(lines);
}

}  // extern "C"
