// JPEG and PNG files made in memory by libjpeg-turbo and libpng, for tests, benchmarks and
// fuzz seeds of the picture loaders, and a colourful test pattern to put in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace image_encoders {

using Bytes = std::vector<uint8_t>;

// Pixels as 0xAARRGGBB, top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;

  Pixels() = default;
  // Without a `fill` the picture starts as opaque black.
  Pixels(int w, int h, uint32_t fill = 0xFF000000u)
      : width(w), height(h), argb(static_cast<size_t>(w) * h, fill) {}
  // Rows are stored one after another: in a picture 3 wide, (1, 1) is element 4. The coordinates
  // must lie within the picture, as the index is not checked.
  uint32_t& at(int x, int y) { return argb[static_cast<size_t>(y) * width + x]; }
  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// Opaque gradients with a disc and a checked band: smooth areas and sharp edges, as real
// pictures have. `levels` > 0 limits each channel to that many values (few colours).
inline Pixels pattern(int w, int h, int levels = 0) {
  Pixels p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Dividing by w - 1 makes the last column reach exactly 255; a picture one pixel wide
      // divides by 1 instead of 0. The next line does the same for rows.
      uint32_t r = static_cast<uint32_t>(x * 255 / (w > 1 ? w - 1 : 1));
      uint32_t g = static_cast<uint32_t>(y * 255 / (h > 1 ? h - 1 : 1));
      // Blue climbs by 4 along the diagonal and wraps to 0 whenever x + y reaches a multiple of
      // 64, which gives sharp edges.
      uint32_t b = static_cast<uint32_t>((x + y) * 4 & 0xFF);
      const int dx = x - w / 2, dy = y - h / 2;
      // The disc is centred with a radius of about w / 4: for w = 64 the squared distance must
      // stay below 256, so below 16 pixels.
      if (dx * dx + dy * dy < (w * w) / 16) r = 255 - r, b = 40;
      // Below three quarters of the height, green is inverted in alternate cells of 4 by 4 pixels.
      if (y > h * 3 / 4 && ((x / 4 + y / 4) & 1)) g = 255 - g;
      if (levels > 0) {
        // With 4 levels the step is 85, so 200 becomes 200 / 85 * 85 = 170 and a channel can only
        // be 0, 85, 170 or 255.
        const uint32_t step = 255 / static_cast<uint32_t>(levels - 1 > 0 ? levels - 1 : 1);
        r = r / step * step, g = g / step * step, b = b / step * step;
      }
      p.at(x, y) = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return p;
}

enum class PngLayout { kRgb, kRgba, kPalette, kGrey16, kGreyAlpha, kRgb16 };

// A text chunk: tEXt, or zTXt when compressed.
struct PngText {
  std::string keyword;
  std::string text;
  bool compressed = false;
};

struct PngOptions {
  PngLayout layout = PngLayout::kRgb;
  bool interlaced = false;
  std::vector<PngText> texts;  // written before the image data
  bool palette_trns = true;    // kPalette: the colours' alpha goes to tRNS
  int palette_entries = 0;     // kPalette: only the first entries are written (0: all), so
                               // that later indices point past the palette
};

