// The fingerprint's three CRC32C chains with the SSE4.2 instruction, interleaved: each
// chain takes eight bytes a step (four on 32-bit processors), so the three run side by side.
#include <nmmintrin.h>

#include <cstring>

#include "core/table_fingerprint.h"

namespace zoruvu {
namespace {

#if defined(__x86_64__)
using Word = uint64_t;
inline uint32_t step(uint32_t c, Word w) { return static_cast<uint32_t>(_mm_crc32_u64(c, w)); }
#else
using Word = uint32_t;
inline uint32_t step(uint32_t c, Word w) { return _mm_crc32_u32(c, w); }
#endif

inline Word word_at(const unsigned char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

uint32_t finish(uint32_t c, const unsigned char* p, size_t bytes) {
  for (; bytes >= sizeof(Word); bytes -= sizeof(Word), p += sizeof(Word)) c = step(c, word_at(p));
  for (; bytes > 0; --bytes, ++p) c = _mm_crc32_u8(c, *p);
  return c;
}

}  // namespace

TableFingerprint table_fingerprint_sse42(const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  const size_t third = bytes / 3;
  const unsigned char* a = p;
  const unsigned char* b = p + third;
  const unsigned char* c = p + 2 * third;
  uint32_t ca = 0xFFFFFFFFu, cb = 0xFFFFFFFFu, cc = 0xFFFFFFFFu;
  const size_t steps = third / sizeof(Word);
  for (size_t i = 0; i < steps; ++i) {
    const size_t at = i * sizeof(Word);
    ca = step(ca, word_at(a + at));
    cb = step(cb, word_at(b + at));
    cc = step(cc, word_at(c + at));
  }
  const size_t done = steps * sizeof(Word);
  ca = finish(ca, a + done, third - done);
  cb = finish(cb, b + done, third - done);
  cc = finish(cc, c + done, bytes - 2 * third - done);
  return TableFingerprint{{~ca, ~cb, ~cc}, bytes};
}

}  // namespace zoruvu
