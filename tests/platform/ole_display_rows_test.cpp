// Pictures decoded the fast way (opaque JPEG and PNG pictures kept in the display's format,
// PNG's RGB rows turned into words by the decoder) draw exactly what the reference decoding
// draws (every picture an Image, every conversion the libraries' own): every kind of file
// (colour, grey, palette, 16-bit, progressive, CMYK, interlaced, with alpha), every display
// depth, every DC format and Render geometry, and a surface of the display's format drawn
// as the picture loader draws it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "ddraw_test_support.h"
#include "gdi_test_support.h"
#include "ole/display_rows.h"
#include "ole/picture_object.h"
#include "ole_test_support.h"
#include "support/image_encoders.h"
#include "zoruvu_platform/control.h"

namespace {

using namespace ole_test;
using image_encoders::JpegLayout;
using image_encoders::JpegOptions;
using image_encoders::PngLayout;
using image_encoders::PngOptions;
using image_encoders::Pixels;

class OleDisplayRows : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override {
    zp::ole::decode_as_reference(false);
    zp_reset();
  }
};

// The pattern with a little noise, so that neighbouring pixels differ in every channel's
// low bits, which 16-bit formats drop.
Pixels noisy(int w, int h, uint32_t seed) {
  Pixels p = image_encoders::pattern(w, h);
  std::mt19937 random(seed);
  for (uint32_t& c : p.argb) c ^= random() & 0x0F0F0Fu;
  return p;
}

// The same with an alpha channel of every level.
Pixels translucent(int w, int h) {
  Pixels p = noisy(w, h, 5);
  for (size_t i = 0; i < p.argb.size(); ++i) p.argb[i] = (p.argb[i] & 0xFFFFFF) | static_cast<uint32_t>(i * 37 % 256) << 24;
  return p;
}

struct Source {
  std::string name;
  Bytes file;
  bool opaque_in_order;  // whether the decoder may keep it as display rows
};

std::vector<Source> generated_sources() {
  const Pixels odd = noisy(37, 23, 1), tall = noisy(3, 41, 2), one = noisy(1, 1, 3);
  const Pixels few = image_encoders::pattern(29, 17, 4);  // 64 colours: fits a palette
  return {
      {"jpeg 4:2:0 37x23", image_encoders::encode_jpeg(odd), true},
      {"jpeg 4:2:0 3x41", image_encoders::encode_jpeg(tall), true},
      {"jpeg 1x1", image_encoders::encode_jpeg(one), true},
      {"jpeg 4:4:4", image_encoders::encode_jpeg(odd, JpegOptions{95, false, JpegLayout::kColour, true}), true},
      {"jpeg progressive", image_encoders::encode_jpeg(odd, JpegOptions{80, true}), true},
      {"jpeg grey", image_encoders::encode_jpeg(odd, JpegOptions{90, false, JpegLayout::kGrey}), true},
      {"jpeg cmyk", image_encoders::encode_jpeg(odd, JpegOptions{90, false, JpegLayout::kCmyk}), true},
      {"png rgb 37x23", image_encoders::encode_png(odd), true},
      {"png rgb 3x41", image_encoders::encode_png(tall), true},
      {"png rgb 1x1", image_encoders::encode_png(one), true},
      {"png rgb 16-bit", image_encoders::encode_png(odd, PngOptions{PngLayout::kRgb16}), true},
      {"png grey 16-bit", image_encoders::encode_png(odd, PngOptions{PngLayout::kGrey16}), true},
      {"png palette with tRNS", image_encoders::encode_png(few, PngOptions{PngLayout::kPalette}), false},
      {"png palette", image_encoders::encode_png(few, PngOptions{PngLayout::kPalette, false, {}, false}), true},
      {"png palette, indices past it", image_encoders::encode_png(few, PngOptions{PngLayout::kPalette, false, {}, false, 5}), true},
      {"png rgb interlaced", image_encoders::encode_png(odd, PngOptions{PngLayout::kRgb, true}), false},
      {"png rgba opaque", image_encoders::encode_png(odd, PngOptions{PngLayout::kRgba}), false},
      {"png rgba translucent", image_encoders::encode_png(translucent(37, 23), PngOptions{PngLayout::kRgba}), false},
      {"png grey alpha", image_encoders::encode_png(translucent(37, 23), PngOptions{PngLayout::kGreyAlpha}), false},
  };
}

// The reference PNGs of the bitmap conformance folder: 1-bit grey, 1-, 4- and 8-bit
// palettes without tRNS, 8-bit grey and RGB, odd widths.
std::vector<Source> conformance_sources() {
  std::vector<Source> sources;
  const std::string dir = gdi_test::testdata_dir() + "/bmp/reference";
  if (!gdi_test::exists(dir)) return sources;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".png") continue;
    sources.push_back({"conformance " + entry.path().filename().string(),
                       gdi_test::read_file(entry.path().string()), true});
  }
  return sources;
}

