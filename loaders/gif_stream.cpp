#include "loaders/gif_stream.h"

#include <cstring>

#include "core/library_state.h"
#include "loaders/gif_lzw.h"
#include "core/last_error.h"
#include "loaders/loader_steps.h"
#include "zoruvu/win32.h"

namespace zoruvu {
namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageIntroducer = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr size_t kScreenDescriptorEnd = 13;
constexpr size_t kImageDescriptorBytes = 9;

// A read position that never passes the end of the data.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool has(size_t n) const { return n <= size_ - pos_; }
  bool skip(size_t n) {
    if (!has(n)) return false;
    pos_ += n;
    return true;
  }
  bool byte(uint8_t* out) {
    if (!has(1)) return false;
    *out = data_[pos_++];
    return true;
  }
  const uint8_t* here() const { return data_ + pos_; }
  size_t pos() const { return pos_; }

  // Steps over data sub-blocks up to and including the zero-length terminator and adds
  // up their payloads.
  bool skip_sub_blocks(size_t* payload) {
    *payload = 0;
    for (;;) {
      uint8_t n;
      if (!byte(&n)) return false;
      if (n == 0) return true;
      if (!skip(n)) return false;
      *payload += n;
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A LibraryHeap block whose every byte the caller writes before reading: the code data
// (joined over it) and the pixel buffer (decoded over it, see below) skip the zero fill.
void* heap_block_to_overwrite(size_t bytes) {
  void* block = LibraryHeap ? HeapAlloc(LibraryHeap, 0, bytes) : nullptr;
  if (!block) fail_out_of_memory();
  return block;
}

// The stride's padding after each row of decoded pixels, zero as in a zeroed buffer.
void zero_row_padding(uint8_t* indices, int width, int stride, int height) {
  if (stride == width) return;
  for (int y = 0; y < height; ++y) {
    std::memset(indices + static_cast<size_t>(y) * stride + width, 0,
                static_cast<size_t>(stride - width));
  }
}

uint16_t u16_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool skip_extension(ByteReader& in) {
  uint8_t label;
  if (!in.byte(&label)) return false;
  if (label == kGraphicControlLabel) {
    // Its size byte, that many bytes and the terminator; the fields are not used.
    uint8_t n;
    return in.byte(&n) && in.skip(static_cast<size_t>(n) + 1);
  }
  size_t ignored;
  return in.skip_sub_blocks(&ignored);
}

bool read_image(ByteReader& in, GifLayout* layout) {
  if (!in.has(kImageDescriptorBytes)) return false;
  const uint8_t* d = in.here();
  layout->width = u16_at(d + 4);
  layout->height = u16_at(d + 6);
  const uint8_t packed = d[8];
  layout->interlaced = (packed & 0x40) != 0;
  in.skip(kImageDescriptorBytes);
  if (packed & 0x80) {
    layout->local_count = 1 << ((packed & 7) + 1);
    layout->local_table = in.here();
    if (!in.skip(static_cast<size_t>(layout->local_count) * 3)) return false;
  }
  uint8_t min_code_size;
  if (!in.byte(&min_code_size)) return false;
  layout->min_code_size = min_code_size;
  layout->sub_blocks = in.here();
  return in.skip_sub_blocks(&layout->code_bytes);
}

}  // namespace

bool find_first_gif_image(const uint8_t* data, size_t size, GifLayout* layout) {
  *layout = GifLayout{};
  if (!data) return false;
  ByteReader in(data, size);
  if (!in.has(kScreenDescriptorEnd)) return false;
  const uint8_t screen_packed = data[10];
  layout->global_bits = (screen_packed & 7) + 1;
  in.skip(kScreenDescriptorEnd);
  if (screen_packed & 0x80) {
    layout->global_table = in.here();
    if (!in.skip(static_cast<size_t>(3) << layout->global_bits)) return false;
  }
  for (;;) {
    uint8_t introducer;
    if (!in.byte(&introducer)) return false;
    switch (introducer) {
      case kExtensionIntroducer:
        if (!skip_extension(in)) return false;
        break;
      case kImageIntroducer:
        return read_image(in, layout);
      case kTrailer:
        break;  // stepped over: the walk goes on
      default:
        return false;
    }
  }
}

void join_gif_sub_blocks(const GifLayout& layout, uint8_t* out) {
  const uint8_t* in = layout.sub_blocks;
  size_t copied = 0;
  while (copied < layout.code_bytes) {
    const size_t n = *in++;
    std::memcpy(out + copied, in, n);
    in += n;
    copied += n;
  }
  std::memset(out + copied, 0, kLzwSpareBytes);
}

uint8_t* decode_gif_indices(const GifLayout& layout) {
  if (layout.width <= 0 || layout.height <= 0) {
    fail_unreadable(true);
    return nullptr;
  }
  // Bound by the size, not by the data: an image no surface could hold is refused before
  // its pixels are allocated, whatever its code data would give.
  if (!display_makes_surface(static_cast<DWORD>(layout.width), static_cast<DWORD>(layout.height)))
    return nullptr;
  if (layout.min_code_size > kLzwMaxMinCodeSize) {
    fail_unreadable(true);
    return nullptr;
  }
  const int stride = gif_stride(layout.width);
  // The decoder writes every pixel of the image, zero where an early end code leaves it.
  uint8_t* indices = static_cast<uint8_t*>(
      heap_block_to_overwrite(static_cast<size_t>(stride) * layout.height));
  uint8_t* codes =
      static_cast<uint8_t*>(heap_block_to_overwrite(layout.code_bytes + kLzwSpareBytes));
  bool ok = false;
  if (indices && codes) {
    join_gif_sub_blocks(layout, codes);
    ok = GifLzwDecode(codes, layout.code_bytes, indices, layout.min_code_size, stride,
                      layout.width, layout.height, layout.interlaced) != 0;
    if (ok) zero_row_padding(indices, layout.width, stride, layout.height);
    else fail_unreadable(true);
  }
  library_free(codes);
  if (!ok) {
    library_free(indices);
    return nullptr;
  }
  return indices;
}

}  // namespace zoruvu
