// The span walk (see run_spans.h for what a span is). A span's mask is not built by
// setting the bits of each run in turn, which costs more than the few pixels a fragmented
// picture's runs hold (a test of whether the run crosses a word, shifts and a
// read-modify-write for every run). Instead each run leaves two marks, a byte at its first column and a byte at the column after its
// last, in two arrays of their own: plain stores that nothing waits for. When the span is
// complete, a column is opaque when an odd number of marks lie at or before it: the marks
// are packed to bits sixteen columns at a time and the mask is their running parity. Runs
// that touch (no hole between them) leave an end and a start on one column, which cancel,
// as they must.
//
// The tests that decide whether a run joins the span are made on columns relative to the
// span's first one, in 32 bits (see mark_span_runs). A run that would begin a span within
// 2 * kSpanPixels of the top of the 32-bit range is drawn on its own instead.
//
// A run joins the span of the run before it when it lies on the same row, wholly inside
// the window and the destination, starts at or after the end of the one before and at most
// kSpanMaxGap columns after it, and ends within kSpanPixels of the span's first column.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "blit/run_spans.h"
#include "blit/run_walk.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// The marks of one span: starts[c] and ends[c] are 1 where a run begins at column c of the
// span or ends just before it, else 0. A span's runs end at most kSpanPixels columns after
// its first column, so ends reaches column kSpanPixels; the arrays hold whole 64-column words.
struct SpanMarks {
  static constexpr int kColumns = (kSpanPixels / 64 + 1) * 64;
  alignas(16) uint8_t starts[kColumns];
  alignas(16) uint8_t ends[kColumns];
};

static_assert(sizeof(SpanMask::words) * 8 >= SpanMarks::kColumns, "a mask bit for every column");

// Bit i of the result is the parity of bits 0 ... i of x.
constexpr uint64_t running_parity(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// Bit c of the result: whether column at + c (c < 64) holds one mark, start or end, not
// two. Clears the marks of those columns. This form is for any processor;
// take_toggles is the one the walk uses.
inline uint64_t take_toggles_portable(SpanMarks& marks, int at) {
  uint64_t toggles = 0;
  for (int k = 0; k < 8; ++k) {
    uint64_t s, e;
    std::memcpy(&s, marks.starts + at + 8 * k, sizeof s);
    std::memcpy(&e, marks.ends + at + 8 * k, sizeof e);
    // Byte i (0 or 1) of the XOR to bit i.
    toggles |= (((s ^ e) * 0x0102040810204080ull) >> 56) << (8 * k);
  }
  std::memset(marks.starts + at, 0, 64);
  std::memset(marks.ends + at, 0, 64);
  return toggles;
}

inline uint64_t take_toggles(SpanMarks& marks, int at) {
#if defined(__SSE2__)
  uint64_t toggles = 0;
  for (int k = 0; k < 4; ++k) {
    auto* s = reinterpret_cast<__m128i*>(marks.starts + at + 16 * k);
    auto* e = reinterpret_cast<__m128i*>(marks.ends + at + 16 * k);
    const __m128i x = _mm_xor_si128(_mm_load_si128(s), _mm_load_si128(e));
    _mm_store_si128(s, _mm_setzero_si128());
    _mm_store_si128(e, _mm_setzero_si128());
    // Marks are 0 or 1; shifted to the top bit of each byte for the byte mask.
    toggles |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_slli_epi16(x, 7)))} << (16 * k);
  }
  return toggles;
#else
  return take_toggles_portable(marks, at);
#endif
}

// Writes the mask of a span of n columns (its marks in columns 0 ... n) and clears those
// marks, ready for the next span.
inline void mask_from_marks(SpanMarks& marks, int n, SpanMask& mask) {
  uint64_t carry = 0;  // all ones while the parity of the columns before the word is odd
  for (int w = 0; w <= n / 64; ++w) {
    const uint64_t bits = running_parity(take_toggles(marks, 64 * w)) ^ carry;
    mask.words[w] = bits;
    carry = uint64_t{0} - (bits >> 63);
  }
}

// Whether the 32-bit column differences of mark_span_runs hold for a span from span_x.
constexpr bool marks_apply(int64_t span_x) { return span_x <= int64_t{INT32_MAX} - 2 * kSpanPixels; }

