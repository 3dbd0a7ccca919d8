// Device contexts: the drawing state (selected objects, colours, text alignment, current
// position) and the pixel memory the DC draws into.
#pragma once

#include <memory>

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/pen.h"
#include "gdi/gdi_objects.h"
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
  COLORREF dc_pen_colour = 0x000000;    // what DC_PEN draws with
  COLORREF dc_brush_colour = 0xFFFFFF;  // what DC_BRUSH paints with
  int stretch_mode = BLACKONWHITE;

  bool can_draw() const { return memory.bits != nullptr && memory.width > 0 && memory.height > 0; }
  PixelFormat format() const;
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
  (*dc).*Colour = colour & 0xFFFFFF;
  return previous;
}

template <COLORREF DeviceContext::*Colour>
COLORREF read_colour(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? (*dc).*Colour : CLR_INVALID;
}

// Points a memory DC at the bitmap's pixels.
void attach_bitmap(DeviceContext& dc, std::shared_ptr<Bitmap> bitmap, uintptr_t handle);

}  // namespace zp::gdi
