// Bitmap pictures: from memory, from files, from GDI bitmaps; every failure row; bounded
// reads of malformed files; the conformance files into 16 and 32-bit displays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/bmp_builder.h"
#include "support/bmp_suite.h"
#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

using bmp_test::make_bmp;

constexpr DWORD kCaps = DDSCAPS_SYSTEMMEMORY;

// 4 x 3, red top-left; red again at (2, 1).
std::vector<uint8_t> small_rgb24(int stored_height = 3) {
  return make_bmp(4, stored_height, 24,
                  {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                   {0x000000, 0x808080, 0xFF0000, 0x123456},
                   {0x00FF00, 0x0000FF, 0x00FF00, 0x0000FF}});
}

class BitmapLoading : public SurfaceTest {};

TEST_F(BitmapLoading, PictureHasSizeRectAndTopLeftKey) {
  const auto file = small_rgb24();
  tag_vek_Picture* p = keep(vek_BitmapDataToPicture(file.data(), kCaps));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->Surface, nullptr);
  EXPECT_EQ(p->Rect.left, 0);
  EXPECT_EQ(p->Rect.top, 0);
  EXPECT_EQ(p->Rect.right, 4);
  EXPECT_EQ(p->Rect.bottom, 3);
  EXPECT_EQ(p->LineCount, 0u);
  EXPECT_EQ(p->Edges, nullptr);
  EXPECT_EQ(pixel(p->Surface, 0, 0), 0xF800u);
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0xF800u);

  // The key colour inside the picture is transparent too.
  IDirectDrawSurface* d = make_surface(4, 3, kRgb565, [](int, int) { return 0x0841u; });
  d->BltFast(0, 0, p->Surface, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
  EXPECT_EQ(pixel(d, 0, 0), 0x0841u);
  EXPECT_EQ(pixel(d, 2, 1), 0x0841u);
  EXPECT_EQ(pixel(d, 1, 0), 0x07E0u);
}

// A palette bitmap on a 16-bit display is keyed on the converted pixel, not the index.
TEST_F(BitmapLoading, EightBitBitmapIsKeyedOnTheConvertedPixel) {
  const auto file = make_bmp(2, 2, 8, {{1, 0}, {0, 1}}, {0x000000, 0x00FF00});
  tag_vek_Picture* p = keep(vek_BitmapDataToPicture(file.data(), kCaps));
  ASSERT_NE(p->Surface, nullptr);
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0x07E0u);
}

// A top-down bitmap loads upright with height |biHeight|.
TEST_F(BitmapLoading, TopDownBitmapLoadsUpright) {
  const auto up = small_rgb24(3);
  const auto down = small_rgb24(-3);
  tag_vek_Picture* a = keep(vek_BitmapDataToPicture(up.data(), kCaps));
  tag_vek_Picture* b = keep(vek_BitmapDataToPicture(down.data(), kCaps));
  ASSERT_NE(b->Surface, nullptr);
  EXPECT_EQ(b->Rect.bottom, 3);
  EXPECT_EQ(pixel_bytes(a->Surface), pixel_bytes(b->Surface));
  EXPECT_EQ(source_key(b->Surface).dwColorSpaceLowValue, 0xF800u);
}

TEST_F(BitmapLoading, FailureRows) {
  const auto file = small_rgb24();
  // No DirectDraw object: null.
  DxDraw = nullptr;
  EXPECT_EQ(vek_BitmapDataToPicture(file.data(), kCaps), nullptr);
  EXPECT_EQ(vek_LoadFromHBitmap(nullptr, 2, 2, 0, kCaps), nullptr);
  DxDraw = dd_;

  // CreateSurface fails: an empty picture.
  zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 1);
  tag_vek_Picture* p = keep(vek_BitmapDataToPicture(file.data(), kCaps));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Surface, nullptr);

  // GetDC fails: the surface goes away, an empty picture.
  zp_fail_next(ZP_OP_GET_DC, 0, 1);
  p = keep(vek_BitmapDataToPicture(file.data(), kCaps));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Surface, nullptr);

  // The lock of the key step fails: a surface without a colour key.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  p = keep(vek_BitmapDataToPicture(file.data(), kCaps));
  ASSERT_NE(p->Surface, nullptr);
  HRESULT r;
  source_key(p->Surface, &r);
  EXPECT_EQ(r, DDERR_NOCOLORKEY);

  // A missing file: a new empty picture, also without DirectDraw.
  p = keep(vek_LoadBitmap("/nonexistent/zoruvu.bmp", kCaps));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Surface, nullptr);
  DxDraw = nullptr;
  p = keep(vek_LoadBitmap("/nonexistent/zoruvu.bmp", kCaps));
  ASSERT_NE(p, nullptr);
  DxDraw = dd_;

  // The file's buffer cannot be allocated: an empty picture.
  const std::string path = files_.write(file, ".bmp");
  zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1);
  p = keep(vek_LoadBitmap(path.c_str(), kCaps));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Surface, nullptr);
}