// The runs from lines[i] on that join, on row y, the span that begins at column span_x
// (marks_apply) and so far ends at *end: each ends at or before `limit` (at most
// kSpanPixels past span_x), starts at or after the end of the one before and at most
// kSpanMaxGap columns after it. Marks them, returns the index after the last and adds their
// lengths to *entries.
inline uint32_t mark_span_runs(const LineRun* lines, uint32_t i, uint32_t count, int32_t y,
                               int64_t span_x, int64_t limit, int64_t* end, uint64_t* entries,
                               SpanMarks& marks) {
  // Columns relative to span_x, modulo 2^32. A joining run lies 1 ... kSpanPixels columns
  // after span_x; a column that wraps to that range would lie 2^32 - kSpanPixels or more
  // before span_x, which no int32 column does when span_x is at most
  // INT32_MAX - 2 * kSpanPixels.
  const uint32_t origin = static_cast<uint32_t>(span_x);
  const uint32_t last_end = static_cast<uint32_t>(limit - span_x);
  uint32_t span_end = static_cast<uint32_t>(*end - span_x);
  uint64_t added = 0;
  const LineRun* next = lines + i;
  for (const LineRun* stop = lines + count; next != stop; ++next) {
    const uint32_t x = static_cast<uint32_t>(next->X) - origin;
    const uint32_t length = static_cast<uint32_t>(next->Length);
    // Unsigned tests: a run before the span's end wraps to a gap too wide, a length of 0
    // or less to one too long.
    if (next->Y != y || x - span_end > uint32_t{kSpanMaxGap} || length - 1 >= uint32_t{kSpanPixels}) break;
    const uint32_t run_end = x + length;
    if (run_end > last_end) break;
    marks.starts[x] = 1;
    marks.ends[run_end] = 1;
    span_end = run_end;
    added += length;
  }
  i = static_cast<uint32_t>(next - lines);
  *end = span_x + span_end;
  *entries += added;
  return i;
}

// walk_runs, each piece cut to the entries the tables hold: a host's run table may ask for
// more entries than its colour table has, and only pixels whose entries lie below
// table_size are drawn.
template <class Draw>
void walk_runs_within(const LineRun* lines, uint32_t count, const Placement& at,
                      uint64_t table_size, Draw&& draw) {
  walk_runs(lines, count, at, [&](int64_t x, int64_t y, uint64_t first, int n) {
    if (first >= table_size) return;
    draw(x, y, first, static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(n), table_size - first)));
  });
}

// Calls draw(x, y, first, n) as walk_runs_within does, and span(x, y, first, n, mask,
// readable) for spans of two or more runs: n pixels from destination (x, y) on, where the
// pixels whose mask bit is set use entries first, first + 1, ... in order. `readable`
// counts the entries from first on that the kernel may read: the span's own, or up to
// table_size (the tables' length) if that is further. A span whose runs ask for entries
// past table_size is drawn run by run, each run cut to the tables.
template <class Draw, class Span>
void walk_marked_spans(const LineRun* lines, uint32_t count, const Placement& at,
                       uint64_t table_size, Draw&& whole_draw, Span&& span) {
  auto draw = [&](int64_t x, int64_t y, uint64_t first, int n) {
    if (first >= table_size) return;
    whole_draw(x, y, first, static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(n), table_size - first)));
  };
  SpanMask mask;
  std::memset(&mask, 0, sizeof mask);
  SpanMarks marks;  // cleared when the first span needs it: most small pictures have none
  bool marks_clear = false;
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
    const int64_t span_x = run.X;
    const int64_t limit = std::min(column_end, span_x + kSpanPixels);
    int64_t span_end = span_x + length;
    const bool may_join =
        i < count && lines[i].Y == run.Y && span_end <= limit && marks_apply(span_x);
    if (may_join && !marks_clear) {
      std::memset(&marks, 0, sizeof marks);
      marks_clear = true;
    }
    const uint32_t last =
        may_join ? mark_span_runs(lines, i, count, run.Y, span_x, limit, &span_end, &cursor, marks)
                 : i;
    if (last == i) {
      draw(span_x + at.dx, run.Y + at.dy, first, static_cast<int>(length));
      continue;
    }
    const int n = static_cast<int>(span_end - span_x);
    if (cursor > table_size) {
      // Its runs are whole and follow each other: each is drawn as walk_runs draws it.
      mask_from_marks(marks, n, mask);  // only to clear the marks
      draw(span_x + at.dx, run.Y + at.dy, first, static_cast<int>(length));
      uint64_t entry = first + static_cast<uint32_t>(run.Length);
      for (uint32_t j = i; j < last; ++j) {
        draw(lines[j].X + at.dx, run.Y + at.dy, entry, lines[j].Length);
        entry += static_cast<uint32_t>(lines[j].Length);
      }
      i = last;
      continue;
    }
    i = last;
    marks.starts[0] = 1;
    marks.ends[length] = 1;
    mask_from_marks(marks, n, mask);
    const uint64_t readable = std::max(cursor - first, table_size > first ? table_size - first : 0);
    span(span_x + at.dx, run.Y + at.dy, first, n, mask, readable);
  }
}

}  // namespace zoruvu
