#include "blit/span_plan.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/grown_block.h"

namespace zoruvu {
namespace {

// A few pictures drawn in turn each keep their plan.
constexpr int kPlans = 4;

SpanPlan g_plans[kPlans];
uint32_t g_next = 0;  // the plan to make next when none matches
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
bool g_walk_only = false;


void clear(SpanPlan& plan) {
  plan.lines = nullptr;
  plan.count = 0;
  plan.call_count = 0;
  plan.mask_count = 0;
  plan.complete = false;
}

void measure_extent(SpanPlan& plan, const LineRun* lines, uint32_t count) {
  plan.min_y = INT64_MAX;
  plan.max_y = INT64_MIN;
  plan.min_x = INT64_MAX;
  plan.end_x = INT64_MIN;
  for (uint32_t i = 0; i < count; ++i) {
    const LineRun& r = lines[i];
    plan.min_y = std::min<int64_t>(plan.min_y, r.Y);
    plan.max_y = std::max<int64_t>(plan.max_y, r.Y);
    if (r.Length > 0) {
      plan.min_x = std::min<int64_t>(plan.min_x, r.X);
      plan.end_x = std::max<int64_t>(plan.end_x, int64_t{r.X} + r.Length);
    }
  }
}

// Records the walk's calls on a destination that holds every run.
void record(SpanPlan& plan, const tag_vek_Picture& p) {
  const Placement everywhere{-kUnbounded, -kUnbounded, kUnbounded, kUnbounded, 0, 0, kUnbounded,
                             kUnbounded};
  bool ok = true;
  auto add = [&](int64_t x, int64_t y, uint64_t first, int n, uint32_t words, uint64_t readable) {
    if (!ok || !reserve(&plan.calls, &plan.call_capacity, uint64_t{plan.call_count} + 1)) {
      ok = false;
      return false;
    }
    plan.calls[plan.call_count++] = PlannedCall{x, y, first, readable, n, words, plan.mask_count};
    return true;
  };
  walk_marked_spans(
      p.Lines, p.LineCount, everywhere, p.PixelCount,
      [&](int64_t x, int64_t y, uint64_t first, int n) { add(x, y, first, n, 0, 0); },
      [&](int64_t x, int64_t y, uint64_t first, int n, const SpanMask& mask, uint64_t readable) {
        const uint32_t words = static_cast<uint32_t>(n / 64 + 1);
        if (!add(x, y, first, n, words, readable)) return;
        if (!reserve(&plan.masks, &plan.mask_capacity, uint64_t{plan.mask_count} + words)) {
          ok = false;
          return;
        }
        std::memcpy(plan.masks + plan.mask_count, mask.words, words * sizeof(uint64_t));
        plan.mask_count += words;
      });
  plan.complete = ok;
}

bool draws_every_run_whole(const SpanPlan& plan, const Placement& at) {
  const int64_t row_begin = std::max(at.top, -at.dy);
  const int64_t row_end = std::min(at.bottom, at.height - at.dy);
  const int64_t column_begin = std::max(at.left, -at.dx);
  const int64_t column_end = std::min(at.right, at.width - at.dx);
  const bool rows = plan.min_y >= row_begin && plan.max_y < row_end;
  const bool columns = plan.min_x > plan.end_x ||
                       (plan.min_x >= column_begin && plan.end_x <= column_end);
  return rows && columns;
}

}  // namespace

SpanPlanHold::SpanPlanHold() {
  while (g_lock.test_and_set(std::memory_order_acquire)) {
  }
}

SpanPlanHold::~SpanPlanHold() { g_lock.clear(std::memory_order_release); }

const SpanPlan* span_plan_for(const SpanPlanHold&, const tag_vek_Picture& p, const Placement& at) {
  if (g_walk_only || !p.Lines || p.LineCount < kPlannedRunsMin) return nullptr;
  // The plan made from this table, if any: one plan a table, remade in place.
  SpanPlan* plan = nullptr;
  for (SpanPlan& candidate : g_plans)
    if (candidate.lines == p.Lines) plan = &candidate;
  const bool same_shape = plan && plan->complete && plan->count == p.LineCount &&
                          plan->table_size == p.PixelCount;
  // A call that cuts the picture takes the walk, which is right for any table: the
  // fingerprint, a pass over every run, is not needed for it. (Should the host have
  // rewritten the runs in place, the plan's extent is the old table's until a call it does
  // not cut checks the table and remakes the plan.)
  if (same_shape && !draws_every_run_whole(*plan, at)) return nullptr;
  const size_t bytes = sizeof(LineRun) * size_t{p.LineCount};
  const TableFingerprint now = table_fingerprint(p.Lines, bytes);
  if (!same_shape || plan->fingerprint != now) {
    // The same table under another fingerprint is that table written anew: its plan is
    // remade in place; a new table takes the next plan in turn.
    if (!plan) plan = &g_plans[g_next++ % kPlans];
    clear(*plan);
    measure_extent(*plan, p.Lines, p.LineCount);
    record(*plan, p);
    if (!plan->complete) return nullptr;
    plan->lines = p.Lines;
    plan->count = p.LineCount;
    plan->table_size = p.PixelCount;
    plan->fingerprint = now;
  }
  return draws_every_run_whole(*plan, at) ? plan : nullptr;
}

void force_span_walk(bool walk) { g_walk_only = walk; }

void free_span_plans() {
  const SpanPlanHold hold;
  for (SpanPlan& plan : g_plans) {
    std::free(plan.calls);
    std::free(plan.masks);
    plan = SpanPlan{};
  }
}

}  // namespace zoruvu
