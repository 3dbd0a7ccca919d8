// OleLoadPicture and IPicture: every format to its pixels, HIMETRIC sizes at any screen
// resolution, Render's geometry and transparency, and the failure results.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "gdi_test_support.h"
#include "support/bmp_builder.h"
#include "support/gif_builder.h"
#include "support/gif_suite.h"
#include "ole_test_support.h"
#include "support/image_encoders.h"
#include "zoruvu_platform/control.h"

namespace {

using namespace ole_test;
using image_encoders::Pixels;

// Tests below change the display configuration and arm a failure without undoing either; the
// resets around each test are what keep those settings from reaching the next one.
class OlePictureTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

// Row 0 is the picture's top row, for bottom-up and top-down bitmaps alike: the two bmp cases pass
// the same rows and differ only in the sign of the height. The mask drops alpha, which 24-bit
// pixels have no room for.
std::vector<std::vector<uint32_t>> rows_of(const Pixels& p) {
  std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(p.height));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) rows[y].push_back(p.at(x, y) & 0xFFFFFF);
  return rows;
}

// A GIF of the pixels (at most 256 colours) with a global table.
Bytes gif_of(const Pixels& p) {
  // The palette grows in order of first appearance, so the first pixel gets index 0. The limit of
  // 256 colours matters: a 257th would get index 256, which the cast to a byte turns into 0, and
  // the table below would leave it out.
  std::vector<uint32_t> colours;
  Bytes indices;
  for (uint32_t c : p.argb) {
    // A linear search over the whole ARGB value: two pixels that differ only in alpha would take
    // two entries.
    size_t i = 0;
    while (i < colours.size() && colours[i] != c) ++i;
    if (i == colours.size()) colours.push_back(c);
    indices.push_back(static_cast<uint8_t>(i));
  }
  Bytes table;
  // The table is filled up with black to 256 entries (768 bytes), since a GIF colour table's size
  // is a power of two, whatever number of colours was found.
  for (size_t i = 0; i < 256; ++i) {
    const uint32_t c = i < colours.size() ? colours[i] : 0;
    table.insert(table.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                               static_cast<uint8_t>(c)});
  }
  return gif_test::GifWriter(p.width, p.height, table).image(p.width, p.height, indices).trailer().data();
}

// One file format under test: how the shared source picture becomes a file, and how far the drawn
// pixels may stray from that source.
struct FormatCase {
  const char* name;
  std::function<Bytes(const Pixels&)> encode;
  int tolerance;  // per channel; 0: exact
  bool grey;      // compares the green channel only
};

// Lossless formats must match exactly; the JPEG rows allow for the rounding of their transform and
// colour conversion. The two colour YCbCr JPEGs set the last option (4:4:4), because halved chroma
// would blur neighbouring pixels far beyond 12. For the grey rows the source's green channel is
// the reference, so they hold only while the encoder takes its grey from green.
const FormatCase kFormats[] = {
    {"bmp 24", [](const Pixels& p) { return bmp_test::make_bmp(p.width, p.height, 24, rows_of(p)); }, 0, false},
    {"bmp 24 top-down", [](const Pixels& p) { return bmp_test::make_bmp(p.width, -p.height, 24, rows_of(p)); }, 0, false},
    {"gif", gif_of, 0, false},
    {"png rgb", [](const Pixels& p) { return image_encoders::encode_png(p); }, 0, false},
    {"png interlaced", [](const Pixels& p) { return image_encoders::encode_png(p, {image_encoders::PngLayout::kRgb, true}); }, 0, false},
    {"png palette", [](const Pixels& p) { return image_encoders::encode_png(p, {image_encoders::PngLayout::kPalette}); }, 0, false},
    {"png rgba opaque", [](const Pixels& p) { return image_encoders::encode_png(p, {image_encoders::PngLayout::kRgba}); }, 0, false},
    {"png grey 16", [](const Pixels& p) { return image_encoders::encode_png(p, {image_encoders::PngLayout::kGrey16}); }, 0, true},
    {"jpeg 4:4:4", [](const Pixels& p) { return image_encoders::encode_jpeg(p, {100, false, image_encoders::JpegLayout::kColour, true}); }, 12, false},
    {"jpeg progressive", [](const Pixels& p) { return image_encoders::encode_jpeg(p, {100, true, image_encoders::JpegLayout::kColour, true}); }, 12, false},
    {"jpeg grey", [](const Pixels& p) { return image_encoders::encode_jpeg(p, {100, false, image_encoders::JpegLayout::kGrey}); }, 6, true},
    {"jpeg cmyk", [](const Pixels& p) { return image_encoders::encode_jpeg(p, {100, false, image_encoders::JpegLayout::kCmyk}); }, 12, false},
};

