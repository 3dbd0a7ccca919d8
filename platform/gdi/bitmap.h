// Bitmaps: device-dependent bitmaps (CreateBitmap, CreateCompatibleBitmap) and DIB sections.
// Either way the pixels are one block of memory that a memory DC draws into.
#pragma once

#include <memory>
#include <vector>

#include "gdi/gdi_objects.h"
#include "gdi/pixel_format.h"

namespace zp::gdi {

class Bitmap : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Bitmap;
  Bitmap() : GdiObject(kKind) {}
  ~Bitmap() override;

  PixelMemory memory;            // top row first; pitch negative for bottom-up DIB sections
  BYTE* storage = nullptr;       // the block holding the pixels (owned)
  LONG stride = 0;               // bytes per row, always positive
  uint32_t palette[256] = {};    // indexed formats
  int palette_size = 0;
  bool dib_section = false;
  BITMAPINFOHEADER dib_header{};  // DIB sections: the header they were made from
  DWORD bitfields[3] = {};
  uintptr_t selected_into = 0;   // the memory DC that holds it, if any

  PixelFormat format() const { return format_of(memory, palette_size); }
};

// Makes a bitmap of the given size and format with zeroed pixels, or null when the size is
// out of range or memory runs out. `top_down` = false lays rows out bottom-up (DIBs).
std::shared_ptr<Bitmap> make_bitmap(LONG width, LONG height, int bits_per_pixel, bool top_down);

// The stock 1 x 1 monochrome bitmap every new memory DC starts with.
uintptr_t stock_bitmap_handle();

}  // namespace zp::gdi
