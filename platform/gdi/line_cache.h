// The ink of whole lines of text, and the few lines a face keeps (text_line.h composes and
// draws them).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "zoruvu_platform/gdi.h"

namespace zp::gdi {

// The ink of a laid-out line, relative to the pen start on the baseline.
struct LineImage {
  int64_t left = 0;  // first column, from the pen start
  int64_t top = 0;   // first row, upwards from the baseline
  int64_t width = 0;
  int64_t rows = 0;
  int64_t advance = 0;        // the line's width: the sum of its advances
  std::vector<uint8_t> mask;  // width * rows, 1 = ink
};

// Lines larger than this are drawn glyph by glyph and not kept.
constexpr int64_t kMaxLineMaskBytes = int64_t{1} << 20;

// The last few lines of one face, looked up by their bytes and spacing.
class LineCache {
 public:
  std::shared_ptr<const LineImage> find(const char* text, size_t length, const INT* spacing);
  void add(const char* text, size_t length, const INT* spacing, std::shared_ptr<const LineImage> line);

 private:
  struct Entry {
    std::vector<char> text;
    bool has_spacing = false;
    std::vector<INT> spacing;
    std::shared_ptr<const LineImage> line;
  };
  static constexpr size_t kEntries = 8;
  std::mutex mutex_;
  std::deque<Entry> entries_;  // most recently used first
};

}  // namespace zp::gdi