TEST_F(BitmapLoading, LoadBitmapReadsTheFile) {
  const std::string path = files_.write(small_rgb24(), ".bmp");
  tag_vek_Picture* p = keep(vek_LoadBitmap(path.c_str(), kCaps));
  ASSERT_NE(p->Surface, nullptr);
  EXPECT_EQ(p->Rect.right, 4);
  EXPECT_EQ(pixel(p->Surface, 1, 0), 0x07E0u);
}

// Every shortened copy of a file asks for bytes the file does not hold: each gives an
// empty picture and reads nothing past the buffer, which holds exactly the file
// (AddressSanitizer watches the reads).
TEST_F(BitmapLoading, TruncatedFilesGiveEmptyPicturesWithoutReadingPastTheData) {
  const auto rgb = small_rgb24();  // rows of 12 bytes: no padding
  const auto pal = make_bmp(4, 2, 8, {{0, 1, 2, 3}, {3, 2, 1, 0}},
                            {0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
  for (const auto* file : {&rgb, &pal}) {
    for (size_t size = 0; size < file->size(); ++size) {
      const std::vector<uint8_t> cut(file->begin(), file->begin() + static_cast<ptrdiff_t>(size));
      const std::string path = files_.write(cut, ".bmp");
      tag_vek_Picture* p = keep(vek_LoadBitmap(path.c_str(), kCaps));
      ASSERT_NE(p, nullptr) << size;
      EXPECT_EQ(p->Surface, nullptr) << "file cut to " << size << " of " << file->size();
      std::filesystem::remove(path);
    }
  }
}

// Headers that claim more than the file holds, or nothing GDI can draw.
TEST_F(BitmapLoading, MalformedHeadersGiveEmptyPictures) {
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
    int width;  // 4 or 2 bytes
  } cases[] = {
      {"pixel bits start past the end", 10, 1000, 4},
      {"header larger than the file", 14, 4000, 4},
      {"unknown header size", 14, 13, 4},
      {"width 0", 18, 0, 4},
      {"negative width", 18, 0xFFFFFFFF, 4},
      {"height 0", 22, 0, 4},
      {"more rows than the data", 22, 4, 4},
      {"wider than the data", 18, 5, 4},
      {"bit count 7", 28, 7, 2},
      {"colour table past the end", 28, 8, 2},
      {"RLE without its size", 30, BI_RLE8, 4},
  };
  for (const auto& c : cases) {
    auto file = small_rgb24();
    if (c.width == 4) bmp_test::put32(file, c.at, c.value);
    else bmp_test::put16(file, c.at, static_cast<uint16_t>(c.value));
    const std::string path = files_.write(file, ".bmp");
    tag_vek_Picture* p = keep(vek_LoadBitmap(path.c_str(), kCaps));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Surface, nullptr) << c.name;
  }
  // RLE data longer than the file: refused; within the file: drawn.
  auto rle = make_bmp(2, 1, 8, {{0, 0}}, {0x000000, 0xFFFFFF});
  rle.resize(rle.size() - 4);
  for (uint8_t b : {2, 1, 0, 1}) rle.push_back(b);  // two pixels of index 1, end of bitmap
  bmp_test::put32(rle, 30, BI_RLE8);
  bmp_test::put32(rle, 34, 40);
  std::string path = files_.write(rle, ".bmp");
  EXPECT_EQ(keep(vek_LoadBitmap(path.c_str(), kCaps))->Surface, nullptr);
  bmp_test::put32(rle, 34, 4);
  path = files_.write(rle, ".bmp");
  tag_vek_Picture* p = keep(vek_LoadBitmap(path.c_str(), kCaps));
  ASSERT_NE(p->Surface, nullptr);
  EXPECT_EQ(pixel(p->Surface, 1, 0), 0xFFFFu);
}

