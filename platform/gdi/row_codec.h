// Whole rows between a pixel format and 0x00RRGGBB colours, set up once per call.
//
// Setting up works out each channel's shifts (and, for channels narrower than 8 bits, a
// widening table), so the row loops are shifts, masks and at most a table look-up, with no
// branch on the format inside. Results equal rgb_from_pixel and pixel_from_rgb to the bit.
#pragma once

#include <cstdint>
#include <memory>

#include "gdi/pixel_format.h"

namespace zp::gdi {

class RowDecoder {
 public:
  explicit RowDecoder(const PixelFormat& format);
  // `count` pixels from pixel `x` of `row` → colours.
  void decode(const BYTE* row, int x, int count, uint32_t* out) const;

 private:
  template <int Bytes, bool Plain>
  void decode_direct(const BYTE* src, int count, uint32_t* out) const;

  PixelFormat format_;
  bool plain_ = false;   // every channel 8 bits wide: no table needed
  int shift_[3] = {};    // where each channel's top 8 (or fewer) bits start
  uint32_t mask_[3] = {};
  uint8_t widen_[3][256] = {};
  uint32_t palette_[256] = {};  // indexed formats: entry colours, black past the table
};

class NearestCache;

class RowEncoder {
 public:
  explicit RowEncoder(const PixelFormat& format);
  ~RowEncoder();
  // `count` colours → pixels from pixel `x` of `row`.
  void encode(const uint32_t* rgb, int count, BYTE* row, int x);

 private:
  template <int Bytes>
  void encode_direct(const uint32_t* rgb, int count, BYTE* dst) const;

  PixelFormat format_;
  int down_[3] = {};  // 8-bit channel value >> down << up
  int up_[3] = {};
  std::unique_ptr<NearestCache> nearest_;  // indexed formats
};

}  // namespace zp::gdi
