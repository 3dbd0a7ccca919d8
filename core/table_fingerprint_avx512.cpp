// The fingerprint's CRC32C by carry-less multiplication (VPCLMULQDQ on 512-bit registers),
// for processors that have it: several times the bytes a cycle of the CRC instruction.
//
// A CRC is linear in the message: each 16-byte block contributes its bits times x to the
// power of its distance from the end, modulo the polynomial. Folding a block forward by D
// bytes replaces it with a block that contributes the same, XORed into the block D bytes on:
// its low and high 64 bits multiplied (carry-less, bit-reflected as the CRC is) by the
// reflected x^(8D + 31) and x^(8D - 33) modulo the polynomial. Four registers fold the
// message 256 bytes a step; they fold into one, its four blocks into the last, then blocks of
// 16; the CRC instruction takes the last block and the bytes after it from a state of 0. The
// initial value is the first 32 bits of the message XORed with all ones, as the CRC's own
// initial value is. The constants are checked against the portable CRC by the tests.
#include "core/avx512_intrinsics.h"

#include <cstring>

#include "core/table_fingerprint.h"

namespace zoruvu {

#if defined(__x86_64__)
namespace {

// Folding constants (low, high) for D bytes.
constexpr uint64_t kFold16[2] = {0xF20C0DFEu, 0x493C7D27u};
constexpr uint64_t kFold32[2] = {0x3DA6D0CBu, 0xBA4FC28Eu};
constexpr uint64_t kFold48[2] = {0x1C291D04u, 0xDDC0152Bu};
constexpr uint64_t kFold64[2] = {0x740EEF02u, 0x9E4ADDF8u};
constexpr uint64_t kFold256[2] = {0xDCB17AA4u, 0xB9E02B86u};

__m512i lanes_of(const uint64_t (&k)[2]) {
  return _mm512_broadcast_i32x4(_mm_set_epi64x(static_cast<long long>(k[1]), static_cast<long long>(k[0])));
}

// Each 128-bit block of x folded forward and XORed into `into`.
__m512i fold(__m512i x, __m512i k, __m512i into) {
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x00),
                                   _mm512_clmulepi64_epi128(x, k, 0x11), into, 0x96);
}

__m128i fold16(__m128i x, __m128i into) {
  const __m128i k = _mm_set_epi64x(static_cast<long long>(kFold16[1]), static_cast<long long>(kFold16[0]));
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), into);
}

__m512i load64(const unsigned char* p) { return _mm512_loadu_si512(p); }

// The CRC instruction over `bytes` bytes from state c (no inversions).
uint32_t crc_steps(uint32_t c, const unsigned char* p, size_t bytes) {
  for (; bytes >= 8; bytes -= 8, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    c = static_cast<uint32_t>(_mm_crc32_u64(c, w));
  }
  for (; bytes > 0; --bytes, ++p) c = _mm_crc32_u8(c, *p);
  return c;
}

uint32_t crc32c_folded(const unsigned char* p, size_t bytes) {
  if (bytes < 256) return ~crc_steps(0xFFFFFFFFu, p, bytes);
  __m512i x0 = _mm512_xor_si512(load64(p), _mm512_set_epi64(0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFF));
  __m512i x1 = load64(p + 64), x2 = load64(p + 128), x3 = load64(p + 192);
  p += 256;
  bytes -= 256;
  const __m512i k256 = lanes_of(kFold256);
  for (; bytes >= 256; bytes -= 256, p += 256) {
    x0 = fold(x0, k256, load64(p));
    x1 = fold(x1, k256, load64(p + 64));
    x2 = fold(x2, k256, load64(p + 128));
    x3 = fold(x3, k256, load64(p + 192));
  }
  const __m512i k64 = lanes_of(kFold64);
  __m512i x = fold(fold(fold(x0, k64, x1), k64, x2), k64, x3);
  for (; bytes >= 64; bytes -= 64, p += 64) x = fold(x, k64, load64(p));
  // Blocks 0, 1 and 2 folded 48, 32 and 16 bytes on, into block 3.
  const __m512i k_blocks = _mm512_set_epi64(0, 0, static_cast<long long>(kFold16[1]), static_cast<long long>(kFold16[0]),
                                            static_cast<long long>(kFold32[1]), static_cast<long long>(kFold32[0]),
                                            static_cast<long long>(kFold48[1]), static_cast<long long>(kFold48[0]));
  const __m512i folded = _mm512_xor_si512(_mm512_clmulepi64_epi128(x, k_blocks, 0x00),
                                          _mm512_clmulepi64_epi128(x, k_blocks, 0x11));
  __m128i a = _mm_xor_si128(_mm_xor_si128(_mm512_castsi512_si128(folded), _mm512_extracti32x4_epi32(folded, 1)),
                            _mm_xor_si128(_mm512_extracti32x4_epi32(folded, 2), _mm512_extracti32x4_epi32(x, 3)));
  for (; bytes >= 16; bytes -= 16, p += 16) a = fold16(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  unsigned char last[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(last), a);
  return ~crc_steps(crc_steps(0, last, 16), p, bytes);
}

}  // namespace

TableFingerprint table_fingerprint_avx512(const void* data, size_t bytes) {
  return fingerprint_by_thirds(data, bytes, [](const unsigned char* p, size_t n) { return crc32c_folded(p, n); });
}

#else
// 32-bit processors take the instruction's chains (processor_has_folding_crc is false there).
TableFingerprint table_fingerprint_avx512(const void* data, size_t bytes) {
  return table_fingerprint_sse42(data, bytes);
}
#endif

}  // namespace zoruvu
