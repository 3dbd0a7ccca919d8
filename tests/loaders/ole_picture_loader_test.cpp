// Pictures through the OLE picture loader: the "QEX" prefix, sizes at the screen's
// resolution, the colour key of the drawn image, every failure result, and damaged files.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <functional>

#include "loaders/ole_picture.h"
#include "support/bmp_builder.h"
#include "support/gif_builder.h"
#include "support/image_encoders.h"
#include "support/peak_memory.h"
#include "support/surface_fixture.h"
#include "zoruvu/ole_picture.h"

namespace zoruvu_test {
namespace {

using image_encoders::Pixels;
using Bytes = std::vector<uint8_t>;

constexpr DWORD kCaps = DDSCAPS_SYSTEMMEMORY;

Bytes with_prefix(const char* prefix, const Bytes& data) {
  Bytes out(prefix, prefix + std::strlen(prefix));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes small_png() { return image_encoders::encode_png(image_encoders::pattern(12, 7)); }
Bytes small_jpeg() { return image_encoders::encode_jpeg(image_encoders::pattern(16, 9)); }
Bytes small_bmp() {
  return bmp_test::make_bmp(3, 2, 24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xFF0000, 0}});
}

// The pixels libjpeg-turbo itself decodes from the file, as 0x00RRGGBB.
std::vector<uint32_t> libjpeg_pixels(const Bytes& jpeg, int* width, int* height) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  std::vector<uint32_t> out;
  std::vector<JSAMPLE> row(static_cast<size_t>(*width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < *width; ++x)
      out.push_back(uint32_t{row[3 * x]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x + 2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

class OlePictureLoading : public SurfaceTest {
 protected:
  tag_vek_Picture* load(const Bytes& file) {
    const std::string path = files_.write(file, ".img");
    return keep(vek_LoadPicture(path.c_str(), kCaps));
  }
  // FileDataToPicture over an open file, from the file's position `offset`.
  tag_vek_Picture* from_file(const Bytes& file, DWORD size, LONG offset = 0) {
    const std::string path = files_.write(file, ".img");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    SetFilePointer(h, offset, nullptr, FILE_BEGIN);
    tag_vek_Picture* p = keep(FileDataToPicture(h, size, kCaps));
    CloseHandle(h);
    return p;
  }
};

TEST_F(OlePictureLoading, JpegDrawsTheDecodersPixelsWithTheTopLeftKey) {
  open_display(kXrgb8888);
  const Bytes jpeg = small_jpeg();
  int w = 0, h = 0;
  const std::vector<uint32_t> expected = libjpeg_pixels(jpeg, &w, &h);
  tag_vek_Picture* p = load(jpeg);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Surface, nullptr);
  EXPECT_EQ(p->Rect.left, 0);
  EXPECT_EQ(p->Rect.top, 0);
  EXPECT_EQ(p->Rect.right, w);
  EXPECT_EQ(p->Rect.bottom, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(pixel(p->Surface, x, y) & 0xFFFFFF, expected[static_cast<size_t>(y) * w + x])
          << x << ", " << y;
  const DDCOLORKEY key = source_key(p->Surface);
  EXPECT_EQ(key.dwColorSpaceLowValue, pixel(p->Surface, 0, 0));
  EXPECT_EQ(key.dwColorSpaceHighValue, pixel(p->Surface, 0, 0));
}

TEST_F(OlePictureLoading, QexPrefixLoadsTheSameAsTheImageAlone) {
  for (const auto& [name, file] : {std::pair<const char*, Bytes>{"bmp", small_bmp()},
                                   {"jpeg", small_jpeg()},
                                   {"png", small_png()}}) {
    tag_vek_Picture* plain = load(file);
    tag_vek_Picture* prefixed = load(with_prefix("QEX", file));
    ASSERT_TRUE(plain && plain->Surface) << name;
    ASSERT_TRUE(prefixed && prefixed->Surface) << name;
    EXPECT_EQ(prefixed->Rect.right, plain->Rect.right) << name;
    EXPECT_EQ(prefixed->Rect.bottom, plain->Rect.bottom) << name;
    EXPECT_EQ(pixel_bytes(prefixed->Surface), pixel_bytes(plain->Surface)) << name;
    EXPECT_EQ(source_key(prefixed->Surface).dwColorSpaceLowValue,
              source_key(plain->Surface).dwColorSpaceLowValue)
        << name;
  }
  // Another prefix is image data: no format starts that way.
  EXPECT_EQ(load(with_prefix("QEY", small_png()))->Surface, nullptr);
  // The prefix alone leaves no image.
  EXPECT_EQ(load(Bytes{'Q', 'E', 'X'})->Surface, nullptr);
}

TEST_F(OlePictureLoading, FileDataIsReadFromTheFilesPosition) {
  const Bytes png = small_png();
  const Bytes file = with_prefix("header:", with_prefix("QEX", png));
  tag_vek_Picture* p = from_file(file, static_cast<DWORD>(png.size() + 3), 7);
  ASSERT_NE(p->Surface, nullptr);
  EXPECT_EQ(p->Rect.right, 12);
  // Only `size` bytes are read: half the image is no picture.
  p = from_file(png, static_cast<DWORD>(png.size() / 2));
  EXPECT_EQ(p->Surface, nullptr) << "the image cut short";
}

TEST_F(OlePictureLoading, FilesShorterThanThePrefixGiveTheEmptyPicture) {
  const Bytes png = small_png();
  for (size_t n = 0; n < 3; ++n) {
    const Bytes file(png.begin(), png.begin() + static_cast<ptrdiff_t>(n));
    tag_vek_Picture* p = load(file);
    ASSERT_NE(p, nullptr) << n << " bytes";
    EXPECT_EQ(p->Surface, nullptr) << n << " bytes";
    // FileDataToPicture told so, and told more than the file holds.
    for (DWORD size : {static_cast<DWORD>(n), DWORD{100}}) {
      p = from_file(file, size);
      ASSERT_NE(p, nullptr) << n << " bytes, size " << size;
      EXPECT_EQ(p->Surface, nullptr) << n << " bytes, size " << size;
    }
  }
}

TEST_F(OlePictureLoading, HimetricSizesBecomePixelsAtTheScreensLogicalResolution) {
  struct Case {
    int dpi_x, dpi_y;
    LONG himetric_w, himetric_h, pixels_w, pixels_h;
  } cases[] = {
      {96, 96, 2540, 1270, 96, 48},
      {120, 96, 2540, 1270, 120, 48},
      {96, 96, 2539, 1, 96, 0},    // MulDiv rounds to the nearest
      {96, 96, 13, 14, 0, 1},      // 0.49 and 0.53 pixels
      {72, 144, 1000, 1000, 28, 57},
  };
  for (const Case& c : cases) {
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.logpixels_x = c.dpi_x;
    config.logpixels_y = c.dpi_y;
    zp_set_display_config(&config);
    const SIZE got = zoruvu::himetric_to_pixels(c.himetric_w, c.himetric_h);
    EXPECT_EQ(got.cx, c.pixels_w) << c.himetric_w << " at " << c.dpi_x;
    EXPECT_EQ(got.cy, c.pixels_h) << c.himetric_h << " at " << c.dpi_y;
  }
  // The platform's pictures come back at their own pixel size whatever the resolution.
  for (int dpi : {96, 120, 72, 300}) {
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.logpixels_x = config.logpixels_y = dpi;
    zp_set_display_config(&config);
    tag_vek_Picture* p = load(image_encoders::encode_png(image_encoders::pattern(96, 48)));
    ASSERT_NE(p->Surface, nullptr) << dpi;
    EXPECT_EQ(p->Rect.right, 96) << dpi << " dpi";
    EXPECT_EQ(p->Rect.bottom, 48) << dpi << " dpi";
    EXPECT_EQ(describe(p->Surface).dwWidth, 96u) << dpi << " dpi";
  }
}

// The key is the drawn top-left pixel: a transparent pixel there leaves the new surface's
// black, and it is black that is keyed, not the colour the file stores under it.
TEST_F(OlePictureLoading, KeyIsTheDrawnTopLeftPixelWhateverTheFormatsTransparency) {
  Pixels p(3, 2, 0xFF00FF00u);
  p.at(0, 0) = 0x00FF0000u;  // fully transparent red
  p.at(1, 0) = 0xFF0000FFu;
  for (auto layout : {image_encoders::PngLayout::kRgba, image_encoders::PngLayout::kPalette}) {
    tag_vek_Picture* picture = load(image_encoders::encode_png(p, {layout}));
    ASSERT_NE(picture->Surface, nullptr);
    EXPECT_EQ(pixel(picture->Surface, 0, 0), 0u);
    EXPECT_EQ(pixel(picture->Surface, 1, 0), 0x001Fu);
    EXPECT_EQ(source_key(picture->Surface).dwColorSpaceLowValue, 0u);
  }
  // A GIF whose transparent index is at the top-left.
  const Bytes colours = {0xFF, 0, 0, 0, 0xFF, 0};
  const Bytes gif = gif_test::GifWriter(2, 1, colours).graphic_control(0).image(2, 1, {0, 1}, 2).trailer().data();
  tag_vek_Picture* picture = load(gif);
  ASSERT_NE(picture->Surface, nullptr);
  EXPECT_EQ(source_key(picture->Surface).dwColorSpaceLowValue, 0u);
  EXPECT_EQ(pixel(picture->Surface, 1, 0), 0x07E0u);
  // An opaque picture is keyed on its own top-left colour.
  picture = load(small_bmp());
  EXPECT_EQ(source_key(picture->Surface).dwColorSpaceLowValue, 0xF800u);
}

TEST_F(OlePictureLoading, EveryFailureResult) {
  zp_count_calls(1);
  const Bytes png = small_png();
  const std::string path = files_.write(png, ".png");
  // vek_LoadPicture: null without DirectDraw or a file.
  DxDraw = nullptr;
  EXPECT_EQ(vek_LoadPicture(path.c_str(), kCaps), nullptr);
  DxDraw = dd_;
  EXPECT_EQ(vek_LoadPicture("/nonexistent/zoruvu.png", kCaps), nullptr);
  EXPECT_EQ(vek_LoadPicture(nullptr, kCaps), nullptr);
  zp_fail_next(ZP_OP_CREATE_FILE, 0, 1);
  EXPECT_EQ(vek_LoadPicture(path.c_str(), kCaps), nullptr);

  // Every later step: the empty picture.
  struct Case {
    const char* name;
    ZpOperation op;
    int skip;
  } cases[] = {
      {"the global block", ZP_OP_GLOBAL_ALLOC, 0},
      {"the first three bytes", ZP_OP_READ_FILE, 0},
      {"the rest of the bytes", ZP_OP_READ_FILE, 1},
      {"the stream", ZP_OP_CREATE_STREAM_ON_HGLOBAL, 0},
      {"the decoding", ZP_OP_OLE_LOAD_PICTURE, 0},
      {"the surface", ZP_OP_CREATE_SURFACE, 0},
      {"the surface's DC", ZP_OP_GET_DC, 0},
  };
  for (const Case& c : cases) {
    zp_fail_next(c.op, c.skip, 1);
    tag_vek_Picture* p = keep(vek_LoadPicture(path.c_str(), kCaps));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Surface, nullptr) << c.name;
    EXPECT_GT(zp_call_count(c.op), c.skip) << c.name << " was asked for";
    zp_clear_faults(c.op);
  }
  // A failed lock while keying: the drawn picture without a key.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  tag_vek_Picture* p = load(png);
  ASSERT_NE(p->Surface, nullptr);
  HRESULT result = DD_OK;
  source_key(p->Surface, &result);
  EXPECT_EQ(result, DDERR_NOCOLORKEY);
  // A picture wider than the largest surface the display makes.
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.max_surface_width = 11;
  zp_set_display_config(&config);
  EXPECT_EQ(load(png)->Surface, nullptr) << "12 pixels wide, surfaces up to 11";
  config.max_surface_width = 12;
  zp_set_display_config(&config);
  EXPECT_NE(load(png)->Surface, nullptr) << "12 pixels wide, surfaces up to 12";
  // Data in no format the loader reads, and a size larger than the file.
  EXPECT_EQ(load(Bytes(64, 'x'))->Surface, nullptr);
  EXPECT_EQ(from_file(png, static_cast<DWORD>(png.size() + 1))->Surface, nullptr);
  const long blocks = zp_call_count(ZP_OP_GLOBAL_ALLOC);
  EXPECT_EQ(from_file(png, 0xFFFFFF00u)->Surface, nullptr);
  EXPECT_EQ(zp_call_count(ZP_OP_GLOBAL_ALLOC), blocks) << "no block for a size the file cannot fill";
  EXPECT_EQ(from_file(with_prefix("QEX", png), static_cast<DWORD>(png.size() + 4))->Surface, nullptr);
}

// Each file cut at many lengths and with damaged bytes gives the empty picture or a whole
// picture, never a read beyond the data (the sanitizers watch).
TEST_F(OlePictureLoading, DamagedFilesGiveTheEmptyPicture) {
  const Bytes colours = {0, 0, 0, 0xFF, 0xFF, 0xFF};
  Bytes indices(16 * 8);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7 / 5 & 1);
  const std::pair<const char*, Bytes> files[] = {
      {"png", small_png()},
      {"jpeg", small_jpeg()},
      {"progressive jpeg", image_encoders::encode_jpeg(image_encoders::pattern(16, 9), {80, true})},
      {"gif", gif_test::GifWriter(16, 8, colours).image(16, 8, indices, 2).trailer().data()},
      {"bmp", small_bmp()},
  };
  for (const auto& [name, file] : files) {
    for (size_t n = 3; n + 1 < file.size(); n += 1 + n / 8) {
      const Bytes cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(n));
      tag_vek_Picture* p = from_file(cut, static_cast<DWORD>(cut.size()));
      ASSERT_NE(p, nullptr) << name << " cut to " << n;
      // A file whose pixels are all there but whose trailing bytes are gone may still load.
      if (p->Surface) EXPECT_GT(n, file.size() * 3 / 4) << name << " cut to " << n;
      free_picture(p);
    }
    for (size_t at = 0; at < file.size(); at += 1 + file.size() / 24) {
      Bytes damaged = file;
      damaged[at] ^= 0x5A;
      tag_vek_Picture* p = from_file(damaged, static_cast<DWORD>(damaged.size()));
      ASSERT_NE(p, nullptr) << name << " damaged at " << at;
      free_picture(p);
    }
  }
}

// A PNG of `chunks` as encode_png makes them, with every image data chunk left out and
// the length field of its text chunk set to `claimed`.
Bytes png_without_image_data(uint32_t claimed) {
  const Bytes png = image_encoders::encode_png(image_encoders::pattern(13, 9),
                                               {image_encoders::PngLayout::kRgb, false, {{"Comment", "from a fuzzer"}}});
  Bytes out(png.begin(), png.begin() + 8);
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 | png[at + 3];
    const std::string type(png.begin() + static_cast<ptrdiff_t>(at + 4), png.begin() + static_cast<ptrdiff_t>(at + 8));
    const size_t end = at + 12 + length;
    if (type != "IDAT") {
      const size_t start = out.size();
      out.insert(out.end(), png.begin() + static_cast<ptrdiff_t>(at), png.begin() + static_cast<ptrdiff_t>(end));
      if (type == "tEXt")
        for (int i = 0; i < 4; ++i) out[start + i] = static_cast<uint8_t>(claimed >> (24 - 8 * i));
    }
    at = end;
  }
  return out;
}

