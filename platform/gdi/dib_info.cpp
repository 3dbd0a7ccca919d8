/*
 * Turns the supported header kinds into one DibInfo, refusing input that does not fit.
 * parse_dib_info picks the core or info reader by the header's size field, checks depth,
 * compression and dimensions, then walks an offset over the masks and colour table that follow.
 * Each step compares that offset with info_size before it reads. The order matters: the palette
 * size and mask location found by the header readers decide how far the later steps advance, and
 * the final offset becomes info_size in the result.
 */
#include "gdi/dib_info.h"

#include <cstring>

namespace zp::gdi {

namespace {

constexpr size_t kCoreSize = sizeof(BITMAPCOREHEADER);
constexpr size_t kInfoSize = sizeof(BITMAPINFOHEADER);
constexpr size_t kMaxHeaderSize = sizeof(BITMAPV5HEADER);

bool valid_bit_count(int bpp) {
  return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Without explicit masks, 16-bit pixels are 5-5-5 and deeper ones have eight bits per channel with
// blue lowest.
void default_masks(DibInfo& d) {
  if (d.bits_per_pixel == 16) {
    d.masks[0] = 0x7C00, d.masks[1] = 0x03E0, d.masks[2] = 0x001F;
  } else {
    d.masks[0] = 0xFF0000, d.masks[1] = 0x00FF00, d.masks[2] = 0x0000FF;
  }
}

// Core dimensions are unsigned 16-bit values, so there is no negative height and top_down stays
// false. The caller rejects zero sizes.
bool read_core_header(const BYTE* p, DibInfo& d) {
  BITMAPCOREHEADER h;
  std::memcpy(&h, p, sizeof h);
  d.width = h.bcWidth;
  d.height = h.bcHeight;
  d.bits_per_pixel = h.bcBitCount;
  d.compression = BI_RGB;
  return true;
}

// Info, V2/V3 (52/56 bytes), V4, V5 and OS/2 2.x (16 to 64 bytes) headers share the first
// fields; fields past the header's own size read as zero.
bool read_info_header(const BYTE* p, size_t header_size, DibInfo& d, bool& masks_in_header) {
  BITMAPV5HEADER h{};
  std::memcpy(&h, p, header_size < kMaxHeaderSize ? header_size : kMaxHeaderSize);
  // INT32_MIN is refused because negating it below would overflow.
  if (h.bV5Width <= 0 || h.bV5Height == 0 || h.bV5Height == INT32_MIN) return false;
  d.width = h.bV5Width;
  d.top_down = h.bV5Height < 0;
  d.height = d.top_down ? -h.bV5Height : h.bV5Height;
  d.bits_per_pixel = h.bV5BitCount;
  d.compression = h.bV5Compression;
  d.size_image = h.bV5SizeImage;
  // A 52-byte header is the 40-byte one plus three 4-byte masks. The 64-byte OS/2 header is long
  // enough too, but its bytes at that place are not masks.
  masks_in_header = header_size >= 52 && header_size != 64;
  if (masks_in_header) {
    d.masks[0] = h.bV5RedMask, d.masks[1] = h.bV5GreenMask, d.masks[2] = h.bV5BlueMask;
  }
  // The colour count: biClrUsed when it is set and fits, else the full table.
  if (d.bits_per_pixel <= 8) {
    // At 4 bits per pixel, full is 16: a biClrUsed of 10 gives 10 entries, while 0 or 20 gives 16.
    // The result cannot exceed the 256 slots of the palette.
    DWORD full = 1u << d.bits_per_pixel;
    d.palette_size = static_cast<int>(h.bV5ClrUsed != 0 && h.bV5ClrUsed < full ? h.bV5ClrUsed : full);
  }
  return true;
}

bool valid_compression(const DibInfo& d) {
  switch (d.compression) {
    case BI_RGB: return true;
    // Run-length data is accepted only bottom-up, which lets draw_rle count scan lines upwards
    // from the bottom row.
    case BI_RLE8: return d.bits_per_pixel == 8 && !d.top_down;
    case BI_RLE4: return d.bits_per_pixel == 4 && !d.top_down;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS: return d.bits_per_pixel == 16 || d.bits_per_pixel == 32;
    default: return false;
  }
}

}  // namespace

bool parse_dib_info(const void* info, size_t info_size, UINT usage, const uint32_t* dc_palette,
                    int dc_palette_size, DibInfo& d) {
  d = DibInfo{};
  if (info == nullptr || info_size < sizeof(DWORD)) return false;
  const BYTE* p = static_cast<const BYTE*>(info);
  DWORD header_size;
  std::memcpy(&header_size, p, sizeof header_size);
  bool core = header_size == kCoreSize;
  bool masks_in_header = false;
  // Sixteen bytes are the least that hold the size, width, height, planes and bit count.
  if (!core && (header_size < 16 || header_size > kMaxHeaderSize)) return false;
  if (header_size > info_size) return false;
  if (core) {
    read_core_header(p, d);
    if (d.width <= 0 || d.height <= 0) return false;
    if (d.bits_per_pixel <= 8) d.palette_size = 1 << d.bits_per_pixel;
  } else if (!read_info_header(p, header_size, d, masks_in_header)) {
    return false;
  }
  if (!valid_bit_count(d.bits_per_pixel) || !valid_compression(d)) return false;
  if (core && (d.bits_per_pixel == 16 || d.bits_per_pixel == 32)) return false;
  // OS/2 2.x headers use compression 3 for Huffman coding, not bit fields.
  bool os2_header = !core && (header_size < kInfoSize || header_size == 64);
  if (os2_header && d.compression == BI_BITFIELDS) return false;
  if (d.width > kMaxDibDimension || d.height > kMaxDibDimension) return false;

  size_t offset = header_size;
  bool bitfields = d.compression == BI_BITFIELDS || d.compression == BI_ALPHABITFIELDS;
  if (bitfields && !masks_in_header) {
    // The longer form carries a fourth mask for alpha; it is stepped over so the offset stays
    // right, but only three masks are kept.
    size_t mask_bytes = d.compression == BI_ALPHABITFIELDS ? 16 : 12;
    if (offset + mask_bytes > info_size) return false;
    std::memcpy(d.masks, p + offset, 12);
    offset += mask_bytes;
  }
  if (!bitfields && d.bits_per_pixel > 8) default_masks(d);
  if (bitfields && (d.masks[0] | d.masks[1] | d.masks[2]) == 0) default_masks(d);
  d.red = channel_of_mask(d.masks[0]);
  d.green = channel_of_mask(d.masks[1]);
  d.blue = channel_of_mask(d.masks[2]);

  if (d.indexed()) {
    // Entries are 2-byte palette indices, 3-byte core triples or 4-byte quads. Colours are stored
    // blue first, so bytes 10 20 30 (hex) become 0x302010.
    size_t entry = usage == DIB_PAL_COLORS ? 2 : (core ? 3 : 4);
    size_t table = entry * static_cast<size_t>(d.palette_size);
    if (offset + table > info_size) return false;
    for (int i = 0; i < d.palette_size; ++i) {
      const BYTE* e = p + offset + entry * static_cast<size_t>(i);
      if (usage == DIB_PAL_COLORS) {
        int index = e[0] | (e[1] << 8);
        d.palette[i] = dc_palette && index < dc_palette_size ? (dc_palette[index] & 0xFFFFFF) : 0;
      } else {
        d.palette[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
      }
    }
    offset += table;
  }
  // Rounds the row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes with one of padding.
  d.stride = ((static_cast<size_t>(d.width) * static_cast<size_t>(d.bits_per_pixel) + 31) / 32) * 4;
  d.info_size = offset;
  return true;
}

}  // namespace zp::gdi
