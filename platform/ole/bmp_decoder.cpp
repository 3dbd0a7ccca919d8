// Bitmap files: the file header, then a DIB that the platform's own GDI draws into a
// 32-bit image, so every DIB that SetDIBitsToDevice handles loads here too.
#include <cstring>

#include "gdi/dib_info.h"
#include "gdi/set_dib_bits.h"
#include "ole/decoders.h"

namespace zp::ole {
namespace {

constexpr size_t kFileHeaderBytes = 14;

// Uncompressed rows must all be there; the last one needs no padding. Compressed data
// has no row structure and is drawn as far as it goes.
bool holds_every_row(const gdi::DibInfo& dib, size_t bits_size) {
  if (dib.rle()) return true;
  const size_t needed = dib.stride * static_cast<size_t>(dib.height - 1) + dib.row_bytes();
  return bits_size >= needed;
}

}  // namespace

HRESULT decode_bmp(const BYTE* data, size_t size, Image& image) {
  if (size < kFileHeaderBytes) return CTL_E_INVALIDPICTURE;
  DWORD bits_offset = 0;
  std::memcpy(&bits_offset, data + 10, sizeof bits_offset);
  const BYTE* info = data + kFileHeaderBytes;
  const size_t info_size = size - kFileHeaderBytes;
  gdi::DibInfo dib;
  if (!gdi::parse_dib_info(info, info_size, DIB_RGB_COLORS, nullptr, 0, dib))
    return CTL_E_INVALIDPICTURE;
  if (bits_offset < kFileHeaderBytes || bits_offset >= size) return CTL_E_INVALIDPICTURE;
  const size_t bits_size = size - bits_offset;
  if (!holds_every_row(dib, bits_size)) return CTL_E_INVALIDPICTURE;
  // Zeroed: pixels that compressed data skips stay black.
  if (const HRESULT made = allocate_image(image, dib.width, dib.height, dib.rle()); made != S_OK)
    return made;

  const int lines = draw_dib_as_xrgb(image.pixels.get(), image.width, image.height,
                                     data + bits_offset, bits_size,
                                     reinterpret_cast<const BITMAPINFO*>(info), info_size);
  if (lines < 0) return E_OUTOFMEMORY;
  // The fourth byte of each pixel is GDI's, not an alpha: a bitmap file is opaque.
  image.transparent = false;
  return lines > 0 ? S_OK : CTL_E_INVALIDPICTURE;
}

}  // namespace zp::ole
