/*
 * Picks a row converter for a pair of pixel formats and holds the portable ones. A converter is a
 * convert_row instance joining a source reader, which yields 0xRRGGBB, to a target writer, which
 * packs that value. choose_fast_row checks the source, tries the AVX2 converters, then leaves the
 * target to choose_target; null means the pair has no converter here.
 */
#include "gdi/fast_rows.h"

#include <atomic>

#include "kernel/processor_features.h"

namespace zp::gdi {

namespace {

// Relaxed order is enough, as the flag guards no other data. It affects later choices, not
// converters already handed out.
std::atomic<bool> g_portable_only{false};

bool vector_rows() {
  return cpu_has_avx2() && !g_portable_only.load(std::memory_order_relaxed);
}

struct Bgr24 {
  static constexpr int kBytes = 3;
  static uint32_t read(const BYTE* p) { return PixelStore<3>::load(p); }
};
// The mask drops the fourth byte, so it reaches the target as zero.
struct Xrgb32 {
  static constexpr int kBytes = 4;
  static uint32_t read(const BYTE* p) { return PixelStore<4>::load(p) & 0xFFFFFF; }
};

template <int RedBits, int GreenBits, int BlueBits, int Bytes>
struct PackedTarget {
  static constexpr int kBytes = Bytes;
  static void write(BYTE* p, uint32_t rgb) {
    uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Each channel keeps its top bits. For 5-6-5, 0xFF8040 gives 31, 32 and 8, packed as 0xFC08.
    uint32_t v = ((r >> (8 - RedBits)) << (GreenBits + BlueBits)) | ((g >> (8 - GreenBits)) << BlueBits) |
                 (b >> (8 - BlueBits));
    PixelStore<Bytes>::store(p, v);
  }
};

using Rgb565 = PackedTarget<5, 6, 5, 2>;
using Rgb555 = PackedTarget<5, 5, 5, 2>;
using Rgb888 = PackedTarget<8, 8, 8, 3>;
using Xrgb888 = PackedTarget<8, 8, 8, 4>;

// The rows must not overlap, as __restrict promises the compiler.
template <class Src, class Dst>
void convert_row(const BYTE* __restrict src, BYTE* __restrict dst, int count) {
  for (int i = 0; i < count; ++i) Dst::write(dst + i * Dst::kBytes, Src::read(src + i * Src::kBytes));
}

bool is_888(const PixelFormat& f) {
  return f.red.shift == 16 && f.red.bits == 8 && f.green.shift == 8 && f.green.bits == 8 &&
         f.blue.shift == 0 && f.blue.bits == 8;
}

// Checks positions as well as sizes: blue lowest, then green, then red, with no gaps.
bool has(const PixelFormat& f, int r_bits, int g_bits, int b_bits) {
  return f.blue.shift == 0 && f.blue.bits == b_bits && f.green.shift == b_bits && f.green.bits == g_bits &&
         f.red.shift == b_bits + g_bits && f.red.bits == r_bits;
}

template <class Src>
FastRowFn choose_target(const PixelFormat& target) {
  switch (target.bits_per_pixel) {
    case 16:
      if (has(target, 5, 6, 5)) return convert_row<Src, Rgb565>;
      if (has(target, 5, 5, 5)) return convert_row<Src, Rgb555>;
      return nullptr;
    case 24: return is_888(target) ? convert_row<Src, Rgb888> : nullptr;
    case 32: return is_888(target) ? convert_row<Src, Xrgb888> : nullptr;
    default: return nullptr;
  }
}

}  // namespace

FastRowFn choose_fast_row(const PixelFormat& source, const PixelFormat& target) {
  if (!is_888(source)) return nullptr;
  if (source.bits_per_pixel == 24) return choose_target<Bgr24>(target);
  if (source.bits_per_pixel != 32) return nullptr;
  if (vector_rows()) {
    if (target.bits_per_pixel == 16 && has(target, 5, 6, 5)) return xrgb32_to_565_avx2();
    if (target.bits_per_pixel == 16 && has(target, 5, 5, 5)) return xrgb32_to_555_avx2();
    if (target.bits_per_pixel == 32 && is_888(target)) return xrgb32_to_32_avx2();
  }
  return choose_target<Xrgb32>(target);
}

void set_fast_rows_portable_only(bool portable_only) {
  g_portable_only.store(portable_only, std::memory_order_relaxed);
}

}  // namespace zp::gdi
