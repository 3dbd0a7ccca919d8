/*
 * Checks a bitmap file image held in memory and points a view at its header and pixels without
 * copying either. read_bitmap_file has read_fields turn the header into one HeaderFields form,
 * from which table_bytes and pixel_bytes work out how much data must be present. Those two rely on
 * read_fields having already refused zero heights and odd bit counts.
 */
#include "loaders/bitmap_file.h"

#include <cstring>

namespace zoruvu {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kLargestHeaderSize = 124;  // BITMAPV5HEADER
constexpr uint32_t kAlphaBitFields = 6;

// Copies through memcpy because the 14-byte file header leaves the 32-bit fields after it off
// their natural alignment.
template <class T>
T read_le(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// What the header says, in one form for the 12-byte and the longer headers.
struct HeaderFields {
  uint32_t header_size = 0;
  int64_t width = 0;
  int64_t height = 0;  // as stored
  uint32_t bit_count = 0;
  uint32_t compression = BI_RGB;
  uint32_t size_image = 0;
  uint32_t colours_used = 0;
};

bool known_bit_count(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Reads no byte beyond the header size it finds, so the caller need only ensure that many are
// present.
bool read_fields(const uint8_t* header, HeaderFields* f) {
  f->header_size = read_le<uint32_t>(header);
  if (f->header_size == kCoreHeaderSize) {
    f->width = read_le<uint16_t>(header + 4);
    f->height = read_le<uint16_t>(header + 6);
    f->bit_count = read_le<uint16_t>(header + 10);
  } else if (f->header_size >= 16 && f->header_size <= kLargestHeaderSize) {
    f->width = read_le<int32_t>(header + 4);
    f->height = read_le<int32_t>(header + 8);
    f->bit_count = read_le<uint16_t>(header + 14);
    // Fields past a short (OS/2 2.x) header's own size read as zero.
    if (f->header_size >= 20) f->compression = read_le<uint32_t>(header + 16);
    if (f->header_size >= 24) f->size_image = read_le<uint32_t>(header + 20);
    if (f->header_size >= 36) f->colours_used = read_le<uint32_t>(header + 32);
  } else {
    return false;
  }
  // INT32_MIN is refused because its negation, the row count, would not fit a LONG.
  return f->width > 0 && f->height != 0 && f->height != INT32_MIN &&
         known_bit_count(f->bit_count);
}

// Bytes of bit masks and colour table that follow the header.
uint64_t table_bytes(const HeaderFields& f) {
  uint64_t bytes = 0;
  // Headers of 52 bytes or more hold the masks themselves, except the 64-byte OS/2 one.
  const bool masks_in_header = f.header_size >= 52 && f.header_size != 64;
  if ((f.compression == BI_BITFIELDS || f.compression == kAlphaBitFields) && !masks_in_header) {
    bytes += f.compression == kAlphaBitFields ? 16 : 12;
  }
  if (f.bit_count <= 8) {
    const uint32_t full = 1u << f.bit_count;
    // With 4 bits, 10 colours used give 10 entries; 0 or 300 give the full 16.
    const uint32_t entries =
        f.colours_used != 0 && f.colours_used < full ? f.colours_used : full;
    bytes += uint64_t{entries} * (f.header_size == kCoreHeaderSize ? 3 : 4);
  }
  return bytes;
}

// Bytes of pixel data GDI reads: whole padded rows, except that the last row needs only
// its pixels; compressed data is biSizeImage bytes long.
uint64_t pixel_bytes(const HeaderFields& f) {
  const bool uncompressed = f.compression == BI_RGB || f.compression == BI_BITFIELDS ||
                            f.compression == kAlphaBitFields;
  // A compressed image without a stated size can't be checked, so the maximum makes the bounded
  // test fail.
  if (!uncompressed) return f.size_image == 0 ? UINT64_MAX : f.size_image;
  const uint64_t rows = static_cast<uint64_t>(f.height < 0 ? -f.height : f.height);
  const uint64_t row_bits = static_cast<uint64_t>(f.width) * f.bit_count;
  const uint64_t stride = (row_bits + 31) / 32 * 4;
  // Five 24-bit pixels take 15 bytes, padded to 16; three such rows need 16 * 2 + 15 = 47.
  return stride * (rows - 1) + (row_bits + 7) / 8;
}

}  // namespace

bool read_bitmap_file(const void* data, size_t size, BitmapFileView* view) {
  if (!data || !view) return false;
  const bool bounded = size != kUnknownDataSize;
  if (bounded && size < kFileHeaderSize + 4) return false;
  const uint8_t* file = static_cast<const uint8_t*>(data);
  const uint32_t bits_offset = read_le<uint32_t>(file + 10);
  const uint8_t* header = file + kFileHeaderSize;
  if (bounded) {
    const uint32_t header_size = read_le<uint32_t>(header);
    // Must come before read_fields, which reads as far as this size allows.
    if (header_size > size - kFileHeaderSize) return false;
  }
  HeaderFields f;
  if (!read_fields(header, &f)) return false;
  if (bounded) {
    const uint64_t info_end = kFileHeaderSize + uint64_t{f.header_size} + table_bytes(f);
    if (info_end > size || bits_offset > size) return false;
    // The offset test above keeps this subtraction from wrapping.
    if (pixel_bytes(f) > size - bits_offset) return false;
  }
  // The view is written only on success, and its pointers last only as long as the caller's data.
  view->info = reinterpret_cast<const BITMAPINFO*>(header);
  view->bits = file + bits_offset;
  view->width = static_cast<LONG>(f.width);
  view->height = static_cast<LONG>(f.height < 0 ? -f.height : f.height);
  return true;
}

}  // namespace zoruvu
