// The pixel formats the library's tests make surfaces in, named as the formats are usually
// written, so that a failing case or a parameterised test says which format it ran.
#pragma once

#include <ostream>

#include "zoruvu/win32.h"

namespace zoruvu_test {

struct Format {
  const char* name;
  DWORD bits;
  DWORD red, green, blue;

  bool is_16bit_555() const { return bits == 16 && green == 0x03E0; }
  // Every bit of a pixel that belongs to a channel.
  DWORD rgb_mask() const { return red | green | blue; }
};

inline constexpr Format kRgb565{"r5g6b5", 16, 0xF800, 0x07E0, 0x001F};
inline constexpr Format kRgb555{"x1r5g5b5", 16, 0x7C00, 0x03E0, 0x001F};
inline constexpr Format kRgb888{"r8g8b8", 24, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr Format kXrgb8888{"x8r8g8b8", 32, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr Format kIndexed8{"p8", 8, 0, 0, 0};

// The formats every pixel loop of the library draws in.
inline constexpr Format kAllFormats[] = {kRgb565, kRgb555, kRgb888, kXrgb8888};

// GoogleTest prints a format by its name in failures and parameterised test names.
inline void PrintTo(const Format& f, std::ostream* out) { *out << f.name; }

// For INSTANTIATE_TEST_SUITE_P: each case is named after its format.
struct FormatName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return info.param.name;
  }
};

}  // namespace zoruvu_test