// The largest difference in one channel, not a sum: 0x102030 against 0x13203C differs by 3, 0 and
// 12 and gives 12, or 0 with `grey`, which looks at green alone. The alpha byte is left out.
int channel_distance(uint32_t a, uint32_t b, bool grey) {
  int worst = 0;
  for (int shift : {16, 8, 0}) {
    if (grey && shift != 8) continue;
    // Both channels become int before the subtraction, so that 0x10 - 0x13 is -3 and not a huge
    // unsigned number.
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

TEST_F(OlePictureTest, EveryFormatDrawsItsPixelsOneForOne) {
  const Pixels source = image_encoders::pattern(24, 16, 4);  // 64 colours: fits a palette
  for (const FormatCase& format : kFormats) {
    IPicture* picture = nullptr;
    ASSERT_EQ(load_picture(format.encode(source), &picture), S_OK) << format.name;
    // One pixel wider and higher than the picture on each side; with the picture drawn at (1, 1)
    // this border shows whether Render keeps to its rectangle.
    gdi_test::TestSurface surface(gdi_test::kXrgb32, 26, 18);
    ASSERT_EQ(render_upright(picture, surface.dc(), 1, 1, 24, 16), S_OK) << format.name;
    // Only the worst distance is kept, so a broken format reports one failure and not one for each
    // of its 384 pixels.
    int worst = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x)
        worst = std::max(worst, channel_distance(surface.rgb(x + 1, y + 1), source.at(x, y), format.grey));
    EXPECT_LE(worst, format.tolerance) << format.name;
    EXPECT_EQ(surface.pixel(0, 0), 0xA5A5A5A5u) << format.name << ": outside the rectangle";
    EXPECT_TRUE(surface.guards_intact()) << format.name;
    // Starts at a value the test does not expect, so a call that returns S_OK without storing
    // anything fails the check. The type below starts at 0 for the same reason.
    DWORD attributes = 1;
    EXPECT_EQ(picture->get_Attributes(&attributes), S_OK);
    EXPECT_EQ(attributes, 0u) << format.name << ": opaque";
    SHORT type = 0;
    EXPECT_EQ(picture->get_Type(&type), S_OK);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    // A count of 0 shows that Render and the getters kept no reference to the picture.
    EXPECT_EQ(picture->Release(), 0u);
  }
}

TEST_F(OlePictureTest, HimetricSizeTurnsBackIntoThePixelSizeAtTheScreenResolution) {
  const Bytes png = image_encoders::encode_png(image_encoders::pattern(96, 48));
  // The values cover rounding both ways: at 72 dpi 96 pixels are 3386.67 units, stored as 3387,
  // and 48 are 1693.33, stored as 1693. On the way back 406 units at 300 dpi are 47.95 pixels,
  // which must round to 48; truncation would lose a pixel.
  struct {
    int dpi;
    LONG width, height;  // MulDiv(96, 2540, dpi), MulDiv(48, 2540, dpi)
  } cases[] = {{96, 2540, 1270}, {120, 2032, 1016}, {72, 3387, 1693}, {144, 1693, 847}, {300, 813, 406}};
  for (const auto& c : cases) {
    // The resolution is set before the load, and the picture is loaded anew for each one, so the
    // size is checked against the setting in force when the picture was made.
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.logpixels_x = config.logpixels_y = c.dpi;
    zp_set_display_config(&config);
    IPicture* picture = nullptr;
    ASSERT_EQ(load_picture(png, &picture), S_OK);
    const SIZE hm = himetric_size(picture);
    EXPECT_EQ(hm.cx, c.width) << c.dpi << " dpi";
    EXPECT_EQ(hm.cy, c.height) << c.dpi << " dpi";
    EXPECT_EQ(MulDiv(hm.cx, c.dpi, 2540), 96) << c.dpi << " dpi";
    EXPECT_EQ(MulDiv(hm.cy, c.dpi, 2540), 48) << c.dpi << " dpi";
    picture->Release();
  }
}

// A 4 x 2 picture of distinct colours: pixel (x, y) is 0x10 * (x + 1) red, 0x40 * (y + 1)
// green.
uint32_t tiny_colour(int x, int y) { return static_cast<uint32_t>(0x10 * (x + 1)) << 16 | static_cast<uint32_t>(0x40 * (y + 1)) << 8; }

TEST_F(OlePictureTest, RenderMapsTheSourceRectangleOntoTheDestination) {
  Pixels tiny(4, 2);
  // Opaque alpha, so that a drawn pixel shows exactly tiny_colour and nothing of the surface's
  // fill. Pixel (3, 1), for example, is 0x408000.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) tiny.at(x, y) = 0xFF000000u | tiny_colour(x, y);
  IPicture* picture = nullptr;
  ASSERT_EQ(load_picture(image_encoders::encode_png(tiny), &picture), S_OK);
  // Rounded from 105.83 x 52.92, so source rectangles built from these numbers are slightly off
  // whole pixels, and Render has to land on the right ones all the same.
  const SIZE hm = himetric_size(picture);  // 106 x 53 at 96 dpi
  // Source y counts upwards from the picture's bottom edge. Starting at hm.cy with a negative
  // height therefore reads from the top down and draws upright, while starting at 0 with a
  // positive height turns the picture over. `source` states the expected mapping independently, in
  // pixels counted from the top.
  struct Case {
    const char* name;
    LONG x, y, cx, cy, sx, sy, scx, scy;
    // The source pixel destination (dx, dy) shows, or false where nothing is drawn.
    std::function<bool(int dx, int dy, int* sx, int* sy)> source;
  } cases[] = {
      {"upright at (1, 1)", 1, 1, 4, 2, 0, hm.cy, hm.cx, -hm.cy,
       [](int dx, int dy, int* sx, int* sy) { *sx = dx - 1, *sy = dy - 1; return dx >= 1 && dx < 5 && dy >= 1 && dy < 3; }},
      {"positive source height: upside down", 0, 0, 4, 2, 0, 0, hm.cx, hm.cy,
       [](int dx, int dy, int* sx, int* sy) { *sx = dx, *sy = 1 - dy; return dx < 4 && dy < 2; }},
      {"negative width: mirrored", 4, 0, -4, 2, 0, hm.cy, hm.cx, -hm.cy,
       [](int dx, int dy, int* sx, int* sy) { *sx = 3 - dx, *sy = dy; return dx < 4 && dy < 2; }},
      {"twice the size", 0, 0, 8, 4, 0, hm.cy, hm.cx, -hm.cy,
       [](int dx, int dy, int* sx, int* sy) { *sx = dx / 2, *sy = dy / 2; return dx < 8 && dy < 4; }},
      {"right half stretched", 0, 0, 4, 2, hm.cx / 2, hm.cy, hm.cx - hm.cx / 2, -hm.cy,
       [](int dx, int dy, int* sx, int* sy) { *sx = 2 + dx / 2, *sy = dy; return dx < 4 && dy < 2; }},
      {"hanging over the left and top edges", -2, -1, 4, 2, 0, hm.cy, hm.cx, -hm.cy,
       [](int dx, int dy, int* sx, int* sy) { *sx = dx + 2, *sy = dy + 1; return dx < 2 && dy < 1; }},
      {"source beyond the picture", 0, 0, 8, 2, 0, hm.cy, 2 * hm.cx, -hm.cy,
       [](int dx, int dy, int* sx, int* sy) { *sx = dx, *sy = dy; return dx < 4 && dy < 2; }},
  };
  for (const Case& c : cases) {
    // Larger than the biggest destination (8 x 4), so every case leaves pixels that must keep the
    // 0xA5 fill, and drawing too far shows as a mismatch.
    gdi_test::TestSurface surface(gdi_test::kXrgb32, 9, 5);
    ASSERT_EQ(picture->Render(surface.dc(), c.x, c.y, c.cx, c.cy, c.sx, c.sy, c.scx, c.scy, nullptr), S_OK) << c.name;
    for (int dy = 0; dy < 5; ++dy) {
      for (int dx = 0; dx < 9; ++dx) {
        int sx = 0, sy = 0;
        // In "right half stretched" destination column 3 shows source column 2 + 3 / 2 = 3; in
        // "source beyond the picture" columns 4 to 7 map past the 4 source columns and stay as
        // they were. The fill value can stand for "nothing drawn" because tiny_colour leaves the
        // top byte 0.
        const uint32_t expected = c.source(dx, dy, &sx, &sy) ? tiny_colour(sx, sy) : 0xA5A5A5A5u;
        // An untouched pixel is compared as its whole 32-bit word, a drawn one by its colour
        // alone.
        const uint32_t got = expected == 0xA5A5A5A5u ? surface.pixel(dx, dy) : surface.rgb(dx, dy);
        EXPECT_EQ(got, expected) << c.name << " at " << dx << ", " << dy;
      }
    }
    EXPECT_TRUE(surface.guards_intact()) << c.name;
  }
  gdi_test::TestSurface surface(gdi_test::kXrgb32, 4, 2);
  // A destination of no width, a source of no width and a handle that is no DC must be refused
  // before anything is drawn; the untouched surface after the three calls confirms it.
  EXPECT_EQ(picture->Render(surface.dc(), 0, 0, 0, 2, 0, hm.cy, hm.cx, -hm.cy, nullptr), E_INVALIDARG);
  EXPECT_EQ(picture->Render(surface.dc(), 0, 0, 4, 2, 0, hm.cy, 0, -hm.cy, nullptr), E_INVALIDARG);
  EXPECT_EQ(picture->Render(reinterpret_cast<HDC>(1), 0, 0, 4, 2, 0, hm.cy, hm.cx, -hm.cy, nullptr), E_INVALIDARG);
  EXPECT_EQ(surface.touched_pixels(), 0);
  picture->Release();
}

TEST_F(OlePictureTest, TransparentPixelsBlendOverTheDc) {
  // Over 0x204060: alpha 0 keeps it; 255 replaces it; 128 gives (s * 128 + d * 127 + 127) / 255.
  Pixels p(4, 1);
  // The colour under alpha 0 is a bright red on purpose: a decoder or blend that ignored alpha
  // would show it.
  p.at(0, 0) = 0x00FF0000u;
  p.at(1, 0) = 0xFFFF0000u;
  p.at(2, 0) = 0x80FF8000u;
  p.at(3, 0) = 0x01FFFFFFu;
  // The 127 added before dividing by 255 rounds to nearest. Pixel 2 has red (32640 + 4064 + 127) /
  // 255 = 144, green 96 and blue 48, so 0x906030; pixel 3, at alpha 1, moves each channel up by
  // one to 0x214161.
  const uint32_t expected[4] = {
      0x204060u, 0xFF0000u,
      (255 * 128 + 0x20 * 127 + 127) / 255 << 16 | (0x80 * 128 + 0x40 * 127 + 127) / 255 << 8 | (0 + 0x60 * 127 + 127) / 255,
      (255 + 0x20 * 254 + 127) / 255 << 16 | (255 + 0x40 * 254 + 127) / 255 << 8 | (255 + 0x60 * 254 + 127) / 255};
  // The same pixels once with an alpha channel and once with a palette whose entries carry the
  // alpha; both must blend to the same result.
  for (auto layout : {image_encoders::PngLayout::kRgba, image_encoders::PngLayout::kPalette}) {
    IPicture* picture = nullptr;
    ASSERT_EQ(load_picture(image_encoders::encode_png(p, {layout}), &picture), S_OK);
    DWORD attributes = 0;
    picture->get_Attributes(&attributes);
    EXPECT_EQ(attributes, static_cast<DWORD>(PICTURE_TRANSPARENT));
    gdi_test::TestSurface surface(gdi_test::kXrgb32, 4, 1);
    // Replaces the surface's own fill with the background that the expected values were worked out
    // for.
    for (int x = 0; x < 4; ++x) surface.set_pixel(x, 0, 0x204060);
    ASSERT_EQ(render_upright(picture, surface.dc(), 0, 0, 4, 1), S_OK);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.rgb(x, 0), expected[x]) << "pixel " << x;
    picture->Release();
  }
}

