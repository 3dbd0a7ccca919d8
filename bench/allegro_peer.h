// Allegro 4 for the benchmarks that measure it as a peer, included so that its names do not
// clash with Win32's: its BITMAP, TRUE, FALSE and helper macros are renamed or dropped.
#pragma once

// Allegro's BITMAP would clash with the Win32 record of the same name.
#define ALLEGRO_NO_MAGIC_MAIN
#define BITMAP ALLEGRO_BITMAP
#include <allegro.h>
#undef BITMAP
#undef TRUE
#undef FALSE
#undef MIN
#undef MAX
#undef ABS

#include <cerrno>
#include <cstdint>
#include <vector>

namespace bench_support {

// Allegro set up once, without a display; false when it could not be.
inline bool allegro_ready() {
  static const bool ready = install_allegro(SYSTEM_NONE, &errno, nullptr) == 0;
  return ready;
}

// A size x size sprite as an Allegro bitmap of `bits` per pixel, from its pixels row by row;
// pixels of 0 (the key) become Allegro's mask colour.
inline ALLEGRO_BITMAP* allegro_sprite(const std::vector<uint32_t>& pixels, int size, int bits) {
  ALLEGRO_BITMAP* b = create_bitmap_ex(bits, size, size);
  const uint32_t mask_colour = bits == 16 ? MASK_COLOR_16 : MASK_COLOR_32;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint32_t v = pixels[static_cast<size_t>(y) * size + x];
      if (bits == 16) {
        reinterpret_cast<uint16_t*>(b->line[y])[x] = static_cast<uint16_t>(v ? v : mask_colour);
      } else {
        reinterpret_cast<uint32_t*>(b->line[y])[x] = v ? v : mask_colour;
      }
    }
  return b;
}

}  // namespace bench_support
