// A fuzz input read as a sequence of choices and values. Reading past the end gives zeros,
// so every input, however short, drives a whole run; the targets stop their loops on
// exhausted() instead.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace fuzz_support {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool exhausted() const { return at_ >= size_; }
  size_t remaining() const { return size_ - at_; }

  // (Each read is a statement of its own: the order of reads must not depend on the
  // compiler, so that a saved input replays the same way in every build.)
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t u16() {
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
  }
  uint32_t u32() {
    const uint32_t low = u16();
    return low | static_cast<uint32_t>(u16()) << 16;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  bool flag() { return byte() & 1; }

  // An index below `count` (which is at least 1).
  uint32_t pick(uint32_t count) { return byte() % count; }
  // A value in [low, high], spread by two bytes.
  int32_t in_range(int32_t low, int32_t high) {
    const int64_t span = int64_t{high} - low + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(u16()) % span);
  }

  // A 32-bit word that is often one of the values at which arithmetic goes wrong: the
  // ends of the signed and unsigned ranges, their halves, and small numbers either side
  // of zero; otherwise any word.
  int32_t edgy() {
    static constexpr int32_t kEdges[] = {0, 1, -1, 2, -2, 7, 255, 256, 65535, 65536,
                                         INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1,
                                         0x40000000, -0x40000000, 0x3FFFFFFF, 0x7FFF, -0x8000};
    const uint8_t choice = byte();
    if (choice < 2 * std::size(kEdges)) return kEdges[choice % std::size(kEdges)];
    if (choice < 0xF0) return static_cast<int8_t>(byte());  // small, either sign
    return i32();
  }

  // Up to `most` bytes, fewer when the input ends first.
  std::vector<uint8_t> bytes(size_t most) {
    const size_t n = most < remaining() ? most : remaining();
    std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
  }
  // Whatever is left.
  std::vector<uint8_t> rest() { return bytes(remaining()); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzz_support
