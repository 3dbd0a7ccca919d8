// The run copies: every length up to 300 bytes or more at every destination and several source
// alignments, against memcpy, with guard bytes around the destination untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "ddraw/keyed_run_rows.h"
#include "ddraw/span_copy.h"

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
  if (!zp::ddraw::cpu_has_avx2()) GTEST_SKIP() << "no AVX2 on this CPU";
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
  if (!zp::ddraw::cpu_has_avx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  check_span_copy(zp::ddraw::copy_run_avx2, "avx2 run copy", 600);
}

}  // namespace
