// Keyed copies of narrow sprites by byte masks. For a surface whose rows are at most 64
// bytes wide (up to 32 pixels of 16 bits, 21 of 24, 16 of 32), the opaque-run table keeps
// one 64-bit mask per row: bit i is set when byte i of the row belongs to an opaque pixel.
// A row is then copied by one masked load and one masked store of 64 bytes, whatever its
// runs: the bytes written are exactly those a run walk or the per-pixel select writes, and
// the key pixels' bytes are neither read nor written. A clipped copy shifts the masks to its
// first column and cuts them to its width.
//
// The AVX-512 walk is the one keyed copies take; the portable walk below is its reference,
// equal to the byte, for the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zoruvu_platform/wintypes.h"

namespace zp::ddraw {

// Rows at most this many bytes wide keep masks.
constexpr LONG kMaskRowBytes = 64;

// Where a masked walk reads and writes: `height` rows from `dst` and `src` (column sx of
// the first copied row), their masks from `masks` (the first copied row's), shifted right by
// `shift` (sx times the pixel size) and cut by `keep` (the copied width's low bits).
struct MaskWalk {
  BYTE* dst;
  const BYTE* src;
  ptrdiff_t dst_pitch;
  ptrdiff_t src_pitch;
  const uint64_t* masks;
  LONG height;
  unsigned shift;
  uint64_t keep;
};

// The mask of `bytes` low bytes, 1 to 64.
inline uint64_t low_byte_mask(LONG bytes) {
  return bytes >= 64 ? ~uint64_t{0} : (uint64_t{1} << bytes) - 1;
}

inline void copy_masked_rows_portable(const MaskWalk& w) {
  BYTE* dst = w.dst;
  const BYTE* src = w.src;
  for (LONG y = 0; y < w.height; ++y, dst += w.dst_pitch, src += w.src_pitch) {
    const uint64_t mask = (w.masks[y] >> w.shift) & w.keep;
    for (int i = 0; i < 64; ++i)
      if (mask >> i & 1) dst[i] = src[i];
  }
}

// Only on CPUs with AVX-512 (cpu_has_avx512).
void copy_masked_rows_avx512(const MaskWalk& w);

}  // namespace zp::ddraw
