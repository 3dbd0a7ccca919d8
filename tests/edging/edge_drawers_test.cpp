// The four edge drawers, DisplayAlpha and UnEdgingScan on hand-made tables.
#include <gtest/gtest.h>

#include "support/edge_tables.h"
#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kGrey565 = 0xC618;

class EdgeDrawing : public SurfaceTest {
 protected:
  // An 8 x 4 picture and a 6 x 5 destination filled with grey.
  tag_vek_Picture* picture(const Format& f = kRgb565) {
    return make_picture(8, 4, f, [](int, int) { return 0u; });
  }
  IDirectDrawSurface* destination(const Format& f = kRgb565, uint32_t fill_with = kGrey565) {
    IDirectDrawSurface* s = make_surface(6, 5, f, [=](int, int) { return fill_with; });
    DescSurface = s;
    return s;
  }
};

// Alpha 256 with colour 0x0001 turns a grey pixel 0xC618 into 0xC619: a visible mark.
EdgeRecord mark(int x, int y) { return EdgeRecord{x, y, 256, 0, 0, 1}; }

// Destination pixels that were marked, as (x, y) pairs.
std::vector<std::pair<int, int>> marked(IDirectDrawSurface* s, uint32_t base = kGrey565) {
  std::vector<std::pair<int, int>> out;
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  s->GetSurfaceDesc(&d);
  for (int y = 0; y < static_cast<int>(d.dwHeight); ++y)
    for (int x = 0; x < static_cast<int>(d.dwWidth); ++x)
      if (pixel(s, x, y) != base) out.emplace_back(x, y);
  return out;
}

using Marks = std::vector<std::pair<int, int>>;

TEST_F(EdgeDrawing, DrawEdgingPlacesPointsAtDxDyAndBlends) {
  tag_vek_Picture* p = picture();
  IDirectDrawSurface* d = destination();
  give_edges(p, {{1, 0, 100, 0x3000, 0x0180, 0x0006}}, true);
  DX = 2;
  DY = 3;
  p->DrawEdging();
  EXPECT_EQ(pixel(d, 3, 3), 0x7BCFu);
  EXPECT_EQ(marked(d), (Marks{{3, 3}}));
}

TEST_F(EdgeDrawing, DrawEdgingSkipsRowsAboveAndStopsBelowTheDestination) {
  tag_vek_Picture* p = picture();
  IDirectDrawSurface* d = destination();
  // Rows -1 and 0 of the destination (DY = -1); row 4 at DY 1 is row 5 = height: stop, so
  // the out-of-order record after it is never visited. Columns off the sides are skipped.
  give_edges(p, {mark(0, 0), mark(0, 1), mark(7, 1), mark(0, 2), mark(0, 6), mark(1, 1)}, true);
  DX = 0;
  DY = -1;
  p->DrawEdging();
  // (0,0) lands on row -1: skipped; (7,1) on column 7: skipped; (0,6) on row 5 = height:
  // the walk stops, so the out-of-order (1,1) after it is never visited.
  EXPECT_EQ(marked(d), (Marks{{0, 0}, {0, 1}}));
}

TEST_F(EdgeDrawing, DrawEdgingRcKeepsOnlyTheCopiedRectangle) {
  tag_vek_Picture* p = picture();
  IDirectDrawSurface* d = destination();
  give_edges(p, {mark(1, 0), mark(2, 1), mark(5, 1), mark(3, 2), mark(4, 3), mark(2, 2)}, true);
  RECT copied{2, 1, 5, 3};  // X 2..4, Y 1..2; the record at Y 3 stops the walk
  Param3 = reinterpret_cast<INT_PTR>(&copied);
  DX = 0;
  DY = 0;
  p->DrawEdging_rc();
  // (2,1) -> (0,0); (3,2) -> (1,1); (5,1) outside; (4,3) stops before (2,2).
  EXPECT_EQ(marked(d), (Marks{{0, 0}, {1, 1}}));
}

TEST_F(EdgeDrawing, DrawEdgingReflexMirrorsAboutThePictureWidth) {
  tag_vek_Picture* p = picture();
  IDirectDrawSurface* d = destination();
  give_edges(p, {mark(7, 0), mark(3, 1), mark(0, 2)}, true);
  DX = -2;  // column X lands on -2 + 7 - X
  DY = 0;
  p->DrawEdging_Reflex();
  EXPECT_EQ(marked(d), (Marks{{2, 1}, {5, 2}})) << "column 7 lands on -2: skipped";
}

TEST_F(EdgeDrawing, DrawEdgingReflexRcTestsTheUnmirroredColumn) {
  tag_vek_Picture* p = picture();
  IDirectDrawSurface* d = destination();
  give_edges(p, {mark(0, 1), mark(6, 1), mark(2, 2), mark(1, 3)}, true);
  RECT visible{1, 1, 7, 3};
  Param3 = reinterpret_cast<INT_PTR>(&visible);
  DX = -1;  // x = -1 + 7 - X
  DY = 0;   // y = Y - 1
  p->DrawEdging_Reflex_rc();
  EXPECT_EQ(marked(d), (Marks{{0, 0}, {4, 1}})) << "X 0 outside; (6,1)->(0,0); (2,2)->(4,1)";
}

