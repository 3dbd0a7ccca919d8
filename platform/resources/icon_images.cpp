/*
 * Reads icon and cursor directories, decodes one of their images to 0xAARRGGBB pixels, scales it
 * and keeps it behind an HICON. A caller fills a list with read_icon_directory, picks from it with
 * choose_icon_entry, passes that image's bytes to decode_icon_image, and may call resize_icon
 * before make_icon_handle takes the picture over. PNG and DIB data end in the same IconPicture, so
 * the later steps do not depend on the source. Handles are the addresses of heap objects held in
 * one table, which a mutex guards.
 */
#include "resources/icon_images.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "gdi/dib_info.h"
#include "gdi/set_dib_bits.h"
#include "ole/decoders.h"
#include "resources/pixel_buffer.h"

namespace zp {
namespace {

constexpr size_t kDirectoryHeader = 6;
constexpr size_t kGroupEntry = 14;
constexpr size_t kFileEntry = 16;
constexpr LONG kLargestIcon = 1024;

WORD word_at(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
// The top byte is shifted as a DWORD, because 0x80 or more shifted by 24 does not fit an int.
DWORD dword_at(const BYTE* p) {
  return static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<DWORD>(p[3]) << 24;
}

LONG distance(const IconEntry& e, LONG width, LONG height) {
  return std::abs(e.width - width) + std::abs(e.height - height);
}

struct IconObject {
  IconPicture picture;
  bool cursor = false;
  bool shared = false;
};

struct IconTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::unique_ptr<IconObject>> objects;
};

// Allocated on first use and never deleted, so a call made while static objects are being
// destroyed still finds the table.
IconTable& icons() {
  static IconTable* table = new IconTable;
  return *table;
}

bool decode_png_image(const BYTE* data, size_t size, IconPicture& out) {
  ole::DecodeTarget target(std::nullopt);
  if (ole::decode_png(data, size, target) != S_OK) return false;
  const ole::Image image = target.take_image();
  if (image.width > kLargestIcon || image.height > kLargestIcon) return false;
  out.width = image.width;
  out.height = image.height;
  if (!try_size(out.pixels, static_cast<size_t>(image.width) * image.height)) return false;
  std::memcpy(out.pixels.data(), image.pixels.get(), out.pixels.size() * 4);
  return true;
}

bool decode_dib_image(const BYTE* data, size_t size, IconPicture& out) {
  if (size < sizeof(BITMAPINFOHEADER)) return false;
  // The header counts the colours and the mask together: read it with half the height.
  std::vector<BYTE> info(data, data + size);
  // Bytes 8 to 11 of the header are the height: a 32 x 32 icon stores 64 there, and the copy gets
  // 32. `data` itself stays unchanged.
  LONG double_height = 0;
  std::memcpy(&double_height, info.data() + 8, 4);
  const LONG height = double_height / 2;
  std::memcpy(info.data() + 8, &height, 4);
  gdi::DibInfo dib;
  if (height <= 0 || !gdi::parse_dib_info(info.data(), size, DIB_RGB_COLORS, nullptr, 0, dib) ||
      dib.rle() || dib.width > kLargestIcon || dib.height > kLargestIcon)
    return false;
  const size_t colour_bytes = dib.stride * static_cast<size_t>(dib.height);
  // Mask rows are one bit a pixel, padded to 4 bytes: a width of 48 gives (48 + 31) / 32 = 2, so 8
  // bytes.
  const size_t mask_stride = ((static_cast<size_t>(dib.width) + 31) / 32) * 4;
  // The first test keeps the subtraction in the second from wrapping, and `mask_there` below
  // relies on both.
  if (dib.info_size > size || size - dib.info_size < colour_bytes) return false;
  out.width = dib.width;
  out.height = dib.height;
  if (!try_size(out.pixels, static_cast<size_t>(dib.width) * dib.height)) return false;
  const BYTE* colours = data + dib.info_size;
  // Only the colours of this result are kept: the last loop replaces the top byte of every pixel
  // with its alpha.
  const int lines = draw_dib_as_xrgb(out.pixels.data(), dib.width, dib.height, colours,
                                     colour_bytes,
                                     reinterpret_cast<const BITMAPINFO*>(info.data()), size);
  if (lines <= 0) return false;
  // 32-bit colours may carry alpha; otherwise (or when every alpha is 0) the mask decides.
  bool has_alpha = false;
  if (dib.bits_per_pixel == 32)
    for (LONG y = 0; y < dib.height && !has_alpha; ++y)
      for (LONG x = 0; x < dib.width && !has_alpha; ++x) {
        const BYTE* row = colours + static_cast<size_t>(dib.height - 1 - y) * dib.stride;
        has_alpha = row[x * 4 + 3] != 0;
      }
  const BYTE* mask = colours + colour_bytes;
  const bool mask_there = size - dib.info_size - colour_bytes >= mask_stride * dib.height;
  for (LONG y = 0; y < dib.height; ++y) {
    const LONG stored = dib.top_down ? y : dib.height - 1 - y;
    for (LONG x = 0; x < dib.width; ++x) {
      uint32_t& pixel = out.pixels[static_cast<size_t>(y) * dib.width + x];
      uint32_t alpha = 0xFF;
      if (has_alpha) {
        alpha = colours[static_cast<size_t>(stored) * dib.stride + x * 4 + 3];
      } else if (mask_there) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it by 5. A set bit
        // makes the pixel transparent; with no mask in the data the pixel stays opaque.
        const BYTE bits = mask[static_cast<size_t>(stored) * mask_stride + (x >> 3)];
        alpha = (bits >> (7 - (x & 7)) & 1) ? 0 : 0xFF;
      }
      pixel = (pixel & 0xFFFFFF) | alpha << 24;
    }
  }
  return true;
}

}  // namespace