// libpng calls this for each piece of output; the io pointer is the vector that encode_png handed
// to png_set_write_fn.
inline void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A PNG of the pixels. kPalette needs at most 256 colours (alpha goes to tRNS); the grey
// layouts store the green channel (kGrey16 as green * 257); kRgb16 stores each channel as
// its value in the high byte and its complement in the low byte, so that scaling to 8 bits
// has fractions to round.
inline Bytes encode_png(const Pixels& p, PngOptions options = {}) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, append_png_bytes, nullptr);
  int colour = PNG_COLOR_TYPE_RGB, depth = 8, channels = 3;
  switch (options.layout) {
    case PngLayout::kRgb: break;
    case PngLayout::kRgba: colour = PNG_COLOR_TYPE_RGB_ALPHA, channels = 4; break;
    case PngLayout::kPalette: colour = PNG_COLOR_TYPE_PALETTE, channels = 1; break;
    case PngLayout::kGrey16: colour = PNG_COLOR_TYPE_GRAY, depth = 16, channels = 2; break;
    case PngLayout::kGreyAlpha: colour = PNG_COLOR_TYPE_GRAY_ALPHA, channels = 2; break;
    case PngLayout::kRgb16: colour = PNG_COLOR_TYPE_RGB, depth = 16, channels = 6; break;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
               depth, colour, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::map<uint32_t, int> index_of;
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  if (options.layout == PngLayout::kPalette) {
    for (uint32_t c : p.argb) {
      if (index_of.count(c)) continue;
      index_of[c] = static_cast<int>(palette.size());
      palette.push_back(png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                                  static_cast<png_byte>(c)});
      alphas.push_back(static_cast<png_byte>(c >> 24));
    }
    int entries = static_cast<int>(palette.size());
    if (options.palette_entries > 0 && options.palette_entries < entries) {
      entries = options.palette_entries;
      png_set_check_for_invalid_index(png, 0);
    }
    png_set_PLTE(png, info, palette.data(), entries);
    if (options.palette_trns) png_set_tRNS(png, info, alphas.data(), entries, nullptr);
  }
  std::vector<png_text> texts(options.texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i].compression = options.texts[i].compressed ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
    texts[i].key = const_cast<char*>(options.texts[i].keyword.c_str());
    texts[i].text = const_cast<char*>(options.texts[i].text.data());
    texts[i].text_length = options.texts[i].text.size();
  }
  if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
  png_write_info(png, info);
  std::vector<png_byte> rows(static_cast<size_t>(p.width) * p.height * channels);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const uint32_t c = p.at(x, y);
      png_byte* o = &rows[(static_cast<size_t>(y) * p.width + x) * channels];
      const png_byte a = static_cast<png_byte>(c >> 24), r = static_cast<png_byte>(c >> 16),
                     g = static_cast<png_byte>(c >> 8), b = static_cast<png_byte>(c);
      switch (options.layout) {
        case PngLayout::kRgb: o[0] = r, o[1] = g, o[2] = b; break;
        case PngLayout::kRgba: o[0] = r, o[1] = g, o[2] = b, o[3] = a; break;
        case PngLayout::kPalette: o[0] = static_cast<png_byte>(index_of[c]); break;
        case PngLayout::kGrey16: o[0] = g, o[1] = g; break;
        case PngLayout::kGreyAlpha: o[0] = g, o[1] = a; break;
        case PngLayout::kRgb16:
          o[0] = r, o[1] = static_cast<png_byte>(~r), o[2] = g, o[3] = static_cast<png_byte>(~g);
          o[4] = b, o[5] = static_cast<png_byte>(~b);
          break;
      }
    }
  }
  std::vector<png_bytep> row_pointers(static_cast<size_t>(p.height));
  for (int y = 0; y < p.height; ++y)
    row_pointers[y] = &rows[static_cast<size_t>(y) * p.width * channels];
  png_write_image(png, row_pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The CRC of a PNG chunk (bit-reversed polynomial 0xEDB88320) over its type and data.
inline uint32_t png_crc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// One PNG chunk: length, type, data and CRC.
inline Bytes png_chunk(const char* type, const Bytes& data) {
  Bytes c(4 + 4 + data.size() + 4);
  auto put_be32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) c[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put_be32(0, static_cast<uint32_t>(data.size()));
  std::memcpy(&c[4], type, 4);
  if (!data.empty()) std::memcpy(&c[8], data.data(), data.size());
  put_be32(8 + data.size(), png_crc(&c[4], 4 + data.size()));
  return c;
}

enum class JpegLayout { kColour, kGrey, kCmyk };

struct JpegOptions {
  int quality = 90;
  bool progressive = false;
  JpegLayout layout = JpegLayout::kColour;
  bool full_chroma = false;  // 4:4:4 instead of 4:2:0
};

// A JPEG of the pixels' colours (kGrey: the green channel; kCmyk: Adobe-style inverted
// inks, with no black, that give the same colours back).
inline Bytes encode_jpeg(const Pixels& p, JpegOptions options = {}) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error manager must be in place before jpeg_create_compress, which may already report
  // errors. The standard one exits the process on a fatal error, so no empty result comes back as
  // it can from encode_png.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer makes libjpeg allocate the output itself and enlarge it as needed.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(p.width);
  info.image_height = static_cast<JDIMENSION>(p.height);
  const int channels = options.layout == JpegLayout::kGrey ? 1 : options.layout == JpegLayout::kCmyk ? 4 : 3;
  info.input_components = channels;
  info.in_color_space = options.layout == JpegLayout::kGrey   ? JCS_GRAYSCALE
                        : options.layout == JpegLayout::kCmyk ? JCS_CMYK
                                                              : JCS_RGB;
  // The defaults depend on in_color_space and overwrite the other settings, so this comes after
  // the input format and before quality, sampling and progression.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, options.quality, TRUE);
  // By default the first component is sampled 2 by 2 against the two chroma ones; setting all
  // factors to 1 keeps chroma at full resolution. Grey and CMYK ignore the option.
  if (options.full_chroma && options.layout == JpegLayout::kColour) {
    for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  }
  if (options.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(p.width) * channels);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < p.width; ++x) {
      const uint32_t c = p.at(x, y);
      JSAMPLE* o = &row[static_cast<size_t>(x) * channels];
      const JSAMPLE r = static_cast<JSAMPLE>(c >> 16), g = static_cast<JSAMPLE>(c >> 8),
                    b = static_cast<JSAMPLE>(c);
      // In the inverted CMYK form 255 means no ink, so red, green and blue serve directly as cyan,
      // magenta and yellow. Pure red is stored as 255, 0, 0, 255: no cyan, full magenta and
      // yellow, no black.
      if (channels == 1) o[0] = g;
      else if (channels == 3) o[0] = r, o[1] = g, o[2] = b;
      else o[0] = r, o[1] = g, o[2] = b, o[3] = 255;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // `buffer` and `size` are final only after jpeg_finish_compress. The copy is needed because the
  // buffer comes from malloc, and jpeg_destroy_compress leaves freeing it to the caller.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace image_encoders
