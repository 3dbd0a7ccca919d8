// Device contexts: the drawing state (selected objects, colours, text alignment, current
// position) and the pixel memory the DC draws into.
#pragma once

#include <memory>

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/pen.h"
#include "gdi/gdi_objects.h"
#include "gdi/logical_palette.h"
#include "gdi/pixel_format.h"

namespace zp::gdi {

class Font;

// The pen or brush selected into a DC, counted on the object so that it is not deleted
// while selected.
template <class T>
class Selection {
 public:
  Selection() = default;
  ~Selection() { select(0, nullptr); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  void select(uintptr_t handle, std::shared_ptr<T> object) {
    if (object) ++object->selections;
    if (object_) --object_->selections;
    object_ = std::move(object);
    handle_ = handle;
  }
  uintptr_t handle() const { return handle_; }
  const std::shared_ptr<T>& object() const { return object_; }

 private:
  uintptr_t handle_ = 0;
  std::shared_ptr<T> object_;
};

class DeviceContext : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::DeviceContext;
  enum class Type { Surface, Memory, Information };

  explicit DeviceContext(Type type) : GdiObject(kKind), type(type) {}

  Type type;
  PixelMemory memory;                // what drawing reaches; empty for information DCs
  std::shared_ptr<Bitmap> bitmap;    // memory DCs: the selected bitmap
  uintptr_t bitmap_handle = 0;
  std::shared_ptr<Font> font;        // null: the stock system font
  uintptr_t font_handle = 0;
  uint32_t surface_palette[256] = {};  // surface DCs at 8 bits per pixel: palette copy
  int surface_palette_size = 0;

  COLORREF text_colour = 0x000000;
  COLORREF background_colour = 0xFFFFFF;
  int background_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  POINT position{0, 0};
  Selection<Pen> pen;      // nothing selected: the stock BLACK_PEN
  Selection<Brush> brush;  // nothing selected: the stock WHITE_BRUSH
  Selection<LogicalPalette> palette;  // nothing selected: the stock DEFAULT_PALETTE
  COLORREF dc_pen_colour = 0x000000;    // what DC_PEN draws with
  COLORREF dc_brush_colour = 0xFFFFFF;  // what DC_BRUSH paints with
  int stretch_mode = BLACKONWHITE;
  int poly_fill_mode = ALTERNATE;

  bool can_draw() const { return memory.bits != nullptr && memory.width > 0 && memory.height > 0; }
  PixelFormat format() const;
  // A colour the DC draws with (text, background, a pen's, a brush's) as 0x00RRGGBB, and as
  // a pixel of `pixel_format` (the DC's own format, or a source's for a blit). PALETTEINDEX
  // colours are entries of the DC's logical palette (a PC_EXPLICIT entry on an indexed DC
  // the device's index it holds); PALETTERGB colours the nearest entry on an indexed DC and
  // their RGB elsewhere.
  uint32_t rgb_of(COLORREF colour) const;
  uint32_t pixel_of(COLORREF colour, const PixelFormat& pixel_format) const;
  // The colour the DC draws for `colour`: at 8 bits its palette's entry, which a PC_EXPLICIT
  // entry names by index; elsewhere rgb_of.
  uint32_t drawn_rgb(COLORREF colour) const;
  // The selected logical palette, or DEFAULT_PALETTE.
  std::shared_ptr<LogicalPalette> logical_palette() const;
  // The colours a DIB_PAL_COLORS table indexes: the selected logical palette's (up to 256
  // entries), or the DC's own palette while none is selected. Returns their count.
  int pal_colours(uint32_t (&out)[256]) const;
  BYTE* row(LONG y) const { return memory.bits + static_cast<ptrdiff_t>(y) * memory.pitch; }
};

std::shared_ptr<DeviceContext> find_dc(HDC dc);
HDC to_hdc(uintptr_t handle);

// One of the DC's colours (text, background, DC pen, DC brush): set, returning the previous
// one, or read; CLR_INVALID for a handle that is no DC.
template <COLORREF DeviceContext::*Colour>
COLORREF exchange_colour(HDC hdc, COLORREF colour) {
  auto dc = find_dc(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = (*dc).*Colour;
  (*dc).*Colour = kept_colour(colour);
  return previous;
}

template <COLORREF DeviceContext::*Colour>
COLORREF read_colour(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? (*dc).*Colour : CLR_INVALID;
}

// One of the DC's modes (background, stretching, polygon filling): set to `mode` when
// `valid`, returning the previous one, or read; 0 for a handle that is no DC or an invalid
// mode.
template <int DeviceContext::*Mode>
int exchange_mode(HDC hdc, int mode, bool valid) {
  auto dc = find_dc(hdc);
  if (!dc || !valid) return 0;
  const int previous = (*dc).*Mode;
  (*dc).*Mode = mode;
  return previous;
}

template <int DeviceContext::*Mode>
int read_mode(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? (*dc).*Mode : 0;
}

// Points a memory DC at the bitmap's pixels.
void attach_bitmap(DeviceContext& dc, std::shared_ptr<Bitmap> bitmap, uintptr_t handle);

}  // namespace zp::gdi
