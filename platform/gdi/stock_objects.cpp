/*
 * Builds the table of predefined GDI objects and answers lookups by index or by handle. The first
 * call that needs the table makes it whole, registering brushes, pens, fonts and a palette in the
 * handle table; later calls only read it. GetStockObject wraps the number stock_object returns,
 * while default_pen and default_brush resolve theirs back to objects.
 */
#include "gdi/stock_objects.h"

#include <cstring>
#include <new>

#include "gdi/bitmap.h"
#include "gdi/font.h"
#include "gdi/logical_palette.h"

namespace zp::gdi {
namespace {

// DC_PEN, 19, is the highest index filled below, so the table has 20 slots.
constexpr int kStockCount = DC_PEN + 1;

uintptr_t register_brush(COLORREF colour, Brush::Paint paint = Brush::Paint::kSolid) {
  return register_object(std::shared_ptr<Brush>(new (std::nothrow) Brush(colour, paint)));
}

// The width is fixed at 1; only DC_PEN sets dc_colour.
uintptr_t register_pen(UINT style, COLORREF colour, bool dc_colour = false) {
  return register_object(std::shared_ptr<Pen>(new (std::nothrow) Pen(style, 1, colour, dc_colour)));
}

// Fonts of the stock kinds, with Windows' faces and sizes; the platform's font matching
// finds their nearest free equivalents.
uintptr_t register_stock_font(const char* face, LONG height, BYTE charset, BYTE pitch_and_family) {
  LOGFONTA logfont{};
  logfont.lfHeight = height;
  logfont.lfWeight = FW_NORMAL;
  logfont.lfCharSet = charset;
  logfont.lfPitchAndFamily = pitch_and_family;
  // At most 31 characters are copied into the zeroed struct, so the face name stays terminated.
  std::strncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
  return register_font(logfont);
}

struct StockTable {
  // Slots start at 0 because index 9 has no object and is never assigned.
  uintptr_t handles[kStockCount] = {};
  StockTable() {
    handles[WHITE_BRUSH] = register_brush(0xFFFFFF);
    handles[LTGRAY_BRUSH] = register_brush(0xC0C0C0);
    handles[GRAY_BRUSH] = register_brush(0x808080);
    handles[DKGRAY_BRUSH] = register_brush(0x404040);
    handles[BLACK_BRUSH] = register_brush(0x000000);
    handles[NULL_BRUSH] = register_brush(0, Brush::Paint::kHollow);
    handles[WHITE_PEN] = register_pen(PS_SOLID, 0xFFFFFF);
    handles[BLACK_PEN] = register_pen(PS_SOLID, 0x000000);
    handles[NULL_PEN] = register_pen(PS_NULL, 0);
    handles[OEM_FIXED_FONT] = register_stock_font("Terminal", 12, OEM_CHARSET, FIXED_PITCH | FF_MODERN);
    handles[ANSI_FIXED_FONT] = register_stock_font("Courier", 13, ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    handles[ANSI_VAR_FONT] = register_stock_font("MS Sans Serif", 13, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    // Both indices share one handle, the same one selected_face falls back on for a DC with no
    // font.
    handles[SYSTEM_FONT] = stock_font_handle();
    handles[DEVICE_DEFAULT_FONT] = stock_font_handle();
    handles[SYSTEM_FIXED_FONT] = register_stock_font("Fixedsys", 15, DEFAULT_CHARSET, FIXED_PITCH | FF_MODERN);
    // A negative height asks for the character height, without internal leading; the positive ones
    // above ask for the whole cell.
    handles[DEFAULT_GUI_FONT] = register_stock_font("MS Shell Dlg", -11, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS);
    handles[DC_BRUSH] = register_brush(0xFFFFFF, Brush::Paint::kDcColour);
    handles[DC_PEN] = register_pen(PS_SOLID, 0, true);
    handles[DEFAULT_PALETTE] = register_object(std::shared_ptr<LogicalPalette>(
        new (std::nothrow) LogicalPalette(default_palette_entries())));
  }
};

const StockTable& stock() {
  // Initialising a local static makes concurrent first callers wait for a single construction.
  static const StockTable* table = new StockTable;  // lives as long as the handle table
  return *table;
}

}  // namespace

uintptr_t stock_object(int index) {
  if (index < 0 || index >= kStockCount) return 0;
  return stock().handles[index];
}

bool is_stock_object(uintptr_t handle) {
  // Needed before the scan: 0 would match the empty slot at index 9.
  if (handle == 0) return false;
  // The stock bitmap has no GetStockObject index, so the table does not hold it.
  if (handle == stock_bitmap_handle()) return true;
  for (uintptr_t stock_handle : stock().handles) {
    if (stock_handle == handle) return true;
  }
  return false;
}

std::shared_ptr<Pen> default_pen() { return find<Pen>(stock_object(BLACK_PEN)); }
std::shared_ptr<Brush> default_brush() { return find<Brush>(stock_object(WHITE_BRUSH)); }

}  // namespace zp::gdi

extern "C" ZP_API HGDIOBJ WINAPI GetStockObject(int index) {
  return zp::gdi::to_handle(zp::gdi::stock_object(index));
}
