// Pixel formats of GDI targets (surfaces, bitmaps, DIB sections) and conversion between
// their pixels and 0x00RRGGBB colours.
//
// A format is indexed (1, 4 or 8 bits per pixel with a palette) or direct (16, 24 or 32 bits
// with channel masks). Narrowing a channel drops low bits.
#pragma once

#include <cstdint>
#include <cstring>

#include "gdi/surface_dc.h"
#include "zoruvu_platform/gdi.h"

namespace zp::gdi {

struct Channel {
  int shift = 0;  // position of the lowest bit of the mask
  int bits = 0;   // length of the mask's contiguous run (0 for an empty mask)
};

// The channel of `mask`. A mask with holes is read as its lowest contiguous run.
Channel channel_of_mask(uint32_t mask);

// Channels narrower than 8 bits widen to the nearest 8-bit level: v * 255 / max, rounded.
// Narrowing back (dropping low bits) gives v again.
constexpr uint32_t widen_to_8(uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
  uint32_t max = (1u << bits) - 1;
  return (value * 255 + max / 2) / max;
}

constexpr uint32_t narrow_from_8(uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return value << (bits - 8);
  return value >> (8 - bits);
}

struct PixelFormat {
  int bits_per_pixel = 0;  // 1, 4, 8 (indexed), 16, 24, 32 (direct)
  Channel red, green, blue;
  const uint32_t* palette = nullptr;  // indexed formats: 0x00RRGGBB entries
  int palette_size = 0;

  bool indexed() const { return bits_per_pixel <= 8; }
  int bytes_per_pixel() const { return bits_per_pixel / 8; }  // 0 below 8 bits
};

PixelFormat format_of(const PixelMemory& memory, int palette_size);

// Whether pixels of one format mean the same colours in the other (same size and masks, or
// the same palette), so that they can be copied as they are.
bool same_format(const PixelFormat& a, const PixelFormat& b);

// Colour (0x00RRGGBB) → the format's pixel value; indexed formats pick the nearest entry.
uint32_t pixel_from_rgb(const PixelFormat& format, uint32_t rgb);
// Pixel value → 0x00RRGGBB.
uint32_t rgb_from_pixel(const PixelFormat& format, uint32_t pixel);

// Index of the palette entry nearest to `rgb` (squared RGB distance, lowest index on ties).
int nearest_palette_index(const uint32_t* palette, int count, uint32_t rgb);

inline uint32_t rgb_to_colorref(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}
inline uint32_t colorref_to_rgb(uint32_t colour) { return rgb_to_colorref(colour & 0xFFFFFF); }

// What the high byte of a COLORREF makes of it: an RGB colour, an entry of the DC's logical
// palette (PALETTEINDEX) or the entry nearest an RGB colour (PALETTERGB).
enum class ColourKind { kRgb, kPaletteIndex, kPaletteRgb };
inline ColourKind colour_kind(COLORREF colour) {
  switch (colour >> 24) {
    case 0x01: return ColourKind::kPaletteIndex;
    case 0x02: return ColourKind::kPaletteRgb;
    default: return ColourKind::kRgb;
  }
}

// A COLORREF as a DC, pen or brush keeps it: palette colours with their kind, any other as
// its RGB bytes.
inline COLORREF kept_colour(COLORREF colour) {
  return colour_kind(colour) == ColourKind::kRgb ? colour & 0xFFFFFF : colour;
}

// ---- Pixel storage by size -----------------------------------------------------------------

template <int Bytes>
struct PixelStore;

template <>
struct PixelStore<1> {
  static uint32_t load(const BYTE* p) { return p[0]; }
  static void store(BYTE* p, uint32_t v) { p[0] = static_cast<BYTE>(v); }
};
template <>
struct PixelStore<2> {
  static uint32_t load(const BYTE* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static void store(BYTE* p, uint32_t v) {
    uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
  }
};
template <>
struct PixelStore<3> {
  static uint32_t load(const BYTE* p) { return p[0] | (p[1] << 8) | (uint32_t{p[2]} << 16); }
  static void store(BYTE* p, uint32_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
  }
};
template <>
struct PixelStore<4> {
  static uint32_t load(const BYTE* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  static void store(BYTE* p, uint32_t v) { std::memcpy(p, &v, 4); }
};

// One pixel of any format, sub-byte formats included (most significant bits first).
uint32_t load_pixel(const BYTE* row, int x, int bits_per_pixel);
void store_pixel(BYTE* row, int x, int bits_per_pixel, uint32_t value);

// ---- Rows (colour conversion of whole rows: row_codec.h) ------------------------------------------------------------------------------------

// `count` pixel values (already in the target's format) → the row.
void row_from_values(int bits_per_pixel, const uint32_t* values, int count, BYTE* row, int x);
// Fills `count` pixels of the row with one value.
void fill_row(int bits_per_pixel, BYTE* row, int x, int count, uint32_t value);

}  // namespace zp::gdi
