// The portable ink rows and the choice between them and the AVX2 build.
#include "gdi/ink_rows.h"

#include <atomic>

#include "kernel/processor_features.h"

namespace zp::gdi {
namespace {

// Relaxed order is enough because the flag publishes no other data.
std::atomic<bool> g_portable_only{false};

// Gives the always-inlined body a function whose address can be returned, one for each pixel size.
template <int Bytes>
void ink_row(BYTE* row, const uint8_t* mask, int64_t count, uint32_t value) {
  ink_row_body<Bytes>(row, mask, count, value);
}

InkRowFn ink_row_portable(int bytes) {
  switch (bytes) {
    case 1: return ink_row<1>;
    case 2: return ink_row<2>;
    case 3: return ink_row<3>;
    case 4: return ink_row<4>;
    default: return nullptr;
  }
}

}  // namespace

// The flag affects later choices only; a kernel already handed out stays in use. Sizes outside 1
// to 4 give null.
InkRowFn choose_ink_row(int bytes) {
  if (!g_portable_only.load(std::memory_order_relaxed) && cpu_has_avx2()) return ink_row_avx2(bytes);
  return ink_row_portable(bytes);
}

void set_ink_rows_portable_only(bool portable_only) {
  g_portable_only.store(portable_only, std::memory_order_relaxed);
}

}  // namespace zp::gdi
