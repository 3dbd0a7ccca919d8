/*
 * Creates bitmaps and registers them as GDI handles. CreateBitmap and CreateCompatibleBitmap
 * settle on a depth, let make_bitmap check the size and allocate zeroed rows, then fill in pixels
 * or colours before register_bitmap turns the object into a handle. A bitmap that cannot be made
 * yields a null handle.
 */
#include "gdi/bitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "gdi/device_context.h"
#include "kernel/faults.h"

namespace zp::gdi {

namespace {
constexpr LONG kMaxDimension = 1 << 15;  // keeps every row and size computation in range
}

// Pairs with calloc in make_bitmap; a failed allocation leaves null here, which free accepts.
Bitmap::~Bitmap() { std::free(storage); }

std::shared_ptr<Bitmap> make_bitmap(LONG width, LONG height, int bpp, bool top_down) {
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  auto bitmap = std::shared_ptr<Bitmap>(new (std::nothrow) Bitmap);
  if (!bitmap) return nullptr;
  // Rows are padded to four bytes, as DIB rows are, so a DIB section's bits match its header.
  LONG stride = static_cast<LONG>(((static_cast<int64_t>(width) * bpp + 31) / 32) * 4);
  // Five pixels at 24 bits take 15 bytes: (120 + 31) / 32 gives 4 units of 4 bytes, a stride of
  // 16.
  size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
  bitmap->storage = static_cast<BYTE*>(std::calloc(size, 1));
  if (!bitmap->storage) return nullptr;
  bitmap->stride = stride;
  PixelMemory& m = bitmap->memory;
  m.width = width;
  m.height = height;
  m.bits_per_pixel = static_cast<DWORD>(bpp);
  // The bits pointer addresses the top row in both layouts. Bottom-up, that row is the last in
  // storage: with 3 rows of 16 bytes it starts at byte 32, and a pitch of -16 leads down to byte
  // 0.
  m.pitch = top_down ? stride : -stride;
  m.bits = top_down ? bitmap->storage : bitmap->storage + size - stride;
  if (bpp == 16) {
    m.red_mask = 0x7C00, m.green_mask = 0x03E0, m.blue_mask = 0x001F;
  } else if (bpp >= 24) {
    m.red_mask = 0xFF0000, m.green_mask = 0x00FF00, m.blue_mask = 0x0000FF;
  } else {
    m.palette = bitmap->palette;
    bitmap->palette_size = 1 << bpp;
    if (bpp == 1) bitmap->palette[1] = 0xFFFFFF;  // monochrome: black and white
  }
  return bitmap;
}

uintptr_t stock_bitmap_handle() {
  static uintptr_t handle = register_object(make_bitmap(1, 1, 1, true));
  return handle;
}

namespace {

HBITMAP register_bitmap(std::shared_ptr<Bitmap> bitmap) {
  if (!bitmap) return nullptr;
  return to_handle(register_object(std::move(bitmap)));
}

}  // namespace

}  // namespace zp::gdi

using namespace zp::gdi;

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel,
                            const void* bits) {
  if (planes != 1) return nullptr;
  int bpp = static_cast<int>(bits_per_pixel);
  if (bpp == 2) return nullptr;
  if (bpp > 1 && bpp < 4) bpp = 4;
  auto bitmap = make_bitmap(width, height, bpp, true);
  if (!bitmap) return nullptr;
  if (bits) {
    // Device-dependent bitmap data: rows padded to 2 bytes, top row first.
    size_t row_bytes = static_cast<size_t>(((static_cast<int64_t>(width) * bpp + 15) / 16) * 2);
    // A source row never exceeds the stride: 5 pixels at 8 bits take 6 bytes here and 8 in
    // storage, whose last 2 stay zero.
    const BYTE* src = static_cast<const BYTE*>(bits);
    for (int y = 0; y < height; ++y)
      std::memcpy(bitmap->storage + static_cast<size_t>(y) * bitmap->stride, src + y * row_bytes,
                  row_bytes);
  }
  return register_bitmap(std::move(bitmap));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto dc = find_dc(hdc);
  if (!dc) return nullptr;
  // One zero replaces both sizes, so 100 x 0 also becomes 1 x 1. Negative sizes go on to
  // make_bitmap, which refuses them.
  if (width == 0 || height == 0) {  // an empty request yields the stock 1 x 1 bitmap's kind
    width = 1;
    height = 1;
  }
  const zp::PixelMemory& target = dc->memory;
  int bpp = dc->type == DeviceContext::Type::Information ? 32 : static_cast<int>(target.bits_per_pixel);
  if (bpp == 0) bpp = 32;
  auto bitmap = make_bitmap(width, height, bpp, true);
  if (!bitmap) return nullptr;
  // Taking over the target's masks keeps both in one colour layout, so BitBlt can copy rows
  // between them unconverted. Without target bits the defaults from make_bitmap stand.
  if (bpp > 8 && target.bits) {
    bitmap->memory.red_mask = target.red_mask;
    bitmap->memory.green_mask = target.green_mask;
    bitmap->memory.blue_mask = target.blue_mask;
  } else if (bpp <= 8 && target.palette) {
    PixelFormat f = dc->format();
    // The colours are copied by value, so a later palette change on the DC leaves this bitmap as
    // it was.
    for (int i = 0; i < f.palette_size && i < 256; ++i) bitmap->palette[i] = f.palette[i];
    bitmap->palette_size = f.palette_size;
  }
  return register_bitmap(std::move(bitmap));
}

}  // extern "C"
