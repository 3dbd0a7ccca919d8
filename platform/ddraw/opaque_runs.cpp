#include "ddraw/opaque_runs.h"

#include <algorithm>
#include <atomic>

#include "ddraw/span_copy.h"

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
    const bool select = policy == RunPolicy::kAuto && count * kMinAverageRun > opaque;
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

// Each row is either fragmented (the select over the span) or a list of runs, trimmed to
// [sx, sx + width) unless the span is the whole row.
template <int Bytes>
void copy_rows_with_runs(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                         const OpaqueRunTable& table, LONG sx, LONG sy, LONG width,
                         LONG height, const KeyTest& key, SpanCopy copy) {
  const OpaqueRun* runs = table.runs();
  const uint32_t* row_start = table.row_starts();
  const uint8_t* fragmented = table.fragmented_rows();
  const BYTE* packed = table.pixels();
  const size_t* row_pixels = table.row_pixels();
  const ptrdiff_t dst_pitch = dst.pitch;
  const ptrdiff_t src_pitch = src.pitch;
  BYTE* dst_row = dst.at(dx, dy);
  const BYTE* src_row = src.at(sx, sy);
  const LONG sx_end = sx + width;
  const bool whole_rows = sx == 0 && width == src.width;
  for (LONG y = sy; y < sy + height; ++y, dst_row += dst_pitch, src_row += src_pitch) {
    const OpaqueRun* run = runs + row_start[y];
    const OpaqueRun* end = runs + row_start[y + 1];
    if (fragmented[y]) {
      keyed_row<Bytes>(dst_row, src_row, width, key);
      continue;
    }
    const BYTE* from = packed + row_pixels[y];
    if (whole_rows) {
      for (; run != end; ++run) {
        const size_t bytes = static_cast<size_t>(run->length) * Bytes;
        copy(dst_row + static_cast<ptrdiff_t>(run->start) * Bytes, from, bytes);
        from += bytes;
      }
      continue;
    }
    for (; run != end && run->start < sx_end; ++run) {
      const LONG first = std::max<LONG>(run->start, sx);
      const LONG last = std::min<LONG>(run->start + run->length, sx_end);
      if (first < last) {
        copy(dst_row + static_cast<ptrdiff_t>(first - sx) * Bytes,
             from + static_cast<ptrdiff_t>(first - run->start) * Bytes,
             static_cast<size_t>(last - first) * Bytes);
      }
      from += static_cast<ptrdiff_t>(run->length) * Bytes;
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
  generation_ = generation;
  key_ = key;
  policy_ = policy;
}

void keyed_copy_with_runs(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          const OpaqueRunTable& runs, LONG sx, LONG sy, LONG width,
                          LONG height, const KeyTest& key) {
  const SpanCopy copy = chosen_span_copy();
  dispatch_pixel_bytes(src.bytes_per_pixel, [&]<int Bytes>() {
    copy_rows_with_runs<Bytes>(dst, dx, dy, src, runs, sx, sy, width, height, key, copy);
  });
}

void keyed_copy_per_pixel(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          LONG sx, LONG sy, LONG width, LONG height, const KeyTest& key) {
  dispatch_pixel_bytes(src.bytes_per_pixel, [&]<int Bytes>() {
    copy_rows_per_pixel<Bytes>(dst, dx, dy, src, sx, sy, width, height, key);
  });
}

}  // namespace zp::ddraw
