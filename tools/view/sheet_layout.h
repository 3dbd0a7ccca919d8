// The sheet: one panel per way a game draws the picture, in a grid. Each panel is an area
// with a backdrop in which the picture is drawn by one call, and a label strip under it.
#pragma once

#include <zoruvu/zoruvu.h>

#include <string>
#include <vector>

#include "view/turned_geometry.h"

namespace view {

enum class PanelKind {
  kKeyedOverChecks,  // vek_BltFast, keyed, with the edges, over a checkerboard
  kKeyedOverColour,  // vek_BltFast over the chosen colour
  kMirrored,         // vek_ReflexBlt over the checkerboard
  kTranslucent25,    // vek_Transparent with T = 64 over the checkerboard
  kTranslucent50,    // T = 128
  kTranslucent75,    // T = 192
  kCrystal,          // vek_Crystal over the chosen colour
  kBlackScale,       // vek_BlackScale over the chosen colour
  kMultiply,         // vek_Multiply over the chosen colour
  kTurned,           // vek_RotateAnyAngle, keyed, over the checkerboard
  kKeyAndEdges,      // key pixels, holes and edge points marked
  kCoverage,         // what each pixel covers: opaque white, edge points grey, rest black
};

enum class Backdrop { kChecks, kColour, kKeyMarker, kBlack };

// How a sheet looks beyond the picture.
struct SheetStyle {
  COLORREF colour = RGB(0x3A, 0x6E, 0xA5);  // backdrop of the colour and lighting panels
  unsigned turn_degrees = 30;
};

// The colours and sizes every sheet uses.
struct SheetLook {
  static constexpr COLORREF kBackground = RGB(0x30, 0x30, 0x30);
  static constexpr COLORREF kCheckLight = RGB(0xCC, 0xCC, 0xCC);
  static constexpr COLORREF kCheckDark = RGB(0x99, 0x99, 0x99);
  static constexpr int kCheckSize = 8;  // squares, from each area's top-left corner
  static constexpr COLORREF kKeyMarker = RGB(0xFF, 0x00, 0xFF);   // key pixels
  static constexpr COLORREF kHoleMarker = RGB(0xFF, 0xFF, 0x00);  // enclosed key pixels
  static constexpr COLORREF kEdgeMarker = RGB(0x00, 0xFF, 0x00);  // edge points
  static constexpr COLORREF kLabelText = RGB(0xFF, 0xFF, 0xFF);
  static constexpr COLORREF kLabelOutline = RGB(0x00, 0x00, 0x00);
  static constexpr int kPadding = 8;  // around the picture inside an area
  static constexpr int kGap = 4;      // between cells and around the sheet
  static constexpr int kLabelHeight = 16;
  static constexpr int kMinAreaWidth = 112;  // room for the longest label
  static constexpr int kMaxColumns = 6;
  static constexpr int kRowWidth = 1600;      // fewer columns when a row would be wider
  static constexpr int kLargestSide = 16384;  // more columns when the sheet would be taller
};

struct Panel {
  PanelKind kind;
  Backdrop backdrop;
  std::string label;
  RECT area;  // the backdrop, in sheet coordinates
  POINT at;   // DX, DY of the drawing call: where the picture's top-left corner goes
};

struct SheetLayout {
  int width = 0;
  int height = 0;
  Turn turn;  // the turned panel's rotation
  std::vector<Panel> panels;

  // The panel whose area holds the sheet point, or null.
  const Panel* panel_at(int x, int y) const;
};

// Lays out a sheet for a picture of width x height (both at least 1).
SheetLayout lay_out_sheet(int width, int height, const SheetStyle& style);

// The picture pixel that panel `panel` shows at sheet point (x, y), for the panels that show
// the picture straight, mirrored or turned; false elsewhere.
bool picture_point(const SheetLayout& layout, const Panel& panel, int x, int y, POINT* point);

}  // namespace view
