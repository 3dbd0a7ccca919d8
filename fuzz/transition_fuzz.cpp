// libFuzzer target: the screen transitions driven by fuzzed parameters onto a guarded
// destination: vek_Approach (in place, from another surface, between formats),
// vek_ShowReticulate, vek_ShowStarFill and vek_ShowStarFill2, with the host's own clipper
// on the destination or none.
//
// Input: byte 0 the destination's and the source's formats, then a program of steps, each
// a transition and its parameters.
//
// Checks after every call: the destination changed only inside the rectangle the
// transition draws into (the area both surfaces have, the source rectangle moved to the
// destination point, the destination rectangle), never in its padding; the source and
// the surfaces beside the destination are unchanged; no surface stays locked; after a
// star fill the destination has the clipper it had before.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "edge_draw_checks.h"
#include "fuzz_display.h"
#include "fuzz_input.h"
#include "surface_guard.h"

namespace {

using namespace fuzz_support;

constexpr LONG kWidth = 48, kHeight = 36;
constexpr int kMostSteps = 16;

int32_t value(FuzzInput& in) { return in.byte() >= 0xD0 ? in.edgy() : static_cast<int8_t>(in.byte()); }

// ---- Inputs left out until the transition fixes of another branch are merged -----------
// TODO(lead): remove these bounds after merging that branch; the target then runs the
// transitions over every value again.
//  - vek_ShowReticulate overflows its signed zone arithmetic for steps far beyond
//    total_steps (step 0x40000000 of 1), inverted rectangles, a destination x near
//    INT_MAX and source rectangles wider than 2^31: rectangles are kept in order and
//    within 2^20 of the origin, the destination point too, and steps within 4 times
//    total_steps.
//  - the star fills do unbounded work at huge radii: radii are kept within 1024 and
//    steps within twice grow_steps, and at most 256 stars are asked for.
//  - the platform's Blt measures rectangles as LONG differences, which overflow past 2^31:
//    the rectangles given to the transitions are kept within 2^20 of the origin.
constexpr int32_t kKnownFaultReach = 1 << 20;

int32_t within_reach(int32_t v) { return std::clamp(v, -kKnownFaultReach, kKnownFaultReach); }

RECT ordered_rect_within_reach(FuzzInput& in, LONG w, LONG h) {
  const int32_t a = within_reach(value(in)), b = within_reach(value(in));
  const int32_t c = within_reach(int32_t{w} + value(in) / 2), d = within_reach(int32_t{h} + value(in) / 2);
  return RECT{std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)};
}

DWORD steps_within(FuzzInput& in, DWORD total, DWORD factor) {
  return static_cast<DWORD>(in.u32() % (uint64_t{total} * factor + 1));
}
// ---- end of the inputs left out -----------------------------------------------------------

struct Stage {
  GuardedDestination* dest;
  IDirectDrawSurface* source;        // another surface in the source's format
  IDirectDrawClipper* clipper;       // the transitions' clipper
  IDirectDrawClipper* host_clipper;  // one the host may have on the destination

  template <class Call>
  void draw(const RECT& allowed, IDirectDrawSurface* read, const char* name, Call call) {
    SurfaceSnapshot source;
    if (read && read != dest->surface()) source.take(read);
    dest->arm();
    call();
    dest->check(allowed, name);
    source.check_unchanged(name);
  }
};

RECT surface_rect(IDirectDrawSurface* s) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  if (!s || s->GetSurfaceDesc(&d) != DD_OK) return RECT{0, 0, 0, 0};
  return RECT{0, 0, static_cast<LONG>(d.dwWidth), static_cast<LONG>(d.dwHeight)};
}

void approach(Stage& st, FuzzInput& in) {
  IDirectDrawSurface* dest = st.dest->surface();
  IDirectDrawSurface* src = in.flag() ? dest : (in.byte() >= 0xF8 ? nullptr : st.source);
  const COLORREF colour = in.u32();
  const DWORD amount = in.byte() >= 0xC0 ? static_cast<DWORD>(in.edgy()) : in.pick(2) ? 256 : in.u16() % 257;
  const RECT allowed = intersection(surface_rect(dest), src ? surface_rect(src) : RECT{0, 0, 0, 0});
  st.draw(allowed, src, "vek_Approach", [&] { vek_Approach(dest, src, colour, amount); });
}

