/*
 * Paints a sheet panel by panel: first the backdrop, then the picture through one of the library's
 * drawing calls or by direct pixel writes, and finally the labels in one pass. The drawing calls
 * take their arguments from shared variables (DescSurface, Picture, DX, DY and the Param values),
 * so these must be set before each call and hold whatever was last assigned. Direct writes happen
 * under a SurfaceLock whose scope ends before the next library drawing call.
 */
#include "view/sheet_painter.h"

#include <algorithm>
#include <cstring>

#include "view/formatted.h"
#include "view/pixel_layout.h"

namespace view {
namespace {

using Look = SheetLook;

constexpr int kLabelFontHeight = 12;

void fill_rect(IDirectDrawSurface* surface, const RECT& rect, COLORREF colour) {
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  // The fill value has to be in the surface's own pixel format, so the COLORREF is converted for
  // this surface.
  fx.dwFillColor = vek_GetColor(surface, colour);
  RECT target = rect;
  surface->Blt(&target, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// The whole area is filled light, then dark squares go on top. With squares of 8, the first row
// has dark ones at offsets 8, 24, 40 and the second at 0, 16, 32. Squares at the right and bottom
// are cut to the area, so they do not run into the gap or label strip.
void fill_checks(IDirectDrawSurface* surface, const RECT& area) {
  fill_rect(surface, area, Look::kCheckLight);
  for (LONG y = area.top; y < area.bottom; y += Look::kCheckSize) {
    const bool odd_row = ((y - area.top) / Look::kCheckSize) % 2 != 0;
    for (LONG x = area.left + (odd_row ? 0 : Look::kCheckSize); x < area.right;
         x += 2 * Look::kCheckSize) {
      fill_rect(surface,
                RECT{x, y, std::min<LONG>(x + Look::kCheckSize, area.right),
                     std::min<LONG>(y + Look::kCheckSize, area.bottom)},
                Look::kCheckDark);
    }
  }
}

// The parameter block of a drawing call that puts the picture's top-left corner at `at`.
void place(IDirectDrawSurface* surface, tag_vek_Picture* picture, POINT at) {
  // The Param values are left alone here; whoever calls place sets those its drawing call needs.
  DescSurface = surface;
  Picture = picture;
  DX = at.x;
  DY = at.y;
}

// Writes `paint(x, y)` (a pixel value, or 0xFFFFFFFF to leave it) over the picture's
// rectangle at `at`.
template <class Paint>
void paint_over_picture(IDirectDrawSurface* surface, const TransparencyMap& map, POINT at,
                        Paint paint) {
  // The positions are not checked against the surface. They fit because lay_out_sheet centres the
  // picture in an area at least as large, so `at` must come from a panel of that layout.
  SurfaceLock lock(surface);
  if (!lock.locked()) return;
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const uint32_t value = paint(x, y);
      // 0xFFFFFFFF is reserved as the skip value, so `paint` cannot write a pixel with 32 set
      // bits.
      if (value != 0xFFFFFFFFu) lock.set_pixel(at.x + x, at.y + y, value);
    }
  }
}

// Key pixels show the backdrop (the key marker), holes the hole marker, edge points the
// edge marker (DisplayAlpha), the rest the keyed copy.
void draw_key_and_edges(IDirectDrawSurface* surface, tag_vek_Picture* picture, POINT at,
                        const PictureFacts& facts) {
  // The order matters: the keyed copy leaves the marker backdrop visible at key pixels, the hole
  // colour then replaces it where the key is enclosed, and the edge markers go on last so that
  // nothing covers them.
  place(surface, picture, at);
  Param1 = 1;
  vek_BltFast();
  const uint32_t hole = vek_GetColor(surface, Look::kHoleMarker);
  paint_over_picture(surface, facts.transparency, at, [&](int x, int y) {
    return facts.transparency.at(x, y) == PixelClass::kHole ? hole : 0xFFFFFFFFu;
  });
  picture->DisplayAlpha(surface, at.x, at.y, Look::kEdgeMarker);
}

// Opaque pixels white, edge points grey by their coverage, transparent ones left black.
void draw_coverage(IDirectDrawSurface* surface, POINT at, const PictureFacts& facts) {
  const uint32_t white = vek_GetColor(surface, RGB(255, 255, 255));
  paint_over_picture(surface, facts.transparency, at, [&](int x, int y) {
    return facts.transparency.at(x, y) == PixelClass::kOpaque ? white : 0xFFFFFFFFu;
  });
  // The lock taken inside paint_over_picture has ended by now, so the surface can be locked again
  // for the edges.
  SurfaceLock lock(surface);
  if (!lock.locked()) return;
  for (const EdgeSample& edge : facts.edges) {
    // Edge samples may lie outside the picture, where writing would touch the padding or a
    // neighbouring panel.
    if (edge.x < 0 || edge.y < 0 || edge.x >= facts.width || edge.y >= facts.height) continue;
    // Coverage 128 gives 128 * 255 / 256 = 127 and 256 gives 255; the cap keeps a larger value
    // from wrapping in the BYTE.
    const BYTE grey = static_cast<BYTE>(std::min(255u, edge.coverage() * 255 / 256));
    lock.set_pixel(at.x + edge.x, at.y + edge.y, vek_GetColor(surface, RGB(grey, grey, grey)));
  }
}

// Labels are drawn together because GetDC keeps the surface locked until ReleaseDC, and blits to
// it fail in between. If no DC can be had, the sheet stays complete but unlabelled.
void draw_labels(IDirectDrawSurface* sheet, const SheetLayout& layout) {
  HDC dc = nullptr;
  if (sheet->GetDC(&dc) != DD_OK) return;
  static char face[] = "Tahoma";
  // The font call and the text call share the same Param variables, so the font is created before
  // the loop starts to overwrite them.
  Param1 = reinterpret_cast<INT_PTR>(face);
  Param2 = kLabelFontHeight;
  Param3 = 0;
  Param4 = 0;
  Param5 = ANSI_CHARSET;
  HFONT font = vek_CreateFont_F();
  // Without a font the DC keeps the one it has; the labels are still drawn, and the clean-up below
  // is skipped.
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  for (const Panel& panel : layout.panels) {
    RECT strip = {panel.area.left, panel.area.bottom, panel.area.right,
                  panel.area.bottom + Look::kLabelHeight};
    // Pointers travel as integers, so the strip and the label text must stay alive until the call
    // below returns; both do, the strip for this pass and the label in the layout.
    Param1 = reinterpret_cast<INT_PTR>(dc);
    Param2 = reinterpret_cast<INT_PTR>(panel.label.c_str());
    Param3 = static_cast<INT_PTR>(panel.label.size());
    Param4 = Look::kLabelOutline;
    Param5 = Look::kLabelText;
    Param6 = reinterpret_cast<INT_PTR>(&strip);
    DX = strip.left + 2;
    DY = strip.top + 1;
    vek_ClipTextOutThin_F();
  }
  if (font) {
    // GDI does not delete a font that is still selected into a DC, so the previous one goes back
    // first.
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  sheet->ReleaseDC(dc);
}

}  // namespace

SheetSurface::~SheetSurface() {
  if (surface_) surface_->Release();
}

bool SheetSurface::create(int width, int height, std::string* error) {
  const HRESULT result =
      vek_CreateSurface(&surface_, width, height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
  if (result != DD_OK) {
    // Set back to null so that the destructor does not release a surface that was never made.
    surface_ = nullptr;
    *error = formatted("no surface of %d x %d for the sheet (vek_CreateSurface: 0x%08lX)", width,
                       height, static_cast<unsigned long>(result));
    return false;
  }
  return true;
}

void paint_backdrop(IDirectDrawSurface* surface, const RECT& area, Backdrop backdrop,
                    const SheetStyle& style) {
  switch (backdrop) {
    case Backdrop::kChecks:
      fill_checks(surface, area);
      break;
    case Backdrop::kColour:
      fill_rect(surface, area, style.colour);
      break;
    case Backdrop::kKeyMarker:
      fill_rect(surface, area, Look::kKeyMarker);
      break;
    case Backdrop::kBlack:
      fill_rect(surface, area, RGB(0, 0, 0));
      break;
  }
}

void draw_panel(IDirectDrawSurface* surface, tag_vek_Picture* picture, const Panel& panel,
                const SheetLayout& layout, const PictureFacts& facts) {
  // Set once for the cases that call a drawing function directly; they add just their own Param
  // values.
  place(surface, picture, panel.at);
  switch (panel.kind) {
    case PanelKind::kKeyedOverChecks:
    case PanelKind::kKeyedOverColour:
      Param1 = 1;  // keyed, with the edges
      vek_BltFast();
      break;
    case PanelKind::kMirrored:
      Param1 = 1;
      vek_ReflexBlt();
      break;
    case PanelKind::kTranslucent25:
    case PanelKind::kTranslucent50:
    case PanelKind::kTranslucent75:
      // T is the destination's weight in 256ths: 25 % of the background shows through.
      Param1 = panel.kind == PanelKind::kTranslucent25   ? 64
               : panel.kind == PanelKind::kTranslucent50 ? 128
                                                         : 192;
      vek_Transparent();
      break;
    case PanelKind::kCrystal:
      vek_Crystal();
      break;
    case PanelKind::kBlackScale:
      vek_BlackScale();
      break;
    case PanelKind::kMultiply:
      vek_Multiply();
      break;
    case PanelKind::kTurned:
      // Pivot and angle come from the layout's turn, which picture_point also uses, so the pixel
      // looked up for a position matches the one drawn there.
      Param1 = layout.turn.pivot_x;
      Param2 = layout.turn.pivot_y;
      Param3 = 1;  // keyed
      Param4 = static_cast<INT_PTR>(layout.turn.degrees);
      vek_RotateAnyAngle();
      break;
    case PanelKind::kKeyAndEdges:
      draw_key_and_edges(surface, picture, panel.at, facts);
      break;
    case PanelKind::kCoverage:
      draw_coverage(surface, panel.at, facts);
      break;
  }
}

void paint_sheet(IDirectDrawSurface* sheet, tag_vek_Picture* picture, const SheetLayout& layout,
                 const SheetStyle& style, const PictureFacts& facts) {
  // Covers the gaps and label strips, which no panel's backdrop paints.
  fill_rect(sheet, RECT{0, 0, layout.width, layout.height}, Look::kBackground);
  for (const Panel& panel : layout.panels) {
    // The backdrop must be there before the picture: keyed drawing leaves it visible at key
    // pixels, and the translucent panels blend with what is already on the surface.
    paint_backdrop(sheet, panel.area, panel.backdrop, style);
    draw_panel(sheet, picture, panel, layout, facts);
  }
  draw_labels(sheet, layout);
}

}  // namespace view
