// Display set-up through the mode calls, windowed and exclusive (with and without a flipping
// chain, at 16 and 32 bits), presentation, the clipper switch, the mode reset and the
// release of everything.
#include <string>

#include "display_session.h"
#include "harness.h"
#include "surface_pixels.h"
#include "support/rects.h"

namespace wintest {
namespace {

using zoruvu_test::same_rect;

// A null surface gives a description that is zero apart from dwSize, so the caller's checks fail
// on values instead of crashing here. DirectDraw needs dwSize set before GetSurfaceDesc.
DDSURFACEDESC description_of(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc = {};
  desc.dwSize = sizeof desc;
  if (surface) surface->GetSurfaceDesc(&desc);
  return desc;
}

// `pixel` is in the surface's own format, not a COLORREF, so callers convert with vek_GetColor
// first. The null rectangles cover the whole surface.
void fill(IDirectDrawSurface* surface, uint32_t pixel) {
  DDBLTFX fx = {};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = pixel;
  CHECK_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
}

// What the screen shows at (x, y), read from the primary surface; only the bits of the
// colour channels are the picture's.
uint32_t on_screen(int x, int y) {
  LockedPixels primary(PrimarySurface);
  // 0xDEADBEEF has bits above the low 24, so a failed lock cannot pass for a pixel masked to 24
  // bits or fewer.
  return primary.ok() ? primary.get(x, y) & layout_of(PrimarySurface).rgb() : 0xDEADBEEF;
}

WIN_GROUP(windowed_display) {
  HWND window = test_window();
  const struct {
    LONG left, top;
  } origins[] = {{0, 0}, {100, 50}};
  for (const auto& origin : origins) {
    Case c("client area at " + std::to_string(origin.left) + ", " + std::to_string(origin.top));
    // Display.left and Display.top are input to vek_ModeNormal, which fills in the other two
    // sides: origin 100, 50 with a 320 x 240 client area gives {100, 50, 420, 290}.
    Display.left = origin.left;
    Display.top = origin.top;
    REQUIRE(vek_ModeNormal(window, 320, 240, FALSE) == 0);
    CHECK(vek_Flip == vek_Flip_BLT_WindowMode);
    CHECK(same_rect(Display, {origin.left, origin.top, origin.left + 320, origin.top + 240}));
    CHECK(same_rect(BackSurfaceRect, {0, 0, 320, 240}));
    CHECK(DxDraw && PrimarySurface && BackSurface && DxClipper);
    const DDSURFACEDESC back = description_of(BackSurface);
    CHECK_EQ(back.dwWidth, 320u);
    CHECK_EQ(back.dwHeight, 240u);
    CHECK_EQ(back.ddpfPixelFormat.dwRGBBitCount, layout_of(PrimarySurface).bits);
    CHECK((back.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0);

    const uint32_t colour = vek_GetColor(BackSurface, RGB(0, 64, 128));
    fill(BackSurface, colour);
    CHECK_EQ(vek_Flip(), DD_OK);
    CHECK_EQ(on_screen(origin.left + 10, origin.top + 10), colour);
    // The last pixel of the client area: for origin 100, 50 it is 419, 289, one short of the
    // exclusive right and bottom sides.
    CHECK_EQ(on_screen(origin.left + 319, origin.top + 239), colour);

    // Switching the clipper off must both change the presentation routine and detach the clipper
    // from the primary surface; switching it on must undo both.
    vek_ClipperEnable(window, FALSE);
    CHECK(vek_Flip == vek_Flip_BLT);
    IDirectDrawClipper* attached = nullptr;
    CHECK(PrimarySurface->GetClipper(&attached) != DD_OK);
    vek_ClipperEnable(window, TRUE);
    CHECK(vek_Flip == vek_Flip_BLT_WindowMode);
    CHECK_EQ(PrimarySurface->GetClipper(&attached), DD_OK);
    // GetClipper adds a reference, which is given back here. The check after it compares addresses
    // only.
    if (attached) attached->Release();
    CHECK(attached == DxClipper);
  }
  // The origin would otherwise carry over, since vek_ModeNormal reads it from this global.
  Display = {0, 0, 0, 0};
  end_display();
}

WIN_GROUP(exclusive_display) {
  const struct {
    int depth, back_buffers;
    // Whether a flipping chain is expected: any back buffer count here other than 0 asks for one,
    // -1 included. Without a chain vek_Flip copies the back surface instead.
    bool chain;
  } rows[] = {{16, 0, false}, {16, 1, true}, {32, 2, true}, {32, -1, true}, {32, 0, false}};
  for (const auto& row : rows) {
    Case c("at " + std::to_string(row.depth) + " bits, back buffers " +
           std::to_string(row.back_buffers));
    REQUIRE(exclusive_mode(row.depth, row.back_buffers) == 0);
    CHECK(vek_Flip == (row.chain ? vek_Flip_Flip : vek_Flip_BLT));
    CHECK(same_rect(Display, {0, 0, kScreenWidth, kScreenHeight}));
    CHECK(same_rect(BackSurfaceRect, {0, 0, kScreenWidth, kScreenHeight}));
    const PixelLayout layout = layout_of(BackSurface);
    CHECK_EQ(layout.bits, static_cast<uint32_t>(row.depth));
    if (row.depth == 16) {
      // Six bits of green mean a 565 layout; 555 would give 0x03E0.
      CHECK_EQ(layout.green, 0x07E0u);
    } else {
      CHECK_EQ(layout.rgb(), 0xFFFFFFu);
    }
    const DDSURFACEDESC primary = description_of(PrimarySurface);
    CHECK_EQ(primary.dwWidth, static_cast<DWORD>(kScreenWidth));
    CHECK_EQ(primary.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(row.depth));
    CHECK_EQ((primary.ddsCaps.dwCaps & DDSCAPS_FLIP) != 0, row.chain);

    // Two colours in turn, so that the second pass fails if a flip leaves the earlier picture on
    // the screen.
    for (COLORREF colour : {RGB(200, 100, 50), RGB(10, 220, 90)}) {
      const uint32_t pixel = vek_GetColor(BackSurface, colour);
      fill(BackSurface, pixel);
      CHECK_EQ(vek_Flip(), DD_OK);
      CHECK_EQ(on_screen(0, 0), pixel);
      CHECK_EQ(on_screen(kScreenWidth - 1, kScreenHeight - 1), pixel);
    }
  }
  {
    Case c("vek_ResetMode keeps the DirectDraw object");
    REQUIRE(exclusive_mode(16) == 0);
    // Kept for its address: the reset drops the surfaces and the clipper, and the next mode call
    // must reuse this object and not make another.
    IDirectDraw* device = DxDraw;
    vek_ResetMode();
    CHECK(DxDraw == device);
    CHECK(!PrimarySurface && !BackSurface && !DxClipper);
    REQUIRE(exclusive_mode(32) == 0);
    CHECK(DxDraw == device);
  }
  {
    Case c("the first accepted depth of the preference list");
    // With 32 ahead of 16, a result of 32 bits shows that the order decides. The extra surface
    // below names no format and must come out at the display's depth.
    DisplayMode_BPPOrder[0] = 32;
    DisplayMode_BPPOrder[1] = 16;
    DisplayMode_BPPOrder[2] = 24;
    REQUIRE(vek_ModeExclusive(test_window(), kScreenWidth, kScreenHeight, 0, FALSE) == 0);
    CHECK_EQ(layout_of(BackSurface).bits, 32u);
    IDirectDrawSurface* extra = nullptr;
    CHECK_EQ(vek_CreateSurface(&extra, 30, 20, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY), DD_OK);
    CHECK_EQ(layout_of(extra).bits, 32u);
    CHECK_EQ(description_of(extra).dwWidth, 30u);
    if (extra) extra->Release();
  }
  {
    Case c("a size no depth of the list is accepted at");
    // 641 x 479 is refused at each depth still in the list from the case above. The call then
    // returns 3 but keeps the DirectDraw object.
    CHECK_EQ(vek_ModeExclusive(test_window(), kScreenWidth + 1, kScreenHeight - 1, 0, FALSE), 3);
    CHECK(DxDraw != nullptr);
  }
  {
    Case c("vek_DxDrawCleanup, twice");
    end_display();
    // The second call finds everything already released and must cope with null globals.
    end_display();
    CHECK(!DxDraw && !PrimarySurface && !BackSurface && !DxClipper);
    CHECK_EQ(vek_Flip(), DD_OK);  // no primary surface: nothing to present
  }
}

}  // namespace
}  // namespace wintest
