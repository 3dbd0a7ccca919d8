// libFuzzer target: GIF mask files through EdgingAlpha and EdgingAlpha_Normal, then the
// four edge drawers, DisplayAlpha and the blits that call the drawers onto a guarded
// destination, then the undo.
//
// Input: a control block of 40 bytes, then the mask file. Control: byte 0 the picture's
// format (5-6-5, 5-5-5, 24, 32 bits) and the builder (bit 2: EdgingAlpha_Normal), byte 1
// the destination's format (0: the picture's), bytes 2 and 3 change the picture's size
// from the mask's screen size (signed), then the positions and rectangles of the draws.
// A zeroed control block edges a picture of the mask's size and draws it at (0, 0).
//
// The picture is in the format the case names; the table a builder leaves must be in row
// order, inside the picture, over pixels cleared to 0, and each draw may change only the
// destination's pixels under the picture's place (cut to the clip or source rectangle it
// was given).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "edge_draw_checks.h"
#include "fuzz_display.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "surface_guard.h"

namespace {

using namespace fuzz_support;

constexpr LONG kDestWidth = 48, kDestHeight = 40;

// A position near the destination, or now and then any edge value.
int32_t position(FuzzInput& control) {
  return control.byte() >= 0xE8 ? control.edgy() : static_cast<int8_t>(control.byte()) / 2;
}

RECT rect_near(FuzzInput& control, LONG w, LONG h) {
  const int64_t left = position(control), top = position(control);
  const int64_t right = int64_t{w} + position(control);
  const int64_t bottom = int64_t{h} + position(control);
  return long_rect(left, top, right, bottom);
}

struct Draws {
  tag_vek_Picture* picture;
  GuardedDestination* dest;
  LONG w, h;

  template <class Call>
  void run(int32_t x, int32_t y, const RECT& allowed, const char* name, Call call) {
    dest->arm();
    DescSurface = dest->surface();
    DX = x;
    DY = y;
    call();
    dest->check(allowed, name);
  }
};

void draw_all(Draws& d, FuzzInput& control) {
  tag_vek_Picture& p = *d.picture;
  Picture = d.picture;
  Param1 = 1;
  Param2 = 0;
  int32_t x = position(control), y = position(control);
  d.run(x, y, long_rect(x, y, int64_t{x} + d.w, int64_t{y} + d.h), "DrawEdging", [&] { p.DrawEdging(); });
  x = position(control), y = position(control);
  d.run(x, y, long_rect(x, y, int64_t{x} + d.w, int64_t{y} + d.h), "DrawEdging_Reflex", [&] { p.DrawEdging_Reflex(); });

  RECT source = rect_near(control, d.w, d.h);
  Param3 = reinterpret_cast<INT_PTR>(&source);
  x = position(control), y = position(control);
  const RECT placed = long_rect(x, y, int64_t{x} + source.right - source.left, int64_t{y} + source.bottom - source.top);
  d.run(x, y, placed, "DrawEdging_rc", [&] { p.DrawEdging_rc(); });
  d.run(x, y, long_rect(x, y, int64_t{x} + d.w, placed.bottom), "DrawEdging_Reflex_rc", [&] { p.DrawEdging_Reflex_rc(); });

  x = position(control), y = position(control);
  const DWORD colour = control.u32();
  d.run(x, y, long_rect(x, y, int64_t{x} + d.w, int64_t{y} + d.h), "DisplayAlpha",
        [&] { p.DisplayAlpha(d.dest->surface(), x, y, colour); });

  // The blits that call the drawers: the whole picture, mirrored, and a part of it
  // limited to a clip rectangle.
  x = position(control), y = position(control);
  d.run(x, y, long_rect(x, y, int64_t{x} + d.w, int64_t{y} + d.h), "vek_BltFast", [] { vek_BltFast(); });
  x = position(control), y = position(control);
  d.run(x, y, long_rect(x, y, int64_t{x} + d.w, int64_t{y} + d.h), "vek_ReflexBlt", [] { vek_ReflexBlt(); });
  source = rect_near(control, d.w, d.h);
  RECT clip = rect_near(control, kDestWidth, kDestHeight);
  Param3 = control.flag() ? 0 : reinterpret_cast<INT_PTR>(&source);
  Param2 = control.flag() ? 0 : reinterpret_cast<INT_PTR>(&clip);
  x = position(control), y = position(control);
  const RECT from = Param3 ? source : RECT{0, 0, d.w, d.h};
  const RECT limit = Param2 ? clip : RECT{0, 0, kDestWidth, kDestHeight};
  const RECT put = long_rect(x, y, int64_t{x} + from.right - from.left, int64_t{y} + from.bottom - from.top);
  d.run(x, y, intersection(put, limit), "vek_BltFastEx", [] { vek_BltFastEx(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const std::vector<uint8_t> control_bytes = in.bytes(40);
  FuzzInput control(control_bytes.data(), control_bytes.size());
  const std::vector<uint8_t> mask = in.rest();

  const uint8_t choice = control.byte();
  const Format& format = kAllFormats[choice % 4];
  const bool normal = choice & 4;
  const uint8_t dest_choice = control.byte();
  const Format& dest_format = dest_choice == 0 ? format : kAllFormats[dest_choice % 4];
  const int mask_w = mask.size() >= 10 ? mask[6] | mask[7] << 8 : 24;
  const int mask_h = mask.size() >= 10 ? mask[8] | mask[9] << 8 : 20;
  const LONG w = std::clamp(mask_w + static_cast<int8_t>(control.byte()), 1, 64);
  const LONG h = std::clamp(mask_h + static_cast<int8_t>(control.byte()), 1, 64);

  const std::string path = temp_path("mask.gif");
  if (!write_file(path, mask.data(), mask.size())) return 0;
  IDirectDraw* dd = use_display(format);
  tag_vek_Picture* picture = make_keyed_picture(dd, w, h, format, choice);
  if (!picture->Surface) {
    vek_FreePicture(&picture);
    return 0;
  }

  std::string mutable_path = path;
  const int built = normal ? picture->EdgingAlpha_Normal(&mutable_path[0]) : picture->EdgingAlpha(&mutable_path[0]);
  if (!built && picture->EdgeCount != 0) fail("a failed build left an edge table", "EdgingAlpha");
  check_edge_table(*picture, true, normal ? "EdgingAlpha_Normal" : "EdgingAlpha");

  GuardedDestination dest(dd, kDestWidth, kDestHeight, dest_format);
  if (dest.ready()) {
    Draws draws{picture, &dest, w, h};
    draw_all(draws, control);
  }
  picture->UnEdgingScan();
  if (picture->Edges || picture->EdgeCount) fail("UnEdgingScan left a table", "UnEdgingScan");
  // A second build over the undone picture, then the destructor frees that table.
  picture->EdgingAlpha(&mutable_path[0]);
  check_edge_table(*picture, true, "EdgingAlpha after the undo");
  vek_FreePicture(&picture);
  return 0;
}