TEST_F(OlePictureTest, GifTransparentIndexAndUncoveredScreenLeaveTheDc) {
  const Bytes colours = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  // A 3 x 2 screen with a 2 x 1 image at its top-left; index 1 is transparent.
  const Bytes gif = gif_test::GifWriter(3, 2, colours).graphic_control(1).image(2, 1, {0, 1}, 2).trailer().data();
  IPicture* picture = nullptr;
  ASSERT_EQ(load_picture(gif, &picture), S_OK);
  // The width is that of the 3-pixel logical screen, not of the 2-pixel image placed on it.
  EXPECT_EQ(himetric_size(picture).cx, MulDiv(3, 2540, 96));
  gdi_test::TestSurface surface(gdi_test::kXrgb32, 3, 2);
  ASSERT_EQ(render_upright(picture, surface.dc(), 0, 0, 3, 2), S_OK);
  EXPECT_EQ(surface.rgb(0, 0), 0xFF0000u);
  // Of the six pixels only (0, 0) is written: (1, 0) has the transparent index, and the other four
  // lie outside the image.
  EXPECT_EQ(surface.touched_pixels(), 1);
  picture->Release();
}

TEST_F(OlePictureTest, SixteenAndTwentyFourBitDcsGetTheConvertedColours) {
  const Pixels source = image_encoders::pattern(20, 6);
  IPicture* picture = nullptr;
  ASSERT_EQ(load_picture(image_encoders::encode_png(source), &picture), S_OK);
  // One loaded picture serves all four formats, so a render into one DC must leave the picture fit
  // for the next.
  for (const auto& format : {gdi_test::kRgb565, gdi_test::kRgb555, gdi_test::kRgb24, gdi_test::kPal8}) {
    gdi_test::TestSurface surface(format, 20, 6);
    ASSERT_EQ(render_upright(picture, surface.dc(), 0, 0, 20, 6), S_OK);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 20; ++x) {
        if (format.bits_per_pixel == 8) continue;  // nearest palette entries: checked below
        // value_of_rgb gives the value this surface's format holds for the source colour, so the
        // comparison is exact even where 5 or 6 bits of a channel remain.
        ASSERT_EQ(surface.pixel(x, y), surface.value_of_rgb(source.at(x, y) & 0xFFFFFF)) << format.name << " " << x << "," << y;
      }
    EXPECT_TRUE(surface.guards_intact()) << format.name;
  }
  // At 8 bits each pixel is the palette entry GDI's SetPixel would pick.
  gdi_test::TestSurface indexed(gdi_test::kPal8, 20, 6), reference(gdi_test::kPal8, 20, 6);
  ASSERT_EQ(render_upright(picture, indexed.dc(), 0, 0, 20, 6), S_OK);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 20; ++x) {
      const uint32_t c = source.at(x, y);
      // The channels are taken apart and put together again because RGB() builds a COLORREF with
      // red in the low byte, while the source has red in bits 16 to 23.
      SetPixel(reference.dc(), x, y, RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF));
      EXPECT_EQ(indexed.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
    }
  picture->Release();
}