struct Display {
  const char* name;
  DWORD depth;
  BOOL rgb555;
  ddraw_test::Format format;  // its surfaces' format
};

const Display kDisplays[] = {{"8 bits", 8, FALSE, ddraw_test::kPal8},
                             {"5-6-5", 16, FALSE, ddraw_test::kRgb565},
                             {"5-5-5", 16, TRUE, ddraw_test::kRgb555},
                             {"24 bits", 24, FALSE, ddraw_test::kRgb888},
                             {"32 bits", 32, FALSE, ddraw_test::kXrgb8888}};

void set_display(const Display& display) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.desktop_depth = display.depth;
  config.rgb555 = display.rgb555;
  zp_set_display_config(&config);
}

const gdi_test::SurfaceFormat kDcFormats[] = {gdi_test::kRgb565, gdi_test::kRgb555, gdi_test::kRgb24,
                                              gdi_test::kXrgb32, gdi_test::kPal8};

// A Render in pixels of a w x h picture, as fractions of its HIMETRIC size.
struct Geometry {
  const char* name;
  std::function<void(LONG w, LONG h, LONG* dest)> dest;  // x, y, cx, cy
  double sx, sy, scx, scy;                               // of the HIMETRIC width and height
};

const Geometry kGeometries[] = {
    {"whole at its size", [](LONG w, LONG h, LONG* d) { d[0] = 0, d[1] = 0, d[2] = w, d[3] = h; }, 0, 1, 1, -1},
    {"at (3, 2)", [](LONG w, LONG h, LONG* d) { d[0] = 3, d[1] = 2, d[2] = w, d[3] = h; }, 0, 1, 1, -1},
    {"twice the size", [](LONG w, LONG h, LONG* d) { d[0] = 1, d[1] = 1, d[2] = 2 * w, d[3] = 2 * h; }, 0, 1, 1, -1},
    {"a third of the size", [](LONG w, LONG h, LONG* d) { d[0] = 0, d[1] = 0, d[2] = w / 3 + 1, d[3] = h / 3 + 1; }, 0, 1, 1, -1},
    {"mirrored", [](LONG w, LONG h, LONG* d) { d[0] = w, d[1] = 0, d[2] = -w, d[3] = h; }, 0, 1, 1, -1},
    {"upside down", [](LONG w, LONG h, LONG* d) { d[0] = 0, d[1] = 0, d[2] = w, d[3] = h; }, 0, 0, 1, 1},
    {"over the left and top edges", [](LONG w, LONG h, LONG* d) { d[0] = -w / 2, d[1] = -h / 3, d[2] = w, d[3] = h; }, 0, 1, 1, -1},
    {"over the right and bottom edges", [](LONG w, LONG h, LONG* d) { d[0] = w + 2, d[1] = h, d[2] = w, d[3] = h; }, 0, 1, 1, -1},
    {"middle of the source stretched", [](LONG w, LONG h, LONG* d) { d[0] = 0, d[1] = 0, d[2] = w + 5, d[3] = h + 1; }, 0.25, 0.8, 0.5, -0.6},
    {"source beyond the picture", [](LONG w, LONG h, LONG* d) { d[0] = 0, d[1] = 0, d[2] = w, d[3] = h; }, -0.5, 1.5, 2, -2},
};

struct Loaded {
  IPicture* picture = nullptr;
  bool display_rows = false;
};

Loaded load(const Bytes& file, bool reference) {
  zp::ole::decode_as_reference(reference);
  Loaded loaded;
  if (load_picture(file, &loaded.picture) == S_OK)
    loaded.display_rows = static_cast<zp::ole::PictureObject*>(loaded.picture)->has_display_rows();
  zp::ole::decode_as_reference(false);
  return loaded;
}

// Renders `picture` into a DC of `format`, filled with 0xA5 bytes so that untouched pixels
// show (and blends have a colour to blend over).
std::vector<uint8_t> rendered(IPicture* picture, const gdi_test::SurfaceFormat& format, const Geometry& g,
                               HRESULT* result) {
  const SIZE hm = himetric_size(picture);
  const LONG w = MulDiv(hm.cx, 96, 2540), h = MulDiv(hm.cy, 96, 2540);
  gdi_test::TestSurface surface(format, 2 * w + 5, 2 * h + 3);
  LONG d[4];
  g.dest(w, h, d);
  *result = picture->Render(surface.dc(), d[0], d[1], d[2], d[3], static_cast<LONG>(g.sx * hm.cx),
                            static_cast<LONG>(g.sy * hm.cy), static_cast<LONG>(g.scx * hm.cx),
                            static_cast<LONG>(g.scy * hm.cy), nullptr);
  EXPECT_TRUE(surface.guards_intact());
  return surface.bytes();
}

