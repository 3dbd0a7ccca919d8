/*
 * Turns rows of stored PNG bytes into 0xFFRRGGBB words, either straight from R, G, B triples or
 * through a 256-entry table that covers every byte value.
 */
#include "ole/png_rows.h"

#include <atomic>

#include "kernel/processor_features.h"

namespace zp::ole {
namespace {
std::atomic<bool> g_portable_only{false};
}

void rgb_row(const BYTE* __restrict rgb, uint32_t* __restrict words, int count) {
  for (int i = 0; i < count; ++i) words[i] = rgb_word(rgb + 3 * i);
}

IndexTable palette_table(const BYTE* rgb_entries, int count) {
  IndexTable table;
  // With a count of 0 the pointer is never used, so it may then be null.
  for (int i = 0; i < 256; ++i) table.words[i] = i < count ? rgb_word(rgb_entries + 3 * i) : 0xFF000000u;
  return table;
}

IndexTable grey_table(int bits) {
  IndexTable table;
  const uint32_t top = (1u << bits) - 1;
  for (uint32_t v = 0; v < 256; ++v) {
    // For 2 bits `top` is 3, so v = 2 gives 2 * 255 / 3 = 170, the word 0xFFAAAAAA.
    const uint32_t level = v <= top ? v * 255 / top : 0;
    table.words[v] = 0xFF000000u | level * 0x010101u;
  }
  return table;
}

void index_row(const BYTE* __restrict indices, const IndexTable& table, uint32_t* __restrict words,
               int count) {
  for (int i = 0; i < count; ++i) words[i] = table.words[indices[i]];
}

RgbRowFn choose_rgb_row() {
  return cpu_has_avx2() && !g_portable_only.load(std::memory_order_relaxed) ? rgb_row_avx2() : rgb_row;
}

void set_rgb_rows_portable_only(bool portable_only) {
  g_portable_only.store(portable_only, std::memory_order_relaxed);
}

}  // namespace zp::ole
