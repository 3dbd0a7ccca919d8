// Fingerprints of tables the host owns. A derived form of such a table (the span plan of a
// run table, say) may be kept between calls only if each use checks it against the table
// as it is now: the same pointer, the same length and the same fingerprint of the bytes.
//
// The fingerprint is the CRC32C (Castagnoli polynomial, reflected, initial and final value
// all ones) of each third of the bytes, the last third taking what does not divide: three
// chains that the processor runs side by side, at several bytes a cycle with the SSE4.2
// instruction, and faster still by carry-less multiplication where the processor has it. Any change of up to 32 consecutive bits within a third changes its CRC.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zoruvu {

struct TableFingerprint {
  uint32_t crc[3];
  size_t bytes;

  bool operator==(const TableFingerprint& o) const {
    return bytes == o.bytes && crc[0] == o.crc[0] && crc[1] == o.crc[1] && crc[2] == o.crc[2];
  }
  bool operator!=(const TableFingerprint& o) const { return !(*this == o); }
};

// The fingerprint from a CRC32C of a stretch of bytes, crc(first byte, count).
template <class Crc>
TableFingerprint fingerprint_by_thirds(const void* data, size_t bytes, Crc&& crc) {
  const auto* p = static_cast<const unsigned char*>(data);
  const size_t third = bytes / 3;
  return TableFingerprint{{crc(p, third), crc(p + third, third), crc(p + 2 * third, bytes - 2 * third)},
                          bytes};
}

// The CRC32C of `bytes` bytes, one byte at a time through a table: the reference.
uint32_t crc32c_portable(const void* data, size_t bytes);

// The fingerprint through the portable CRC, through the instruction (only on processors
// with SSE4.2) and by carry-less multiplication (only on processors with AVX-512 and
// VPCLMULQDQ); all give the same value.
TableFingerprint table_fingerprint_portable(const void* data, size_t bytes);
TableFingerprint table_fingerprint_sse42(const void* data, size_t bytes);
TableFingerprint table_fingerprint_avx512(const void* data, size_t bytes);
bool processor_has_folding_crc();

// The fingerprint by the fastest form this processor runs.
TableFingerprint table_fingerprint(const void* data, size_t bytes);

}  // namespace zoruvu