// Without a size only the header's own consistency can be checked; what it cannot
// describe gives an empty picture rather than a blank surface.
TEST_F(BitmapLoading, DataWithoutSizeRefusesHeadersThatDescribeNoImage) {
  for (auto [at, value] : {std::pair<size_t, uint32_t>{18, 0}, {22, 0}, {14, 200}}) {
    auto file = small_rgb24();
    bmp_test::put32(file, at, value);
    tag_vek_Picture* p = keep(vek_BitmapDataToPicture(file.data(), kCaps));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Surface, nullptr) << "field at " << at;
  }
  auto file = small_rgb24();
  bmp_test::put16(file, 28, 7);
  EXPECT_EQ(keep(vek_BitmapDataToPicture(file.data(), kCaps))->Surface, nullptr);
  EXPECT_EQ(keep(vek_BitmapDataToPicture(nullptr, kCaps))->Surface, nullptr);
}

// A 12-byte OS/2 header keeps its width and height in 16-bit fields.
TEST_F(BitmapLoading, CoreHeaderSizeComesFromItsSixteenBitFields) {
  std::vector<uint8_t> f(14 + 12 + 6 + 2 * 4, 0);
  f[0] = 'B';
  f[1] = 'M';
  bmp_test::put32(f, 10, 14 + 12 + 6);
  bmp_test::put32(f, 14, 12);
  bmp_test::put16(f, 18, 3);   // width
  bmp_test::put16(f, 20, 2);   // height
  bmp_test::put16(f, 22, 1);   // planes
  bmp_test::put16(f, 24, 1);   // 1 bit per pixel, two RGBTRIPLE entries
  f[26 + 3] = 0xFF, f[26 + 4] = 0xFF, f[26 + 5] = 0xFF;  // entry 1 white
  f[32] = 0x40;  // bottom row: 0 1 0
  tag_vek_Picture* p = keep(vek_BitmapDataToPicture(f.data(), kCaps));
  ASSERT_NE(p->Surface, nullptr);
  EXPECT_EQ(p->Rect.right, 3);
  EXPECT_EQ(p->Rect.bottom, 2);
  EXPECT_EQ(pixel(p->Surface, 1, 1), 0xFFFFu);
  EXPECT_EQ(pixel(p->Surface, 0, 1), 0u);
}

TEST_F(BitmapLoading, FromHBitmapCopiesTheTopLeftPart) {
  // 6 x 4 at 32 bits per pixel: blue-green-red-x bytes, red at the top left.
  std::vector<uint32_t> bits(24, 0x0000FF00);
  bits[0] = 0x00FF0000;
  HBITMAP bitmap = CreateBitmap(6, 4, 1, 32, bits.data());
  ASSERT_NE(bitmap, nullptr);

  tag_vek_Picture* p = keep(vek_LoadFromHBitmap(bitmap, 3, 2, 12345, kCaps));
  ASSERT_NE(p->Surface, nullptr);
  EXPECT_EQ(p->Rect.right, 3);
  EXPECT_EQ(p->Rect.bottom, 2);
  EXPECT_EQ(pixel(p->Surface, 0, 0), 0xF800u);
  EXPECT_EQ(pixel(p->Surface, 2, 1), 0x07E0u);
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0xF800u);

  zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 1);
  EXPECT_EQ(keep(vek_LoadFromHBitmap(bitmap, 3, 2, 0, kCaps))->Surface, nullptr);
  DeleteObject(bitmap);
}

