// What the processor offers, asked once.
#pragma once

namespace zoruvu {

// True when the processor runs AVX2 code (never on other architectures).
bool processor_has_avx2();

}  // namespace zoruvu
