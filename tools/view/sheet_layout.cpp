/*
 * Computes where the panels of a sheet go and maps sheet positions back to picture pixels. The
 * turned picture's bounding box is found first, because the common area size must hold both it and
 * the straight picture; column and row counts follow from that size. The rotation is stored in the
 * layout, so that drawing and the reverse lookup in picture_point use the same turn.
 */
#include "view/sheet_layout.h"

#include <algorithm>

#include "view/formatted.h"
#include "view/pixel_layout.h"

namespace view {
namespace {

struct PanelEntry {
  PanelKind kind;
  Backdrop backdrop;
  const char* label;  // "%s" takes the colour or the angle
};

// The order here is the order in the grid, left to right and then down. Labels are format strings,
// even those without "%s", so a literal percent sign is written twice.
constexpr PanelEntry kPanels[] = {
    {PanelKind::kKeyedOverChecks, Backdrop::kChecks, "keyed"},
    {PanelKind::kKeyedOverColour, Backdrop::kColour, "keyed over %s"},
    {PanelKind::kMirrored, Backdrop::kChecks, "mirrored"},
    {PanelKind::kTranslucent25, Backdrop::kChecks, "translucent 25 %%"},
    {PanelKind::kTranslucent50, Backdrop::kChecks, "translucent 50 %%"},
    {PanelKind::kTranslucent75, Backdrop::kChecks, "translucent 75 %%"},
    {PanelKind::kCrystal, Backdrop::kColour, "crystal"},
    {PanelKind::kBlackScale, Backdrop::kColour, "black-scale"},
    {PanelKind::kMultiply, Backdrop::kColour, "multiply"},
    {PanelKind::kTurned, Backdrop::kChecks, "turned %s"},
    {PanelKind::kKeyAndEdges, Backdrop::kKeyMarker, "key, holes, edges"},
    {PanelKind::kCoverage, Backdrop::kBlack, "coverage"},
};

std::string label_of(const PanelEntry& entry, const SheetStyle& style) {
  if (entry.kind == PanelKind::kKeyedOverColour) {
    return formatted(entry.label, html_colour(style.colour).c_str());
  }
  if (entry.kind == PanelKind::kTurned) {
    return formatted(entry.label, formatted("%u\xB0", style.turn_degrees).c_str());
  }
  // The empty argument is ignored by a label without "%s"; formatting is still needed to turn "%%"
  // into "%".
  return formatted(entry.label, "");
}

}  // namespace

const Panel* SheetLayout::panel_at(int x, int y) const {
  const POINT point = {x, y};
  for (const Panel& panel : panels) {
    // PtInRect leaves out the right and bottom edges, so points in the gaps and label strips
    // belong to no panel.
    if (PtInRect(&panel.area, point)) return &panel;
  }
  return nullptr;
}

SheetLayout lay_out_sheet(int width, int height, const SheetStyle& style) {
  using Look = SheetLook;
  SheetLayout layout;
  layout.turn = {width, height, width / 2, height / 2, style.turn_degrees % 360};
  const RECT box = turned_box(layout.turn);
  // Every area holds the picture and its turned box, centred.
  const int content_width = std::max<int>(width, box.right - box.left);
  const int content_height = std::max<int>(height, box.bottom - box.top);
  // Content 120 wide gives an area of 136 and a cell of 140; 1596 / 140 is 11 columns, clamped to
  // 6, so twelve panels take 2 rows and the sheet is 4 + 6 * 140 = 844 wide.
  const int area_width = std::max(content_width + 2 * Look::kPadding, Look::kMinAreaWidth);
  const int area_height = content_height + 2 * Look::kPadding;
  const int cell_width = area_width + Look::kGap;
  const int cell_height = area_height + Look::kLabelHeight + Look::kGap;
  const int count = static_cast<int>(std::size(kPanels));
  // The lower limit of 1 matters for a cell wider than the row, where the quotient is 0 and the
  // row count would divide by zero.
  int columns = std::clamp((Look::kRowWidth - Look::kGap) / cell_width, 1, Look::kMaxColumns);
  // A tall picture takes the panels side by side rather than make a sheet no surface holds.
  while (columns < count &&
         Look::kGap + (count + columns - 1) / columns * cell_height > Look::kLargestSide) {
    // With content 9000 high a cell is 9036 high, and two rows need 18076, above the limit;
    // columns grow until 12 fit in one row. The loop ends there at the latest, since more columns
    // could not lower the sheet further.
    ++columns;
  }
  const int rows = (count + columns - 1) / columns;
  layout.width = Look::kGap + columns * cell_width;
  layout.height = Look::kGap + rows * cell_height;
  for (int i = 0; i < count; ++i) {
    const PanelEntry& entry = kPanels[i];
    const int left = Look::kGap + (i % columns) * cell_width;
    const int top = Look::kGap + (i / columns) * cell_height;
    Panel panel{entry.kind, entry.backdrop, label_of(entry, style),
                RECT{left, top, left + area_width, top + area_height}, POINT{}};
    if (entry.kind == PanelKind::kTurned) {
      // Subtracting box.left and box.top centres the box rather than the picture's corner. In an
      // area 136 wide, a box from -10 to 110 puts the corner at left + 18, so the box begins at
      // left + 8.
      panel.at = {left + (area_width - (box.right - box.left)) / 2 - box.left,
                  top + (area_height - (box.bottom - box.top)) / 2 - box.top};
    } else {
      panel.at = {left + (area_width - width) / 2, top + (area_height - height) / 2};
    }
    layout.panels.push_back(panel);
  }
  return layout;
}

bool picture_point(const SheetLayout& layout, const Panel& panel, int x, int y, POINT* point) {
  const int i = x - panel.at.x;
  const int j = y - panel.at.y;
  const int width = layout.turn.width;
  const int height = layout.turn.height;
  // The turned panel is handled before the range test because its picture can cover points outside
  // the upright rectangle, with i or j negative. For the mirrored panel the column is reversed
  // below: at width 100, i = 0 gives column 99.
  if (panel.kind == PanelKind::kTurned) return turned_source(layout.turn, i, j, point);
  if (i < 0 || j < 0 || i >= width || j >= height) return false;
  *point = {panel.kind == PanelKind::kMirrored ? width - 1 - i : i, j};
  return true;
}

}  // namespace view
