/*
 * Converts runs of pixels to 0x00RRGGBB colours and back, with the work that depends on the format
 * done in the constructors. Direct formats go through templated loops of shifts and masks; indexed
 * ones use a palette table for decoding and a cached palette search for encoding. A caller decodes
 * a row into a colour buffer and encodes that buffer into the target row.
 */
#include "gdi/row_codec.h"

namespace zp::gdi {

// Nearest-entry matching remembers recent colours: images repeat colours a lot and the
// search walks the whole palette.
class NearestCache {
 public:
  explicit NearestCache(const PixelFormat& f) : format_(f) {
    // Lookups are cut to 24 bits, so this value can never match one and marks an empty slot.
    for (auto& k : keys_) k = UINT32_MAX;
  }
  uint32_t index_of(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    // The top 10 bits of the wrapped 32-bit product pick one of 1024 slots; colour 1 lands in slot
    // 632. Colours sharing a slot evict each other, which costs a new search but never gives a
    // wrong index, since the whole colour is compared.
    size_t slot = (rgb * 2654435761u) >> (32 - kBits);
    if (keys_[slot] != rgb) {
      keys_[slot] = rgb;
      values_[slot] = pixel_from_rgb(format_, rgb);
    }
    return values_[slot];
  }

 private:
  static constexpr int kBits = 10;
  PixelFormat format_;
  uint32_t keys_[1 << kBits];
  uint32_t values_[1 << kBits];
};

RowDecoder::RowDecoder(const PixelFormat& f) : format_(f) {
  if (f.indexed()) {
    for (uint32_t i = 0; i < 256; ++i) palette_[i] = rgb_from_pixel(f, i);
    return;
  }
  const Channel channels[3] = {f.red, f.green, f.blue};
  plain_ = true;
  for (int c = 0; c < 3; ++c) {
    int bits = channels[c].bits;
    int kept = bits > 8 ? 8 : bits;
    // Channels wider than 8 bits lose their low bits: 10 bits at shift 20 are read as 8 bits from
    // shift 22. A 5-bit channel at shift 11 keeps its shift, gets mask 31 and fills 32 widening
    // entries.
    shift_[c] = channels[c].shift + (bits > 8 ? bits - 8 : 0);
    mask_[c] = (1u << kept) - 1;
    for (uint32_t v = 0; v <= mask_[c]; ++v) widen_[c][v] = static_cast<uint8_t>(widen_to_8(v, kept));
    plain_ = plain_ && kept == 8;
  }
}

template <int Bytes, bool Plain>
void RowDecoder::decode_direct(const BYTE* src, int count, uint32_t* out) const {
  for (int i = 0; i < count; ++i) {
    uint32_t p = PixelStore<Bytes>::load(src + i * Bytes);
    uint32_t r = (p >> shift_[0]) & mask_[0], g = (p >> shift_[1]) & mask_[1], b = (p >> shift_[2]) & mask_[2];
    if constexpr (!Plain) r = widen_[0][r], g = widen_[1][g], b = widen_[2][b];
    out[i] = (r << 16) | (g << 8) | b;
  }
}

void RowDecoder::decode(const BYTE* row, int x, int count, uint32_t* out) const {
  switch (format_.bits_per_pixel) {
    case 16:
      plain_ ? decode_direct<2, true>(row + 2 * x, count, out) : decode_direct<2, false>(row + 2 * x, count, out);
      return;
    case 24:
      plain_ ? decode_direct<3, true>(row + 3 * x, count, out) : decode_direct<3, false>(row + 3 * x, count, out);
      return;
    case 32:
      plain_ ? decode_direct<4, true>(row + 4 * x, count, out) : decode_direct<4, false>(row + 4 * x, count, out);
      return;
    case 8:
      for (int i = 0; i < count; ++i) out[i] = palette_[row[x + i]];
      return;
    default:
      for (int i = 0; i < count; ++i) out[i] = palette_[load_pixel(row, x + i, format_.bits_per_pixel)];
  }
}

// Sets up either the cache or the shifts, never both; encode relies on nearest_ for every depth
// other than 16, 24 and 32.
RowEncoder::RowEncoder(const PixelFormat& f) : format_(f) {
  if (f.indexed()) {
    nearest_ = std::make_unique<NearestCache>(f);
    return;
  }
  const Channel channels[3] = {f.red, f.green, f.blue};
  for (int c = 0; c < 3; ++c) {
    int bits = channels[c].bits;
    down_[c] = bits >= 8 ? 0 : 8 - bits;
    up_[c] = channels[c].shift + (bits > 8 ? bits - 8 : 0);
  }
}

// Defined here because unique_ptr can only delete NearestCache where the class is complete.
RowEncoder::~RowEncoder() = default;

template <int Bytes>
void RowEncoder::encode_direct(const uint32_t* rgb, int count, BYTE* dst) const {
  for (int i = 0; i < count; ++i) {
    uint32_t c = rgb[i];
    // With 5-6-5 channels at shifts 11, 5 and 0, 0xFF8040 becomes 31, 32 and 8, packed as 0xFC08.
    uint32_t p = ((((c >> 16) & 0xFF) >> down_[0]) << up_[0]) | ((((c >> 8) & 0xFF) >> down_[1]) << up_[1]) |
                 (((c & 0xFF) >> down_[2]) << up_[2]);
    PixelStore<Bytes>::store(dst + i * Bytes, p);
  }
}

void RowEncoder::encode(const uint32_t* rgb, int count, BYTE* row, int x) {
  switch (format_.bits_per_pixel) {
    case 16: encode_direct<2>(rgb, count, row + 2 * x); return;
    case 24: encode_direct<3>(rgb, count, row + 3 * x); return;
    case 32: encode_direct<4>(rgb, count, row + 4 * x); return;
    default:
      for (int i = 0; i < count; ++i) store_pixel(row, x + i, format_.bits_per_pixel, nearest_->index_of(rgb[i]));
  }
}

}  // namespace zp::gdi