TEST_F(OlePictureTest, FailureResults) {
  const Bytes png = image_encoders::encode_png(image_encoders::pattern(8, 8));
  IPicture* picture = nullptr;
  EXPECT_EQ(load_picture({}, &picture), CTL_E_INVALIDPICTURE) << "empty";
  EXPECT_EQ(load_picture(Bytes{'h', 'e', 'l', 'l', 'o'}, &picture), CTL_E_INVALIDPICTURE) << "no picture";
  EXPECT_EQ(load_picture(Bytes{'B', 'M'}, &picture), CTL_E_INVALIDPICTURE) << "a signature only";
  EXPECT_EQ(picture, nullptr);
  // The file is good, only the size given is short: the last 20 bytes are the 12-byte end chunk
  // and the 8 bytes before it, so the chunk ahead of the end loses its CRC too.
  EXPECT_EQ(load_picture(png, &picture, static_cast<LONG>(png.size()) - 20), CTL_E_INVALIDPICTURE) << "size cuts the data";
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  // Not null at first, so that the check after the call proves the failing load cleared the
  // output.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, &object), E_POINTER);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IPicture, nullptr), E_POINTER);
  EXPECT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IStream, &object), E_NOINTERFACE);
  EXPECT_EQ(OleLoadPicture(stream, -1, FALSE, IID_IPicture, &object), E_INVALIDARG);
  stream->Release();
  // The PNG is complete this time, so the out-of-memory result comes from the failure armed here
  // and not from the data.
  zp_fail_next(ZP_OP_OLE_LOAD_PICTURE, 0, 1);
  EXPECT_EQ(load_picture(png, &picture), E_OUTOFMEMORY);
  EXPECT_EQ(picture, nullptr);
}

