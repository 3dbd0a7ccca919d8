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

// The tables of one decode, all in the thread's scratch block.
struct LzwTables {
  explicit LzwTables(uint8_t* block)
      : prefix(reinterpret_cast<uint16_t*>(block + kLzwPrefixOffset)),
        suffix(block + kLzwSuffixOffset),
        stack(block + kLzwStackOffset),
        strings(reinterpret_cast<StringTable*>(block + kLzwStringTableOffset)) {}
  uint16_t* prefix;
  uint8_t* suffix;
  uint8_t* stack;
  StringTable* strings;
};

inline void copy8(uint8_t* out, const void* in) { std::memcpy(out, in, 8); }

// Where decoded pixels go, in GIF row order. The decoding loop keeps `out` and `row_end`
// in registers and hands them back here for the rarer moves. Writes stay inside the
// width x height area; the wide stores of the fast paths may run up to 7 pixels ahead of
// `out` within the current row, onto pixels that later strings overwrite (see clear_rest).
struct PixelCursor {
  PixelCursor(uint8_t* pixels, int stride, int width, int height, bool interlaced)
      : pixels(pixels), end(pixels + static_cast<ptrdiff_t>(stride) * height), stride(stride),
        width(width), height(height), interlaced(interlaced), out(pixels),
        row_end(pixels + width) {}

  uint8_t* const pixels;
  const uint8_t* const end;
  const int stride;
  const int width;
  const int height;
  const bool interlaced;
  int row = 0;
  uint8_t* out;
  uint8_t* row_end;
  uint32_t string_where = 0;

  // Moves to the next row once the current one is full. Call only while pixels are left.
  void enter_row() {
    if (out == row_end) {
      row = next_gif_row(row, height, interlaced);
      out = pixels + static_cast<ptrdiff_t>(row) * stride;
      row_end = out + width;
    }
  }

  // A string held whole in one row of the buffer at `in`, copied 8 bytes at a time when
  // the copy's rounded-up length fits this row and its source lies in the buffer. The
  // source ends before `out`, or (for the code that repeats the previous string) starts
  // before it; starting at least 8 before it, the forward copy reads every pixel after it
  // is written.
  bool put_long(const uint8_t* in, int n) {
    const ptrdiff_t rounded = (n + 7) & ~7;
    if (row_end - out < rounded || end - in < rounded) return false;
    if (in < out && out - in < 8) return false;
    for (ptrdiff_t i = 0; i < rounded; i += 8) copy8(out + i, in + i);
    out += n;
    return true;
  }

  // Exactly n pixels from `in`, first pixel first, across rows as needed; the caller
  // passes no more than the image has left. Byte by byte, so a source overlapping the
  // pixels being written (the repeated previous string) reads what was just written.
  void put_forward(const uint8_t* in, int n) {
    while (n > 0) {
      enter_row();
      int k = static_cast<int>(row_end - out);
      if (k > n) k = n;
      for (int i = 0; i < k; ++i) out[i] = in[i];
      out += k;
      in += k;
      n -= k;
    }
  }

  // Puts stack[n - 1] down to stack[0] into the image, as put_forward.
  void put_reversed(const uint8_t* stack, int n) {
    while (n > 0) {
      enter_row();
      int k = static_cast<int>(row_end - out);
      if (k > n) k = n;
      const uint8_t* in = stack + n - 1;
      for (int i = 0; i < k; ++i) out[i] = in[-i];
      out += k;
      n -= k;
    }
  }

  // After a stream that ends before the image is full: the rest of this row and every
  // row after it in GIF order become zero, which also clears the pixels the last wide
  // store ran ahead onto.
  void clear_rest() {
    std::memset(out, 0, static_cast<size_t>(row_end - out));
    for (int r = next_gif_row(row, height, interlaced); r < height;
         r = next_gif_row(r, height, interlaced)) {
      std::memset(pixels + static_cast<ptrdiff_t>(r) * stride, 0, static_cast<size_t>(width));
    }
  }
};

// Reads one code of `size` bits at `bit`: the little-endian word at byte bit / 8, shifted
// by bit mod 8 and masked. The load may touch the spare bytes after the data.
inline int read_code(const uint8_t* codes, uint64_t bit, int size) {
  uint32_t word;
  std::memcpy(&word, codes + (bit >> 3), 4);
  return static_cast<int>((word >> (bit & 7)) & ((1u << size) - 1u));
}