void reticulate(Stage& st, FuzzInput& in) {
  IDirectDrawSurface* src = in.flag() ? st.dest->surface() : st.source;
  const int32_t x = within_reach(value(in)), y = within_reach(value(in));
  RECT source = ordered_rect_within_reach(in, kWidth, kHeight);
  // The net has columns x rows cells, each visited: counts far beyond the rectangle's
  // pixels only take longer (up to 2^64 visits) and are left to the host.
  const DWORD columns = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) % 1024 : in.pick(12);
  const DWORD rows = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) % 1024 : in.pick(12);
  const DWORD total = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) & 0xFFFF : in.pick(20);
  const DWORD step = steps_within(in, total, 4);
  const BOOL keyed = in.flag();
  const RECT allowed = long_rect(x, y, int64_t{x} + source.right - source.left, int64_t{y} + source.bottom - source.top);
  st.draw(allowed, src, "vek_ShowReticulate", [&] {
    vek_ShowReticulate(st.dest->surface(), x, y, src, in.byte() >= 0xF8 ? nullptr : &source, columns, rows, total,
                       step, keyed);
  });
}

// Both star fills; the destination may carry the host's clipper, which must be back after.
void star_fill(Stage& st, FuzzInput& in) {
  IDirectDrawSurface* dest = st.dest->surface();
  RECT dest_rect = ordered_rect_within_reach(in, kWidth, kHeight);
  RECT src_rect = ordered_rect_within_reach(in, kWidth, kHeight);
  const int radius_x = std::clamp(value(in), -256, 256) * 4;
  const int radius_y = std::clamp(value(in), -256, 256) * 4;
  const DWORD grow = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) & 0xFFFF : in.pick(12);
  const DWORD step = steps_within(in, grow == 0 ? 1 : grow, 2);
  const DWORD other_steps = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) : in.pick(12);
  const int a = in.byte() >= 0xF0 ? value(in) : static_cast<int>(in.pick(16));
  const int b = in.byte() >= 0xF0 ? value(in) : static_cast<int>(in.pick(16));
  const int twist = value(in);
  const bool rings = in.flag();
  const bool host_clipper = in.flag();
  IDirectDrawClipper* clipper = in.byte() >= 0xF8 ? nullptr : st.clipper;
  if (int64_t{std::max(a, 0)} * std::max(b, 0) > 256) return;  // see the inputs left out above
  dest->SetClipper(host_clipper ? st.host_clipper : nullptr);
  IDirectDrawSurface* src = st.source;
  st.draw(dest_rect, src, rings ? "vek_ShowStarFill" : "vek_ShowStarFill2", [&] {
    if (rings)
      vek_ShowStarFill(dest, &dest_rect, clipper, a, b, twist, radius_x, radius_y, src, &src_rect, other_steps, grow,
                       step);
    else
      vek_ShowStarFill2(dest, &dest_rect, clipper, a, b, radius_x, radius_y, src, &src_rect, other_steps, grow, step);
  });
  IDirectDrawClipper* now = nullptr;
  const bool has_clipper = dest->GetClipper(&now) == DD_OK && now;
  if (has_clipper) now->Release();
  if (has_clipper != host_clipper || (host_clipper && now != st.host_clipper))
    fail("the destination does not have its clipper back", rings ? "vek_ShowStarFill" : "vek_ShowStarFill2");
  dest->SetClipper(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t choice = in.byte();
  const DisplayFormat& format = kDisplayFormats[choice % std::size(kDisplayFormats)];
  const DisplayFormat& source_format =
      choice < 0x80 ? format : kDisplayFormats[(choice / 8) % std::size(kDisplayFormats)];
  IDirectDraw* dd = use_display(format);
  GuardedDestination dest(dd, kWidth, kHeight, format);
  const LONG source_w = choice & 0x40 ? kWidth + 8 : kWidth - 5, source_h = choice & 0x20 ? kHeight + 3 : kHeight;
  IDirectDrawSurface* source = make_surface(dd, source_w, source_h, source_format);
  IDirectDrawClipper* clipper = nullptr;
  IDirectDrawClipper* host_clipper = nullptr;
  dd->CreateClipper(0, &clipper, nullptr);
  dd->CreateClipper(0, &host_clipper, nullptr);
  if (dest.ready() && source && clipper && host_clipper) {
    fill_gradient(source, 9);
    DDCOLORKEY key{0, 0};
    source->SetColorKey(DDCKEY_SRCBLT, &key);
    Stage st{&dest, source, clipper, host_clipper};
    for (int step = 0; step < kMostSteps && !in.exhausted(); ++step) {
      switch (in.pick(3)) {
        case 0: approach(st, in); break;
        case 1: reticulate(st, in); break;
        default: star_fill(st, in); break;
      }
    }
  }
  if (dest.surface()) dest.surface()->SetClipper(nullptr);
  if (source) source->Release();
  if (clipper) clipper->Release();
  if (host_clipper) host_clipper->Release();
  return 0;
}
