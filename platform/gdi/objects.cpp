// DeleteObject, GetObjectType and GetObjectA over every kind of GDI object.
#include <cstring>

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/device_context.h"
#include "gdi/font.h"
#include "gdi/pen.h"
#include "gdi/stock_objects.h"

using namespace zp::gdi;

namespace {

// A pen or brush selected into a DC stays until it is deselected.
bool selected_into_a_dc(const GdiObject& object) {
  // Bitmaps are not covered here, as DeleteObject checks their selected_into itself. Fonts and
  // regions reach the final false, so being selected does not hold back their deletion.
  if (object.kind() == ObjectKind::Pen) return static_cast<const Pen&>(object).selections > 0;
  if (object.kind() == ObjectKind::Brush) return static_cast<const Brush&>(object).selections > 0;
  if (object.kind() == ObjectKind::Palette)
    return static_cast<const LogicalPalette&>(object).selections > 0;
  return false;
}

UINT brush_style(const Brush& brush) {
  return brush.paint == Brush::Paint::kHollow ? BS_NULL : BS_SOLID;
}

// With a null buffer the answer is the size needed. A DIB section fills a whole DIBSECTION when
// the buffer has room for one; a smaller buffer that still holds a BITMAP gets only that part, and
// anything shorter gets 0 with nothing written.
int bitmap_object(const Bitmap& bitmap, int size, void* buffer) {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = bitmap.memory.width;
  bm.bmHeight = bitmap.memory.height;
  // Rows of other bitmaps are reported rounded up to 16 bits: 17 pixels at 1 bit give (17 + 15) /
  // 16 = 2 words, so 4 bytes. The product is taken in 64 bits so that a large width cannot
  // overflow it.
  bm.bmWidthBytes = bitmap.dib_section
                        ? bitmap.stride
                        : static_cast<LONG>(((static_cast<int64_t>(bitmap.memory.width) *
                                                  bitmap.memory.bits_per_pixel + 15) / 16) * 2);
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(bitmap.memory.bits_per_pixel);
  // Only a DIB section exposes its pixels to the program; other bitmaps report a null pointer.
  bm.bmBits = bitmap.dib_section ? bitmap.storage : nullptr;
  if (buffer == nullptr) return bitmap.dib_section ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP));
  if (bitmap.dib_section && size >= static_cast<int>(sizeof(DIBSECTION))) {
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = bitmap.dib_header;
    std::memcpy(ds.dsBitfields, bitmap.bitfields, sizeof ds.dsBitfields);
    std::memcpy(buffer, &ds, sizeof ds);
    return static_cast<int>(sizeof ds);
  }
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(buffer, &bm, sizeof bm);
  return static_cast<int>(sizeof bm);
}

// Unlike the other kinds, a font accepts a short buffer and fills it with the leading part of the
// LOGFONTA. A size of 28, for example, gets every field before the face name.
int font_object(const Font& font, int size, void* buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(LOGFONTA));
  // Tested before the cast to size_t, where -1 would turn into a huge value and let the full
  // structure be copied.
  if (size <= 0) return 0;
  size_t n = static_cast<size_t>(size) < sizeof(LOGFONTA) ? static_cast<size_t>(size) : sizeof(LOGFONTA);
  std::memcpy(buffer, &font.logfont, n);
  return static_cast<int>(n);
}

}  // namespace

extern "C" {

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  uintptr_t handle = handle_value(object);
  auto found = find_object(handle);
  // Device contexts share the handle table but are not deleted through this call.
  if (!found || found->kind() == ObjectKind::DeviceContext) return FALSE;
  if (is_stock_object(handle)) return TRUE;  // stock objects live for ever
  // Comes after the stock test, so deleting a stock pen or brush reports success even while it is
  // selected.
  if (selected_into_a_dc(*found)) return FALSE;
  if (found->kind() == ObjectKind::Bitmap && static_cast<Bitmap&>(*found).selected_into != 0)
    return FALSE;  // still selected into a memory DC
  // Another thread may have deleted the handle since the lookup; unregister_object then finds
  // nothing and this call reports FALSE. Until the return, `found` keeps the object itself alive.
  return unregister_object(handle) ? TRUE : FALSE;
}

DWORD WINAPI GetObjectType(HGDIOBJ object) {
  auto found = find_object(handle_value(object));
  if (!found) return 0;
  switch (found->kind()) {
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Region: return OBJ_REGION;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Palette: return OBJ_PAL;
    // The only kind with two answers: memory DCs are told apart from the rest by their type.
    case ObjectKind::DeviceContext:
      return static_cast<DeviceContext&>(*found).type == DeviceContext::Type::Memory ? OBJ_MEMDC
                                                                                     : OBJ_DC;
  }
  return 0;
}

// For each kind handled here a null buffer asks for the size needed, whatever `size` says, and 0
// means failure.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  auto found = find_object(handle_value(object));
  if (!found) return 0;
  switch (found->kind()) {
    case ObjectKind::Bitmap: return bitmap_object(static_cast<Bitmap&>(*found), size, buffer);
    case ObjectKind::Font: return font_object(static_cast<Font&>(*found), size, buffer);
    case ObjectKind::Brush: {
      if (buffer == nullptr) return static_cast<int>(sizeof(LOGBRUSH));
      if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
      const Brush& brush = static_cast<Brush&>(*found);
      LOGBRUSH lb{brush_style(brush), brush.colour, 0};
      std::memcpy(buffer, &lb, sizeof lb);
      return static_cast<int>(sizeof lb);
    }
    case ObjectKind::Pen: {
      if (buffer == nullptr) return static_cast<int>(sizeof(LOGPEN));
      if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
      const Pen& pen = static_cast<Pen&>(*found);
      // LOGPEN carries the width in a POINT, of which only x counts. The values are those the pen
      // was built with after adjustment: a pen asked for with width 0 reports 1, and a dashed one
      // of width 3 from CreatePen reports PS_SOLID.
      LOGPEN lp{pen.style, POINT{pen.width, 0}, pen.colour};
      std::memcpy(buffer, &lp, sizeof lp);
      return static_cast<int>(sizeof lp);
    }
    case ObjectKind::Palette: {
      // The number of entries, as a WORD.
      if (buffer == nullptr) return static_cast<int>(sizeof(WORD));
      if (size < static_cast<int>(sizeof(WORD))) return 0;
      // CreatePalette takes its count from a WORD, so the cast loses nothing for palettes made
      // there.
      const WORD count = static_cast<WORD>(static_cast<LogicalPalette&>(*found).size());
      std::memcpy(buffer, &count, sizeof count);
      return static_cast<int>(sizeof count);
    }
    // Regions and device contexts have no structure to report.
    default: return 0;
  }
}

}  // extern "C"