// The string of a code in the table on the stack, last pixel first, through the prefix
// chain; `current` starts at the code (or the previous code, with slot 0 kept for the
// string's last pixel: then depth starts at 1). Returns the depth, or 0 for a chain deeper
// than the stack (a table that loops). *first is the string's first pixel.
int walk_chain(const LzwTables& t, int clear, int current, int depth, int* first) {
  while (current >= clear + 2) {
    if (depth > kLzwMaxDepth) return 0;
    t.stack[depth++] = t.suffix[current];
    current = t.prefix[current];
  }
  if (depth > kLzwMaxDepth) return 0;
  t.stack[depth++] = static_cast<uint8_t>(current);
  *first = current;
  return depth;
}

// A string the decoding loop does not store at once: longer than 8 pixels, too close to
// the row's end for a wide store, or cut at the image's end (keeping its last `left`
// pixels, as the reversed stack does). `where` is an earlier copy or kNowhere, when the
// prefix chain gives the pixels. Returns the number of pixels written, or -1 for a chain
// deeper than the stack; c.string_where becomes where the string now lies whole with the
// pixel after it, or kNowhere.
[[gnu::noinline]] int put_string(PixelCursor& c, const LzwTables& t, int clear, int code,
                                 uint64_t head, int length, uint32_t where, int64_t left) {
  const uint8_t* start = c.out;
  const bool fits = c.row_end - start > length;  // the next string's first pixel as well
  c.string_where = fits ? static_cast<uint32_t>(start - c.pixels) : kNowhere;
  const int n = length > left ? static_cast<int>(left) : length;
  if (length <= 8) {
    uint8_t bytes[8];
    std::memcpy(bytes, &head, 8);
    c.put_forward(bytes + (length - n), n);
  } else if (where != kNowhere && n == length) {
    if (!c.put_long(c.pixels + where, length)) c.put_forward(c.pixels + where, length);
  } else {
    // Also the string cut at the image's end: for the repeated previous string its last
    // pixel would come from the place its first one is about to go.
    int first;
    if (walk_chain(t, clear, code, 0, &first) == 0) return -1;
    c.put_reversed(t.stack, n);
  }
  return n;
}

// The decoding state a stretch of codes hands on.
struct LzwStream {
  const uint8_t* codes;
  uint64_t bit_limit;
  uint64_t bit;
  int64_t left;  // pixels the image still needs
};

enum class StretchEnd { kClear, kEndCode, kImageFull, kFailed };

// Codes the way the reference decoder takes them, each string from the prefix chain as
// the tables stand now, from `code` (read already) up to the next clear code. Used once a
// code is neither in the table nor the next free code: from then on a string can change
// as later entries overwrite the ones its chain passes through, so strings kept whole no
// longer hold.
[[gnu::noinline]] StretchEnd decode_by_walk(LzwStream& s, PixelCursor& c, const LzwTables& t,
                                            int min_code_size, int code, int code_size,
                                            int next, int previous) {
  const int clear = 1 << min_code_size;
  for (;;) {
    int first;
    const int depth = code < next ? walk_chain(t, clear, code, 0, &first)
                                  : walk_chain(t, clear, previous, 1, &first);
    if (depth == 0) return StretchEnd::kFailed;
    if (code >= next) t.stack[0] = static_cast<uint8_t>(first);
    if (previous != clear) {
      t.prefix[next] = static_cast<uint16_t>(previous);
      t.suffix[next] = static_cast<uint8_t>(first);
      if (++next == kLzwTableEntries) return StretchEnd::kFailed;
      if (next >= (1 << code_size) && code_size < 12) ++code_size;
    }
    previous = code;
    const int n = depth > s.left ? static_cast<int>(s.left) : depth;
    c.put_reversed(t.stack, n);
    s.left -= n;
    if (s.left == 0) return StretchEnd::kImageFull;

    if (s.bit + code_size > s.bit_limit) return StretchEnd::kFailed;
    code = read_code(s.codes, s.bit, code_size);
    s.bit += code_size;
    if (code == clear + 1) return StretchEnd::kEndCode;
    if (code == clear) return StretchEnd::kClear;
  }
}

// The result for `bit` code bits consumed. Above 2^31 bits (256 MiB of codes) the count no
// longer fits; any positive value still reads as success.
int bits_result(uint64_t bit) { return bit > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(bit); }

}  // namespace

