// Runs of one row drawn together. A fragmented picture has many short runs per row
// (single-pixel holes leave runs of a few pixels), and the set-up of a row kernel costs
// more than the few pixels it blends. This walker gathers consecutive runs of one row into
// a span with an opacity mask, so that one masked kernel call draws them all, holes
// included: where the mask is clear the destination keeps its pixel.
//
// A span is only formed where it gives the very pixels of walk_runs (run_walk.h): its
// runs follow each other in the table (so their entries are consecutive), lie on one row,
// each wholly inside the window and the destination, and each starts at or after the end
// of the one before (no pixel is drawn twice). Any other run ends the span first and goes
// to draw() exactly as walk_runs would give it, so the order of all drawing is kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "blit/run_walk.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// Gaps up to this many pixels are carried through the masked kernel; a wider one ends
// the span, as do spans that would grow past kSpanPixels.
constexpr int kSpanMaxGap = 16;
constexpr int kSpanPixels = 1024;

// One bit per pixel of a span, bit i of the mask for pixel i. Eight spare bytes let the
// kernels read any 32 bits with one unaligned 64-bit load.
struct SpanMask {
  uint64_t words[kSpanPixels / 64 + 1];
};

// The bits of pixels i ... i + count - 1 (count <= 32) of a span mask.
inline uint32_t span_bits(const SpanMask& m, int i, int count) {
  uint64_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(m.words) + (i >> 3), sizeof v);
  return static_cast<uint32_t>(v >> (i & 7)) & static_cast<uint32_t>((uint64_t{1} << count) - 1);
}

// Builds a span's mask from its runs, left to right: the word being filled stays in a
// register and is stored when a run reaches past it. Words past the last one stored are 0.
class SpanMaskBuilder {
 public:
  explicit SpanMaskBuilder(SpanMask& mask) : mask_(mask) {}

  // Sets bits begin ... begin + length - 1; begin is at or past every bit set before.
  void add(int begin, int length) {
    const int word = begin >> 6;
    const int offset = begin & 63;
    if (word != word_) {
      mask_.words[word_] = bits_;
      word_ = word;
      bits_ = 0;
    }
    if (offset + length < 64) {
      bits_ |= ((uint64_t{1} << length) - 1) << offset;
    } else {
      add_across(offset, length);
    }
  }

  // Stores the last word; the mask is then complete.
  void finish() { mask_.words[word_] = bits_; }

  // Zeroes the words of a span of n pixels, ready for the next.
  void reset(int n) {
    std::memset(mask_.words, 0, sizeof(uint64_t) * static_cast<size_t>((n + 63) / 64));
    word_ = 0;
    bits_ = 0;
  }

 private:
  // A run that reaches the end of the word being filled, or beyond.
  void add_across(int offset, int length) {
    bits_ |= ~uint64_t{0} << offset;
    length -= 64 - offset;
    while (length >= 64) {
      mask_.words[word_++] = bits_;
      bits_ = ~uint64_t{0};
      length -= 64;
    }
    mask_.words[word_++] = bits_;
    bits_ = (uint64_t{1} << length) - 1;
  }

  SpanMask& mask_;
  int word_ = 0;
  uint64_t bits_ = 0;
};

// The runs from lines[i] on that continue, on row y, a span of columns [span_x, *end):
// each wholly before `limit`, at or after the end of the one before and at most
// kSpanMaxGap columns after it. Returns the index after the last one and adds their
// lengths to *entries; if any joined, their bits and those of the span's first run are in
// the finished mask.
inline uint32_t gather_span(const LineRun* lines, uint32_t i, uint32_t count, int32_t y,
                            int64_t span_x, int64_t limit, int64_t* end, uint64_t* entries,
                            SpanMaskBuilder& builder) {
  int64_t span_end = *end;
  uint64_t added = 0;
  if (span_end > limit) return i;
  const uint32_t start = i;
  for (; i < count; ++i) {
    const LineRun& next = lines[i];
    const int64_t gap = next.X - span_end;
    if (next.Y != y || static_cast<uint64_t>(gap) > kSpanMaxGap || next.Length <= 0 ||
        next.Length > limit - next.X) {
      break;
    }
    if (i == start) builder.add(0, static_cast<int>(span_end - span_x));
    builder.add(static_cast<int>(next.X - span_x), next.Length);
    span_end = next.X + next.Length;
    added += static_cast<uint32_t>(next.Length);
  }
  if (i != start) builder.finish();
  *end = span_end;
  *entries += added;
  return i;
}

// Calls draw(x, y, first, n) as walk_runs does, and span(x, y, first, n, mask, readable)
// for spans of two or more runs: n pixels from destination (x, y) on, where the pixels
// whose mask bit is set use entries first, first + 1, ... in order. `readable` counts the
// entries from first on that the kernel may read: the span's own, or up to table_size
// (the tables' length) if that is further.
template <class Draw, class Span>
void walk_run_spans(const LineRun* lines, uint32_t count, const Placement& at,
                    uint64_t table_size, Draw&& draw, Span&& span) {
  SpanMask mask;
  std::memset(&mask, 0, sizeof mask);
  SpanMaskBuilder builder(mask);
  // Picture rows and columns that are inside both the window and the destination.
  const int64_t row_begin = std::max(at.top, -at.dy);
  const int64_t row_end = std::min(at.bottom, at.height - at.dy);
  const int64_t column_begin = std::max(at.left, -at.dx);
  const int64_t column_end = std::min(at.right, at.width - at.dx);
  uint64_t cursor = 0;
  uint32_t i = 0;
  while (i < count) {
    const LineRun& run = lines[i++];
    const uint64_t first = cursor;
    const int64_t length = run.Length;
    cursor += static_cast<uint32_t>(run.Length);
    const bool whole = run.Y >= row_begin && run.Y < row_end && run.X >= column_begin &&
                       run.X + length <= column_end && length > 0;
    if (!whole) {
      // What walk_runs does with a run that is not wholly visible.
      if (run.Y >= at.bottom) return;
      if (run.Y < at.top) continue;
      const int64_t y = run.Y + at.dy;
      if (y >= at.height) return;
      if (y < 0) continue;
      const int64_t x = run.X + at.dx;
      const int64_t begin = std::max({int64_t{0}, at.left - run.X, -x});
      const int64_t end = std::min({int64_t{run.Length}, at.right - run.X, at.width - x});
      if (begin >= end) continue;
      draw(x + begin, y, first + begin, static_cast<int>(end - begin));
      continue;
    }
    // The runs that follow on the same row join the span while they fit in it.
    const int64_t span_x = run.X;
    const int64_t limit = std::min(column_end, span_x + kSpanPixels);
    int64_t span_end = span_x + length;
    // (Most often, as in a solid picture, the next run is on another row.)
    const bool may_join = i < count && lines[i].Y == run.Y;
    const uint32_t last =
        may_join ? gather_span(lines, i, count, run.Y, span_x, limit, &span_end, &cursor, builder)
                 : i;
    if (last == i) {
      draw(span_x + at.dx, run.Y + at.dy, first, static_cast<int>(length));
      continue;
    }
    i = last;
    const int n = static_cast<int>(span_end - span_x);
    const uint64_t readable = std::max(cursor - first, table_size > first ? table_size - first : 0);
    span(span_x + at.dx, run.Y + at.dy, first, n, mask, readable);
    builder.reset(n);
  }
}

}  // namespace zoruvu
