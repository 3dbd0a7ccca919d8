// A rectangle of a surface saved as an uncompressed 24-bit bottom-up bitmap file.
#include <algorithm>
#include <cstring>

#include "core/library_state.h"
#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "zoruvu/loaders.h"

namespace zoruvu {
namespace {

constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kInfoHeaderSize = 40;

// One source pixel as blue, green, red bytes. 16-bit pixels are widened to 8 bits per
// channel as c * 255 / max, truncating; 24 and 32-bit surfaces are taken to hold blue in
// their lowest byte, and the fourth byte of a 32-bit pixel is dropped.
template <int Bytes>
struct SnapshotPixel;

template <>
struct SnapshotPixel<2> {
  bool rgb565;
  void operator()(const std::byte* p, uint8_t* out) const {
    const uint32_t v = PixelStorage<2>::load(p);
    out[0] = static_cast<uint8_t>((v & 0x1F) * 255 / 31);
    if (rgb565) {
      out[1] = static_cast<uint8_t>(((v >> 5) & 0x3F) * 255 / 63);
      out[2] = static_cast<uint8_t>(((v >> 11) & 0x1F) * 255 / 31);
    } else {
      out[1] = static_cast<uint8_t>(((v >> 5) & 0x1F) * 255 / 31);
      out[2] = static_cast<uint8_t>(((v >> 10) & 0x1F) * 255 / 31);
    }
  }
};

template <int Bytes>
struct SnapshotPixel {
  static_assert(Bytes == 3 || Bytes == 4);
  bool rgb565;  // unused; keeps one way of making every converter
  void operator()(const std::byte* p, uint8_t* out) const {
    out[0] = static_cast<uint8_t>(p[0]);
    out[1] = static_cast<uint8_t>(p[1]);
    out[2] = static_cast<uint8_t>(p[2]);
  }
};

// Output row j is source row bottom - 1 - j; the padding bytes stay as allocated (zero).
template <int Bytes>
void convert_rows(const LockedSurface& lock, const RECT& r, uint8_t* image, size_t row_size) {
  const SnapshotPixel<Bytes> convert{is_rgb565(lock.green_mask())};
  const LONG height = r.bottom - r.top;
  for (LONG j = 0; j < height; ++j) {
    const std::byte* src = lock.row(r.bottom - 1 - j) + static_cast<ptrdiff_t>(r.left) * Bytes;
    uint8_t* out = image + row_size * static_cast<size_t>(j);
    for (LONG i = r.left; i < r.right; ++i, src += Bytes, out += 3) convert(src, out);
  }
}

void put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
void put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

void fill_headers(uint8_t* file_header, uint8_t* info_header, LONG w, LONG h, DWORD image_size) {
  std::memset(file_header, 0, kFileHeaderSize);
  std::memset(info_header, 0, kInfoHeaderSize);
  put16(file_header, 0x4D42);  // "BM"
  put32(file_header + 2, kFileHeaderSize + kInfoHeaderSize + image_size);
  put32(file_header + 10, kFileHeaderSize + kInfoHeaderSize);
  put32(info_header, kInfoHeaderSize);
  put32(info_header + 4, static_cast<uint32_t>(w));
  put32(info_header + 8, static_cast<uint32_t>(h));
  put16(info_header + 12, 1);
  put16(info_header + 14, 24);
  put32(info_header + 20, image_size);
}

bool write_all(HANDLE file, const void* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Each part is written only when the one before it was written whole.
void write_bitmap_file(const char* file_name, const uint8_t* file_header,
                       const uint8_t* info_header, const uint8_t* image, DWORD image_size) {
  HANDLE file = CreateFileA(file_name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  if (write_all(file, file_header, kFileHeaderSize) &&
      write_all(file, info_header, kInfoHeaderSize) && image_size != 0) {
    write_all(file, image, image_size);
  }
  CloseHandle(file);
}

// The rectangle is clipped to the surface, so nothing outside it is read; a rectangle with
// its right before its left or its bottom above its top is refused.
bool snapshot_rect(const LockedSurface& lock, const RECT* rect, RECT* out) {
  RECT r = rect ? *rect : RECT{0, 0, lock.width(), lock.height()};
  if (r.right < r.left || r.bottom < r.top) return false;
  r.left = std::clamp<LONG>(r.left, 0, lock.width());
  r.right = std::clamp<LONG>(r.right, 0, lock.width());
  r.top = std::clamp<LONG>(r.top, 0, lock.height());
  r.bottom = std::clamp<LONG>(r.bottom, 0, lock.height());
  *out = r;
  return true;
}

void save_snapshot(const LockedSurface& lock, const RECT* rect, const char* file_name) {
  RECT r;
  if (!snapshot_rect(lock, rect, &r)) return;
  const LONG w = r.right - r.left;
  const LONG h = r.bottom - r.top;
  const uint64_t row_size = (uint64_t{3} * static_cast<uint64_t>(w) + 3) / 4 * 4;
  const uint64_t image_size = row_size * static_cast<uint64_t>(h);
  if (image_size > 0xFFFFFFFFu - kFileHeaderSize - kInfoHeaderSize) return;
  uint8_t file_header[kFileHeaderSize];
  uint8_t info_header[kInfoHeaderSize];
  fill_headers(file_header, info_header, w, h, static_cast<DWORD>(image_size));
  uint8_t* image = nullptr;
  if (image_size != 0) {
    image = static_cast<uint8_t*>(library_alloc(static_cast<size_t>(image_size)));
    if (!image) return;
  }
  if (image) {
    switch (lock.bits_per_pixel()) {
      case 16: convert_rows<2>(lock, r, image, static_cast<size_t>(row_size)); break;
      case 24: convert_rows<3>(lock, r, image, static_cast<size_t>(row_size)); break;
      case 32: convert_rows<4>(lock, r, image, static_cast<size_t>(row_size)); break;
    }
  }
  write_bitmap_file(file_name, file_header, info_header, image, static_cast<DWORD>(image_size));
  library_free(image);
}

}  // namespace
}  // namespace zoruvu

extern "C" ZORUVU_API HRESULT VEKAPI vek_SurfaceToBitmap(IDirectDrawSurface* surface, RECT* rect,
                                                         const char* file_name) {
  if (!surface) return DDERR_INVALIDPARAMS;
  zoruvu::LockedSurface lock(surface);
  if (!lock.ok()) return lock.lock_result() == DD_OK ? DDERR_GENERIC : lock.lock_result();
  // The surface stays locked while the file is written. Palettised surfaces write nothing.
  if (lock.bits_per_pixel() >= 16) zoruvu::save_snapshot(lock, rect, file_name);
  return lock.unlock();
}