bool read_icon_directory(const BYTE* data, size_t size, bool file, bool cursor,
                         std::vector<IconEntry>& entries) {
  entries.clear();
  if (data == nullptr || size < kDirectoryHeader) return false;
  const WORD type = word_at(data + 2);
  const WORD count = word_at(data + 4);
  // The second word is 1 for icons and 2 for cursors. An empty directory is refused, so success
  // means at least one entry, which choose_icon_entry needs.
  if (word_at(data) != 0 || type != (cursor ? 2 : 1) || count == 0) return false;
  const size_t entry_size = file ? kFileEntry : kGroupEntry;
  // Two group entries need 6 + 28 = 34 bytes; with 33, 27 / 14 = 1 is below 2 and the directory is
  // refused.
  if ((size - kDirectoryHeader) / entry_size < count) return false;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* e = data + kDirectoryHeader + i * entry_size;
    IconEntry entry;
    if (file || !cursor) {
      // Sizes are bytes, 0 standing for 256.
      entry.width = e[0] ? e[0] : 256;
      entry.height = e[1] ? e[1] : 256;
      if (file && cursor) {
        // Cursor files keep the hotspot where icons keep their depth, so `bits` stays 0 and the
        // earlier of two equally near entries is chosen.
        entry.hotspot = POINT{word_at(e + 4), word_at(e + 6)};
      } else {
        entry.bits = word_at(e + 6);
      }
    } else {
      // A cursor group gives words, the height counting the mask too.
      entry.width = word_at(e);
      entry.height = word_at(e + 2) / 2;
      entry.bits = word_at(e + 6);
    }
    entry.size = dword_at(e + 8);
    entry.id_or_offset = file ? dword_at(e + 12) : word_at(e + 12);
    entries.push_back(entry);
  }
  return true;
}

const IconEntry& choose_icon_entry(const std::vector<IconEntry>& entries, LONG width, LONG height) {
  if (width == 0 && height == 0) {
    width = entries.front().width;
    height = entries.front().height;
  }
  const IconEntry* best = &entries.front();
  for (const IconEntry& e : entries) {
    // For 32 x 32, entries of 16 x 16 and 48 x 48 are both 32 away, so the deeper one wins; at
    // equal depth the earlier one stays.
    const LONG d = distance(e, width, height), b = distance(*best, width, height);
    if (d < b || (d == b && e.bits > best->bits)) best = &e;
  }
  return *best;
}

bool decode_icon_image(const BYTE* data, size_t size, bool cursor_resource, IconPicture& out) {
  if (data == nullptr) return false;
  POINT hotspot{0, 0};
  if (cursor_resource) {
    if (size < 4) return false;
    // These four bytes must be skipped before the format is sniffed, since the PNG signature or
    // DIB header comes after them.
    hotspot = POINT{word_at(data), word_at(data + 2)};
    data += 4;
    size -= 4;
  }
  const bool ok = ole::sniff_picture_format(data, size) == ole::PictureFormat::kPng
                      ? decode_png_image(data, size, out)
                      : decode_dib_image(data, size, out);
  if (ok) out.hotspot = hotspot;
  return ok;
}

void resize_icon(IconPicture& picture, LONG width, LONG height) {
  if (width == picture.width && height == picture.height) return;
  std::vector<uint32_t> sized(static_cast<size_t>(width) * height);
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < width; ++x) {
      // Rounding down keeps `sx` inside the row: going from 48 to 32 wide, x = 31 reads column 46.
      const LONG sx = static_cast<LONG>(static_cast<int64_t>(x) * picture.width / width);
      const LONG sy = static_cast<LONG>(static_cast<int64_t>(y) * picture.height / height);
      sized[static_cast<size_t>(y) * width + x] = picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
    }
  // The hotspot is scaled while `picture` still has its old size: x = 10 becomes 15 when 32 wide
  // grows to 48.
  picture.hotspot.x = static_cast<LONG>(static_cast<int64_t>(picture.hotspot.x) * width / picture.width);
  picture.hotspot.y = static_cast<LONG>(static_cast<int64_t>(picture.hotspot.y) * height / picture.height);
  picture.pixels = std::move(sized);
  picture.width = width;
  picture.height = height;
}

HICON make_icon_handle(IconPicture picture, bool cursor, bool shared) {
  auto object = std::unique_ptr<IconObject>(new (std::nothrow) IconObject);
  if (!object) return nullptr;
  object->picture = std::move(picture);
  object->cursor = cursor;
  object->shared = shared;
  // Taken before the move below, which leaves `object` null.
  const uintptr_t handle = reinterpret_cast<uintptr_t>(object.get());
  std::lock_guard<std::mutex> lock(icons().mutex);
  icons().objects.emplace(handle, std::move(object));
  return reinterpret_cast<HICON>(handle);
}

BOOL destroy_icon_handle(HICON icon, bool cursor) {
  std::lock_guard<std::mutex> lock(icons().mutex);
  auto found = icons().objects.find(reinterpret_cast<uintptr_t>(icon));
  (void)cursor;  // as in Win32, either call destroys either kind
  if (found == icons().objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A shared object stays in the table though success is reported, because LoadImageA hands the
  // same handle to later callers.
  if (!found->second->shared) icons().objects.erase(found);
  return TRUE;
}

}  // namespace zp
