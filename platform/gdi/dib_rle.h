// Decoding of BI_RLE8 and BI_RLE4 data straight into a DC. Pixels the encoding skips (by
// deltas, early ends of line or an early end of bitmap) keep what the DC had.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/device_context.h"
#include "gdi/dib_info.h"
#include "gdi/dib_placement.h"

namespace zp::gdi {

// Reads at most `size` bytes of `data`. `table` maps colour indices to the DC's pixel values.
void draw_rle(const DibInfo& dib, const BYTE* data, size_t size, const DibPlacement& place,
              const uint32_t* table, DeviceContext& dc);

}  // namespace zp::gdi
