#include "ddraw/opaque_runs.h"

#include <algorithm>
#include <atomic>

#include "ddraw/span_copy.h"

namespace zp::ddraw {
namespace {

std::atomic<RunPolicy> g_policy{RunPolicy::kAuto};

// A row of several runs goes to the select when they average fewer pixels than this: below
// it, the per-run copy costs more than selecting every pixel of the row. A row of one run
// always copies it, which moves fewer bytes than the select reads and writes.
constexpr uint32_t kMinAverageRun = 16;

// Appends the opaque runs of one row and returns how many opaque pixels it has.
template <int Bytes>
uint32_t scan_row(const BYTE* row, LONG width, const KeyTest& key,
                  std::vector<OpaqueRun>* runs) {
  using P = Pixel<Bytes>;
  uint32_t opaque = 0;
  LONG x = 0;
  while (x < width) {
    while (x < width && is_transparent<Bytes>(P::load(row + x * Bytes), key)) ++x;
    const LONG start = x;
    while (x < width && !is_transparent<Bytes>(P::load(row + x * Bytes), key)) ++x;
    if (x > start) {
      runs->push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(x - start)});
      opaque += static_cast<uint32_t>(x - start);
    }
  }
  return opaque;
}

struct TableArrays {
  std::vector<uint32_t>* row_start;
  std::vector<uint8_t>* fragmented;
  std::vector<OpaqueRun>* runs;
  std::vector<size_t>* row_pixels;
  std::vector<BYTE>* pixels;
};

template <int Bytes>
void build_rows(const PixelView& pixels, const KeyTest& key, RunPolicy policy,
                const TableArrays& out) {
  for (LONG y = 0; y < pixels.height; ++y) {
    const size_t first = out.runs->size();
    const BYTE* row = pixels.row(y);
    const uint32_t opaque = scan_row<Bytes>(row, pixels.width, key, out.runs);
    const size_t count = out.runs->size() - first;
    const bool select = policy == RunPolicy::kAuto && count > 1 && count * kMinAverageRun > opaque;
    if (select) out.runs->resize(first);
    (*out.fragmented)[static_cast<size_t>(y)] = select ? 1 : 0;
    (*out.row_start)[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(out.runs->size());
    (*out.row_pixels)[static_cast<size_t>(y)] = out.pixels->size();
    for (size_t i = first; i < out.runs->size(); ++i) {
      const OpaqueRun& run = (*out.runs)[i];
      const BYTE* from = row + static_cast<ptrdiff_t>(run.start) * Bytes;
      out.pixels->insert(out.pixels->end(), from, from + static_cast<ptrdiff_t>(run.length) * Bytes);
    }
  }
}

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
};

// One run's bytes: short ones inline, longer ones through the CPU's copy.
inline void copy_run(BYTE* dst, const BYTE* src, size_t bytes, SpanCopy copy) {
  if (bytes <= kShortSpanBytes) copy_short_span(dst, src, bytes);
  else copy(dst, src, bytes);
}

// Out of line, so that the run loops keep their registers.
template <int Bytes>
[[gnu::noinline]] void select_row(BYTE* dst, const BYTE* src, LONG width, const KeyTest& key) {
  keyed_row<Bytes>(dst, src, width, key);
}

// Whole rows: every run is copied as it stands. The packed pixels of consecutive rows follow
// each other, so one pointer walks them all. A row without runs is either all key or left
// to the select; only then is its mark read. Everything the loop needs is held in locals:
// the copies may write anywhere as far as the compiler knows, and would otherwise make it
// reload the walk's fields after every run.
template <int Bytes>
void copy_whole_rows(const RunWalk& w, const KeyTest& key, SpanCopy copy) {
  const OpaqueRun* const runs = w.runs;
  const uint32_t* const row_start = w.row_start + w.sy;
  const uint8_t* const fragmented = w.fragmented + w.sy;
  const ptrdiff_t dst_pitch = w.dst_pitch, src_pitch = w.src_pitch;
  const LONG width = w.width, height = w.height;
  const BYTE* from = w.packed + w.row_pixels[w.sy];
  BYTE* dst_row = w.dst_row;
  const BYTE* src_row = w.src_row;
  const OpaqueRun* run = runs + row_start[0];
  for (LONG y = 0; y < height; ++y, dst_row += dst_pitch, src_row += src_pitch) {
    const OpaqueRun* const end = runs + row_start[y + 1];
    if (run == end) {
      if (fragmented[y]) select_row<Bytes>(dst_row, src_row, width, key);
      continue;
    }
    do {
      const OpaqueRun r = *run;
      const size_t bytes = static_cast<size_t>(r.length) * Bytes;
      copy_run(dst_row + static_cast<ptrdiff_t>(r.start) * Bytes, from, bytes, copy);
      from += bytes;
    } while (++run != end);
  }
}