// The loop takes one code at a time. A code in the table, or the next free code after a
// code other than clear, is the well-formed case: the new entry is made first (the next
// free code's own string), then the code's string goes down as one 8-byte store of its
// head when it has at most 8 pixels and the row has room, or as two 8-byte copies from its
// earlier place when it has 9 to 16; put_string takes the rest.
int GifLzwDecode(const uint8_t* codes, size_t code_bytes, uint8_t* pixels, int min_code_size,
                 int stride, int width, int height, bool interlaced) {
  if (!codes || !pixels || min_code_size < 0 || min_code_size > kLzwMaxMinCodeSize) return 0;
  if (width <= 0 || height <= 0 || stride < width) return 0;
  ScratchBlock scratch;
  if (!scratch.get()) return 0;
  const LzwTables t(scratch.get());
  StringTable& strings = *t.strings;

  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  for (int c = 0; c < clear; ++c) {
    strings.head[c] = static_cast<uint8_t>(c);
    strings.length[c] = 1;
  }
  int code_size = min_code_size + 1;
  int next = clear + 2;
  int previous = clear;
  // The previous code's string, and where it lies whole with the pixel after it.
  uint64_t previous_head = 0;
  int previous_length = 0;
  uint32_t previous_where = kNowhere;

  LzwStream s{codes, static_cast<uint64_t>(code_bytes) * 8, 0,
              static_cast<int64_t>(width) * height};
  PixelCursor c(pixels, stride, width, height, interlaced);
  uint8_t* out = c.out;
  uint8_t* row_end = c.row_end;
  uint64_t bit = 0;
  int64_t left = s.left;

  while (left > 0) {
    if (bit + code_size > s.bit_limit) return 0;  // the data ends before the image does
    const int code = read_code(codes, bit, code_size);
    bit += code_size;
    if (code == end) {
      c.out = out;
      c.row_end = row_end;
      c.clear_rest();
      break;
    }
    if (code == clear) {
      code_size = min_code_size + 1;
      next = clear + 2;
      previous = clear;
      continue;
    }
    if (code > next || (code == next && previous == clear)) {
      s.bit = bit;
      s.left = left;
      c.out = out;
      c.row_end = row_end;
      const StretchEnd e =
          decode_by_walk(s, c, t, min_code_size, code, code_size, next, previous);
      if (e == StretchEnd::kFailed) return 0;
      if (e == StretchEnd::kEndCode) c.clear_rest();
      bit = s.bit;
      left = s.left;
      out = c.out;
      row_end = c.row_end;
      if (e != StretchEnd::kClear) break;
      code_size = min_code_size + 1;
      next = clear + 2;
      previous = clear;
      continue;
    }

    const bool repeat = code == next;  // the previous string plus its first pixel
    uint64_t head = repeat ? 0 : strings.head[code];
    int length = repeat ? 0 : strings.length[code];
    if (previous != clear) {
      const int first = static_cast<int>((repeat ? previous_head : head) & 0xFF);
      const int n = previous_length;
      const uint64_t entry_head =
          n < 8 ? previous_head | static_cast<uint64_t>(first) << (8 * n) : previous_head;
      if (next < kLzwStringCodes) {
        strings.head[next] = entry_head;
        strings.length[next] = static_cast<uint16_t>(n + 1);
        strings.where[next] = previous_where;
      }
      t.prefix[next] = static_cast<uint16_t>(previous);
      t.suffix[next] = static_cast<uint8_t>(first);
      if (repeat) {
        head = entry_head;
        length = n + 1;
      }
      if (++next == kLzwTableEntries) return 0;
      if (next >= (1 << code_size) && code_size < 12) ++code_size;
    }
    previous = code;

    if (out == row_end) {
      c.out = out;
      c.row_end = row_end;
      c.enter_row();
      out = c.out;
      row_end = c.row_end;
    }
    if (length <= 8 && row_end - out > 8) {
      copy8(out, &head);
      previous_where = static_cast<uint32_t>(out - pixels);
      out += length;
      left -= length;
      previous_head = head;
      previous_length = length;
      continue;
    }
    const uint32_t where = repeat ? previous_where : strings.where[code];
    // 9 to 16 pixels from their earlier place: two 8-byte copies (the source starts at
    // least 8 pixels before `out`, so the second copy reads what the first one wrote).
    if (length <= 16 && row_end - out > 16 && where != kNowhere &&
        c.end - (pixels + where) >= 16) {
      copy8(out, pixels + where);
      copy8(out + 8, pixels + where + 8);
      previous_where = static_cast<uint32_t>(out - pixels);
      out += length;
      left -= length;
    } else {
      c.out = out;
      c.row_end = row_end;
      const int written = put_string(c, t, clear, code, head, length, where, left);
      if (written < 0) return 0;
      previous_where = c.string_where;
      out = c.out;
      row_end = c.row_end;
      left -= written;
    }
    previous_head = head;
    previous_length = length;
  }
  return bits_result(bit);
}

}  // namespace zoruvu
