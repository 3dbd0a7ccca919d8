// The span form of a picture's edge table, kept between calls.
//
// A table in row order (Y rising, and X rising within a row, every record on a pixel of its
// own) is a list of spans: stretches of records of one row on adjacent columns; a builder's
// table has about three records to a span. Consecutive spans are packed into bands of at
// most one vector of lanes (32 records of 16-bit pixels, 16 of 32-bit pixels), each span
// on lanes of its own in record order. A band is drawn in a register: each span's
// destination pixels come in by one masked load onto its lanes, the blend runs over all
// lanes at once with the records' weights and colours (kept in arrays of their own, one lane
// each), and each span goes back by one masked store.
//
// In a table so ordered no two records land on one pixel, so the blends do not depend on
// each other, and the stop and skip of the walk come to this: the records drawn are those
// that land inside the destination (and inside the copied rectangle). A table in any other
// order has no span form and is walked as it stands.
//
// The table is the host's (Edges and EdgeCount are public fields it may write), so the
// form is neither trusted nor refused: each use checks it against the table as it is then,
// by pointer, record count, record form and the fingerprint of the records' bytes
// (core/table_fingerprint.h). A table is given a form the second time it is met unchanged,
// so that a table the host writes anew before every draw costs the check alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/table_fingerprint.h"
#include "edging/edge_blend.h"
#include "edging/edge_table.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// Lanes of a band: one 64-byte vector of 2-byte lanes (narrow form) or 4-byte lanes (wide).
inline constexpr uint32_t kNarrowBandLanes = 32;
inline constexpr uint32_t kWideBandLanes = 16;

// A span on lanes first_lane ... first_lane + n - 1 of its band, record k of the span (at
// column X + k) on lane first_lane + k. A lane j of the band's vector then lies, for a
// straight draw, on column x_origin + x_base + j of the span's row (x_base = X - first_lane);
// mirrored, where column x_origin - X - k holds record k, on column
// x_origin - mirror_base + j (mirror_base = X + n - 1 + first_lane), so that the span's
// lanes hold its records right to left.
struct EdgeSpan {
  int32_t y;
  int32_t x_base;
  int32_t mirror_base;
  uint32_t lanes;  // bit j set for each lane of the span
};

struct EdgeBand {
  uint32_t first_span;   // the band's spans run to the next band's first_span
  uint32_t first_point;  // the record on lane 0
  int32_t y_first, y_last;
};

struct EdgeSpans {
  // What the form was made from.
  const void* edges = nullptr;
  uint32_t count = 0;
  EdgeForm form = EdgeForm::kNone;
  TableFingerprint fingerprint{};
  enum class State { kMet, kMade, kRefused } state = State::kMet;  // kMet: met once so far
  uint64_t last_use = 0;

  EdgeSpan* spans = nullptr;
  uint32_t span_count = 0, span_capacity = 0;
  // Per span, the byte offset of its vector from the pixel of column x_origin, row
  // y_origin: y * pitch + x_base * bytes, mirrored y * pitch - mirror_base * bytes, for the
  // pitch and pixel size of the last destination drawn on.
  int64_t* straight_at = nullptr;
  int64_t* mirrored_at = nullptr;
  uint32_t at_capacity = 0;
  ptrdiff_t at_pitch = 0;
  int at_bytes = 0;
  // bands[0 ... band_count - 1], then one more whose first_span is span_count.
  EdgeBand* bands = nullptr;
  uint32_t band_count = 0, band_capacity = 0;
  // Per band, for mirrored draws: lane j takes lane mirror[j] of the loaded vector (each
  // span's lanes reversed, the others kept), in 8-bit lane numbers, kNarrowBandLanes a band.
  uint8_t* mirror = nullptr;
  uint32_t mirror_capacity = 0;
  int32_t min_x = 0, max_x = 0;  // the records' columns
  // Per record, padded by a band's lanes: 16-bit lanes for the narrow form, 32-bit lanes
  // for the wide one. Wide colours are cut to kWideColourCap, which leaves every blend as
  // it was on destinations whose masks lie below bit 24 (any colour at or above the cap
  // saturates its channel either way).
  void* alpha = nullptr;
  void* red = nullptr;
  void* green = nullptr;
  void* blue = nullptr;
  size_t lane_bytes = 0;  // what each of the four holds, padding included
  // Wide tables with a weight above 256 keep a form but draw by the walk.
  bool light = true;
};

inline constexpr uint32_t kWideColourCap = 1u << 24;

// Where a draw's records land. A record (X, Y) is drawn when x_low <= X <= x_high and
// y_low <= Y <= y_high, on the pixel at y * pitch + x * bytes with y = Y + y_origin and
// x = X + x_origin (mirrored: x = x_origin - X).
struct EdgeSpanFrame {
  std::byte* bits;
  ptrdiff_t pitch;
  int64_t x_origin, y_origin;
  int32_t x_low, x_high, y_low, y_high;
  bool mirrored;
  EdgeMasks masks;
};

// The forms are shared by every picture: a hold keeps them for one call, so that a form is
// neither remade nor freed while it is drawn.
class EdgeSpansHold {
 public:
  EdgeSpansHold();
  ~EdgeSpansHold();
  EdgeSpansHold(const EdgeSpansHold&) = delete;
  EdgeSpansHold& operator=(const EdgeSpansHold&) = delete;
};

// Tables below this many records take the other paths: there the check costs about what the
// spans save (a game frame of 64-pixel orbs of 292 records each measured no faster).
inline constexpr uint32_t kSpannedRecordsMin = 512;

// The span form of the picture's table in `form`, checked or made now, with its spans'
// offsets for a destination of `pitch` and `bytes` a pixel; null when the table has none
// (yet), is too small, or is not in order. Valid while `hold` lives.
const EdgeSpans* edge_spans_for(const EdgeSpansHold& hold, const tag_vek_Picture& picture,
                                EdgeForm form, ptrdiff_t pitch, int bytes);

// Draws a form's records band by band; only on processors with AVX-512. The narrow form
// draws on 2-byte pixels with any masks; the wide form on 4-byte pixels whose masks lie
// below bit 24, when the form is light.
void blend_edge_spans16_avx512(const EdgeSpans& spans, const EdgeSpanFrame& frame);
void blend_edge_spans32_avx512(const EdgeSpans& spans, const EdgeSpanFrame& frame);

// How many forms have been made so far, for tests that check when a form is kept.
uint64_t edge_spans_made();
// Frees every form (at unload).
void free_edge_spans();

}  // namespace zoruvu
