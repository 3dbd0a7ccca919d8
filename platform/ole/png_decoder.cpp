// PNG files through libpng, decoded straight into the target's rows as B, G, R, A bytes:
// palettes and grey levels widened to 8-bit RGB, tRNS turned into alpha, 16-bit channels
// scaled to 8 bits, interlaced files put together from their passes. Colour values are
// taken as stored (no gamma correction), as a game's pixels are meant. A file without alpha
// or tRNS that is not interlaced is opaque and its rows come once each, in order, so the
// target may keep them in the display's format. Such rows of 8-bit RGB, palette indices and
// grey levels of up to 8 bits come from libpng as stored and are turned into words here
// (png_rows.h).
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ole/decoders.h"
#include "ole/png_rows.h"

namespace zp::ole {
namespace {

struct PngSource {
  const BYTE* data;
  size_t size;
  size_t position;
};

void read_png_bytes(png_structp png, png_bytep out, png_size_t wanted) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (wanted > source->size - source->position) png_error(png, "cut short");
  std::memcpy(out, source->data + source->position, wanted);
  source->position += wanted;
}

[[noreturn]] void stop_decoding(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void drop_warning(png_structp, png_const_charp) {}

// What a damaged file may make libpng take. libpng takes a block of the length a chunk's
// header claims, and clears it, before it reads the chunk, and a length beyond its chunk
// limit only earns a warning; so a 154-byte file whose text chunk claims 1.6 GB had 1.6 GB
// resident. The decoder uses no ancillary chunk but tRNS (the colours are taken as stored),
// so libpng skips all the others unread, in small pieces; what is left to allocate is the
// rows, sized by the header, which the largest surface bounds. The chunk limit (at the
// largest row, and never below the megabyte that ordinary files' chunks fit in) and the
// size limits are set to the same bound, in case a chunk is ever read again.
constexpr png_alloc_size_t kChunkLimitFloor = png_alloc_size_t{1} << 20;

void limit_memory(png_structp png) {
  const SIZE largest = largest_picture();
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_user_limits(png, static_cast<png_uint_32>(largest.cx), static_cast<png_uint_32>(largest.cy));
  // A row of 16-bit RGBA pixels is the widest libpng keeps.
  const png_alloc_size_t widest_row = static_cast<png_alloc_size_t>(largest.cx) * 8 + 64;
  png_set_chunk_malloc_max(png, std::max(kChunkLimitFloor, widest_row));
}

// The size the header chunk claims, read from the bytes (bounded by `size`) before libpng
// refuses a claim beyond the limits above: E_OUTOFMEMORY for a picture larger than the
// largest surface, as every format gives; S_OK otherwise, libpng then judging the header.
HRESULT check_claimed_size(const BYTE* data, size_t size) {
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return S_OK;
  auto be32 = [&](size_t at) {
    return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 | data[at + 3];
  };
  const uint32_t width = be32(16), height = be32(20);
  if (width == 0 || height == 0 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) return S_OK;
  return check_picture_size(width, height);
}

// Transformations to B, G, R, A bytes from any colour type and depth.
void ask_for_bgra(png_structp png, png_infop info) {
  const int colour = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (trns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!(colour & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

// Rows the decoder turns into words itself (png_rows.h), as libpng stores them: opaque ones
// (no alpha, no tRNS) that are not interlaced (libpng puts the passes together in its
// output's own format).
enum class StoredRows { kNone, kRgb, kIndexed };

StoredRows stored_rows(png_structp png, png_infop info) {
  if (reference_decoding() || png_get_valid(png, info, PNG_INFO_tRNS) ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    return StoredRows::kNone;
  const int colour = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (colour == PNG_COLOR_TYPE_RGB && depth == 8) return StoredRows::kRgb;
  if ((colour == PNG_COLOR_TYPE_PALETTE || colour == PNG_COLOR_TYPE_GRAY) && depth <= 8)
    return StoredRows::kIndexed;
  return StoredRows::kNone;
}

// The words of an indexed file's bytes: its palette, or its grey levels.
IndexTable index_table(png_structp png, png_infop info) {
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY) return grey_table(png_get_bit_depth(png, info));
  png_colorp palette = nullptr;
  int count = 0;
  if (!png_get_PLTE(png, info, &palette, &count)) count = 0;
  static_assert(sizeof(png_color) == 3, "palette entries are R, G, B bytes");
  return palette_table(reinterpret_cast<const BYTE*>(palette), count);
}

// What the decoder keeps while libpng runs, in the caller's frame.
struct PngRows {
  std::unique_ptr<BYTE[], FreeDeleter> stored;  // one row as stored, for stored_rows
  IndexTable table;
};

// Rows as stored, one at a time, turned into words in the target's rows.
void read_stored_rows(png_structp png, StoredRows kind, png_uint_32 width, png_uint_32 height,
                      DecodeTarget& target, PngRows& rows) {
  const RgbRowFn rgb_to_words = choose_rgb_row();
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, rows.stored.get(), nullptr);
    uint32_t* out = target.row(static_cast<LONG>(y));
    if (kind == StoredRows::kRgb) {
      rgb_to_words(rows.stored.get(), out, static_cast<int>(width));
    } else {
      index_row(rows.stored.get(), rows.table, out, static_cast<int>(width));
    }
    target.finish_row(static_cast<LONG>(y));
  }
}

// Locals here are plain data: a longjmp out of libpng skips no destructor. `target` and
// `rows` live in the caller's frame.
HRESULT decode_into(png_structp png, png_infop info, DecodeTarget& target, PngRows& rows) {
  if (setjmp(png_jmpbuf(png))) return CTL_E_INVALIDPICTURE;
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Before libpng sizes its row buffers for the header's claim.
  if (const HRESULT size = check_picture_size(width, height); size != S_OK) return size;
  const bool may_have_alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) ||
                              png_get_valid(png, info, PNG_INFO_tRNS);
  const StoredRows stored = stored_rows(png, info);
  if (stored == StoredRows::kNone) ask_for_bgra(png, info);
  if (stored == StoredRows::kIndexed) {
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    rows.table = index_table(png, info);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t pixel_bytes = stored == StoredRows::kRgb ? 3 : stored == StoredRows::kIndexed ? 1 : 4;
  const size_t row_bytes = static_cast<size_t>(width) * pixel_bytes;
  if (png_get_rowbytes(png, info) != row_bytes) return CTL_E_INVALIDPICTURE;
  if (const HRESULT made = target.start(width, height, !may_have_alpha && passes == 1); made != S_OK)
    return made;
  if (stored != StoredRows::kNone) {
    rows.stored.reset(static_cast<BYTE*>(std::malloc(row_bytes)));
    if (!rows.stored) return E_OUTOFMEMORY;
    read_stored_rows(png, stored, width, height, target, rows);
    return S_OK;
  }
  // Every pass goes over every row; libpng fills in the pixels each pass holds.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(target.row(static_cast<LONG>(y))), nullptr);
      target.finish_row(static_cast<LONG>(y));
    }
  }
  if (may_have_alpha) note_transparency(*target.image());
  return S_OK;
}

}  // namespace

HRESULT decode_png(const BYTE* data, size_t size, DecodeTarget& target) {
  if (const HRESULT claimed = check_claimed_size(data, size); claimed != S_OK) return claimed;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stop_decoding, drop_warning);
  if (!png) return E_OUTOFMEMORY;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return E_OUTOFMEMORY;
  }
  PngSource source{data, size, 0};
  png_set_read_fn(png, &source, read_png_bytes);
  limit_memory(png);
  PngRows rows;
  const HRESULT result = decode_into(png, info, target, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace zp::ole
