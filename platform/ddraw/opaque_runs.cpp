#include "ddraw/opaque_runs.h"

#include <algorithm>
#include <atomic>

#include "ddraw/keyed_mask_rows.h"
#include "ddraw/keyed_run_rows.h"
#include "ddraw/span_copy.h"

namespace zp::ddraw {
namespace {

std::atomic<bool> g_vector_walk_always{false};
std::atomic<bool> g_masked_rows_off{false};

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

// Bit i of a row's mask is set when byte i belongs to an opaque pixel.
template <int Bytes>
void build_row_masks(const PixelView& pixels, const KeyTest& key, std::vector<uint64_t>* masks) {
  using P = Pixel<Bytes>;
  const uint64_t pixel_bits = (uint64_t{1} << Bytes) - 1;
  masks->assign(static_cast<size_t>(pixels.height), 0);
  for (LONG y = 0; y < pixels.height; ++y) {
    const BYTE* row = pixels.row(y);
    uint64_t mask = 0;
    for (LONG x = 0; x < pixels.width; ++x)
      if (!is_transparent<Bytes>(P::load(row + x * Bytes), key)) mask |= pixel_bits << (x * Bytes);
    (*masks)[static_cast<size_t>(y)] = mask;
  }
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

// Every run inline: a call would leave the run loops' state on the stack.
struct PortableRunCopy {
  static void copy(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
    if (bytes <= kShortSpanBytes) copy_short_span(dst, src, bytes);
    else copy_long_span(dst, src, bytes);
  }
};

// Out of line, so that the run loops keep their registers.
template <int Bytes>
[[gnu::noinline]] void select_row(BYTE* dst, const BYTE* src, LONG width, const KeyTest& key) {
  keyed_row<Bytes>(dst, src, width, key);
}

constexpr SelectRow kSelectRows[4] = {select_row<1>, select_row<2>, select_row<3>, select_row<4>};

// Tables whose runs average at least this many bytes are walked with 32-byte vectors. The
// vector walk saves per byte but pays a fixed cost on the way out (clearing the vectors'
// upper halves); on the short runs of a small sprite it measured slower than the portable
// walk, from 64-byte runs on faster (bench/ddraw_bench, SmallKeyedBltFast).
constexpr size_t kVectorRunBytes = 64;

// The walk for this call: the AVX2 one for long runs where the CPU has it and the span
// copy is not capped to the portable one.
KeyedRunRows choose_keyed_run_rows(int bytes_per_pixel, bool whole_rows, size_t mean_run_bytes) {
  const bool long_runs = mean_run_bytes >= kVectorRunBytes ||
                         g_vector_walk_always.load(std::memory_order_relaxed);
  if (long_runs && chosen_span_copy() == copy_span_avx2)
    return keyed_run_rows_avx2(bytes_per_pixel, whole_rows);
  return kKeyedRunRows<PortableRunCopy>[whole_rows ? 1 : 0][bytes_per_pixel - 1];
}

// The masked walk, where the CPU has AVX-512 and neither a test nor the span copy's cap to
// the portable copy keeps keyed copies off it.
bool masked_rows_chosen() {
  return !g_masked_rows_off.load(std::memory_order_relaxed) && cpu_has_avx512() &&
         chosen_span_copy() != copy_span_portable;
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

std::atomic<RunPolicy> g_run_policy{RunPolicy::kAuto};

void set_run_policy(RunPolicy policy) { g_run_policy.store(policy, std::memory_order_relaxed); }
void set_vector_walk_always(bool always) {
  g_vector_walk_always.store(always, std::memory_order_relaxed);
}
void set_masked_rows_off(bool off) { g_masked_rows_off.store(off, std::memory_order_relaxed); }

void OpaqueRunTable::clear() {
  valid_ = false;
  any_fragmented_ = false;
  row_start_.clear();
  fragmented_.clear();
  runs_.clear();
  row_pixels_.clear();
  pixels_.clear();
  row_masks_.clear();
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
  if (pixels.width * pixels.bytes_per_pixel <= kMaskRowBytes) {
    dispatch_pixel_bytes(pixels.bytes_per_pixel,
                         [&]<int Bytes>() { build_row_masks<Bytes>(pixels, key, &row_masks_); });
  }
  any_fragmented_ = std::find(fragmented_.begin(), fragmented_.end(), 1) != fragmented_.end();
  valid_ = true;
  g_builds.fetch_add(1, std::memory_order_relaxed);
  generation_ = generation;
  key_ = key;
  policy_ = policy;
}

void keyed_copy_with_runs(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          const OpaqueRunTable& runs, LONG sx, LONG sy, LONG width,
                          LONG height, const KeyTest& key) {
  const int bytes = src.bytes_per_pixel;
  if (bytes < 1 || bytes > 4) return;
  if (runs.row_masks() && masked_rows_chosen()) {
    const MaskWalk walk{dst.at(dx, dy), src.at(sx, sy), dst.pitch, src.pitch,
                        runs.row_masks() + sy, height, static_cast<unsigned>(sx * bytes),
                        low_byte_mask(width * bytes)};
    copy_masked_rows_avx512(walk);
    return;
  }
  const RunWalk walk{runs.runs(), runs.row_starts(), runs.fragmented_rows(), runs.pixels(),
                     runs.row_pixels(), dst.at(dx, dy), src.at(sx, sy), dst.pitch, src.pitch,
                     sx, sy, width, height, kSelectRows[bytes - 1], runs.any_fragmented()};
  choose_keyed_run_rows(bytes, sx == 0 && width == src.width, runs.mean_run_bytes())(walk, key);
}

void keyed_copy_per_pixel(const PixelView& dst, LONG dx, LONG dy, const PixelView& src,
                          LONG sx, LONG sy, LONG width, LONG height, const KeyTest& key) {
  dispatch_pixel_bytes(src.bytes_per_pixel, [&]<int Bytes>() {
    copy_rows_per_pixel<Bytes>(dst, dx, dy, src, sx, sy, width, height, key);
  });
}

}  // namespace zp::ddraw