TEST_F(OlePictureTest, ReadsFromTheStreamsPositionAndNoFurtherThanItsEnd) {
  // Three bytes that begin no picture signature: a loader that went back to the stream's start
  // would refuse the file.
  Bytes prefixed = {'Q', 'E', 'X'};
  const Bytes png = image_encoders::encode_png(image_encoders::pattern(5, 3));
  prefixed.insert(prefixed.end(), png.begin(), png.end());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, prefixed.size());
  std::memcpy(GlobalLock(block), prefixed.data(), prefixed.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it on its last Release; that is why the test
  // does not free it.
  ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
  LARGE_INTEGER three;
  three.QuadPart = 3;
  stream->Seek(three, STREAM_SEEK_SET, nullptr);
  // The second size ends exactly at the file's last byte; the third claims 1 GiB, far more than
  // the stream holds, and must load what is there.
  const LONG sizes[] = {0, static_cast<LONG>(png.size()), LONG{1} << 30};  // 0: to the end
  for (LONG size : sizes) {
    // Loading moves the stream's position, so each pass has to return to the PNG's first byte.
    stream->Seek(three, STREAM_SEEK_SET, nullptr);
    IPicture* picture = nullptr;
    // The pointer is asked for as IUnknown but used as IPicture, which relies on the object giving
    // the same address for both.
    ASSERT_EQ(OleLoadPicture(stream, size, TRUE, IID_IUnknown, reinterpret_cast<void**>(&picture)), S_OK) << size;
    EXPECT_EQ(himetric_size(picture).cx, MulDiv(5, 2540, 96));
    BOOL keep = TRUE;
    EXPECT_EQ(picture->get_KeepOriginalFormat(&keep), S_OK);
    EXPECT_EQ(keep, FALSE) << "run mode TRUE";
    picture->Release();
  }
  stream->Release();
}

}  // namespace

