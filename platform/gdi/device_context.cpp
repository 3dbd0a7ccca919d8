/*
 * Creates, deletes and queries DCs, selects objects into them and turns COLORREFs into RGB and
 * pixel values. SelectObject looks the object up and passes it to a helper for its kind, which
 * stores object and handle in the DC and returns the handle that was there before. A zero font,
 * pen, brush or palette handle stands for the stock object, and readers put the stock handle in
 * its place. A bitmap selection is recorded on both sides, in the DC's bitmap_handle and the
 * bitmap's selected_into, so selecting and deleting must keep the two in step.
 */
#include "gdi/device_context.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include <new>

#include "gdi/font.h"
#include "gdi/stock_objects.h"
#include "kernel/machine.h"

namespace zp::gdi {

PixelFormat DeviceContext::format() const {
  if (bitmap) return bitmap->format();
  return format_of(memory, surface_palette_size);
}

std::shared_ptr<LogicalPalette> DeviceContext::logical_palette() const {
  if (palette.object()) return palette.object();
  return find<LogicalPalette>(stock_object(DEFAULT_PALETTE));
}

// A selected palette wins even on a DC with colours of its own. With none selected and no palette
// in the DC's format the count is 0 and `out` is left unwritten, so callers must not read past the
// count.
int DeviceContext::pal_colours(uint32_t (&out)[256]) const {
  if (palette.object()) return palette.object()->read_colours(out, 256);
  const PixelFormat own = format();
  const int count = own.palette ? std::min(own.palette_size, 256) : 0;
  for (int i = 0; i < count; ++i) out[i] = own.palette[i];
  return count;
}

// Plain RGB colours skip the palette lookup. A PALETTEINDEX colour takes its entry from the low 16
// bits on every kind of DC; what remains after that is PALETTERGB, which is matched to the nearest
// entry only when the DC is indexed.
uint32_t DeviceContext::rgb_of(COLORREF colour) const {
  const ColourKind kind = colour_kind(colour);
  const std::shared_ptr<LogicalPalette> logical =
      kind == ColourKind::kRgb ? nullptr : logical_palette();
  if (!logical) return colorref_to_rgb(colour);
  if (kind == ColourKind::kPaletteIndex) return rgb_of_entry(logical->entry(colour & 0xFFFF));
  if (!format().indexed()) return colorref_to_rgb(colour);
  return rgb_of_entry(logical->entry(logical->nearest(colorref_to_rgb(colour))));
}

// Only an explicit palette entry yields a pixel directly; all other colours go through rgb_of and
// are then converted to the given format.
uint32_t DeviceContext::pixel_of(COLORREF colour, const PixelFormat& pixel_format) const {
  if (colour_kind(colour) == ColourKind::kPaletteIndex && pixel_format.indexed() &&
      pixel_format.palette_size > 0) {
    // A PC_EXPLICIT entry holds a device index in its low word.
    const std::shared_ptr<LogicalPalette> logical = logical_palette();
    // Without a logical palette the zeroed entry has no PC_EXPLICIT flag, so the colour falls
    // through to the RGB path.
    const PALETTEENTRY e = logical ? logical->entry(colour & 0xFFFF) : PALETTEENTRY{};
    // The index is rebuilt from red as low byte and green as high byte, then wrapped to the table
    // size. Red 4 and green 1 give 260, which is pixel 4 in a table of 256. The palette_size check
    // above keeps the divisor from being zero.
    if (e.peFlags & PC_EXPLICIT)
      return static_cast<uint32_t>(e.peRed | (e.peGreen << 8)) %
             static_cast<uint32_t>(pixel_format.palette_size);
  }
  return pixel_from_rgb(pixel_format, rgb_of(colour));
}

uint32_t DeviceContext::drawn_rgb(COLORREF colour) const {
  const PixelFormat own = format();
  if (!own.indexed()) return rgb_of(colour);
  // Going to a pixel and back gives the colour the device table really holds, which may differ
  // from the one asked for.
  return rgb_from_pixel(own, pixel_of(colour, own));
}

std::shared_ptr<DeviceContext> find_dc(HDC dc) { return find<DeviceContext>(dc); }

HDC to_hdc(uintptr_t handle) { return reinterpret_cast<HDC>(handle); }

void attach_bitmap(DeviceContext& dc, std::shared_ptr<Bitmap> bitmap, uintptr_t handle) {
  // The memory description is copied while `bitmap` still points at the object, because the next
  // line moves the pointer away. The DC keeps its own copy, so later changes to the bitmap's
  // description do not reach it.
  dc.memory = bitmap->memory;
  dc.bitmap = std::move(bitmap);
  dc.bitmap_handle = handle;
}

namespace {

// A memory DC gets the stock bitmap before it is registered, so its handle never names a DC
// without pixels. Other types leave with empty memory.
HDC make_dc(DeviceContext::Type type) {
  auto dc = std::shared_ptr<DeviceContext>(new (std::nothrow) DeviceContext(type));
  if (!dc) return nullptr;
  if (type == DeviceContext::Type::Memory) {
    uintptr_t stock = stock_bitmap_handle();
    auto bitmap = find<Bitmap>(stock);
    if (!bitmap) return nullptr;
    attach_bitmap(*dc, std::move(bitmap), stock);
  }
  return to_hdc(register_object(std::move(dc)));
}

bool is_display(LPCSTR name) {
  return name != nullptr && (strcasecmp(name, "Display") == 0 || strcasecmp(name, "DISPLAY") == 0);
}

// Moves a memory DC from one bitmap to another and returns the old handle. Every refusal comes
// before the first change, so a failed call leaves the DC and both bitmaps as they were.
HGDIOBJ select_bitmap(DeviceContext& dc, uintptr_t dc_handle, uintptr_t handle,
                      std::shared_ptr<Bitmap> bitmap) {
  if (dc.type != DeviceContext::Type::Memory) return nullptr;
  // Reselecting the current bitmap must be settled here, since its selected_into already names
  // this DC and the test below would refuse it.
  if (handle == dc.bitmap_handle) return to_handle(handle);
  bool stock = handle == stock_bitmap_handle();
  if (!stock && bitmap->selected_into != 0) return nullptr;  // one DC at a time
  uintptr_t previous = dc.bitmap_handle;
  // The stock bitmap is shared by many DCs at once, so it is never marked as held; any other
  // bitmap is released here for use by another DC.
  if (dc.bitmap && previous != stock_bitmap_handle()) dc.bitmap->selected_into = 0;
  if (!stock) bitmap->selected_into = dc_handle;
  attach_bitmap(dc, std::move(bitmap), handle);
  return to_handle(previous);
}

// Selects a pen or brush; returns the previous one (the stock default when none was).
template <class T>
HGDIOBJ select_drawing_object(Selection<T>& selection, uintptr_t handle, std::shared_ptr<T> object,
                              int stock_default) {
  // The old handle is read first because select overwrites it.
  const uintptr_t previous = selection.handle() ? selection.handle() : stock_object(stock_default);
  selection.select(handle, std::move(object));
  return to_handle(previous);
}

HGDIOBJ select_font(DeviceContext& dc, uintptr_t handle, std::shared_ptr<Font> font) {
  uintptr_t previous = dc.font_handle != 0 ? dc.font_handle : stock_font_handle();
  dc.font = std::move(font);
  dc.font_handle = handle;
  return to_handle(previous);
}

}  // namespace

}  // namespace zp::gdi

