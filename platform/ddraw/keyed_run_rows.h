// The row walks of a keyed copy through an opaque-run table: whole rows, whose runs are
// copied as they stand, and a part of the rows, whose runs are trimmed to the copied
// columns. Each is a template over the pixel size and over the run copy, so that the same
// walk compiles once with the portable copy (opaque_runs.cpp) and once with 32-byte vector
// copies (keyed_run_rows_avx2.cpp); a keyed copy picks one instance per call.
//
// The run copy types are defined in an unnamed namespace of each file, so each file's
// instances are its own, and the code built for AVX2 is never linked in place of the
// portable one. For the same reason the select of fragmented rows is reached through a
// pointer that the portable file provides.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ddraw/opaque_runs.h"

namespace zp::ddraw {

using SelectRow = void (*)(BYTE* dst, const BYTE* src, LONG width, const KeyTest& key);

// Where the runs are read: the table's arrays and packed pixels, the rows' pitches, and
// the span [sx, sx + width) of the source rows that is copied.
struct RunWalk {
  const OpaqueRun* runs;
  const uint32_t* row_start;
  const uint8_t* fragmented;
  const BYTE* packed;
  const size_t* row_pixels;
  BYTE* dst_row;        // destination of column sx of the first row
  const BYTE* src_row;  // column sx of the first source row
  ptrdiff_t dst_pitch;
  ptrdiff_t src_pitch;
  LONG sx, sy, width, height;
  SelectRow select;     // the per-pixel select of this pixel size, for fragmented rows
  bool any_fragmented;  // whether the table leaves any row to the select
};

// One instance of a walk, for one pixel size, one run copy and whole or trimmed rows.
using KeyedRunRows = void (*)(const RunWalk& walk, const KeyTest& key);

// The rows the table leaves to the select; they hold no runs, so the run loops pass over
// them. Selecting them in a pass of their own keeps every call out of the run loops, whose
// state then stays in registers (across a call, most of it would live on the stack). A
// template over the run copy like the walks, so that each file has its own.
template <class RunCopy>
[[gnu::noinline]] void select_fragmented_rows(const RunWalk& w, const KeyTest& key) {
  const uint8_t* const fragmented = w.fragmented + w.sy;
  for (LONG y = 0; y < w.height; ++y) {
    if (fragmented[y]) {
      w.select(w.dst_row + y * w.dst_pitch, w.src_row + y * w.src_pitch, w.width, key);
    }
  }
}

// Whole rows. The packed pixels of consecutive rows follow each other, so one pointer walks
// them all. Everything the loop needs is held in locals: the copies may write anywhere as
// far as the compiler knows, and would otherwise make it reload the walk's fields after
// every run.
template <int Bytes, class RunCopy>
void copy_whole_rows(const RunWalk& w, const KeyTest& key) {
  if (w.any_fragmented) select_fragmented_rows<RunCopy>(w, key);
  const OpaqueRun* const runs = w.runs;
  const uint32_t* const first_row = w.row_start + w.sy;
  const uint32_t* const last_row = first_row + w.height;
  const ptrdiff_t dst_pitch = w.dst_pitch;
  const BYTE* from = w.packed + w.row_pixels[w.sy];
  BYTE* dst_row = w.dst_row;
  const OpaqueRun* run = runs + first_row[0];
  for (const uint32_t* row = first_row; row != last_row; ++row, dst_row += dst_pitch) {
    for (const OpaqueRun* const end = runs + row[1]; run != end; ++run) {
      const OpaqueRun r = *run;
      const size_t bytes = static_cast<size_t>(r.length) * Bytes;
      RunCopy::copy(dst_row + static_cast<ptrdiff_t>(r.start) * Bytes, from, bytes);
      from += bytes;
    }
  }
}

// A part of the rows: runs are trimmed to [sx, sx + width).
template <int Bytes, class RunCopy>
void copy_trimmed_rows(const RunWalk& w, const KeyTest& key) {
  if (w.any_fragmented) select_fragmented_rows<RunCopy>(w, key);
  const OpaqueRun* const runs = w.runs;
  const uint32_t* const row_start = w.row_start + w.sy;
  const size_t* const row_pixels = w.row_pixels + w.sy;
  const BYTE* const packed = w.packed;
  const ptrdiff_t dst_pitch = w.dst_pitch;
  const LONG sx = w.sx, height = w.height;
  const LONG sx_end = sx + w.width;
  BYTE* dst_row = w.dst_row;
  for (LONG y = 0; y < height; ++y, dst_row += dst_pitch) {
    const OpaqueRun* run = runs + row_start[y];
    const OpaqueRun* const end = runs + row_start[y + 1];
    const BYTE* from = packed + row_pixels[y];
    for (; run != end; ++run) {
      const OpaqueRun r = *run;
      if (r.start >= sx_end) break;
      const LONG first = r.start > sx ? LONG{r.start} : sx;
      const LONG run_end = LONG{r.start} + LONG{r.length};
      const LONG last = run_end < sx_end ? run_end : sx_end;
      if (first < last) {
        RunCopy::copy(dst_row + static_cast<ptrdiff_t>(first - sx) * Bytes,
                      from + static_cast<ptrdiff_t>(first - r.start) * Bytes,
                      static_cast<size_t>(last - first) * Bytes);
      }
      from += static_cast<ptrdiff_t>(r.length) * Bytes;
    }
  }
}

// The walk instances of a run copy, by pixel size (1 to 4 bytes) and whole or trimmed rows.
template <class RunCopy>
constexpr KeyedRunRows kKeyedRunRows[2][4] = {
    {copy_trimmed_rows<1, RunCopy>, copy_trimmed_rows<2, RunCopy>, copy_trimmed_rows<3, RunCopy>,
     copy_trimmed_rows<4, RunCopy>},
    {copy_whole_rows<1, RunCopy>, copy_whole_rows<2, RunCopy>, copy_whole_rows<3, RunCopy>,
     copy_whole_rows<4, RunCopy>},
};

// The AVX2 instance for `bytes_per_pixel` (1 to 4); only on CPUs with AVX2.
KeyedRunRows keyed_run_rows_avx2(int bytes_per_pixel, bool whole_rows);
// The run copy of the AVX2 walks, on its own for tests; only on CPUs with AVX2.
void copy_run_avx2(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);

}  // namespace zp::ddraw