TEST_F(EdgeDrawing, WidePointsBlendAt24And32Bits) {
  for (const Format* f : {&kRgb888, &kXrgb8888}) {
    tag_vek_Picture* p = picture(*f);
    IDirectDrawSurface* d = destination(*f, 0x00FF8040);
    give_edges(p, {{0, 0, 128, 0x400000, 0x2000, 0x10}}, false);
    DX = 1;
    DY = 1;
    p->DrawEdging();
    EXPECT_EQ(pixel(d, 1, 1), 0xBF6030u) << f->name;
    EXPECT_EQ(pixel(d, 2, 1), 0x00FF8040u) << f->name << ": the next pixel is untouched";
  }
}

TEST_F(EdgeDrawing, NothingIsDrawnWithoutALockOrAtOtherDepthsOrForms) {
  tag_vek_Picture* p = picture();
  IDirectDrawSurface* d = destination();
  give_edges(p, {mark(0, 0)}, true);
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  p->DrawEdging();
  EXPECT_TRUE(marked(d).empty()) << "failed lock";

  DescSurface = make_surface(6, 5, kIndexed8);
  p->DrawEdging();  // 8 bits per pixel: nothing, and no crash

  // A 16-bit table on a 32-bit destination would be read with the wrong record size.
  IDirectDrawSurface* wide = destination(kXrgb8888, 0x00808080);
  p->DrawEdging();
  EXPECT_TRUE(marked(wide, 0x00808080).empty());
}

TEST_F(EdgeDrawing, DisplayAlphaPaintsEveryPointInOneColour) {
  tag_vek_Picture* p = picture();
  IDirectDrawSurface* d = destination();
  give_edges(p, {mark(0, -1), mark(0, 0), mark(9, 0), mark(2, 1), mark(0, 9), mark(1, 1)}, true);
  p->DisplayAlpha(d, 1, 0, 0xFF808080);  // the top byte is ignored: 0x7BEF at 5-6-5
  EXPECT_EQ(pixel(d, 1, 0), 0x7BEFu);
  EXPECT_EQ(pixel(d, 3, 1), 0x7BEFu);
  EXPECT_EQ(marked(d), (Marks{{1, 0}, {3, 1}})) << "row 9 stops the walk before (1,1)";

  IDirectDrawSurface* wide = make_surface(4, 4, kXrgb8888);
  tag_vek_Picture* q = picture(kXrgb8888);
  give_edges(q, {mark(0, 0)}, false);
  q->DisplayAlpha(wide, 0, 0, 0x808080);
  EXPECT_EQ(pixel(wide, 0, 0), 0x808080u);
}

TEST_F(EdgeDrawing, UnEdgingScanPutsTheColoursBack) {
  tag_vek_Picture* p = make_picture(4, 2, kRgb888, [](int, int) { return 0x111111u; });
  give_edges(p, {{1, 0, 10, 0xAB0000, 0xCD00, 0xEF}, {3, 1, 10, 0x010000, 0x0200, 0x03}}, false);
  p->UnEdgingScan();
  EXPECT_EQ(pixel(p->Surface, 1, 0), 0xABCDEFu);
  EXPECT_EQ(pixel(p->Surface, 3, 1), 0x010203u);
  EXPECT_EQ(pixel(p->Surface, 0, 0), 0x111111u);
  EXPECT_EQ(pixel(p->Surface, 2, 0), 0x111111u) << "three bytes at x * 3, nothing after";
  EXPECT_EQ(p->Edges, nullptr);
  EXPECT_EQ(p->EdgeCount, 0u);

  tag_vek_Picture* q = make_picture(4, 2, kRgb565, [](int, int) { return 0x1111u; });
  give_edges(q, {{2, 1, 10, 0xF800, 0x07E0, 0x0000}, {7, 7, 1, 0xF800, 0, 0}}, true);
  q->UnEdgingScan();  // the record off the surface writes nothing
  EXPECT_EQ(pixel(q->Surface, 2, 1), 0xFFE0u);
  EXPECT_EQ(pixel(q->Surface, 3, 1), 0x1111u);
}

TEST_F(EdgeDrawing, UnEdgingScanKeepsTheTableWhenTheLockFails) {
  tag_vek_Picture* p = picture();
  give_edges(p, {mark(0, 0)}, true);
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  p->UnEdgingScan();
  EXPECT_NE(p->Edges, nullptr);
  EXPECT_EQ(p->EdgeCount, 1u);
  p->UnEdgingScan();
  EXPECT_EQ(p->Edges, nullptr);

  p->EdgeCount = 3;  // no table: only the count is cleared
  p->UnEdgingScan();
  EXPECT_EQ(p->EdgeCount, 0u);
}

}  // namespace
}  // namespace zoruvu_test
