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
      block_ = static_cast<uint8_t*>(library_alloc(kLzwBlockBytes));
      if (block_ && !TlsSetValue(DecoderTlsIndex, block_)) owned_ = true;
      return;
    }
    block_ = static_cast<uint8_t*>(library_alloc(kLzwBlockBytes));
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

// Each code's whole string, kept beside the prefix and suffix tables so that a code's
// pixels go down in one copy instead of a walk through the prefix chain.
//   head:   the string's first 8 pixels, zero past its length
//   where:  offset in the pixel buffer of an earlier copy of the whole string, lying in
//           one row, or kNowhere; only read for strings longer than 8
//   length: the string's length
struct StringTable {
  uint64_t head[kLzwStringCodes];
  uint32_t where[kLzwStringCodes];
  uint16_t length[kLzwStringCodes];
};
static_assert(sizeof(StringTable) == kLzwBlockBytes - kLzwStringTableOffset,
              "the string table fills the block after the reference tables");
constexpr uint32_t kNowhere = 0xFFFFFFFFu;

inline void copy8(uint8_t* out, const void* in) { std::memcpy(out, in, 8); }

// Where decoded pixels go, in GIF row order. Writes stay inside the width x height area;
// the wide stores of the fast paths may run up to 7 pixels ahead of the write position
// within the current row, onto pixels that later strings overwrite (see clean_ahead).
class PixelCursor {
 public:
  PixelCursor(uint8_t* pixels, int stride, int width, int height, bool interlaced)
      : pixels_(pixels), end_(pixels + static_cast<ptrdiff_t>(stride) * height),
        stride_(stride), height_(height), width_(width), interlaced_(interlaced),
        row_start_(pixels), row_end_(pixels + width), out_(pixels) {}

  // Moves to the next row once the current one is full. Call only while pixels are left.
  void enter_row() {
    if (out_ == row_end_) next_row();
  }
  uint32_t offset() const { return static_cast<uint32_t>(out_ - pixels_); }
  int column() const { return static_cast<int>(out_ - row_start_); }
  int width() const { return width_; }
  const uint8_t* at(uint32_t offset) const { return pixels_ + offset; }

  // A string of at most 8 pixels, all in this row: one 8-byte store.
  bool put_short(uint64_t head, int n) {
    if (row_end_ - out_ < 8) return false;
    copy8(out_, &head);
    out_ += n;
    return true;
  }

  // A string held whole in one row of the buffer at `offset`, copied 8 bytes at a time when
  // both the copy's rounded-up length fits this row and its source lies in the buffer.
  // The source ends at least 8 pixels before this position, or (for the code that repeats
  // the previous string) starts at least 8 before it, so the forward copy reads every pixel
  // after it is written.
  bool put_long(uint32_t offset, int n) {
    const ptrdiff_t rounded = (n + 7) & ~7;
    const uint8_t* in = pixels_ + offset;
    if (row_end_ - out_ < rounded || end_ - in < rounded) return false;
    for (ptrdiff_t i = 0; i < rounded; i += 8) copy8(out_ + i, in + i);
    out_ += n;
    return true;
  }

  // Exactly n pixels from `in`, first pixel first, across rows as needed; the caller
  // passes no more than the image has left. Byte by byte, so a source overlapping the
  // pixels being written (the repeated previous string) reads what was just written.
  void put_forward(const uint8_t* in, int n) {
    while (n > 0) {
      enter_row();
      int k = static_cast<int>(row_end_ - out_);
      if (k > n) k = n;
      for (int i = 0; i < k; ++i) out_[i] = in[i];
      out_ += k;
      in += k;
      n -= k;
    }
  }

  // Puts stack[n - 1] down to stack[0] into the image, as put_forward.
  void put_reversed(const uint8_t* stack, int n) {
    while (n > 0) {
      enter_row();
      int k = static_cast<int>(row_end_ - out_);
      if (k > n) k = n;
      const uint8_t* in = stack + n - 1;
      for (int i = 0; i < k; ++i) out_[i] = in[-i];
      out_ += k;
      n -= k;
    }
  }

