// The narrow approach kernels, compiled with AVX2 so that the compiler's vectorised loop
// runs eight pixels at a time; the arithmetic is the portable template's.
#include "transitions/approach_blend.h"

namespace zoruvu {
namespace {

struct Avx2 {};  // internal linkage: these instances stay apart from the portable ones

}  // namespace

ApproachRow approach_row_avx2(int bytes) {
  switch (bytes) {
    case 2: return &approach_row<PixelStorage<2>, true, Avx2>;
    case 4: return &approach_row<PixelStorage<4>, true, Avx2>;
    default: return nullptr;
  }
}

}  // namespace zoruvu
