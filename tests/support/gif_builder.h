// Building GIF data in tests and benchmarks: an LZW encoder, a code packer for hand-made
// code streams, and a writer for the file's blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace gif_test {

using Bytes = std::vector<uint8_t>;

// Packs codes least significant bit first.
class CodeWriter {
 public:
  void put(int code, int size) {
    for (int i = 0; i < size; ++i) {
      if (bit_ % 8 == 0) bytes_.push_back(0);
      if ((code >> i) & 1) bytes_.back() |= static_cast<uint8_t>(1u << (bit_ % 8));
      ++bit_;
    }
  }
  const Bytes& bytes() const { return bytes_; }
  int bits() const { return bit_; }

 private:
  Bytes bytes_;
  int bit_ = 0;
};

// Standard GIF LZW: a clear code first, a clear code whenever the table is full, an end
// code last. The code size grows as soon as the decoder's next free code needs it.
inline Bytes lzw_encode(const Bytes& indices, int min_code_size) {
  const int clear = 1 << min_code_size;
  CodeWriter out;
  std::map<std::pair<int, uint8_t>, int> table;
  int size = min_code_size + 1;
  int next = clear + 2;
  out.put(clear, size);
  int current = -1;
  for (uint8_t c : indices) {
    if (current < 0) {
      current = c;
      continue;
    }
    auto found = table.find({current, c});
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    out.put(current, size);
    table[{current, c}] = next++;
    if (next - 1 >= (1 << size) && size < 12) ++size;
    if (next == 4096) {
      out.put(clear, size);
      table.clear();
      size = min_code_size + 1;
      next = clear + 2;
    }
    current = c;
  }
  if (current >= 0) out.put(current, size);
  out.put(clear + 1, size);
  return out.bytes();
}

// A palette of 256 entries whose entry i has green i (red 255 - i, blue 0x55), for mask files:
// their readers take the coverage from the green alone.
inline Bytes green_palette() {
  Bytes p;
  for (int i = 0; i < 256; ++i) {
    p.push_back(static_cast<uint8_t>(255 - i));
    p.push_back(static_cast<uint8_t>(i));
    p.push_back(0x55);
  }
  return p;
}

// Writes the blocks of a GIF file one by one.
class GifWriter {
 public:
  // Header and screen descriptor; a global table of `colours` RGB triples when not empty
  // (its size must be a power of two from 2 to 256), else `global_bits` in the packed byte.
  GifWriter(int width, int height, const Bytes& colours = {}, int global_bits = 8) {
    append("GIF89a");
    u16(width);
    u16(height);
    if (!colours.empty()) {
      data_.push_back(static_cast<uint8_t>(0x80 | (bits_for(colours.size() / 3) - 1)));
    } else {
      data_.push_back(static_cast<uint8_t>(global_bits - 1));
    }
    data_.push_back(0);
    data_.push_back(0);
    data_.insert(data_.end(), colours.begin(), colours.end());
  }

  GifWriter& comment(const char* text) {
    data_.push_back(0x21);
    data_.push_back(0xFE);
    sub_blocks(Bytes(text, text + std::strlen(text)));
    return *this;
  }
  GifWriter& graphic_control(int transparent_index) {
    const uint8_t block[] = {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(transparent_index), 0};
    data_.insert(data_.end(), block, block + sizeof block);
    return *this;
  }
  GifWriter& trailer() {
    data_.push_back(0x3B);
    return *this;
  }
  GifWriter& byte(uint8_t b) {
    data_.push_back(b);
    return *this;
  }

  // An image descriptor with its optional local table and the given code data.
  GifWriter& image_codes(int width, int height, int min_code_size, const Bytes& codes,
                         bool interlaced = false, const Bytes& local = {}) {
    data_.push_back(0x2C);
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    uint8_t packed = interlaced ? 0x40 : 0;
    if (!local.empty()) packed |= static_cast<uint8_t>(0x80 | (bits_for(local.size() / 3) - 1));
    data_.push_back(packed);
    data_.insert(data_.end(), local.begin(), local.end());
    data_.push_back(static_cast<uint8_t>(min_code_size));
    sub_blocks(codes);
    return *this;
  }
  // The image's indices in GIF row order (interlaced order when `interlaced`).
  GifWriter& image(int width, int height, const Bytes& indices, int min_code_size = 8,
                   bool interlaced = false, const Bytes& local = {}) {
    return image_codes(width, height, min_code_size, lzw_encode(indices, min_code_size),
                       interlaced, local);
  }

  const Bytes& data() const { return data_; }

 private:
  static int bits_for(size_t entries) {
    int bits = 1;
    while ((size_t{1} << bits) < entries) ++bits;
    return bits;
  }
  void append(const char* s) {
    while (*s) data_.push_back(static_cast<uint8_t>(*s++));
  }
  void u16(int v) {
    data_.push_back(static_cast<uint8_t>(v));
    data_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void sub_blocks(const Bytes& payload) {
    for (size_t i = 0; i < payload.size(); i += 255) {
      const size_t n = payload.size() - i < 255 ? payload.size() - i : 255;
      data_.push_back(static_cast<uint8_t>(n));
      data_.insert(data_.end(), payload.begin() + i, payload.begin() + i + n);
    }
    data_.push_back(0);
  }

  Bytes data_;
};

// The rows of an interlaced image in the order its data holds them: the four passes, every
// 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from 1.
inline std::vector<int> interlaced_row_order(int height) {
  std::vector<int> rows;
  const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  for (const auto& pass : passes)
    for (int y = pass[0]; y < height; y += pass[1]) rows.push_back(y);
  return rows;
}

// Rows 0..height-1 of `rows_top_down` in interlaced storage order.
inline Bytes interlace_rows(const Bytes& rows_top_down, int width, int height) {
  Bytes out;
  for (const int y : interlaced_row_order(height))
    out.insert(out.end(), rows_top_down.begin() + y * width, rows_top_down.begin() + (y + 1) * width);
  return out;
}

}  // namespace gif_test