// A part of the rows: runs are trimmed to [sx, sx + width).
template <int Bytes>
void copy_trimmed_rows(const RunWalk& w, const KeyTest& key, SpanCopy copy) {
  const OpaqueRun* const runs = w.runs;
  const uint32_t* const row_start = w.row_start + w.sy;
  const uint8_t* const fragmented = w.fragmented + w.sy;
  const size_t* const row_pixels = w.row_pixels + w.sy;
  const BYTE* const packed = w.packed;
  const ptrdiff_t dst_pitch = w.dst_pitch, src_pitch = w.src_pitch;
  const LONG sx = w.sx, width = w.width, height = w.height;
  const LONG sx_end = sx + width;
  BYTE* dst_row = w.dst_row;
  const BYTE* src_row = w.src_row;
  for (LONG y = 0; y < height; ++y, dst_row += dst_pitch, src_row += src_pitch) {
    const OpaqueRun* run = runs + row_start[y];
    const OpaqueRun* const end = runs + row_start[y + 1];
    if (run == end) {
      if (fragmented[y]) select_row<Bytes>(dst_row, src_row, width, key);
      continue;
    }
    const BYTE* from = packed + row_pixels[y];
    for (; run != end; ++run) {
      const OpaqueRun r = *run;
      if (r.start >= sx_end) break;
      const LONG first = std::max<LONG>(r.start, sx);
      const LONG last = std::min<LONG>(r.start + r.length, sx_end);
      if (first < last) {
        copy_run(dst_row + static_cast<ptrdiff_t>(first - sx) * Bytes,
                 from + static_cast<ptrdiff_t>(first - r.start) * Bytes,
                 static_cast<size_t>(last - first) * Bytes, copy);
      }
      from += static_cast<ptrdiff_t>(r.length) * Bytes;
    }
  }
}

template <int Bytes>
void copy_rows_per_pixel(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                         LONG sx, LONG sy, LONG width, LONG height, const KeyTest& key) {
  for (LONG row = 0; row < height; ++row)
    keyed_row<Bytes>(dst.at(dx, dy + row), src.at(sx, sy + row), width, key);
}

}  // namespace

namespace {
std::atomic<uint64_t> g_builds{0};
}  // namespace

uint64_t run_table_builds() { return g_builds.load(std::memory_order_relaxed); }

void set_run_policy(RunPolicy policy) { g_policy.store(policy, std::memory_order_relaxed); }
RunPolicy run_policy() { return g_policy.load(std::memory_order_relaxed); }

bool OpaqueRunTable::matches(uint64_t generation, const KeyTest& key, RunPolicy policy) const {
  return valid_ && generation_ == generation && policy_ == policy && key_.mask == key.mask &&
         key_.low == key.low && key_.span == key.span && key_.empty == key.empty;
}

void OpaqueRunTable::clear() {
  valid_ = false;
  row_start_.clear();
  fragmented_.clear();
  runs_.clear();
  row_pixels_.clear();
  pixels_.clear();
}

void OpaqueRunTable::build(const PixelView& pixels, const KeyTest& key, uint64_t generation,
                           RunPolicy policy) {
  clear();
  row_start_.assign(static_cast<size_t>(pixels.height) + 1, 0);
  fragmented_.assign(static_cast<size_t>(pixels.height), 0);
  row_pixels_.assign(static_cast<size_t>(pixels.height), 0);
  const TableArrays out{&row_start_, &fragmented_, &runs_, &row_pixels_, &pixels_};
  dispatch_pixel_bytes(pixels.bytes_per_pixel,
                       [&]<int Bytes>() { build_rows<Bytes>(pixels, key, policy, out); });
  runs_.shrink_to_fit();
  pixels_.shrink_to_fit();
  valid_ = true;
  g_builds.fetch_add(1, std::memory_order_relaxed);
  generation_ = generation;
  key_ = key;
  policy_ = policy;
}

void keyed_copy_with_runs(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          const OpaqueRunTable& runs, LONG sx, LONG sy, LONG width,
                          LONG height, const KeyTest& key) {
  const RunWalk walk{runs.runs(), runs.row_starts(), runs.fragmented_rows(), runs.pixels(),
                     runs.row_pixels(), dst.at(dx, dy), src.at(sx, sy), dst.pitch, src.pitch,
                     sx, sy, width, height};
  const SpanCopy copy = chosen_span_copy();
  const bool whole_rows = sx == 0 && width == src.width;
  dispatch_pixel_bytes(src.bytes_per_pixel, [&]<int Bytes>() {
    if (whole_rows) copy_whole_rows<Bytes>(walk, key, copy);
    else copy_trimmed_rows<Bytes>(walk, key, copy);
  });
}

void keyed_copy_per_pixel(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          LONG sx, LONG sy, LONG width, LONG height, const KeyTest& key) {
  dispatch_pixel_bytes(src.bytes_per_pixel, [&]<int Bytes>() {
    copy_rows_per_pixel<Bytes>(dst, dx, dy, src, sx, sy, width, height, key);
  });
}

}  // namespace zp::ddraw
