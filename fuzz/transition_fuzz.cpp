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

// Any rectangle (inverted ones included), from a few pixels around the surface to the ends
// of the int range.
RECT any_rect(FuzzInput& in, LONG w, LONG h) {
  return RECT{value(in), value(in), static_cast<LONG>(int64_t{w} + value(in) / 2),
              static_cast<LONG>(int64_t{h} + value(in) / 2)};
}

// Steps go past their total: the stars keep growing and the cells stay full.
DWORD any_step(FuzzInput& in, DWORD total) {
  return in.byte() >= 0xE0 ? in.u32() : static_cast<DWORD>(in.u32() % (uint64_t{total} * 4 + 1));
}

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
  const int32_t x = value(in), y = value(in);
  RECT source = any_rect(in, kWidth, kHeight);
  const DWORD columns = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) : in.pick(12);
  const DWORD rows = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) : in.pick(12);
  const DWORD total = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) & 0xFFFF : in.pick(20);
  const DWORD step = any_step(in, total);
  const BOOL keyed = in.flag();
  // A well-formed source rectangle, a destination point near the surface and a grid whose
  // cell edges stay far from 2^31 put the cells inside the rectangle at (x, y); an inverted
  // rectangle or sums that wrap at 32 bits put them where the machine's arithmetic does,
  // anywhere on the destination.
  const auto near = [](int64_t v) { return v >= -(1 << 20) && v <= (1 << 20); };
  const bool plain = source.left <= source.right && source.top <= source.bottom && near(x) && near(y) &&
                     near(source.left) && near(source.top) && near(source.right) && near(source.bottom) &&
                     uint64_t{columns} * uint64_t(source.right - source.left) < (1u << 31) &&
                     uint64_t{rows} * uint64_t(source.bottom - source.top) < (1u << 31);
  const RECT allowed =
      plain ? long_rect(x, y, int64_t{x} + source.right - source.left, int64_t{y} + source.bottom - source.top)
            : surface_rect(st.dest->surface());
  st.draw(allowed, src, "vek_ShowReticulate", [&] {
    vek_ShowReticulate(st.dest->surface(), x, y, src, in.byte() >= 0xF8 ? nullptr : &source, columns, rows, total,
                       step, keyed);
  });
}

// Both star fills; the destination may carry the host's clipper, which must be back after.
void star_fill(Stage& st, FuzzInput& in) {
  IDirectDrawSurface* dest = st.dest->surface();
  RECT dest_rect = any_rect(in, kWidth, kHeight);
  RECT src_rect = any_rect(in, kWidth, kHeight);
  const int radius_x = value(in);
  const int radius_y = value(in);
  const DWORD grow = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) & 0xFFFF : in.pick(12);
  const DWORD step = any_step(in, grow);
  const DWORD other_steps = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) : in.pick(12);
  const int a = in.byte() >= 0xF0 ? value(in) : static_cast<int>(in.pick(16));
  const int b = in.byte() >= 0xF0 ? value(in) : static_cast<int>(in.pick(16));
  const int twist = value(in);
  const bool rings = in.flag();
  const bool host_clipper = in.flag();
  IDirectDrawClipper* clipper = in.byte() >= 0xF8 ? nullptr : st.clipper;
  // The work of a star fill follows the number of stars the host asks for (each is a
  // polygon of the region), as a frame's work follows the sprites it draws; counts past a
  // few thousand only take longer.
  if (int64_t{std::max(a, 0)} * std::max(b, 0) > 4096) return;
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
  const Format& format = kDisplayFormats[choice % std::size(kDisplayFormats)];
  const Format& source_format =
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
