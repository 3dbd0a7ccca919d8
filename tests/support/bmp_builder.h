// Small Windows bitmap files built in memory for loader tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace bmp_test {

inline void put16(std::vector<uint8_t>& f, size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); }
inline void put32(std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); }

// A BITMAPINFOHEADER file. `rows_top_down` holds height rows of width pixels: 0x00RRGGBB
// at 24 bits, palette indices at 8 bits (with `palette` as 0x00RRGGBB entries). A negative
// `stored_height` stores the rows top-down.
inline std::vector<uint8_t> make_bmp(int width, int stored_height, int bits,
                                     const std::vector<std::vector<uint32_t>>& rows_top_down,
                                     const std::vector<uint32_t>& palette = {}) {
  const int height = stored_height < 0 ? -stored_height : stored_height;
  const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t table = palette.size() * 4;
  const size_t offset = 14 + 40 + table;
  std::vector<uint8_t> f(offset + stride * height, 0);
  f[0] = 'B';
  f[1] = 'M';
  put32(f, 2, static_cast<uint32_t>(f.size()));
  put32(f, 10, static_cast<uint32_t>(offset));
  put32(f, 14, 40);
  put32(f, 18, static_cast<uint32_t>(width));
  put32(f, 22, static_cast<uint32_t>(stored_height));
  put16(f, 26, 1);
  put16(f, 28, static_cast<uint16_t>(bits));
  put32(f, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) put32(f, 54 + 4 * i, palette[i]);
  for (int y = 0; y < height; ++y) {
    const int stored_row = stored_height < 0 ? y : height - 1 - y;
    uint8_t* row = &f[offset + stride * stored_row];
    for (int x = 0; x < width; ++x) {
      const uint32_t v = rows_top_down[y][x];
      if (bits == 24) {
        row[3 * x] = static_cast<uint8_t>(v);
        row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
      } else {
        row[x] = static_cast<uint8_t>(v);
      }
    }
  }
  return f;
}

}  // namespace bmp_test