void expect_same_drawing(const Source& source) {
  for (const Display& display : kDisplays) {
    set_display(display);
    const Loaded rows = load(source.file, false), image = load(source.file, true);  // fast, reference
    ASSERT_TRUE(rows.picture && image.picture) << source.name << " on " << display.name;
    EXPECT_EQ(rows.display_rows, source.opaque_in_order && display.depth != 8) << source.name << " on " << display.name;
    EXPECT_FALSE(image.display_rows);
    DWORD rows_attributes = 7, image_attributes = 9;
    rows.picture->get_Attributes(&rows_attributes);
    image.picture->get_Attributes(&image_attributes);
    EXPECT_EQ(rows_attributes, image_attributes) << source.name << " on " << display.name;
    // Every geometry into a DC of the display's format, where the rows are copied; into the
    // others, which decode the image again, the whole picture at its size and twice it.
    for (const gdi_test::SurfaceFormat& format : kDcFormats) {
      const bool displays_format = format.bits_per_pixel == display.format.bits_per_pixel &&
                                   format.red_mask == display.format.red_mask;
      for (const Geometry& g : kGeometries) {
        if (!displays_format && &g != &kGeometries[0] && &g != &kGeometries[2]) continue;
        HRESULT rows_result = E_FAIL, image_result = E_FAIL;
        const std::vector<uint8_t> a = rendered(rows.picture, format, g, &rows_result);
        const std::vector<uint8_t> b = rendered(image.picture, format, g, &image_result);
        EXPECT_EQ(rows_result, S_OK);
        EXPECT_EQ(image_result, S_OK);
        ASSERT_EQ(a, b) << source.name << " on " << display.name << " into " << format.name << ", " << g.name;
      }
    }
    EXPECT_EQ(rows.picture->Release(), 0u);
    EXPECT_EQ(image.picture->Release(), 0u);
  }
}

TEST_F(OleDisplayRows, EveryKindOfFileDrawsAsItsImageDoes) {
  for (const Source& source : generated_sources()) expect_same_drawing(source);
}

TEST_F(OleDisplayRows, ConformancePicturesDrawAsTheirImagesDo) {
  const std::vector<Source> sources = conformance_sources();
  if (sources.empty()) GTEST_SKIP() << "no test data at " << gdi_test::testdata_dir();
  for (const Source& source : sources) expect_same_drawing(source);
}

// The picture loader's own steps: a surface of the display's format made after the picture
// was loaded, drawn through its DC, read back through Lock, row padding included.
TEST_F(OleDisplayRows, SurfacesOfTheDisplaysFormatGetTheImagesPixels) {
  const Bytes files[] = {image_encoders::encode_jpeg(noisy(61, 47, 9)), image_encoders::encode_png(noisy(61, 47, 9))};
  for (const Display& display : kDisplays) {
    set_display(display);
    IDirectDraw* dd = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    for (const Bytes& file : files) {
      std::vector<uint8_t> drawn[2];
      for (bool reference : {false, true}) {
        const Loaded loaded = load(file, reference);
        ASSERT_TRUE(loaded.picture);
        DDSURFACEDESC desc = ddraw_test::surface_desc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_SYSTEMMEMORY);
        desc.dwWidth = 61;
        desc.dwHeight = 47;
        IDirectDrawSurface* surface = nullptr;
        ASSERT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        EXPECT_TRUE(ddraw_test::has_format(surface, display.format));
        HDC dc = nullptr;
        ASSERT_EQ(surface->GetDC(&dc), DD_OK);
        EXPECT_EQ(render_upright(loaded.picture, dc, 0, 0, 61, 47), S_OK);
        surface->ReleaseDC(dc);
        {
          ddraw_test::Pixels pixels(surface);
          ASSERT_TRUE(pixels.ok());
          const uint8_t* bytes = pixels.at(0, 0);
          drawn[reference].assign(bytes, bytes + static_cast<size_t>(pixels.desc().lPitch) * 47);
        }
        surface->Release();
        loaded.picture->Release();
      }
      EXPECT_EQ(drawn[0], drawn[1]) << display.name;
    }
    dd->Release();
  }
}

// The surface's bytes, row padding included.
std::vector<uint8_t> surface_bytes(IDirectDrawSurface* surface) {
  ddraw_test::Pixels pixels(surface);
  EXPECT_TRUE(pixels.ok());
  if (!pixels.ok()) return {};
  const uint8_t* bytes = pixels.at(0, 0);
  return std::vector<uint8_t>(bytes, bytes + static_cast<size_t>(pixels.desc().lPitch) * pixels.height());
}