  // After a stream that ends before the image is full: the pixels the last wide store ran
  // ahead onto go back to zero, as the caller handed them in.
  void clean_ahead() {
    ptrdiff_t k = row_end_ - out_;
    if (k > 7) k = 7;
    if (k > 0) std::memset(out_, 0, static_cast<size_t>(k));
  }

 private:
  void next_row() {
    row_ = next_gif_row(row_, height_, interlaced_);
    row_start_ = pixels_ + static_cast<ptrdiff_t>(row_) * stride_;
    row_end_ = row_start_ + width_;
    out_ = row_start_;
  }

  uint8_t* const pixels_;
  const uint8_t* const end_;
  const int stride_;
  const int height_;
  const int width_;
  const bool interlaced_;
  int row_ = 0;
  uint8_t* row_start_;
  uint8_t* row_end_;
  uint8_t* out_;
};

// Reads one code of `size` bits at `bit`: the little-endian word at byte bit / 8, shifted
// by bit mod 8 and masked. The load may touch the spare bytes after the data.
inline uint32_t read_code(const uint8_t* codes, uint64_t bit, int size) {
  uint32_t word;
  std::memcpy(&word, codes + (bit >> 3), 4);
  return (word >> (bit & 7)) & ((1u << size) - 1u);
}

// The code tables and the decoding state between codes.
struct LzwState {
  uint16_t* prefix;
  uint8_t* suffix;
  uint8_t* stack;
  StringTable* strings;
  int clear;
  int min_code_size;
  int code_size;
  int next;
  int previous;
  // The previous code's string and where its first pixel went.
  uint64_t previous_head = 0;
  int previous_length = 0;
  uint32_t previous_offset = 0;
  int previous_column = 0;

  void reset() {
    code_size = min_code_size + 1;
    next = clear + 2;
    previous = clear;
  }

  // One more table entry; false when the next free code reaches the table's end.
  bool add_entry(int first) {
    prefix[next] = static_cast<uint16_t>(previous);
    suffix[next] = static_cast<uint8_t>(first);
    if (++next == kLzwTableEntries) return false;
    if (next >= (1 << code_size) && code_size < 12) ++code_size;
    return true;
  }

  // The string of `code` on the stack, last pixel first, through the prefix chain; a code
  // not yet in the table stands for the previous string plus that string's first pixel,
  // which goes into slot 0. Returns the depth, or 0 for a chain deeper than the stack.
  int walk(int code, int* first) const {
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
    *first = current;
    return depth;
  }
};

// One code the way the reference decoder takes it: the string from the prefix chain as
// the tables stand now, then the new entry. Used for every code after one that is neither
// in the table nor the next free code, up to the next clear code, since such a code's
// strings can change as later entries overwrite the ones its chain passes through.
// Returns the number of pixels written, or -1 on failure.
int decode_by_walk(LzwState& s, PixelCursor& cursor, int code, int64_t left) {
  int first;
  const int depth = s.walk(code, &first);
  if (depth == 0) return -1;
  if (s.previous != s.clear && !s.add_entry(first)) return -1;
  s.previous = code;
  const int n = depth > left ? static_cast<int>(left) : depth;
  cursor.put_reversed(s.stack, n);
  return n;
}

