// The palette calls: logical palettes made, read and changed, selected into DCs and
// realised, the nearest entry of a colour, and the device's own palette.
#include <algorithm>
#include <new>

#include "gdi/device_context.h"
#include "gdi/logical_palette.h"
#include "gdi/stock_objects.h"
#include "zoruvu_platform/kernel.h"

using namespace zp::gdi;

namespace {

// A live handle of another kind, such as a pen, gives null just as an unknown one does.
std::shared_ptr<LogicalPalette> find_palette(HPALETTE palette) { return find<LogicalPalette>(palette); }

}  // namespace

extern "C" {

// Refusing an empty palette means that those made here have an entry 0, which
// LogicalPalette::entry falls back to for an index past the end.
HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // palPalEntry is declared with one element but is followed by the rest, so the caller must
  // supply palNumEntries of them in memory. They are copied here.
  std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  auto made = std::shared_ptr<LogicalPalette>(new (std::nothrow) LogicalPalette(std::move(entries)));
  if (!made) return nullptr;
  return to_handle(register_object(std::move(made)));
}

UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries) {
  auto logical = find_palette(palette);
  if (!logical) return 0;
  // A null buffer asks for the size of the whole palette; start and count are ignored.
  if (!entries) return static_cast<UINT>(logical->size());
  return logical->read(start, count, entries);
}

UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto logical = find_palette(palette);
  // The stock palette stands in for every DC that has none selected, so a change to it would show
  // up in all of them.
  if (!logical || !entries || is_stock_object(handle_value(palette))) return 0;
  return logical->write(start, count, entries);
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  auto logical = find_palette(palette);
  if (!logical) return CLR_INVALID;
  // Converts first because nearest() expects 0x00RRGGBB, while a COLORREF has red in its low byte.
  return logical->nearest(colorref_to_rgb(colour));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
  auto dc = find_dc(hdc);
  auto logical = find_palette(palette);
  if (!dc || !logical) return nullptr;
  // Read before select() replaces it. A DC without a palette holds handle 0 and reports the stock
  // one, so a program can restore the earlier state by passing the result back in. The unnamed
  // BOOL has no effect.
  const uintptr_t previous =
      dc->palette.handle() ? dc->palette.handle() : stock_object(DEFAULT_PALETTE);
  const uintptr_t handle = handle_value(palette);
  // DEFAULT_PALETTE is what a DC has when nothing is selected.
  if (handle == stock_object(DEFAULT_PALETTE)) dc->palette.select(0, nullptr);
  else dc->palette.select(handle, std::move(logical));
  return to_handle(previous);
}

// Changes nothing in the DC: on an indexed surface it reports the size of the logical palette as
// the number of entries realised.
UINT WINAPI RealizePalette(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return GDI_ERROR;
  if (!dc->format().indexed()) return 0;  // no device palette to map entries into
  const std::shared_ptr<LogicalPalette> logical = dc->logical_palette();
  return logical ? static_cast<UINT>(logical->size()) : 0;
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  const PixelFormat format = dc->format();
  if (!format.indexed() || !format.palette) return 0;
  const UINT size = static_cast<UINT>(format.palette_size);
  if (!entries) return size;
  // Keeps size - start from wrapping. With 256 entries, start 250 and count 10, n is 6.
  if (start >= size) return 0;
  const UINT n = std::min(count, size - start);
  for (UINT i = 0; i < n; ++i) {
    // The device's colours are packed as 0x00RRGGBB, so 0x00C0DCC0 becomes red 192, green 220,
    // blue 192.
    const uint32_t rgb = format.palette[start + i];
    entries[i] = PALETTEENTRY{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                              static_cast<BYTE>(rgb), 0};
  }
  return n;
}

}  // extern "C"
