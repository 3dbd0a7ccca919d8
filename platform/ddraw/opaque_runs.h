// The opaque-run cache of a colour-keyed surface.
//
// A keyed copy through the per-pixel select reads and writes every destination pixel. The
// run table lists, for each row, the runs of opaque (non-key) pixels, so that a keyed copy
// skips the transparent pixels and moves each run as one block copy. The table is a cache stored
// on the surface with the key and the surface's content generation: every write access
// (Lock, GetDC, a Blt or BltFast into the surface), a new key, a palette, a flip and Restore
// bump the generation, and the next keyed copy rebuilds it. Besides each run's
// column and length the table keeps the opaque pixels themselves, packed row after row in
// the surface's format, so that a keyed copy reads one dense stream instead of the gappy
// rows of the surface. The surface keeps its own pixels as they are.
//
// Rows with many short runs (single-pixel holes) copy faster through the vectorised select
// than run by run; the table marks them and keeps no runs for them.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "ddraw/pixel_rows.h"

namespace zp::ddraw {

// How keyed copies use the runs. Tests and benchmarks force a path; the default is kAuto.
enum class RunPolicy {
  kAuto,        // runs, and the select on fragmented rows
  kPerPixel,    // never build runs: the per-pixel select on every row
  kRunsAlways,  // runs on every row, however fragmented
};
void set_run_policy(RunPolicy policy);
extern std::atomic<RunPolicy> g_run_policy;
inline RunPolicy run_policy() { return g_run_policy.load(std::memory_order_relaxed); }
// Tests force the AVX2 walk (where the CPU has it) on tables of short runs too.
void set_vector_walk_always(bool always);
// Tests and benchmarks keep narrow surfaces off the masked walk (keyed_mask_rows.h).
void set_masked_rows_off(bool off);
// How many run tables have been built so far, for tests that check when a cache is kept.
uint64_t run_table_builds();

struct OpaqueRun {
  uint16_t start;   // first column
  uint16_t length;  // pixels
};

// A surface's pixels, as the blitters see them.
struct PixelView {
  BYTE* bits = nullptr;
  LONG pitch = 0;
  LONG width = 0;
  LONG height = 0;
  int bytes_per_pixel = 0;

  BYTE* row(LONG y) const { return bits + static_cast<ptrdiff_t>(y) * pitch; }
  BYTE* at(LONG x, LONG y) const { return row(y) + static_cast<ptrdiff_t>(x) * bytes_per_pixel; }
};

class OpaqueRunTable {
 public:
  // True when the table describes pixels of `generation` keyed with `key` under `policy`.
  bool matches(uint64_t generation, const KeyTest& key, RunPolicy policy) const {
    return valid_ && generation_ == generation && policy_ == policy && key_.mask == key.mask &&
           key_.low == key.low && key_.span == key.span && key_.empty == key.empty;
  }
  void build(const PixelView& pixels, const KeyTest& key, uint64_t generation,
             RunPolicy policy);
  void clear();

  // The arrays the copy loops walk: a row's runs are runs()[row_starts()[y]] up to
  // runs()[row_starts()[y + 1]], unless fragmented_rows()[y] is set.
  const OpaqueRun* runs() const { return runs_.data(); }
  const uint32_t* row_starts() const { return row_start_.data(); }
  const uint8_t* fragmented_rows() const { return fragmented_.data(); }
  // The packed opaque pixels and, per row, the offset of its first run's pixels.
  const BYTE* pixels() const { return pixels_.data(); }
  const size_t* row_pixels() const { return row_pixels_.data(); }
  // Whether any row is left to the select.
  bool any_fragmented() const { return any_fragmented_; }
  // Per row, the opaque bytes of rows at most kMaskRowBytes wide (keyed_mask_rows.h), else
  // null.
  const uint64_t* row_masks() const { return row_masks_.empty() ? nullptr : row_masks_.data(); }
  // The mean length of the runs in bytes (0 without runs), which picks the run copy.
  size_t mean_run_bytes() const { return runs_.empty() ? 0 : pixels_.size() / runs_.size(); }

 private:
  bool valid_ = false;
  uint64_t generation_ = 0;
  KeyTest key_;
  RunPolicy policy_ = RunPolicy::kAuto;
  bool any_fragmented_ = false;
  std::vector<uint32_t> row_start_;  // height + 1 offsets into runs_
  std::vector<uint8_t> fragmented_;  // per row
  std::vector<OpaqueRun> runs_;
  std::vector<size_t> row_pixels_;  // per row, byte offset into pixels_
  std::vector<BYTE> pixels_;
  std::vector<uint64_t> row_masks_;
};

// Copies `width` x `height` source pixels from (sx, sy) to (dx, dy), leaving the destination
// where the source is transparent. The source's table must match its pixels (build first).
void keyed_copy_with_runs(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          const OpaqueRunTable& runs, LONG sx, LONG sy, LONG width,
                          LONG height, const KeyTest& key);

// The same copy through the per-pixel select on every row.
void keyed_copy_per_pixel(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          LONG sx, LONG sy, LONG width, LONG height, const KeyTest& key);

}  // namespace zp::ddraw
