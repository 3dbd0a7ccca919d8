#include "ddraw/opaque_runs.h"

#include <algorithm>
#include <atomic>

namespace zp::ddraw {
namespace {

std::atomic<RunPolicy> g_policy{RunPolicy::kAuto};

// A row goes to the select when its runs average fewer pixels than this: below it, the
// per-run call costs more than selecting every pixel of the row.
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

template <int Bytes>
void build_rows(const PixelView& pixels, const KeyTest& key, RunPolicy policy,
                std::vector<uint32_t>* row_start, std::vector<uint8_t>* fragmented,
                std::vector<OpaqueRun>* runs) {
  for (LONG y = 0; y < pixels.height; ++y) {
    const size_t first = runs->size();
    const uint32_t opaque = scan_row<Bytes>(pixels.row(y), pixels.width, key, runs);
    const size_t count = runs->size() - first;
    const bool select = policy == RunPolicy::kAuto && count * kMinAverageRun > opaque;
    if (select) runs->resize(first);
    (*fragmented)[static_cast<size_t>(y)] = select ? 1 : 0;
    (*row_start)[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(runs->size());
  }
}

template <int Bytes>
void copy_rows_with_runs(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                         const OpaqueRunTable& table, LONG sx, LONG sy, LONG width,
                         LONG height, const KeyTest& key) {
  const LONG sx_end = sx + width;
  for (LONG row = 0; row < height; ++row) {
    const LONG y = sy + row;
    BYTE* dst_row = dst.at(dx, dy + row);
    const BYTE* src_row = src.row(y);
    if (table.fragmented(y)) {
      keyed_row<Bytes>(dst_row, src_row + static_cast<ptrdiff_t>(sx) * Bytes, width, key);
      continue;
    }
    for (const OpaqueRun* run = table.row_begin(y); run != table.row_end(y); ++run) {
      const LONG start = std::max<LONG>(run->start, sx);
      const LONG end = std::min<LONG>(run->start + run->length, sx_end);
      if (run->start >= sx_end) break;
      if (start >= end) continue;
      std::memcpy(dst_row + static_cast<ptrdiff_t>(start - sx) * Bytes,
                  src_row + static_cast<ptrdiff_t>(start) * Bytes,
                  static_cast<size_t>(end - start) * Bytes);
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
}

void OpaqueRunTable::build(const PixelView& pixels, const KeyTest& key, uint64_t generation,
                           RunPolicy policy) {
  clear();
  row_start_.assign(static_cast<size_t>(pixels.height) + 1, 0);
  fragmented_.assign(static_cast<size_t>(pixels.height), 0);
  dispatch_pixel_bytes(pixels.bytes_per_pixel, [&]<int Bytes>() {
    build_rows<Bytes>(pixels, key, policy, &row_start_, &fragmented_, &runs_);
  });
  runs_.shrink_to_fit();
  valid_ = true;
  generation_ = generation;
  key_ = key;
  policy_ = policy;
}

void keyed_copy_with_runs(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          const OpaqueRunTable& runs, LONG sx, LONG sy, LONG width,
                          LONG height, const KeyTest& key) {
  dispatch_pixel_bytes(src.bytes_per_pixel, [&]<int Bytes>() {
    copy_rows_with_runs<Bytes>(dst, dx, dy, src, runs, sx, sy, width, height, key);
  });
}

void keyed_copy_per_pixel(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          LONG sx, LONG sy, LONG width, LONG height, const KeyTest& key) {
  dispatch_pixel_bytes(src.bytes_per_pixel, [&]<int Bytes>() {
    copy_rows_per_pixel<Bytes>(dst, dx, dy, src, sx, sy, width, height, key);
  });
}

}  // namespace zp::ddraw