namespace {

// Overwrites in place, highest byte first, and leaves the file's length alone: 70000 in 4 bytes
// becomes 00 01 11 70, and 65500 in 2 bytes becomes FF DC. Bits above `bytes` bytes are dropped.
void put_be(Bytes& b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// The PNG with its header claiming w x h (and a CRC to match).
Bytes png_claiming(uint32_t w, uint32_t h) {
  Bytes png = image_encoders::encode_png(image_encoders::pattern(4, 4));
  // The 8-byte signature and the header chunk's length and type put the width at 16 and the height
  // at 20. The 13 data bytes end at 29, where the CRC stands; it covers type and data (17 bytes
  // from 12), so it has to be computed after both sizes are written.
  put_be(png, 16, w, 4);
  put_be(png, 20, h, 4);
  put_be(png, 29, image_encoders::png_crc(&png[12], 17), 4);
  return png;
}

// The JPEG with its frame header claiming w x h.
Bytes jpeg_claiming(uint32_t w, uint32_t h) {
  Bytes jpeg = image_encoders::encode_jpeg(image_encoders::pattern(8, 8));
  // Starts behind the 2-byte start marker and looks for a baseline or progressive frame header.
  // After the marker come a 2-byte length and a precision byte, so the height is at i + 5 and the
  // width, after it, at i + 7. The loop's bound keeps these writes inside the file.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      put_be(jpeg, i + 5, h, 2);
      put_be(jpeg, i + 7, w, 2);
      break;
    }
  }
  return jpeg;
}

// A run-length bitmap claiming w x h whose data ends the bitmap at once.
Bytes rle_bmp_claiming(uint32_t w, uint32_t h) {
  Bytes bmp = bmp_test::make_bmp(2, 1, 8, {{0, 0}}, {0, 0xFFFFFF});
  // Two 8-bit pixels padded to a multiple of four make this row 4 bytes long.
  bmp.erase(bmp.end() - 4, bmp.end());  // the pixel row
  bmp.insert(bmp.end(), {0, 1});  // end of bitmap
  // The fields of the bitmap headers: width at 18, height at 22, compression at 30, size of the
  // pixel data at 34 (the two bytes just added). The file size at 2 depends on the final length,
  // so it is written after the data has been replaced.
  bmp_test::put32(bmp, 18, w);
  bmp_test::put32(bmp, 22, h);
  bmp_test::put32(bmp, 30, BI_RLE8);
  bmp_test::put32(bmp, 34, 2);
  bmp_test::put32(bmp, 2, static_cast<uint32_t>(bmp.size()));
  return bmp;
}

