// Row kernels of the software blitter: plain, colour-keyed, filled and stretched rows,
// each a template over the pixel size (1, 2, 3 or 4 bytes) that the blit entry points
// instantiate once per call, outside their row loops.
//
// The colour-key test is a select (keep the destination where the source is transparent),
// written so that the compiler vectorises it for 1, 2 and 4 bytes. A source pixel is
// transparent when (pixel AND colour mask) - low <= high - low, unsigned: one compare for a
// key range, and equality when low equals high.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zoruvu_platform/wintypes.h"

namespace zp::ddraw {

template <int Bytes>
struct Pixel;

template <>
struct Pixel<1> {
  using Word = uint8_t;
  static Word load(const BYTE* p) { return *p; }
  static void store(BYTE* p, Word v) { *p = v; }
};

template <>
struct Pixel<2> {
  using Word = uint16_t;
  static Word load(const BYTE* p) {
    Word v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static void store(BYTE* p, Word v) { std::memcpy(p, &v, 2); }
};

// A 3-byte pixel is read as byte 0 | byte 1 << 8 | byte 2 << 16 and written back as three
// bytes, never touching the byte after it.
template <>
struct Pixel<3> {
  using Word = uint32_t;
  static Word load(const BYTE* p) {
    return static_cast<Word>(p[0]) | static_cast<Word>(p[1]) << 8 |
           static_cast<Word>(p[2]) << 16;
  }
  static void store(BYTE* p, Word v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
  }
};

template <>
struct Pixel<4> {
  using Word = uint32_t;
  static Word load(const BYTE* p) {
    Word v;
    std::memcpy(&v, p, 4);
    return v;
  }
  static void store(BYTE* p, Word v) { std::memcpy(p, &v, 4); }
};

// A source colour key reduced to the surface's colour bits: transparent pixels satisfy
// ((pixel & mask) - low) <= span, computed in the pixel's own word size.
struct KeyTest {
  DWORD mask = 0;
  DWORD low = 0;
  DWORD span = 0;
  bool empty = true;  // no pixel value can be transparent
};

inline KeyTest make_key_test(DWORD colour_mask, DWORD key_low, DWORD key_high) {
  KeyTest test;
  test.mask = colour_mask;
  test.low = key_low & colour_mask;
  const DWORD high = key_high & colour_mask;
  test.empty = high < test.low;
  test.span = test.empty ? 0 : high - test.low;
  return test;
}

template <int Bytes>
inline bool is_transparent(typename Pixel<Bytes>::Word pixel, const KeyTest& key) {
  using Word = typename Pixel<Bytes>::Word;
  const Word offset = static_cast<Word>((pixel & static_cast<Word>(key.mask)) -
                                        static_cast<Word>(key.low));
  return offset <= static_cast<Word>(key.span) && !key.empty;
}

// dst[i] = src[i] unless src[i] is transparent.
template <int Bytes>
void keyed_row(BYTE* __restrict dst, const BYTE* __restrict src, int n, const KeyTest& key) {
  using P = Pixel<Bytes>;
  using Word = typename P::Word;
  if (key.empty) {
    std::memcpy(dst, src, static_cast<size_t>(n) * Bytes);
    return;
  }
  const Word mask = static_cast<Word>(key.mask);
  const Word low = static_cast<Word>(key.low);
  const Word span = static_cast<Word>(key.span);
  for (int i = 0; i < n; ++i) {
    const Word s = P::load(src + i * Bytes);
    const Word d = P::load(dst + i * Bytes);
    const Word offset = static_cast<Word>((s & mask) - low);
    P::store(dst + i * Bytes, offset <= span ? d : s);
  }
}

template <int Bytes>
void fill_row(BYTE* dst, int n, DWORD value) {
  using P = Pixel<Bytes>;
  const auto v = static_cast<typename P::Word>(value);
  for (int i = 0; i < n; ++i) P::store(dst + i * Bytes, v);
}

// dst[i] = src[columns[i]]: one row of a nearest-sampled stretch.
template <int Bytes>
void stretch_row(BYTE* __restrict dst, const BYTE* __restrict src, const int32_t* columns,
                 int n) {
  using P = Pixel<Bytes>;
  for (int i = 0; i < n; ++i) P::store(dst + i * Bytes, P::load(src + columns[i] * Bytes));
}

template <int Bytes>
void keyed_stretch_row(BYTE* __restrict dst, const BYTE* __restrict src,
                       const int32_t* columns, int n, const KeyTest& key) {
  using P = Pixel<Bytes>;
  for (int i = 0; i < n; ++i) {
    const auto s = P::load(src + columns[i] * Bytes);
    if (!is_transparent<Bytes>(s, key)) P::store(dst + i * Bytes, s);
  }
}

// Calls fn.template operator()<Bytes>() for 1, 2, 3 or 4 bytes per pixel.
template <class Fn>
void dispatch_pixel_bytes(int bytes, Fn&& fn) {
  switch (bytes) {
    case 1: fn.template operator()<1>(); break;
    case 2: fn.template operator()<2>(); break;
    case 3: fn.template operator()<3>(); break;
    case 4: fn.template operator()<4>(); break;
    default: break;
  }
}

}  // namespace zp::ddraw
