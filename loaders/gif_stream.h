// The layout of a GIF's first image: the block walk up to the first image descriptor and
// the sizes of everything the decoder needs, every read bounded by the data's real size.
// Shared by the GIF picture loaders and the mask-file edge builders.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zoruvu {

// Where the parts of a GIF's first image lie; every pointer points into the data.
struct GifLayout {
  int global_bits = 0;                  // g = N + 1, taken whether or not the table exists
  const uint8_t* global_table = nullptr;  // 2^g RGB triples, or null without a global table
  int width = 0;
  int height = 0;
  bool interlaced = false;
  int local_count = 0;                  // entries of the local table; 0 without one
  const uint8_t* local_table = nullptr;   // local_count RGB triples
  int min_code_size = 0;
  const uint8_t* sub_blocks = nullptr;  // the first sub-block's size byte
  size_t code_bytes = 0;                // payload bytes of all sub-blocks together
};

// Rows of the decoded index buffer are the image width rounded up to a multiple of 4.
constexpr int gif_stride(int width) { return (width + 3) & ~3; }

// Walks `size` bytes of GIF data: the screen descriptor, the global table, then one block
// at a time (extensions skipped, trailers stepped over) up to the first image descriptor,
// whose local table, minimum code size and sub-blocks it measures. False when the data
// ends anywhere before the image's last sub-block terminator, or at a block byte other
// than 0x21, 0x2C and 0x3B.
bool find_first_gif_image(const uint8_t* data, size_t size, GifLayout* layout);

// Copies the payloads of the image's sub-blocks back to back into `out`, which holds
// code_bytes + kLzwSpareBytes bytes; the spare bytes are zeroed.
void join_gif_sub_blocks(const GifLayout& layout, uint8_t* out);

// Decodes the first image into a new LibraryHeap buffer of gif_stride(width) x height
// palette indices, row r at r x stride, zero wherever the code data puts no pixel (the
// rows' padding, and the rest of the image after an early end code); null when the image
// has no pixels, is larger than any surface the display makes (asked before anything is
// allocated, so a small file claiming a huge image costs nothing), a buffer cannot be
// allocated or the decoder fails. The caller frees the buffer with library_free.
uint8_t* decode_gif_indices(const GifLayout& layout);

}  // namespace zoruvu
