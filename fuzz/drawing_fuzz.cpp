// libFuzzer target: the drawing calls driven by fuzzed parameters onto a guarded
// destination: rotation by any angle about any pivot, the rectangle primitives, colour
// scaling, digit-strip numbers of both kinds with every blitter, the plain, mirrored,
// translucent and lighting blits and their rectangle forms, with pictures keyed, edged or
// of another format than the destination.
//
// Input: byte 0 the destination's format (its pictures take it too; one picture has
// another), then a program of steps, each a call and its parameters. Positions,
// rectangles, angles, weights and counts are mostly small and now and then any edge value.
//
// Checks after every call: the destination changed only inside the rectangle the call may
// write (the placed picture, the clip or fill rectangle given, the whole surface for
// rotation), never in its row padding; the surfaces made beside it and every source
// picture are unchanged; no surface stays locked.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "edge_draw_checks.h"
#include "fuzz_display.h"
#include "fuzz_input.h"
#include "surface_guard.h"

namespace {

using namespace fuzz_support;

constexpr LONG kWidth = 56, kHeight = 40;
constexpr int kMostSteps = 24;
constexpr RECT kAnywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

int32_t value(FuzzInput& in) { return in.byte() >= 0xD0 ? in.edgy() : static_cast<int8_t>(in.byte()); }

RECT read_rect(FuzzInput& in, LONG w, LONG h) {
  const int64_t left = value(in), top = value(in);
  const int64_t right = int64_t{w} + value(in), bottom = int64_t{h} + value(in);
  return long_rect(left, top, right, bottom);
}

struct Scene {
  const DisplayFormat* format;
  GuardedDestination* dest;
  std::vector<tag_vek_Picture*> pictures;  // in the destination's format, then one in another

  tag_vek_Picture* picture(FuzzInput& in) {
    const uint32_t i = in.pick(static_cast<uint32_t>(pictures.size()) + 1);
    return i < pictures.size() ? pictures[i] : nullptr;
  }

  // Runs `call`; the destination may change only inside `allowed`, the pictures not at all.
  template <class Call>
  void draw(const RECT& allowed, const char* name, Call call) {
    std::vector<SurfaceSnapshot> sources;
    for (tag_vek_Picture* p : pictures)
      if (p->Surface) sources.emplace_back(p->Surface);
    dest->arm();
    call();
    dest->check(allowed, name);
    for (const SurfaceSnapshot& s : sources) s.check_unchanged(name);
  }
};

RECT placed(int64_t x, int64_t y, const RECT& source) {
  return long_rect(x, y, x + (int64_t{source.right} - source.left), y + (int64_t{source.bottom} - source.top));
}

void blit_step(Scene& s, FuzzInput& in) {
  tag_vek_Picture* p = s.picture(in);
  const int32_t x = value(in), y = value(in);
  const uint32_t call = in.pick(11);
  const INT_PTR param1 = in.byte() >= 0xF0 ? value(in) : in.in_range(0, 257);
  RECT source = read_rect(in, p ? p->Rect.right : 8, p ? p->Rect.bottom : 8);
  RECT clip = read_rect(in, kWidth, kHeight);
  const bool whole_source = in.flag(), whole_clip = in.flag();
  const RECT whole = p ? p->Rect : RECT{0, 0, 0, 0};
  DescSurface = s.dest->surface();
  Picture = p;
  DX = x;
  DY = y;
  Param1 = param1;
  Param2 = whole_clip ? 0 : reinterpret_cast<INT_PTR>(&clip);
  Param3 = reinterpret_cast<INT_PTR>(&source);
  using Draw = void(VEKAPI*)();
  static constexpr Draw kWhole[] = {vek_BltFast, vek_ReflexBlt, vek_Transparent, vek_Crystal, vek_BlackScale, vek_Multiply};
  static constexpr Draw kPart[] = {vek_Transparent_rc, vek_Crystal_rc, vek_BlackScale_rc, vek_Multiply_rc};
  if (call < std::size(kWhole)) {
    s.draw(placed(x, y, whole), "a whole-picture blit", kWhole[call]);
  } else if (call < std::size(kWhole) + std::size(kPart)) {
    s.draw(placed(x, y, source), "a rectangle blit", kPart[call - std::size(kWhole)]);
  } else {
    if (whole_source) Param3 = 0;
    const RECT limit = whole_clip ? RECT{0, 0, kWidth, kHeight} : clip;
    s.draw(intersection(placed(x, y, whole_source ? whole : source), limit), "vek_BltFastEx", vek_BltFastEx);
  }
}

void rotate_step(Scene& s, FuzzInput& in) {
  tag_vek_Picture* p = s.picture(in);
  DescSurface = s.dest->surface();
  Picture = p;
  DX = value(in);
  DY = value(in);
  Param1 = value(in);
  Param2 = value(in);
  Param3 = in.flag();
  Param4 = in.byte() >= 0xC0 ? static_cast<DWORD>(in.edgy()) : in.u16() % 720;
  s.draw(kAnywhere, "vek_RotateAnyAngle", vek_RotateAnyAngle);
}

void primitive_step(Scene& s, FuzzInput& in) {
  RECT rect = read_rect(in, kWidth, kHeight);
  const bool whole = in.flag();
  const COLORREF colour = in.u32();
  const uint32_t call = in.pick(4);
  DescSurface = s.dest->surface();
  Param1 = whole ? 0 : reinterpret_cast<INT_PTR>(&rect);
  const RECT allowed = whole ? kAnywhere : rect;
  switch (call) {
    case 0: s.draw(allowed, "vek_CleanRect_F", vek_CleanRect_F); break;
    case 1:
      Param2 = colour;
      s.draw(allowed, "vek_RectFill_F", vek_RectFill_F);
      break;
    case 2:
      Param1 = reinterpret_cast<INT_PTR>(s.dest->surface());
      Param2 = whole ? 0 : reinterpret_cast<INT_PTR>(&rect);
      Param3 = colour;
      s.draw(allowed, "vek_ColorScale_F", vek_ColorScale_F);
      break;
    default: {
      RECT other = read_rect(in, kWidth, kHeight);
      Param1 = reinterpret_cast<INT_PTR>(&rect);
      Param2 = in.flag() ? 0 : reinterpret_cast<INT_PTR>(&other);
      s.draw(RECT{0, 0, 0, 0}, "vek_RectThRect_F", vek_RectThRect_F);
      vek_GetColor(s.dest->surface(), colour);
      break;
    }
  }
}

void number_step(Scene& s, FuzzInput& in) {
  tag_vek_Picture* p = s.picture(in);
  const int32_t x = value(in), y = value(in);
  const int32_t spacing = value(in);
  RECT clip = read_rect(in, kWidth, kHeight);
  const bool with_clip = in.flag();
  if (in.flag()) {
    const DWORD number = static_cast<DWORD>(in.edgy());
    const int digits = value(in);
    static constexpr int kAligns[] = {0, 1, 2, -2, 3, -3, -1};
    const int align = in.byte() >= 0xF0 ? value(in) : kAligns[in.pick(std::size(kAligns))];
    s.draw(with_clip ? clip : kAnywhere, "vek_Number", [&] {
      vek_Number(s.dest->surface(), x, y, number, digits, spacing, p, align, with_clip ? &clip : nullptr);
    });
    return;
  }
  const int number = in.edgy();
  const int count = value(in);
  const DWORD cells = in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) : 10 + in.pick(4);
  const DWORD flags = in.byte();
  const int kind = in.byte() >= 0xF0 ? value(in) : static_cast<int>(in.pick(6));
  const int pad = value(in);
  const bool copies = kind < 1 || kind > 4;
  const ULONG_PTR extra = copies ? (with_clip ? reinterpret_cast<ULONG_PTR>(&clip) : 0)
                                 : static_cast<ULONG_PTR>(static_cast<uint32_t>(value(in)));
  s.draw(copies && with_clip ? clip : kAnywhere, "vek_NumberEx", [&] {
    vek_NumberEx(s.dest->surface(), x, y, number, count, spacing, p, cells, extra, flags, kind, pad);
  });
}

