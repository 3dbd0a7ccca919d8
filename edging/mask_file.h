// Reading GIF mask files, shared by the mask-file builders: the file's bytes, the green of
// each palette index (the coverage of the pixels with that index) and the coverage a 16-bit
// green channel can hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "loaders/gif_stream.h"
#include "loaders/heap_buffer.h"

namespace zoruvu {

// The whole file in a LibraryHeap block; `size` is the number of bytes actually read.
// False when it cannot be opened, sized or held, or, with `require_whole`, read whole.
bool read_mask_file(const char* path, HeapBuffer<uint8_t>* data, size_t* size, bool require_whole);

// The mask's green per palette index (256 entries): the global table (or a grey ramp without
// one), then the local table over it; entries nothing filled stay 0.
void mask_greens(const GifLayout& gif, uint8_t* green);

// The coverage weight of an edge pixel: a itself at 24 and 32 bits; at 16 bits the value
// the green channel can hold, floor(floor(a * Gm / 255) * 255 / Gm).
constexpr uint32_t edge_weight(uint32_t a, uint32_t bits, uint32_t green_mask) {
  if (bits != 16 || green_mask == 0) return a;
  const uint64_t held = (static_cast<uint64_t>(a) * green_mask) / 255u;
  return static_cast<uint32_t>((held * 255u) / green_mask);
}

}  // namespace zoruvu
