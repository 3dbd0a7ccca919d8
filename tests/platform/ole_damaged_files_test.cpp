// Damaged PNG and JPEG files cost no more than valid pictures: chunk and marker lengths
// that claim far more than the file holds, huge chunks and markers that are there, text that
// inflates without end and headers claiming the largest pictures, each loaded through
// OleLoadPicture while the peak of resident memory is watched; and valid pictures up to the
// largest surface, and valid files with large chunks of their own, still load.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ole_test_support.h"
#include "support/image_encoders.h"
#include "support/peak_memory.h"
#include "zoruvu_platform/control.h"

namespace {

using namespace ole_test;
using image_encoders::png_chunk;

class OleDamagedFiles : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

void put_be32(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes ihdr(uint32_t w, uint32_t h) {
  Bytes data;
  put_be32(data, w);
  put_be32(data, h);
  data.insert(data.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  return data;
}

const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The signature, a 13 x 9 header and `chunks`, then the end chunk.
Bytes png_of(const std::vector<Bytes>& chunks, uint32_t w = 13, uint32_t h = 9) {
  Bytes png = kSignature;
  const Bytes header = png_chunk("IHDR", ihdr(w, h));
  png.insert(png.end(), header.begin(), header.end());
  for (const Bytes& c : chunks) png.insert(png.end(), c.begin(), c.end());
  const Bytes end = png_chunk("IEND", {});
  png.insert(png.end(), end.begin(), end.end());
  return png;
}

// A chunk whose length field claims `claimed` bytes; the data and CRC are what it holds.
Bytes damaged_chunk(const char* type, uint32_t claimed) {
  Bytes c = png_chunk(type, Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x', 'y', 'z'});
  c[0] = static_cast<uint8_t>(claimed >> 24), c[1] = static_cast<uint8_t>(claimed >> 16);
  c[2] = static_cast<uint8_t>(claimed >> 8), c[3] = static_cast<uint8_t>(claimed);
  return c;
}

// A small JPEG (progressive or not, in colour or CMYK) whose frame header claims w x h.
Bytes jpeg_claiming(uint32_t w, uint32_t h, image_encoders::JpegOptions options = {}) {
  Bytes jpeg = image_encoders::encode_jpeg(image_encoders::pattern(16, 16), options);
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<uint8_t>(h >> 8), jpeg[i + 6] = static_cast<uint8_t>(h);
      jpeg[i + 7] = static_cast<uint8_t>(w >> 8), jpeg[i + 8] = static_cast<uint8_t>(w);
      break;
    }
  }
  return jpeg;
}

// `count` markers `code` of `length` (the length field's value: the data is two bytes
// shorter) after the start of `jpeg`; with `cut`, the file ends inside the last one.
Bytes with_markers(Bytes jpeg, uint8_t code, int count, uint32_t length, bool cut) {
  Bytes markers;
  for (int k = 0; k < count; ++k) {
    markers.insert(markers.end(), {0xFF, code, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    markers.insert(markers.end(), length - 2, static_cast<uint8_t>('a' + k % 26));
  }
  if (cut) {
    markers.resize(markers.size() - (length - 2) + 10);
    jpeg.resize(2);
  }
  jpeg.insert(jpeg.begin() + 2, markers.begin(), markers.end());
  return jpeg;
}

// A damaged file costs at most this beyond twice its own size (the stream's block and the
// loader's copy of it): what the decoder's structures and a few rows of a small picture take.
// Before the decoders limited what a claimed length may take, the text chunk below had
// 1.6 GB resident.
constexpr int64_t kDamagedFileCost = int64_t{16} << 20;

// The largest surface while the files are loaded: headers claiming it are taken at their
// word and their pixels allocated, which a sanitizer shadows (an eighth of the block) even
// where the pixels are never written, so it stays well inside the bound above.
constexpr uint32_t kLargest = 2048;

struct FileCase {
  const char* name;
  std::function<Bytes()> file;
  HRESULT result;
};

// Every case with the largest surface kLargest x kLargest: its result and its peak memory.
const FileCase kFileCases[] = {
    {"png text chunk claiming 1.6 GB, no image data", [] { return png_of({damaged_chunk("tEXt", 0x60000000)}); }, CTL_E_INVALIDPICTURE},
    {"png compressed text claiming 2 GB", [] { return png_of({damaged_chunk("zTXt", 0x7FFFFFFF)}); }, CTL_E_INVALIDPICTURE},
    {"png international text claiming 1 GB", [] { return png_of({damaged_chunk("iTXt", 0x40000000)}); }, CTL_E_INVALIDPICTURE},
    {"png colour profile claiming 1 GB", [] { return png_of({damaged_chunk("iCCP", 0x40000000)}); }, CTL_E_INVALIDPICTURE},
    {"png exif claiming 1 GB", [] { return png_of({damaged_chunk("eXIf", 0x40000000)}); }, CTL_E_INVALIDPICTURE},
    {"png suggested palette claiming 1 GB", [] { return png_of({damaged_chunk("sPLT", 0x40000000)}); }, CTL_E_INVALIDPICTURE},
    {"png unknown chunk claiming 1 GB", [] { return png_of({damaged_chunk("zzTs", 0x40000000)}); }, CTL_E_INVALIDPICTURE},
    {"png palette claiming 1 GB", [] { return png_of({damaged_chunk("PLTE", 0x40000000)}); }, CTL_E_INVALIDPICTURE},
    {"png image data claiming 2 GB", [] { return png_of({damaged_chunk("IDAT", 0x7FFFFFFF)}); }, CTL_E_INVALIDPICTURE},
    {"png of the largest size, no image data", [] { return png_of({}, kLargest, kLargest); }, CTL_E_INVALIDPICTURE},
    {"png a column wider than the largest", [] { return png_of({}, kLargest + 1, 1); }, E_OUTOFMEMORY},
    {"png text of 16 MiB compressed to a few KiB",
     [] { return image_encoders::encode_png(image_encoders::pattern(13, 9), {image_encoders::PngLayout::kRgb, false, {{"Comment", std::string(16 << 20, 'z'), true}}}); },
     S_OK},
    {"png text chunk of 4 MiB",
     [] { return image_encoders::encode_png(image_encoders::pattern(13, 9), {image_encoders::PngLayout::kRgb, false, {{"Comment", std::string(4 << 20, 'z'), false}}}); },
     S_OK},
    {"jpeg comment claiming 64 KiB, cut short", [] { return with_markers(jpeg_claiming(16, 16), 0xFE, 1, 0xFFFF, true); }, CTL_E_INVALIDPICTURE},
    {"jpeg 64 application markers of 64 KiB", [] { return with_markers(jpeg_claiming(16, 16), 0xE1, 64, 0xFFFF, false); }, S_OK},
    {"jpeg of the largest size, scan cut short", [] { return jpeg_claiming(kLargest, kLargest); }, CTL_E_INVALIDPICTURE},
    {"jpeg progressive of the largest size, scans cut short",
     [] { return jpeg_claiming(kLargest, kLargest, {90, true}); }, CTL_E_INVALIDPICTURE},
    {"jpeg progressive cmyk of the largest size, scans cut short",
     [] { return jpeg_claiming(kLargest, kLargest, {90, true, image_encoders::JpegLayout::kCmyk}); }, CTL_E_INVALIDPICTURE},
    {"jpeg 65500 x 65500", [] { return jpeg_claiming(65500, 65500); }, E_OUTOFMEMORY},
};

TEST_F(OleDamagedFiles, CostNoMoreThanTheirFileAndTheDecodersOwn) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.max_surface_width = config.max_surface_height = kLargest;
  zp_set_display_config(&config);
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.name);
    const Bytes file = c.file();
    zoruvu_test::PeakMemory peak;
    if (!peak.available()) GTEST_SKIP() << "this system keeps no peak of resident memory to watch";
    IPicture* picture = nullptr;
    EXPECT_EQ(load_picture(file, &picture), c.result);
    const int64_t growth = peak.growth();
    EXPECT_LE(growth, 2 * static_cast<int64_t>(file.size()) + kDamagedFileCost)
        << "a file of " << file.size() << " bytes";
    EXPECT_EQ(picture != nullptr, c.result == S_OK);
    if (picture) picture->Release();
  }
}

// With the largest surface at its most, pictures of its width or height load: the widest
// rows libpng keeps (interlaced, with alpha) and the coefficients of a progressive CMYK file.
TEST_F(OleDamagedFiles, PicturesOfTheLargestSurfaceStillLoad) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.max_surface_width = config.max_surface_height = 16384;
  zp_set_display_config(&config);
  const struct {
    const char* name;
    int width, height;
    std::function<Bytes(const image_encoders::Pixels&)> encode;
  } cases[] = {
      {"png rgba interlaced, widest", 16384, 2,
       [](const image_encoders::Pixels& p) { return image_encoders::encode_png(p, {image_encoders::PngLayout::kRgba, true}); }},
      {"png grey 16, tallest", 2, 16384,
       [](const image_encoders::Pixels& p) { return image_encoders::encode_png(p, {image_encoders::PngLayout::kGrey16}); }},
      {"jpeg progressive cmyk, widest", 16384, 16,
       [](const image_encoders::Pixels& p) { return image_encoders::encode_jpeg(p, {90, true, image_encoders::JpegLayout::kCmyk}); }},
      {"jpeg progressive, tallest", 16, 16384,
       [](const image_encoders::Pixels& p) { return image_encoders::encode_jpeg(p, {90, true}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IPicture* picture = nullptr;
    ASSERT_EQ(load_picture(c.encode(image_encoders::pattern(c.width, c.height)), &picture), S_OK);
    EXPECT_EQ(MulDiv(himetric_size(picture).cx, 96, 2540), c.width);
    EXPECT_EQ(MulDiv(himetric_size(picture).cy, 96, 2540), c.height);
    picture->Release();
  }
}

}  // namespace