using namespace zp::gdi;

extern "C" {

// `dc` is only checked for validity; the new DC takes none of its state and starts with the stock
// monochrome bitmap.
HDC WINAPI CreateCompatibleDC(HDC dc) {
  if (dc != nullptr && !find_dc(dc)) return nullptr;
  return make_dc(DeviceContext::Type::Memory);
}

HDC WINAPI CreateICA(LPCSTR driver, LPCSTR device, LPCSTR, const void*) {
  if (!is_display(driver) && !is_display(device)) return nullptr;
  return make_dc(DeviceContext::Type::Information);
}

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* init_data) {
  return CreateICA(driver, device, port, init_data);
}

BOOL WINAPI DeleteDC(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc || dc->type == DeviceContext::Type::Surface) return FALSE;  // surfaces: ReleaseDC
  // Clears the mark so the bitmap outlives the DC and can be selected elsewhere.
  if (dc->bitmap && dc->bitmap_handle != stock_bitmap_handle()) dc->bitmap->selected_into = 0;
  return unregister_object(handle_value(hdc)) ? TRUE : FALSE;
}

// An information DC has no pixel memory, so its size and depth come from the machine
// configuration; other DCs report the memory they draw into. An unknown index gives 0, as does a
// bad handle.
int WINAPI GetDeviceCaps(HDC hdc, int index) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  ZpDisplayConfig config = zp::machine_config();
  bool information = dc->type == DeviceContext::Type::Information;
  switch (index) {
    case LOGPIXELSX: return config.logpixels_x;
    case LOGPIXELSY: return config.logpixels_y;
    case HORZRES: return information ? static_cast<int>(config.desktop_width) : dc->memory.width;
    case VERTRES: return information ? static_cast<int>(config.desktop_height) : dc->memory.height;
    case BITSPIXEL:
      return information ? static_cast<int>(config.desktop_depth)
                         : static_cast<int>(dc->memory.bits_per_pixel);
    case PLANES: return 1;
    case NUMCOLORS: return dc->format().indexed() ? dc->format().palette_size : -1;
    case SIZEPALETTE: return dc->format().indexed() ? dc->format().palette_size : 0;
    case RASTERCAPS: return dc->format().indexed() ? RC_PALETTE : 0;
    default: return 0;
  }
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
  auto dc = find_dc(hdc);
  uintptr_t handle = handle_value(object);
  if (!dc) return nullptr;
  // The stock font is stored as handle 0 with no object, which is how select_font and
  // GetCurrentObject recognise it, so it is caught before the object lookup.
  if (handle == stock_font_handle()) return select_font(*dc, 0, nullptr);
  auto found = find_object(handle);
  if (!found) return nullptr;
  // The kind tested here is what makes each static cast below valid.
  switch (found->kind()) {
    case ObjectKind::Bitmap:
      return select_bitmap(*dc, handle_value(hdc), handle, std::static_pointer_cast<Bitmap>(found));
    case ObjectKind::Font:
      return select_font(*dc, handle, std::static_pointer_cast<Font>(found));
    case ObjectKind::Pen:
      return select_drawing_object(dc->pen, handle, std::static_pointer_cast<Pen>(found),
                                   BLACK_PEN);
    case ObjectKind::Brush:
      return select_drawing_object(dc->brush, handle, std::static_pointer_cast<Brush>(found),
                                   WHITE_BRUSH);
    default:  // regions (clipping DCs) and other kinds are not supported
      return HGDI_ERROR;
  }
}

// Reports the stock object where nothing is selected, matching what SelectObject would return as
// the previous one.
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  auto dc = find_dc(hdc);
  if (!dc) return nullptr;
  if (type == OBJ_BITMAP) return to_handle(dc->bitmap_handle);
  if (type == OBJ_FONT) return to_handle(dc->font_handle ? dc->font_handle : stock_font_handle());
  if (type == OBJ_PAL)
    return to_handle(dc->palette.handle() ? dc->palette.handle() : stock_object(DEFAULT_PALETTE));
  if (type == OBJ_PEN) return to_handle(dc->pen.handle() ? dc->pen.handle() : stock_object(BLACK_PEN));
  if (type == OBJ_BRUSH) {
    return to_handle(dc->brush.handle() ? dc->brush.handle() : stock_object(WHITE_BRUSH));
  }
  return nullptr;
}

}  // extern "C"
