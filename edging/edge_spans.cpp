/*
 * Rewrites a picture's edge table as separate Alpha and colour lanes, cut into bands that a vector
 * kernel can blend whole, and keeps these forms between draws. A caller takes an EdgeSpansHold,
 * calls edge_spans_for, and uses the returned form only while the hold lives. The first call for a
 * table merely records its address, count, form and fingerprint; a later call that finds them
 * unchanged builds lanes, spans and bands, then the byte offsets for the destination's pitch and
 * pixel size. A null result leaves the drawing to the row walk.
 */
#include "edging/edge_spans.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/grown_block.h"

namespace zoruvu {
namespace {

// Pictures drawn in turn each keep their form; the least recently used one is made anew.
constexpr int kForms = 16;

// The forms and g_uses are touched only under g_lock.
EdgeSpans g_forms[kForms];
uint64_t g_uses = 0;
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;
// Atomic because edge_spans_made reads it without taking the hold.
std::atomic<uint64_t> g_made{0};

void free_arrays(EdgeSpans& s) {
  std::free(s.spans);
  std::free(s.straight_at);
  std::free(s.mirrored_at);
  std::free(s.bands);
  std::free(s.mirror);
  for (void* lane : {s.alpha, s.red, s.green, s.blue}) std::free(lane);
  s = EdgeSpans{};
}

// The per-record arrays for `count` records of `lane_bytes` each, padded by a band's
// lanes, zeroed so that the padding blends defined values.
bool size_lanes(EdgeSpans& s, uint32_t count, size_t lane_bytes) {
  const size_t bytes = (size_t{count} + kNarrowBandLanes) * lane_bytes;
  void** lanes[] = {&s.alpha, &s.red, &s.green, &s.blue};
  // Capacity is compared in bytes, so lanes made for one record width can serve the other.
  if (bytes <= s.lane_bytes) {
    for (void** lane : lanes) std::memset(*lane, 0, bytes);
    return true;
  }
  // Zeroed before the old lanes go, so a failed allocation leaves no capacity that a later call
  // would take as usable.
  s.lane_bytes = 0;
  for (void** lane : lanes) {
    std::free(*lane);
    *lane = std::calloc(bytes, 1);
    if (!*lane) return false;
  }
  s.lane_bytes = bytes;
  return true;
}

// The rise is strict, so a table holding the same position twice is refused too.
template <class Point>
bool in_order(const Point* p, uint32_t count) {
  for (uint32_t i = 1; i < count; ++i) {
    const bool rises = p[i].Y > p[i - 1].Y || (p[i].Y == p[i - 1].Y && p[i].X > p[i - 1].X);
    if (!rises) return false;
  }
  return true;
}

template <class Lane, class Point>
void fill_lanes(EdgeSpans& s, const Point* p, uint32_t count) {
  auto* a = static_cast<Lane*>(s.alpha);
  auto* r = static_cast<Lane*>(s.red);
  auto* g = static_cast<Lane*>(s.green);
  auto* b = static_cast<Lane*>(s.blue);
  const auto cap = [](uint32_t v) {
    return static_cast<Lane>(sizeof(Lane) == 2 ? v : std::min(v, kWideColourCap));
  };
  // Stays true for 16-bit lanes; with 32-bit lanes one Alpha above 256 clears it.
  s.light = true;
  for (uint32_t i = 0; i < count; ++i) {
    a[i] = static_cast<Lane>(p[i].Alpha);
    r[i] = cap(p[i].R);
    g[i] = cap(p[i].G);
    b[i] = cap(p[i].B);
    if (sizeof(Lane) == 4 && p[i].Alpha > 256) s.light = false;
  }
}

// Mask with bits first to first + n - 1 set: first 3 and n 4 give 127 & ~7 = 0x78. The 64-bit
// shift keeps first + n = 32 defined.
uint32_t lane_bits(uint32_t first, uint32_t n) {
  const uint64_t below_end = (uint64_t{1} << (first + n)) - 1;
  return static_cast<uint32_t>(below_end & ~((uint64_t{1} << first) - 1));
}

// Spans and bands of a table in order, `lanes` lanes to a band. False when memory runs out
// or a column lies too near the ends of 32 bits for the spans' bases.
template <class Point>
bool make_bands(EdgeSpans& s, const Point* p, uint32_t count, uint32_t lanes) {
  s.span_count = s.band_count = 0;
  if (count == 0) return false;
  s.min_x = INT32_MAX;
  s.max_x = INT32_MIN;
  // Counting as full makes the first record open a band.
  uint32_t used = lanes;  // lanes taken in the current band: none is open yet
  uint32_t first = 0, first_lane = 0;  // the open span's first record and lane
  const auto close_span = [&](uint32_t end) {
    const uint32_t n = end - first;
    const int64_t x = p[first].X;
    // Lane j lies at column x_base + j, or at j - mirror_base when mirrored. With x 10, n 3 and
    // first_lane 4 the bases are 6 and 16: lane 4 shows column 10 straight and -12 mirrored, so
    // the mirrored lane must take its record from lane 6.
    const int64_t x_base = x - first_lane, mirror_base = x + n - 1 + first_lane;
    if (x_base < INT32_MIN || mirror_base > INT32_MAX) return false;
    if (!reserve(&s.spans, &s.span_capacity, uint64_t{s.span_count} + 1)) return false;
    s.spans[s.span_count++] = EdgeSpan{p[first].Y, static_cast<int32_t>(x_base),
                                       static_cast<int32_t>(mirror_base), lane_bits(first_lane, n)};
    uint8_t* mirror = s.mirror + size_t{s.band_count - 1} * kNarrowBandLanes;
    for (uint32_t k = 0; k < n; ++k)
      mirror[first_lane + k] = static_cast<uint8_t>(first_lane + n - 1 - k);
    s.bands[s.band_count - 1].y_last = p[first].Y;
    return true;
  };
  const auto open_band = [&](uint32_t i) {
    // Room for two: this band and the closing entry written after the last one.
    if (!reserve(&s.bands, &s.band_capacity, uint64_t{s.band_count} + 2) ||
        !reserve(&s.mirror, &s.mirror_capacity, (uint64_t{s.band_count} + 1) * kNarrowBandLanes))
      return false;
    s.bands[s.band_count++] = EdgeBand{s.span_count, i, p[i].Y, p[i].Y};
    uint8_t* mirror = s.mirror + size_t{s.band_count - 1} * kNarrowBandLanes;
    // Lanes outside any span keep their own index, so every entry stays a valid lane number.
    for (uint32_t j = 0; j < kNarrowBandLanes; ++j) mirror[j] = static_cast<uint8_t>(j);
    used = 0;
    return true;
  };
  for (uint32_t i = 0; i < count; ++i) {
    s.min_x = std::min(s.min_x, p[i].X);
    s.max_x = std::max(s.max_x, p[i].X);
    // A run also breaks where its band is full, so its remainder starts a new span in lane 0 of
    // the next band. Columns are compared at 64 bits because X + 1 could overflow.
    const bool joins = i > 0 && used < lanes && p[i].Y == p[i - 1].Y &&
                       int64_t{p[i].X} == int64_t{p[i - 1].X} + 1;
    if (joins) {
      ++used;
      continue;
    }
    // The span must close before a band opens, since close_span writes to the newest band.
    if (i > 0 && !close_span(i)) return false;
    if (used == lanes && !open_band(i)) return false;
    first = i;
    first_lane = used++;
  }
  if (count > 0 && !close_span(count)) return false;
  // The closing entry gives the last band an end, as each band's spans and records stop where the
  // next entry's begin.
  s.bands[s.band_count] = EdgeBand{s.span_count, count, 0, 0};
  return true;
}

template <class Point, class Lane>
bool make_form(EdgeSpans& s, const Point* p, uint32_t count) {
  if (!in_order(p, count) || !size_lanes(s, count, sizeof(Lane))) return false;
  fill_lanes<Lane>(s, p, count);
  return make_bands(s, p, count, sizeof(Lane) == 2 ? kNarrowBandLanes : kWideBandLanes);
}

// The spans' offsets for this destination, unless they are already for its pitch and size.
bool place_spans(EdgeSpans& s, ptrdiff_t pitch, int bytes) {
  if (s.at_pitch == pitch && s.at_bytes == bytes) return true;
  s.at_pitch = 0;
  // One stored capacity covers both arrays; the first grows against a copy, so the second still
  // sees the old size.
  uint32_t capacity = s.at_capacity;
  if (!reserve(&s.straight_at, &capacity, s.span_count) ||
      !reserve(&s.mirrored_at, &s.at_capacity, s.span_count))
    return false;
  for (uint32_t k = 0; k < s.span_count; ++k) {
    const EdgeSpan& span = s.spans[k];
    const int64_t row = int64_t{span.y} * pitch;
    s.straight_at[k] = row + int64_t{span.x_base} * bytes;
    s.mirrored_at[k] = row - int64_t{span.mirror_base} * bytes;
  }
  s.at_pitch = pitch;
  s.at_bytes = bytes;
  return true;
}

size_t record_bytes(EdgeForm form) {
  return form == EdgeForm::kNarrow ? sizeof(EdgePoint16) : sizeof(EdgePoint32);
}

bool matches(const EdgeSpans& s, const void* edges, uint32_t count, EdgeForm form,
             const TableFingerprint& now) {
  return s.edges && s.edges == edges && s.count == count && s.form == form && s.fingerprint == now;
}

}  // namespace

// Spins until the lock is free. It is not recursive: a thread that already has a hold would wait
// forever here, also through free_edge_spans.
EdgeSpansHold::EdgeSpansHold() {
  while (g_lock.test_and_set(std::memory_order_acquire)) {
  }
}

EdgeSpansHold::~EdgeSpansHold() { g_lock.clear(std::memory_order_release); }

const EdgeSpans* edge_spans_for(const EdgeSpansHold&, const tag_vek_Picture& picture,
                                EdgeForm form, ptrdiff_t pitch, int bytes) {
  const void* edges = picture.Edges;
  const uint32_t count = picture.EdgeCount;
  if (!edges || count < kSpannedRecordsMin ||
      (form != EdgeForm::kNarrow && form != EdgeForm::kWide))
    return nullptr;
  const TableFingerprint now = table_fingerprint(edges, record_bytes(form) * size_t{count});
  EdgeSpans* entry = nullptr;
  for (EdgeSpans& candidate : g_forms)
    if (candidate.edges == edges) entry = &candidate;
  if (!entry) {
    entry = &g_forms[0];
    // Entries never used have last_use 0 and are taken before any form is displaced.
    for (EdgeSpans& candidate : g_forms)
      if (candidate.last_use < entry->last_use) entry = &candidate;
    // Only the identity is dropped; the arrays stay for the next table to reuse.
    entry->edges = nullptr;
  }
  entry->last_use = ++g_uses;
  using State = EdgeSpans::State;
  if (!matches(*entry, edges, count, form, now)) {
    // A new table, or this one written anew: remembered, drawn by the walk this time.
    entry->edges = edges;
    entry->count = count;
    entry->form = form;
    entry->fingerprint = now;
    entry->state = State::kMet;
    return nullptr;
  }
  if (entry->state == State::kMet) {
    // Met unchanged a second time: worth a form. A table out of order (or a form that finds
    // no memory) is refused until the table changes.
    const bool made =
        form == EdgeForm::kNarrow
            ? make_form<EdgePoint16, uint16_t>(*entry, static_cast<const EdgePoint16*>(edges), count)
            : make_form<EdgePoint32, uint32_t>(*entry, static_cast<const EdgePoint32*>(edges), count);
    entry->state = made ? State::kMade : State::kRefused;
    // The spans were rebuilt, so offsets placed for the old ones must not match on an equal pitch.
    entry->at_pitch = 0;
    if (made) g_made.fetch_add(1, std::memory_order_relaxed);
  }
  if (entry->state != State::kMade || !place_spans(*entry, pitch, bytes)) return nullptr;
  return entry;
}

uint64_t edge_spans_made() { return g_made.load(std::memory_order_relaxed); }

void free_edge_spans() {
  const EdgeSpansHold hold;
  for (EdgeSpans& s : g_forms) free_arrays(s);
  g_uses = 0;
}

}  // namespace zoruvu