// A bitmap is bounded by the largest surface the display makes (8192 x 8192 unless set
// otherwise), whatever its data: one beyond it gives an empty picture, the surface being
// refused before any memory is taken; one at the limit loads.
TEST_F(BitmapLoading, BitmapsBeyondTheLargestSurfaceGiveAnEmptyPicture) {
  // An RLE8 file of a few bytes claiming 12000 x 12000 pixels: one end-of-bitmap escape.
  std::vector<uint8_t> rle = make_bmp(1, 1, 8, {{0}}, {0x000000});
  bmp_test::put32(rle, 18, 12000);
  bmp_test::put32(rle, 22, 12000);
  bmp_test::put32(rle, 30, BI_RLE8);
  rle.resize(14 + 40 + 4 + 2);
  rle[rle.size() - 2] = 0;
  rle[rle.size() - 1] = 1;
  bmp_test::put32(rle, 34, 2);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    bool loads;
  } cases[] = {
      {"RLE8 claiming 12000 x 12000", rle, false},
      {"8193 x 1", make_bmp(8193, 1, 24, {std::vector<uint32_t>(8193, 0x102030)}), false},
      {"1 x 8193", make_bmp(1, 8193, 24, std::vector<std::vector<uint32_t>>(8193, {0x102030})), false},
      {"8192 x 1", make_bmp(8192, 1, 24, {std::vector<uint32_t>(8192, 0x102030)}), true},
  };
  for (const auto& c : cases) {
    tag_vek_Picture* p = keep(vek_BitmapDataToPicture(c.file.data(), kCaps));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Surface != nullptr, c.loads) << c.name;
    tag_vek_Picture* loaded = keep(vek_LoadBitmap(files_.write(c.file, ".bmp").c_str(), kCaps));
    ASSERT_NE(loaded, nullptr) << c.name;
    EXPECT_EQ(loaded->Surface != nullptr, c.loads) << c.name;
  }
}

// ---- Conformance files ----

std::string good_dir() { return std::string(ZORUVU_TESTDATA_DIR) + "/bmp/good"; }

std::map<std::string, std::string> reference_of() {
  return bmp_suite::read_reference_map(std::string(ZORUVU_TESTDATA_DIR) + "/bmp/reference/MAP.tsv");
}

// Every good file loads, keyed on its top-left pixel; files that share a reference image
// (the same picture stored as RLE, top-down, with an OS/2 or V4/V5 header, with a palette
// or bit fields) give the same pixels, byte for byte, at 16 and at 32 bits.
TEST_F(BitmapLoading, ConformanceFilesLoadAlikeAt16And32Bits) {
  if (!std::filesystem::is_directory(good_dir())) {
    GTEST_SKIP() << "no conformance bitmaps at " << good_dir();
  }
  const auto reference = reference_of();
  ASSERT_FALSE(reference.empty()) << "the conformance files come with their reference map";
  for (const Format* display : {&kRgb565, &kXrgb8888}) {
    open_display(*display);
    std::map<std::string, std::pair<std::string, std::vector<uint8_t>>> first_of_reference;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(good_dir())) {
      const std::string name = entry.path().filename().string();
      tag_vek_Picture* p = keep(vek_LoadBitmap(entry.path().c_str(), kCaps));
      ASSERT_NE(p, nullptr) << name;
      ASSERT_NE(p->Surface, nullptr) << name << " at " << display->name;
      ++loaded;
      int32_t w = 0, h = 0;
      ASSERT_TRUE(bmp_suite::header_size(read_file(entry.path().string()), &w, &h)) << name;
      EXPECT_EQ(p->Rect.right, w) << name;
      EXPECT_EQ(p->Rect.bottom, h < 0 ? -h : h) << name;
      const uint32_t mask = display->red | display->green | display->blue;
      EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, pixel(p->Surface, 0, 0) & mask) << name;
      const auto it = reference.find(name);
      ASSERT_NE(it, reference.end()) << name << " is not in the reference map";
      auto bytes = pixel_bytes(p->Surface);
      auto [seen, inserted] = first_of_reference.try_emplace(it->second, name, bytes);
      if (!inserted) {
        EXPECT_EQ(bytes, seen->second.second)
            << name << " differs from " << seen->second.first << " at " << display->name;
      }
    }
    EXPECT_GT(loaded, 20);
  }
}

}  // namespace
}  // namespace zoruvu_test