// One code of a well-formed stream: a code in the table or the next free code, after a
// code that is not the clear code. The new entry is made first (it is the code's own
// string when the code is the next free one), then the string goes down in one copy:
// a wide store for up to 8 pixels, an 8-byte copy from the string's earlier place for
// longer ones, and exact copies near the end of a row. Returns the number of pixels
// written, or -1 on failure.
inline int decode_from_table(LzwState& s, PixelCursor& cursor, int code, int64_t left) {
  StringTable& t = *s.strings;
  uint64_t head = 0;
  int length = 0;
  uint32_t where = kNowhere;
  if (code < s.next) {
    head = t.head[code];
    length = t.length[code];
    where = t.where[code];
  }
  const int first = code < s.next ? static_cast<int>(head & 0xFF)
                                  : static_cast<int>(s.previous_head & 0xFF);
  if (s.previous != s.clear) {
    const int entry = s.next;
    const int n = s.previous_length;
    const uint64_t entry_head =
        n < 8 ? s.previous_head | static_cast<uint64_t>(first) << (8 * n) : s.previous_head;
    const int entry_length = n + 1;
    // The previous string and this code's first pixel lie together when both went into
    // the previous string's row.
    const uint32_t entry_where =
        s.previous_column + entry_length <= cursor.width() ? s.previous_offset : kNowhere;
    if (entry < kLzwStringCodes) {
      t.head[entry] = entry_head;
      t.length[entry] = static_cast<uint16_t>(entry_length);
      t.where[entry] = entry_where;
    }
    if (!s.add_entry(first)) return -1;
    if (code == entry) {
      head = entry_head;
      length = entry_length;
      where = entry_where;
    }
  }
  s.previous = code;

  cursor.enter_row();
  s.previous_head = head;
  s.previous_length = length;
  s.previous_offset = cursor.offset();
  s.previous_column = cursor.column();
  // A string cut at the image's end keeps its last n pixels, as the reversed stack does.
  const int n = length > left ? static_cast<int>(left) : length;
  if (length <= 8) {
    if (cursor.put_short(head, length)) return length;
    uint8_t bytes[8];
    std::memcpy(bytes, &head, 8);
    cursor.put_forward(bytes + (length - n), n);
    return n;
  }
  if (where != kNowhere) {
    if (cursor.put_long(where, length)) return length;
    cursor.put_forward(cursor.at(where) + (length - n), n);
    return n;
  }
  int ignored;
  const int depth = s.walk(code, &ignored);
  if (depth == 0) return -1;
  cursor.put_reversed(s.stack, n);
  return n;
}

}  // namespace

int GifLzwDecode(const uint8_t* codes, size_t code_bytes, uint8_t* pixels, int min_code_size,
                 int stride, int width, int height, bool interlaced) {
  if (!codes || !pixels || min_code_size < 0 || min_code_size > kLzwMaxMinCodeSize) return 0;
  if (width <= 0 || height <= 0 || stride < width) return 0;
  ScratchBlock scratch;
  uint8_t* block = scratch.get();
  if (!block) return 0;

  LzwState s;
  s.prefix = reinterpret_cast<uint16_t*>(block + kLzwPrefixOffset);
  s.suffix = block + kLzwSuffixOffset;
  s.stack = block + kLzwStackOffset;
  s.strings = reinterpret_cast<StringTable*>(block + kLzwStringTableOffset);
  s.clear = 1 << min_code_size;
  s.min_code_size = min_code_size;
  s.reset();
  for (int c = 0; c < s.clear; ++c) {
    s.strings->head[c] = static_cast<uint8_t>(c);
    s.strings->length[c] = 1;
  }
  const int end = s.clear + 1;
  const uint64_t bit_limit = static_cast<uint64_t>(code_bytes) * 8;
  uint64_t bit = 0;
  const int64_t total = static_cast<int64_t>(width) * height;
  int64_t written = 0;
  bool by_walk = false;
  PixelCursor cursor(pixels, stride, width, height, interlaced);

  while (written < total) {
    if (bit + s.code_size > bit_limit) return 0;  // the data ends before the image does
    const int code = static_cast<int>(read_code(codes, bit, s.code_size));
    bit += s.code_size;
    if (code == end) {
      cursor.clean_ahead();
      break;
    }
    if (code == s.clear) {
      s.reset();
      by_walk = false;
      continue;
    }
    if (code > s.next || (code == s.next && s.previous == s.clear)) by_walk = true;
    const int n = by_walk ? decode_by_walk(s, cursor, code, total - written)
                          : decode_from_table(s, cursor, code, total - written);
    if (n < 0) return 0;
    written += n;
  }
  // Above 2^31 bits (256 MiB of codes) the count no longer fits the result; any positive
  // value still reads as success.
  return bit > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(bit);
}

}  // namespace zoruvu