// A damaged length claims far more than the file holds: the loader gives the empty
// picture without taking the memory claimed (a text chunk claiming 1.6 GB had 1.6 GB
// resident), in every pixel format.
TEST_F(OlePictureLoading, DamagedLengthsCostNoMoreThanTheFile) {
  const Bytes jpeg = small_jpeg();
  Bytes cut_comment(jpeg.begin(), jpeg.begin() + 2);
  cut_comment.insert(cut_comment.end(), {0xFF, 0xFE, 0xFF, 0xFF, 'c', 'u', 't'});
  const std::pair<const char*, Bytes> files[] = {
      {"png whose text claims 1.6 GB, without image data", png_without_image_data(0x60000000)},
      {"png whose text claims 2 GB, without image data", png_without_image_data(0x7FFFFFFF)},
      {"jpeg whose comment claims 64 KiB, cut short", cut_comment},
  };
  for (const Format& f : kAllFormats) {
    open_display(f);
    for (const auto& [name, file] : files) {
      SCOPED_TRACE(::testing::Message() << name << " at " << f.name);
      const std::string path = files_.write(file, ".img");
      PeakMemory peak;
      if (!peak.available()) GTEST_SKIP() << "this system keeps no peak of resident memory to watch";
      tag_vek_Picture* p = keep(vek_LoadPicture(path.c_str(), kCaps));
      EXPECT_LE(peak.growth(), int64_t{16} << 20) << "for a file of " << file.size() << " bytes";
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Surface, nullptr);
    }
  }
}

}  // namespace
}  // namespace zoruvu_test
