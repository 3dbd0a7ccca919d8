// Bitmaps from DIBs: a DIB section that keeps the DIB's own pixel format, or a bitmap in the
// display's format, both drawn by the platform's DIB code.
#include "resources/packed_dib.h"

#include <cstring>
#include <new>
#include <vector>

#include "ddraw/display.h"
#include "gdi/bitmap.h"
#include "gdi/pixel_format.h"
#include "gdi/set_dib_bits.h"
#include "gdi/surface_dc.h"
#include "kernel/machine.h"
#include "resources/pixel_buffer.h"

namespace zp {
namespace {

constexpr size_t kFileHeaderBytes = 14;
// The largest bitmap GDI makes, each way; images beyond it are refused before any pixel
// memory is taken.
constexpr LONG kLargestBitmap = 1 << 15;

// Whether the uncompressed rows are all there (the last one needs no padding).
bool holds_every_row(const gdi::DibInfo& dib, size_t bits_size) {
  if (dib.rle()) return true;
  return bits_size >= dib.stride * static_cast<size_t>(dib.height - 1) + dib.row_bytes();
}

// A sample position: destination `i` of `to` taken from source `i * from / to`.
LONG nearest(LONG i, LONG from, LONG to) {
  return static_cast<LONG>(static_cast<int64_t>(i) * from / to);
}

// Copies the pixels of uncompressed DIB rows of `from` into those of `to`, both `bpp` bits
// per pixel in DIB row order (bottom-up unless top_down), sampled nearest.
struct Rows {
  BYTE* bits;
  LONG width, height;
  size_t stride;
  bool top_down;
  BYTE* visual_row(LONG y) const {
    return bits + static_cast<size_t>(top_down ? y : height - 1 - y) * stride;
  }
};

void resample_rows(const Rows& from, const Rows& to, int bpp) {
  for (LONG y = 0; y < to.height; ++y) {
    const BYTE* source = from.visual_row(nearest(y, from.height, to.height));
    BYTE* target = to.visual_row(y);
    if (from.width == to.width) {
      std::memcpy(target, source, (static_cast<size_t>(to.width) * bpp + 7) / 8);
      continue;
    }
    for (LONG x = 0; x < to.width; ++x)
      gdi::store_pixel(target, x, bpp, gdi::load_pixel(source, nearest(x, from.width, to.width), bpp));
  }
}

// The DIB's header and colour table with another width and height.
std::vector<BYTE> resized_info(const PackedDib& source, LONG width, LONG height) {
  std::vector<BYTE> info(source.info, source.info + source.dib.info_size);
  DWORD header_size = 0;
  std::memcpy(&header_size, info.data(), sizeof header_size);
  const LONG signed_height = source.dib.top_down ? -height : height;
  if (header_size == sizeof(BITMAPCOREHEADER)) {
    const WORD w = static_cast<WORD>(width), h = static_cast<WORD>(height);
    std::memcpy(info.data() + 4, &w, 2);
    std::memcpy(info.data() + 6, &h, 2);
  } else {
    std::memcpy(info.data() + 4, &width, 4);
    std::memcpy(info.data() + 8, &signed_height, 4);
    const DWORD no_size = 0;
    std::memcpy(info.data() + 20, &no_size, 4);  // biSizeImage: the new size's own
  }
  return info;
}

HBITMAP dib_section_of(const PackedDib& source, LONG width, LONG height) {
  const std::vector<BYTE> info = resized_info(source, width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                    DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  const int bpp = source.dib.bits_per_pixel;
  const Rows from{const_cast<BYTE*>(source.bits), source.dib.width, source.dib.height,
                  source.dib.stride, source.dib.top_down};
  const Rows to{static_cast<BYTE*>(bits), width, height,
                ((static_cast<size_t>(width) * bpp + 31) / 32) * 4, source.dib.top_down};
  resample_rows(from, to, bpp);
  return bitmap;
}

// The DIB drawn into 32-bit pixels (0x00RRGGBB), top row first, at its own size.
bool decode_to_rgb(const PackedDib& source, std::vector<uint32_t>& pixels) {
  const LONG w = source.dib.width, h = source.dib.height;
  if (!try_size(pixels, static_cast<size_t>(w) * static_cast<size_t>(h))) return false;
  return draw_dib_as_xrgb(pixels.data(), w, h, source.bits, source.bits_size,
                          reinterpret_cast<const BITMAPINFO*>(source.info),
                          source.info_size) > 0;
}

// A 32-bit top-down DIB of the pixels, for drawing them into a bitmap of another format.
BITMAPINFO rgb_info(LONG width, LONG height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The display's depth: the exclusive mode's while one is set, else the desktop's.
ddraw::SurfaceFormat display_format() {
  std::lock_guard<std::recursive_mutex> lock(ddraw::display_mutex());
  return ddraw::current_display_mode().format;
}

// A bitmap in the display's format (at 8 bits, 8 bits with the DIB's colour table), or a
// 1-bit one with LR_MONOCHROME, holding `pixels` (width x height, top row first).
std::shared_ptr<gdi::Bitmap> device_bitmap_of(const PackedDib& source,
                                              const std::vector<uint32_t>& pixels, LONG width,
                                              LONG height, bool monochrome) {
  const ddraw::SurfaceFormat display = display_format();
  const int bpp = monochrome ? 1 : static_cast<int>(display.bits_per_pixel);
  auto bitmap = gdi::make_bitmap(width, height, bpp, true);
  if (!bitmap) return nullptr;
  if (monochrome) {
    // A pixel is white where its brightness is at least half, as a grey level of 0-255.
    for (LONG y = 0; y < height; ++y) {
      BYTE* row = bitmap->memory.bits + static_cast<ptrdiff_t>(y) * bitmap->memory.pitch;
      for (LONG x = 0; x < width; ++x) {
        const uint32_t c = pixels[static_cast<size_t>(y) * width + x];
        const uint32_t grey = ((c >> 16 & 0xFF) * 30 + (c >> 8 & 0xFF) * 59 + (c & 0xFF) * 11) / 100;
        gdi::store_pixel(row, x, 1, grey >= 128);
      }
    }
    return bitmap;
  }
  if (bpp > 8) {
    bitmap->memory.red_mask = display.red_mask;
    bitmap->memory.green_mask = display.green_mask;
    bitmap->memory.blue_mask = display.blue_mask;
  } else if (source.dib.indexed()) {
    std::memcpy(bitmap->palette, source.dib.palette, sizeof bitmap->palette);
  }
  PixelMemory memory = bitmap->memory;
  if (bpp == 8) memory.palette = reinterpret_cast<const DWORD*>(bitmap->palette);
  HDC dc = create_surface_dc(memory);
  if (!dc) return nullptr;
  const BITMAPINFO info = rgb_info(width, height);
  const int lines = set_dib_bits_checked(dc, 0, 0, static_cast<DWORD>(width),
                                         static_cast<DWORD>(height), 0, 0, 0,
                                         static_cast<UINT>(height), pixels.data(),
                                         pixels.size() * 4, &info, sizeof info, DIB_RGB_COLORS);
  release_surface_dc(dc);
  return lines > 0 ? bitmap : nullptr;
}

HBITMAP device_bitmap(const PackedDib& source, LONG width, LONG height, bool monochrome,
                      bool as_dib_section) {
  std::vector<uint32_t> decoded;
  if (!decode_to_rgb(source, decoded)) return nullptr;
  std::vector<uint32_t> sized;
  if (!try_size(sized, static_cast<size_t>(width) * static_cast<size_t>(height))) return nullptr;
  const Rows from{reinterpret_cast<BYTE*>(decoded.data()), source.dib.width, source.dib.height,
                  static_cast<size_t>(source.dib.width) * 4, true};
  const Rows to{reinterpret_cast<BYTE*>(sized.data()), width, height,
                static_cast<size_t>(width) * 4, true};
  resample_rows(from, to, 32);
  if (as_dib_section) {
    // Compressed DIBs have no rows to keep: their DIB section holds 32-bit pixels.
    const BITMAPINFO info = rgb_info(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) std::memcpy(bits, sized.data(), sized.size() * 4);
    return bitmap;
  }
  auto bitmap = device_bitmap_of(source, sized, width, height, monochrome);
  if (!bitmap) return nullptr;
  return gdi::to_handle(gdi::register_object(std::move(bitmap)));
}

}  // namespace

bool read_packed_dib(const BYTE* data, size_t size, PackedDib& out) {
  if (data == nullptr || !gdi::parse_dib_info(data, size, DIB_RGB_COLORS, nullptr, 0, out.dib))
    return false;
  if (out.dib.info_size > size) return false;
  out.info = data;
  out.info_size = size;
  out.bits = data + out.dib.info_size;
  out.bits_size = size - out.dib.info_size;
  return holds_every_row(out.dib, out.bits_size);
}

bool read_bitmap_file(const BYTE* data, size_t size, PackedDib& out) {
  if (data == nullptr || size < kFileHeaderBytes || data[0] != 'B' || data[1] != 'M') return false;
  DWORD bits_offset = 0;
  std::memcpy(&bits_offset, data + 10, sizeof bits_offset);
  const BYTE* info = data + kFileHeaderBytes;
  const size_t info_size = size - kFileHeaderBytes;
  if (!gdi::parse_dib_info(info, info_size, DIB_RGB_COLORS, nullptr, 0, out.dib)) return false;
  if (bits_offset < kFileHeaderBytes || bits_offset >= size) return false;
  out.info = info;
  out.info_size = info_size;
  out.bits = data + bits_offset;
  out.bits_size = size - bits_offset;
  return holds_every_row(out.dib, out.bits_size);
}

HBITMAP make_bitmap_from_dib(const PackedDib& source, LONG width, LONG height, UINT flags) {
  if (width <= 0 || height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width > kLargestBitmap || height > kLargestBitmap || source.dib.width > kLargestBitmap ||
      source.dib.height > kLargestBitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const bool dib_section = (flags & LR_CREATEDIBSECTION) != 0 && !(flags & LR_MONOCHROME);
  HBITMAP bitmap = dib_section && !source.dib.rle()
                       ? dib_section_of(source, width, height)
                       : device_bitmap(source, width, height, (flags & LR_MONOCHROME) != 0,
                                       dib_section);
  if (!bitmap) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return bitmap;
}

}  // namespace zp