class OleRowsToSurfaces : public ddraw_test::DdrawTest {
 protected:
  // Renders `picture` upright over the whole of `surface`, then draws a white pixel at
  // (2, 1) through the same DC.
  void draw(IPicture* picture, IDirectDrawSurface* surface, LONG width, LONG height) {
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    EXPECT_EQ(render_upright(picture, dc, 0, 0, width, height), S_OK);
    SetPixel(dc, 2, 1, RGB(255, 255, 255));
    surface->ReleaseDC(dc);
  }
};

// The picture loader's Render (the whole picture over a surface of its size) hands the
// rows to the surface. Drawing through the DC afterwards reaches the surface, and every
// later Render of the picture still draws the picture, the surface's drawing not in it.
TEST_F(OleRowsToSurfaces, TheLoadersRenderHandsTheRowsToThePlainSurface) {
  normal_mode();
  const Bytes jpeg = image_encoders::encode_jpeg(noisy(45, 31, 4));
  zp::ole::decode_as_reference(true);
  IPicture* reference = nullptr;
  ASSERT_EQ(load_picture(jpeg, &reference), S_OK);
  zp::ole::decode_as_reference(false);
  IPicture* picture = nullptr;
  ASSERT_EQ(load_picture(jpeg, &picture), S_OK);
  auto* object = static_cast<zp::ole::PictureObject*>(picture);
  ASSERT_TRUE(object->has_display_rows());

  IDirectDrawSurface* expected = offscreen(45, 31);
  draw(reference, expected, 45, 31);
  IDirectDrawSurface* first = offscreen(45, 31);
  draw(picture, first, 45, 31);
  EXPECT_FALSE(object->has_display_rows()) << "the surface took the rows";
  EXPECT_EQ(surface_bytes(first), surface_bytes(expected));
  // The picture drawn again, after its rows went: into a surface, at its size and twice it,
  // and into a DC of another format.
  IDirectDrawSurface* second = offscreen(45, 31);
  draw(picture, second, 45, 31);
  EXPECT_EQ(surface_bytes(second), surface_bytes(expected));
  for (const gdi_test::SurfaceFormat& format : {gdi_test::kXrgb32, gdi_test::kRgb565}) {
    for (const Geometry& g : {kGeometries[0], kGeometries[2]}) {
      HRESULT a = E_FAIL, b = E_FAIL;
      EXPECT_EQ(rendered(picture, format, g, &a), rendered(reference, format, g, &b)) << format.name << ", " << g.name;
      EXPECT_EQ(a, S_OK);
    }
  }
  picture->Release();
  reference->Release();
}

// Surfaces that keep their memory get a copy: the back buffer of a flip chain, and a
// surface larger than the picture; a Render of part of the picture copies too.
TEST_F(OleRowsToSurfaces, OtherSurfacesAndRendersGetACopy) {
  const Bytes png = image_encoders::encode_png(noisy(64, 48, 6));
  exclusive_mode(64, 48, ddraw_test::kXrgb8888);
  IPicture* picture = nullptr;
  ASSERT_EQ(load_picture(png, &picture), S_OK);
  zp::ole::decode_as_reference(true);
  IPicture* reference = nullptr;
  ASSERT_EQ(load_picture(png, &reference), S_OK);
  zp::ole::decode_as_reference(false);
  auto* object = static_cast<zp::ole::PictureObject*>(picture);
  ASSERT_TRUE(object->has_display_rows());
  IDirectDrawSurface* back = nullptr;
  flip_chain(1, &back);
  ASSERT_NE(back, nullptr);
  IDirectDrawSurface* expected = offscreen(64, 48, DDSCAPS_SYSTEMMEMORY, &ddraw_test::kXrgb8888);
  draw(reference, expected, 64, 48);
  draw(picture, back, 64, 48);
  EXPECT_TRUE(object->has_display_rows()) << "a flip chain's buffer keeps its memory";
  EXPECT_EQ(surface_bytes(back), surface_bytes(expected));
  IDirectDrawSurface* wider = offscreen(65, 48, DDSCAPS_SYSTEMMEMORY, &ddraw_test::kXrgb8888);
  draw(picture, wider, 64, 48);
  EXPECT_TRUE(object->has_display_rows()) << "a surface of another size keeps its memory";
  HDC dc = nullptr;
  IDirectDrawSurface* half = offscreen(64, 48, DDSCAPS_SYSTEMMEMORY, &ddraw_test::kXrgb8888);
  ASSERT_EQ(half->GetDC(&dc), DD_OK);
  const SIZE hm = himetric_size(picture);
  EXPECT_EQ(picture->Render(dc, 0, 0, 64, 48, 0, hm.cy, hm.cx / 2, -hm.cy, nullptr), S_OK);
  half->ReleaseDC(dc);
  EXPECT_TRUE(object->has_display_rows()) << "half the picture, stretched";
  picture->Release();
  reference->Release();
}

}  // namespace