// A picture is never larger than the largest surface the display makes: a header claiming
// more is refused before any pixel memory is taken (each of these files is a few hundred
// bytes), and so is one beyond any real picture.
TEST_F(OlePictureTest, HeadersClaimingHugeSizesAreRefused) {
  const Bytes colours = {0, 0, 0, 0xFF, 0xFF, 0xFF};
  // Two kinds of refusal: a size the format allows but the display does not gives E_OUTOFMEMORY,
  // while a PNG width of 2^31, one past the format's limit of 2^31 - 1, makes the file itself
  // invalid.
  const struct {
    const char* name;
    Bytes file;
    HRESULT result;
  } cases[] = {
      {"png 70000 wide", png_claiming(70000, 1), E_OUTOFMEMORY},
      {"png 65535 x 65535", png_claiming(65535, 65535), E_OUTOFMEMORY},
      {"png 2^31 - 1 wide", png_claiming(0x7FFFFFFF, 1), E_OUTOFMEMORY},
      {"png 2^31 wide, beyond what the format holds", png_claiming(0x80000000u, 1), CTL_E_INVALIDPICTURE},
      {"jpeg 65500 x 65500", jpeg_claiming(65500, 65500), E_OUTOFMEMORY},
      {"gif screen 65535 x 65535", gif_test::GifWriter(65535, 65535, colours).image(1, 1, {1}, 2).trailer().data(), E_OUTOFMEMORY},
      {"bmp 60000 x 60000 run-length", rle_bmp_claiming(60000, 60000), E_OUTOFMEMORY},
  };
  for (const auto& c : cases) {
    IPicture* picture = nullptr;
    EXPECT_EQ(load_picture(c.file, &picture), c.result) << c.name;
    EXPECT_EQ(picture, nullptr) << c.name;
  }
  // The same headers with real sizes load.
  const std::pair<const char*, Bytes> real[] = {
      {"png", png_claiming(4, 4)},
      {"jpeg", jpeg_claiming(8, 8)},
      {"gif", gif_test::GifWriter(3, 2, colours).image(1, 1, {1}, 2).trailer().data()},
      {"bmp", rle_bmp_claiming(3, 2)},
  };
  // The control group: the patched headers and hand-made data are acceptable in themselves, so the
  // refusals above are due to the sizes alone.
  for (const auto& [name, file] : real) {
    IPicture* picture = nullptr;
    EXPECT_EQ(load_picture(file, &picture), S_OK) << name;
    if (picture) picture->Release();
  }
}

// The largest surface is the display's setting: pictures up to it load, one pixel more
// on either side does not, whatever the format.
TEST_F(OlePictureTest, PicturesUpToTheLargestSurfaceLoad) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  // Width and height differ, so a loader that mixed up the two limits would refuse the 40 x 30
  // picture.
  config.max_surface_width = 40;
  config.max_surface_height = 30;
  zp_set_display_config(&config);
  const Bytes colours = {0, 0, 0, 0xFF, 0xFF, 0xFF};
  // The GIF's image is only 1 x 1 here; the limit has to be applied to its logical screen.
  const std::function<Bytes(int, int)> makers[] = {
      [](int w, int h) { return image_encoders::encode_png(image_encoders::pattern(w, h)); },
      [](int w, int h) { return image_encoders::encode_jpeg(image_encoders::pattern(w, h)); },
      [&](int w, int h) { return gif_test::GifWriter(w, h, colours).image(1, 1, {1}, 2).trailer().data(); },
      [](int w, int h) { return bmp_test::make_bmp(w, h, 24, rows_of(image_encoders::pattern(w, h))); },
  };
  const char* names[] = {"png", "jpeg", "gif", "bmp"};
  for (int i = 0; i < 4; ++i) {
    IPicture* picture = nullptr;
    EXPECT_EQ(load_picture(makers[i](40, 30), &picture), S_OK) << names[i];
    if (picture) EXPECT_EQ(MulDiv(himetric_size(picture).cx, 96, 2540), 40) << names[i];
    if (picture) picture->Release();
    EXPECT_EQ(load_picture(makers[i](41, 30), &picture), E_OUTOFMEMORY) << names[i] << " 41 wide";
    EXPECT_EQ(load_picture(makers[i](40, 31), &picture), E_OUTOFMEMORY) << names[i] << " 31 high";
  }
}

}  // namespace

