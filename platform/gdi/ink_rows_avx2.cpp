// The ink rows built for AVX2: the portable body, vectorised 32 mask bytes at a time.
#include "gdi/ink_rows.h"

namespace zp::gdi {
namespace {

template <int Bytes>
void ink_row(BYTE* row, const uint8_t* mask, int64_t count, uint32_t value) {
  ink_row_body<Bytes>(row, mask, count, value);
}

}  // namespace

InkRowFn ink_row_avx2(int bytes) {
  switch (bytes) {
    case 1: return ink_row<1>;
    case 2: return ink_row<2>;
    case 3: return ink_row<3>;
    case 4: return ink_row<4>;
    default: return nullptr;
  }
}

}  // namespace zp::gdi
