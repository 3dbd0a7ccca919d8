// Pixel buffers of decoded resources, taken without letting an allocation failure escape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace zp {

// Sizes `pixels` for `count` zeroed pixels; false when the memory cannot be had.
inline bool try_size(std::vector<uint32_t>& pixels, size_t count) {
  try {
    pixels.assign(count, 0);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace zp
