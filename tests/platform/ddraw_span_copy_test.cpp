// The run copies: every length up to 300 bytes or more at every destination and several source
// alignments, against memcpy, with guard bytes around the destination untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "ddraw/keyed_mask_rows.h"
#include "ddraw/keyed_run_rows.h"
#include "ddraw/span_copy.h"
#include "ddraw/pixel_rows.h"
#include "ddraw/span_fill.h"

namespace {

void check_span_copy(zp::ddraw::SpanCopy copy, const char* name, size_t max_bytes = 300,
                     size_t min_bytes = 0) {
  constexpr size_t kGuard = 32;
  std::mt19937 rng(7);
  std::vector<BYTE> src(max_bytes + 32), dst(max_bytes + 2 * kGuard + 32), expected;
  for (BYTE& b : src) b = static_cast<BYTE>(rng());
  for (size_t bytes = min_bytes; bytes <= max_bytes; ++bytes) {
    for (size_t dst_offset = 0; dst_offset < 32; ++dst_offset) {
      for (size_t src_offset : {0u, 1u, 3u, 17u, 31u}) {
        std::fill(dst.begin(), dst.end(), BYTE{0xEE});
        expected = dst;
        std::memcpy(expected.data() + kGuard + dst_offset, src.data() + src_offset, bytes);
        copy(dst.data() + kGuard + dst_offset, src.data() + src_offset, bytes);
        ASSERT_EQ(dst, expected) << name << ": " << bytes << " bytes, destination offset "
                                 << dst_offset << ", source offset " << src_offset;
      }
    }
  }
}

TEST(DdrawSpanCopy, PortableCopiesExactly) {
  check_span_copy(zp::ddraw::copy_span_portable, "portable");
}

TEST(DdrawSpanCopy, Avx2CopiesExactly) {
  if (!zp::cpu_has_avx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  check_span_copy(zp::ddraw::copy_span_avx2, "avx2");
}

// The inline copy of long runs, by 128-byte blocks with the last one ending at the last byte.
TEST(DdrawSpanCopy, LongCopyCopiesExactly) {
  check_span_copy(
      [](BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
        zp::ddraw::copy_long_span(dst, src, bytes);
      },
      "long", 600, 129);
}

// The inline copy of short runs, over all the lengths it takes.
TEST(DdrawSpanCopy, ShortCopyCopiesExactly) {
  check_span_copy(
      [](BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
        zp::ddraw::copy_short_span(dst, src, bytes);
      },
      "short", zp::ddraw::kShortSpanBytes);
}

}  // namespace

namespace {

// The run copy of the AVX2 walks: inline vectors up to kShortSpanBytes, the AVX2 loop above.
TEST(DdrawSpanCopy, Avx2RunCopyCopiesExactly) {
  if (!zp::cpu_has_avx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  check_span_copy(zp::ddraw::copy_run_avx2, "avx2 run copy", 600);
}

}  // namespace

namespace {

// The masked row walk against its portable reference: random masks, every shift a clipped
// copy makes and every width, rows at every destination offset, with the bytes between and
// after the rows (the destination's guard) untouched. The source rows end at the end of
// their allocation, so a masked load that touched a masked-off byte past them would show
// under AddressSanitizer.
TEST(DdrawSpanCopy, MaskedRowsCopyExactlyTheMaskedBytes) {
  if (!zp::cpu_has_avx512()) GTEST_SKIP() << "no AVX-512 on this CPU";
  constexpr ptrdiff_t kPitch = 80;
  constexpr LONG kRows = 5;
  std::mt19937_64 rng(64);
  for (LONG width = 1; width <= zp::ddraw::kMaskRowBytes; ++width) {
    for (unsigned shift : {0u, 1u, 2u, 3u, 4u, 7u, 16u, 33u}) {
      if (shift + static_cast<unsigned>(width) > 64) continue;
      for (ptrdiff_t dst_offset : {0, 1, 13, 16}) {
        std::vector<uint64_t> masks(kRows);
        for (uint64_t& m : masks) m = rng() & rng();
        masks[0] = ~uint64_t{0};
        masks[1] = 0;
        // The source: kRows rows of 64 bytes, the last one ending the allocation.
        std::vector<BYTE> src(static_cast<size_t>(kRows * 64));
        for (BYTE& b : src) b = static_cast<BYTE>(rng());
        std::vector<BYTE> dst(static_cast<size_t>(kPitch * kRows + 64), BYTE{0xEE});
        std::vector<BYTE> expected = dst;
        const BYTE* row_src = src.data() + shift;
        const auto walk = [&](BYTE* out) {
          return zp::ddraw::MaskWalk{out + dst_offset, row_src, kPitch, 64, masks.data(),
                                     kRows, shift, zp::ddraw::low_byte_mask(width)};
        };
        zp::ddraw::copy_masked_rows_portable(walk(expected.data()));
        zp::ddraw::copy_masked_rows_avx512(walk(dst.data()));
        ASSERT_EQ(dst, expected) << "width " << width << ", shift " << shift
                                 << ", destination offset " << dst_offset;
        // The reference copies the masked bytes and nothing else.
        for (LONG y = 0; y < kRows; ++y)
          for (LONG i = 0; i < 64 + 16; ++i) {
            const bool in = i < width && (masks[static_cast<size_t>(y)] >> (shift + i) & 1);
            const BYTE got = expected[static_cast<size_t>(y * kPitch + dst_offset + i)];
            if (in) ASSERT_EQ(got, row_src[y * 64 + i]) << "row " << y << " byte " << i;
            else if (dst_offset + i < kPitch) ASSERT_EQ(got, BYTE{0xEE}) << "row " << y << " byte " << i;
          }
      }
    }
  }
}

}  // namespace

namespace {

// The row fills by 32-byte stores against the pixel loop: every length up to 70 pixels at
// every byte offset, guard bytes after the row untouched.
TEST(DdrawSpanCopy, VectorFillsWriteThePixelLoopsBytes) {
  if (!zp::cpu_has_avx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  struct Case {
    int bytes;
    zp::ddraw::FillRow fill, reference;
    DWORD value;
  };
  const Case cases[] = {
      {2, zp::ddraw::fill_row_avx2_16, zp::ddraw::fill_row<2>, 0x0842},
      {4, zp::ddraw::fill_row_avx2_32, zp::ddraw::fill_row<4>, 0x80123456},
  };
  for (const Case& c : cases) {
    for (int n = 0; n <= 70; ++n) {
      for (size_t offset = 0; offset < 8; ++offset) {
        std::vector<BYTE> got(offset + static_cast<size_t>(n * c.bytes) + 32, BYTE{0xEE});
        std::vector<BYTE> expected = got;
        c.reference(expected.data() + offset, n, c.value);
        c.fill(got.data() + offset, n, c.value);
        ASSERT_EQ(got, expected) << c.bytes << "-byte pixels, " << n << " of them, offset " << offset;
      }
    }
  }
}

}  // namespace