namespace {

// Every well-formed bitmap of the conformance folder loads as its reference shows it
// (bitmaps whose reference is stretched for non-square pixels aside).
TEST_F(OlePictureTest, BitmapConformanceFilesLookLikeTheirReferences) {
  const std::string dir = gdi_test::testdata_dir() + "/bmp";
  if (!gdi_test::exists(dir + "/reference/MAP.tsv")) GTEST_SKIP() << "no test data at " << dir;
  int compared = 0;
  for (const auto& [bmp, png] : gdi_test::read_bmp_reference_map(dir)) {
    const gdi_test::RgbImage ref = gdi_test::read_png(dir + "/reference/" + png);
    ASSERT_FALSE(ref.empty()) << png;
    IPicture* picture = nullptr;
    ASSERT_EQ(load_picture(gdi_test::read_file(dir + "/good/" + bmp), &picture), S_OK) << bmp;
    const SIZE hm = himetric_size(picture);
    const LONG w = MulDiv(hm.cx, 96, 2540), h = MulDiv(hm.cy, 96, 2540);
    EXPECT_EQ(w, ref.width) << bmp;
    // References stretched for non-square pixels differ in height and are left out. A width
    // mismatch has already been reported above, and skipping the file keeps the loop from
    // comparing images of different shapes.
    if (h != ref.height || w != ref.width) {
      picture->Release();
      continue;
    }
    gdi_test::TestSurface surface(gdi_test::kXrgb32, w, h);
    ASSERT_EQ(render_upright(picture, surface.dc(), 0, 0, w, h), S_OK) << bmp;
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) mismatches += surface.rgb(x, y) != ref.at(x, y);
    EXPECT_EQ(mismatches, 0) << bmp;
    picture->Release();
    ++compared;
  }
  // Without this, a map that is empty or whose files are all skipped would pass with nothing
  // compared.
  EXPECT_GT(compared, 0);
}

}  // namespace

namespace {

// The first expected frame of every file of the GIF suite is the first image on its logical
// screen with GIF transparency applied: opaque pixels must show its colours, transparent
// ones leave the DC as it was. giflib refuses LZW minimum code sizes above 8, which one
// file uses (11); that file is refused as an invalid picture.
TEST_F(OlePictureTest, GifSuiteFirstFramesDrawAsExpected) {
  const std::string dir = gdi_test::testdata_dir() + "/gif";
  if (!gdi_test::exists(dir + "/SUITE.md")) GTEST_SKIP() << "no test data at " << dir;
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".conf") continue;
    const auto conf = gif_suite::read_conf(entry.path().string());
    const std::string pixels = gif_suite::first_frame_pixels(conf);
    // A file for which the suite names no first-frame pixels has nothing to compare with and is
    // passed over.
    if (pixels.empty()) continue;
    const std::string name = entry.path().stem().string();
    const Bytes rgba = gdi_test::read_file(dir + "/" + pixels);
    const int w = std::stoi(conf.at("config.width")), h = std::stoi(conf.at("config.height"));
    // The expected pixels are raw RGBA, 4 bytes each; the size is checked first because the loop
    // below indexes them by the configured width and height.
    ASSERT_EQ(rgba.size(), static_cast<size_t>(w) * h * 4) << name;
    IPicture* picture = nullptr;
    const HRESULT loaded = load_picture(gdi_test::read_file(dir + "/" + conf.at("config.input")), &picture);
    if (name == "max-codes") {
      EXPECT_EQ(loaded, CTL_E_INVALIDPICTURE) << name;
      continue;
    }
    ASSERT_EQ(loaded, S_OK) << name;
    const SIZE hm = himetric_size(picture);
    ASSERT_EQ(MulDiv(hm.cx, 96, 2540), w) << name;
    ASSERT_EQ(MulDiv(hm.cy, 96, 2540), h) << name;
    gdi_test::TestSurface surface(gdi_test::kXrgb32, w, h);
    ASSERT_EQ(render_upright(picture, surface.dc(), 0, 0, w, h), S_OK) << name;
    int mismatches = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Rows run from the top without padding: at width 10, pixel (3, 2) starts at byte (2 * 10
        // + 3) * 4 = 92.
        const uint8_t* e = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        // Where the expected alpha is 0 the surface must still hold its fill, all 32 bits of it;
        // elsewhere the colour must match exactly.
        const bool same = e[3] == 0 ? surface.pixel(x, y) == 0xA5A5A5A5u
                                    : surface.rgb(x, y) == (uint32_t{e[0]} << 16 | uint32_t{e[1]} << 8 | e[2]);
        // The counter goes up for each wrong pixel but only the first three are described, so a
        // badly drawn file does not flood the log.
        if (!same && mismatches++ < 3)
          ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << surface.pixel(x, y);
      }
    }
    EXPECT_EQ(mismatches, 0) << name;
    picture->Release();
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

}  // namespace
