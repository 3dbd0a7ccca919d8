// What the processor offers, asked once.
#pragma once

namespace zoruvu {

// True when the processor runs AVX2 code (never on other architectures).
bool processor_has_avx2();
// True when the processor runs the files built for AVX-512: F, BW, DQ and VL, with BMI2.
bool processor_has_avx512();

}  // namespace zoruvu
