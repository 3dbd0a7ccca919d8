#include "loaders/gif_lzw.h"

#include <cstring>

#include "core/library_state.h"
#include "zoruvu/win32.h"

namespace zoruvu {
namespace {

// The calling thread's scratch block, made on its first decode. Without a TLS slot the
// block lives for one decode only.
class ScratchBlock {
 public:
  ScratchBlock() {
    if (DecoderTlsIndex != TLS_OUT_OF_INDEXES) {
      block_ = static_cast<uint8_t*>(TlsGetValue(DecoderTlsIndex));
      if (block_) return;
      block_ = static_cast<uint8_t*>(library_alloc(kLzwScratchBytes));
      if (block_ && !TlsSetValue(DecoderTlsIndex, block_)) owned_ = true;
      return;
    }
    block_ = static_cast<uint8_t*>(library_alloc(kLzwScratchBytes));
    owned_ = true;
  }
  ~ScratchBlock() {
    if (owned_) library_free(block_);
  }
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;

  uint8_t* get() const { return block_; }

 private:
  uint8_t* block_ = nullptr;
  bool owned_ = false;
};

// Lays decoded strings into the pixel buffer in GIF row order.
class PixelCursor {
 public:
  PixelCursor(uint8_t* pixels, int stride, int width, int height, bool interlaced)
      : pixels_(pixels), stride_(stride), width_(width), height_(height),
        interlaced_(interlaced), row_start_(pixels) {}

  // Puts stack[n - 1] down to stack[0] into the image. The caller never passes more
  // pixels than the image has left, so every row reached lies inside it.
  void put_reversed(const uint8_t* stack, int n) {
    while (n > 0) {
      if (column_ == width_) next_row();
      int k = width_ - column_;
      if (k > n) k = n;
      uint8_t* out = row_start_ + column_;
      const uint8_t* in = stack + n - 1;
      for (int i = 0; i < k; ++i) out[i] = in[-i];
      column_ += k;
      n -= k;
    }
  }

 private:
  void next_row() {
    row_ = next_gif_row(row_, height_, interlaced_);
    column_ = 0;
    row_start_ = pixels_ + static_cast<ptrdiff_t>(row_) * stride_;
  }

  uint8_t* pixels_;
  int stride_;
  int width_;
  int height_;
  bool interlaced_;
  int row_ = 0;
  int column_ = 0;
  uint8_t* row_start_;
};

// Reads one code of `size` bits at `bit`: the little-endian word at byte bit / 8, shifted
// by bit mod 8 and masked. The load may touch the spare bytes after the data.
inline uint32_t read_code(const uint8_t* codes, uint64_t bit, int size) {
  uint32_t word;
  std::memcpy(&word, codes + (bit >> 3), 4);
  return (word >> (bit & 7)) & ((1u << size) - 1u);
}

}  // namespace

int GifLzwDecode(const uint8_t* codes, size_t code_bytes, uint8_t* pixels, int min_code_size,
                 int stride, int width, int height, bool interlaced) {
  if (!codes || !pixels || min_code_size < 0 || min_code_size > kLzwMaxMinCodeSize) return 0;
  if (width <= 0 || height <= 0 || stride < width) return 0;
  ScratchBlock scratch;
  uint8_t* block = scratch.get();
  if (!block) return 0;
  uint16_t* prefix = reinterpret_cast<uint16_t*>(block + kLzwPrefixOffset);
  uint8_t* suffix = block + kLzwSuffixOffset;
  uint8_t* stack = block + kLzwStackOffset;

  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  int code_size = min_code_size + 1;
  int next = clear + 2;
  int previous = clear;
  const uint64_t bit_limit = static_cast<uint64_t>(code_bytes) * 8;
  uint64_t bit = 0;
  const int64_t total = static_cast<int64_t>(width) * height;
  int64_t written = 0;
  PixelCursor cursor(pixels, stride, width, height, interlaced);

  while (written < total) {
    if (bit + code_size > bit_limit) return 0;  // the data ends before the image does
    const int code = static_cast<int>(read_code(codes, bit, code_size));
    bit += code_size;
    if (code == end) break;
    if (code == clear) {
      code_size = min_code_size + 1;
      next = clear + 2;
      previous = clear;
      continue;
    }
    // The string of `code`, last pixel first. A code not yet in the table stands for the
    // previous string plus that string's first pixel, which goes into slot 0.
    int current;
    int depth;
    if (code < next) {
      current = code;
      depth = 0;
    } else {
      current = previous;
      depth = 1;
    }
    while (current >= clear + 2) {
      if (depth > kLzwMaxDepth) return 0;
      stack[depth++] = suffix[current];
      current = prefix[current];
    }
    if (depth > kLzwMaxDepth) return 0;
    stack[depth++] = static_cast<uint8_t>(current);
    if (code >= next) stack[0] = static_cast<uint8_t>(current);

    if (previous != clear) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = static_cast<uint8_t>(current);
      if (++next == kLzwTableEntries) return 0;
      if (next >= (1 << code_size) && code_size < 12) ++code_size;
    }
    previous = code;

    int n = depth;
    if (n > total - written) n = static_cast<int>(total - written);
    cursor.put_reversed(stack, n);
    written += n;
  }
  // Above 2^31 bits (256 MiB of codes) the count no longer fits the result; any positive
  // value still reads as success.
  return bit > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(bit);
}

}  // namespace zoruvu
