// The span plan of a picture's run table: what the span walk (marked_spans.h) draws for it,
// kept between calls. The walk spends a few cycles on every run of the host's table, which
// for a fragmented picture (thousands of runs of a few pixels) costs as much as the pixels;
// the plan replays the walk's calls, one per span or single run, instead.
//
// The table is the host's (Lines, LineCount and PixelCount are public fields it may write),
// so the plan is neither trusted nor refused: each use checks it against the table as it is
// then, by pointer, run count, PixelCount and the fingerprint of the runs' bytes
// (core/table_fingerprint.h), and a mismatch builds it again from the table.
//
// A plan holds the calls the walk makes when every run lies inside the window and the
// destination, in picture coordinates; then the walk's choices depend on the table alone.
// A call whose runs do not all lie inside (a picture over a border, a window that cuts it)
// takes the walk itself. Tables of few runs take the walk too: there the check would cost
// about what it saves.
#pragma once

#include <cstdint>

#include "blit/marked_spans.h"
#include "blit/run_spans.h"
#include "blit/run_walk.h"
#include "core/table_fingerprint.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// One call of the walk: draw(x, y, first, n) when mask_words is 0, else
// span(x, y, first, n, mask, readable) with the mask's words at `mask_at` of the plan.
struct PlannedCall {
  int64_t x, y;
  uint64_t first;
  uint64_t readable;
  int32_t n;
  uint32_t mask_words;
  uint32_t mask_at;
};

struct SpanPlan {
  // What the plan was made from.
  const LineRun* lines = nullptr;
  uint32_t count = 0;
  uint32_t table_size = 0;
  TableFingerprint fingerprint{};
  // The runs' extent: rows min_y ... max_y of all runs, columns min_x ... end_x - 1 of those
  // with pixels (none when min_x > end_x).
  int64_t min_y = 0, max_y = -1, min_x = 0, end_x = 0;
  PlannedCall* calls = nullptr;
  uint32_t call_count = 0, call_capacity = 0;
  uint64_t* masks = nullptr;
  uint32_t mask_count = 0, mask_capacity = 0;
  bool complete = false;  // false when memory ran out while it was made
};

// Runs below this count take the walk: there the check would cost about what it saves.
constexpr uint32_t kPlannedRunsMin = 256;

// The plans are shared by every picture: a hold keeps them for one call, so that a plan is
// neither remade nor freed while it is replayed.
class SpanPlanHold {
 public:
  SpanPlanHold();
  ~SpanPlanHold();
  SpanPlanHold(const SpanPlanHold&) = delete;
  SpanPlanHold& operator=(const SpanPlanHold&) = delete;
};

// The plan of the picture's table, checked or made now, when this placement draws every
// run whole; else null (the caller walks the table). Valid while `hold` lives.
const SpanPlan* span_plan_for(const SpanPlanHold& hold, const tag_vek_Picture& p, const Placement& at);

// Test and benchmark hook: true keeps every call on the walk.
void force_span_walk(bool walk);
// Frees every plan (at unload).
void free_span_plans();

// Makes the calls of the plan for a placement that span_plan_for accepted.
template <class Draw, class Span>
void replay_span_plan(const SpanPlan& plan, const Placement& at, Draw&& draw, Span&& span) {
  SpanMask mask;
  for (uint32_t i = 0; i < plan.call_count; ++i) {
    const PlannedCall& c = plan.calls[i];
    if (c.mask_words == 0) {
      draw(c.x + at.dx, c.y + at.dy, c.first, c.n);
      continue;
    }
    for (uint32_t w = 0; w < c.mask_words; ++w) mask.words[w] = plan.masks[c.mask_at + w];
    span(c.x + at.dx, c.y + at.dy, c.first, c.n, mask, c.readable);
  }
}

// The picture's runs through the span walk where the masked kernels apply (replayed from
// the picture's plan when it has one for this placement), else run by run; either way every
// piece is cut to the picture's PixelCount entries.
template <class Draw, class Span>
void walk_picture_runs(bool spans, const tag_vek_Picture& p, const Placement& at, Draw&& draw,
                       Span&& span) {
  if (!spans) {
    walk_runs_within(p.Lines, p.LineCount, at, p.PixelCount, draw);
    return;
  }
  const SpanPlanHold hold;
  if (const SpanPlan* plan = span_plan_for(hold, p, at)) {
    replay_span_plan(*plan, at, draw, span);
  } else {
    walk_marked_spans(p.Lines, p.LineCount, at, p.PixelCount, draw, span);
  }
}

}  // namespace zoruvu