// A picture as a loader makes it, keyed on its top-left pixel, maybe edged.
tag_vek_Picture* make_picture(IDirectDraw* dd, LONG w, LONG h, const DisplayFormat& format, uint32_t seed,
                              int edges) {
  auto* p = new tag_vek_Picture();
  p->Surface = make_surface(dd, w, h, format);
  if (!p->Surface) return p;
  p->Rect = RECT{0, 0, w, h};
  fill_gradient(p->Surface, seed);
  p->SetColorkey(0, 0);
  if (edges == 1) p->EdgingAmend();
  if (edges == 2) p->EdgingMute(2);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t choice = in.byte();
  const DisplayFormat& format = kDisplayFormats[choice % std::size(kDisplayFormats)];
  // Always another format than the display's: one to four places on from it.
  constexpr size_t kFormats = std::size(kDisplayFormats);
  const DisplayFormat& other = kDisplayFormats[(choice % kFormats + 1 + (choice / 8) % (kFormats - 1)) % kFormats];
  IDirectDraw* dd = use_display(format);
  GuardedDestination dest(dd, kWidth, kHeight, format);
  if (!dest.ready()) return 0;
  Scene s{&format, &dest, {}};
  // A digit strip of ten cells, one of twelve, an edged sprite, an odd-sized one, and one
  // in another format.
  s.pictures.push_back(make_picture(dd, 40, 7, format, 1, 0));
  s.pictures.push_back(make_picture(dd, 60, 9, format, 2, 0));
  s.pictures.push_back(make_picture(dd, 13, 11, format, 3, 1 + in.pick(2)));
  s.pictures.push_back(make_picture(dd, 1, 3, format, 4, 0));
  s.pictures.push_back(make_picture(dd, 9, 9, other, 5, 0));
  for (int step = 0; step < kMostSteps && !in.exhausted(); ++step) {
    switch (in.pick(4)) {
      case 0: blit_step(s, in); break;
      case 1: rotate_step(s, in); break;
      case 2: primitive_step(s, in); break;
      default: number_step(s, in); break;
    }
  }
  for (tag_vek_Picture*& p : s.pictures) vek_FreePicture(&p);
  return 0;
}
