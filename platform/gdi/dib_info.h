// What a BITMAPINFO (or BITMAPCOREINFO, V4, V5 header) says about a DIB's pixels.
//
// Every header kind is read into one description: size, orientation, bits per pixel,
// compression, channel masks and the colour table as 0x00RRGGBB. Malformed headers are
// refused rather than guessed at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/pixel_format.h"

namespace zp::gdi {

struct DibInfo {
  LONG width = 0;
  LONG height = 0;          // always positive
  bool top_down = false;
  int bits_per_pixel = 0;   // 1, 4, 8, 16, 24, 32
  DWORD compression = BI_RGB;
  DWORD size_image = 0;     // biSizeImage (needed for RLE data)
  uint32_t masks[3] = {};   // red, green, blue masks of 16/32-bit DIBs
  Channel red, green, blue;
  uint32_t palette[256] = {};  // 0x00RRGGBB
  int palette_size = 0;        // entries the header provides (fewer than 1 << bpp: short)
  size_t stride = 0;           // bytes per row of uncompressed data, padded to 4
  size_t info_size = 0;        // bytes of header, masks and colour table read

  bool indexed() const { return bits_per_pixel <= 8; }
  bool rle() const { return compression == BI_RLE4 || compression == BI_RLE8; }
  // Bytes of row `width` pixels occupy, without the padding.
  size_t row_bytes() const { return (static_cast<size_t>(width) * bits_per_pixel + 7) / 8; }
};

// Largest width or height accepted; keeps every offset computation far from overflow.
constexpr LONG kMaxDibDimension = 1 << 20;

// Reads `info`. `info_size` bounds how many bytes may be read (SIZE_MAX: trust the header).
// DIB_PAL_COLORS tables are WORD indices into `dc_palette` (black where there is none): the
// DC's selected logical palette, or its own palette while none is selected.
// Returns false for anything malformed or unsupported.
bool parse_dib_info(const void* info, size_t info_size, UINT usage, const uint32_t* dc_palette,
                    int dc_palette_size, DibInfo& out);

}  // namespace zp::gdi
