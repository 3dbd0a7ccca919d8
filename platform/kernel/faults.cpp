/*
 * Lets chosen operations fail on request and counts how often each is asked about. zp_fail_next
 * stores a plan for an operation, and should_fail uses it up call by call, first the skips and
 * then the failures. The plans are guarded by g_mutex, while the atomics let should_fail return
 * early without the lock.
 */
#include "kernel/faults.h"

#include <atomic>
#include <mutex>

namespace zp {
namespace {

struct FaultPlan {
  long skip = 0;
  long count = 0;
};

std::atomic<long> g_calls[ZP_OP_COUNT];
// Equals the number of plans whose count is above 0, so each change between zero and non-zero must
// adjust it, under g_mutex.
std::atomic<int> g_pending{0};  // number of operations with a plan
// Whether calls are counted and plans looked at: set by zp_count_calls and zp_fail_next,
// cleared by zp_reset. A program that never arms it pays one relaxed load a call.
std::atomic<bool> g_armed{false};
std::mutex g_mutex;
FaultPlan g_plans[ZP_OP_COUNT];

bool valid(ZpOperation op) { return op >= 0 && op < ZP_OP_COUNT; }

}  // namespace

bool should_fail(ZpOperation op) {
  if (!g_armed.load(std::memory_order_relaxed)) return false;
  if (!valid(op)) return false;
  g_calls[op].fetch_add(1, std::memory_order_relaxed);
  if (g_pending.load(std::memory_order_acquire) == 0) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  FaultPlan& plan = g_plans[op];
  if (plan.count <= 0) return false;
  // With skip 2 and count 1, the first two calls succeed, the third fails and the plan is then
  // spent.
  if (plan.skip > 0) {
    --plan.skip;
    return false;
  }
  if (--plan.count == 0) g_pending.fetch_sub(1, std::memory_order_release);
  return true;
}

void reset_faults() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (int i = 0; i < ZP_OP_COUNT; ++i) {
    g_plans[i] = FaultPlan{};
    g_calls[i].store(0, std::memory_order_relaxed);
  }
  g_pending.store(0, std::memory_order_release);
  g_armed.store(false, std::memory_order_release);
}

}  // namespace zp

extern "C" {

// Replaces the operation's earlier plan rather than adding to it. Negative numbers count as 0, and
// a count of 0 removes the plan.
ZP_API void zp_fail_next(ZpOperation op, int skip, int count) {
  if (!zp::valid(op)) return;
  std::lock_guard<std::mutex> lock(zp::g_mutex);
  if (count > 0) zp::g_armed.store(true, std::memory_order_release);
  zp::FaultPlan& plan = zp::g_plans[op];
  const bool had_plan = plan.count > 0;
  plan.skip = skip > 0 ? skip : 0;
  plan.count = count > 0 ? count : 0;
  const bool has_plan = plan.count > 0;
  if (has_plan && !had_plan) zp::g_pending.fetch_add(1, std::memory_order_release);
  if (!has_plan && had_plan) zp::g_pending.fetch_sub(1, std::memory_order_release);
}

ZP_API void zp_clear_faults(ZpOperation op) { zp_fail_next(op, 0, 0); }

// Turning this off also stops planned failures, since should_fail returns before it looks at them;
// the plans themselves stay stored.
ZP_API void zp_count_calls(int on) { zp::g_armed.store(on != 0, std::memory_order_release); }

ZP_API long zp_call_count(ZpOperation op) {
  return zp::valid(op) ? zp::g_calls[op].load(std::memory_order_relaxed) : 0;
}

}  // extern "C"
