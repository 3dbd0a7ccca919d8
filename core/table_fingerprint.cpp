/*
 * Computes the portable CRC32C and picks the fingerprint routine at run time. The portable loop's
 * byte table is built at compile time. table_fingerprint tries AVX-512 folding first, then SSE4.2,
 * then the portable loop, so neither special routine runs on a processor lacking its instructions.
 */
#include "core/table_fingerprint.h"

#include <array>

namespace zoruvu {
namespace {

constexpr uint32_t kReflectedPolynomial = 0x82F63B78u;

constexpr std::array<uint32_t, 256> crc_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight shifts divide one byte by the polynomial, low bit first: i = 128 reaches bit 0 at the
    // last shift, so its entry is the polynomial itself.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ kReflectedPolynomial : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr auto kCrcTable = crc_table();

bool processor_has_sse42() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  static const bool has = __builtin_cpu_supports("sse4.2");
  return has;
#else
  return false;
#endif
}

}  // namespace

bool processor_has_folding_crc() {
#if defined(__GNUC__) && defined(__x86_64__)
  // SSE4.2 is required too, because the folding code ends with the CRC instruction.
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("pclmul") &&
                          processor_has_sse42();
  return has;
#else
  return false;
#endif
}

uint32_t crc32c_portable(const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < bytes; ++i) c = kCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  // For zero bytes the inversion cancels the initial ones and gives 0.
  return ~c;
}

TableFingerprint table_fingerprint_portable(const void* data, size_t bytes) {
  return fingerprint_by_thirds(data, bytes, [](const unsigned char* p, size_t n) { return crc32c_portable(p, n); });
}

TableFingerprint table_fingerprint(const void* data, size_t bytes) {
  if (processor_has_folding_crc()) return table_fingerprint_avx512(data, bytes);
  return processor_has_sse42() ? table_fingerprint_sse42(data, bytes)
                               : table_fingerprint_portable(data, bytes);
}

}  // namespace zoruvu
