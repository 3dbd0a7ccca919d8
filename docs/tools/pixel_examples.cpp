// Makes the worked examples and the pictures of docs/pixels.md from the library itself.
//
//   pixel_examples                      prints the worked-example tables (Markdown)
//   pixel_examples --pictures DIR ASSETS  also writes one bitmap per effect into DIR
//
// Every example is one destination pixel and one picture pixel (or one edge point) in one
// pixel format, drawn through the library's public calls onto a 1 x 1 destination; the
// printed result is what the library wrote. scripts/make_pixel_docs.sh puts the tables into
// the document and turns the bitmaps into PNG files; a test checks the tables still match.
#include <zoruvu/zoruvu.h>
#include <zoruvu_platform/control.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/library_state.h"

namespace {

struct Format {
  const char* name;
  DWORD bits, red, green, blue;
};
constexpr Format kFormats[] = {
    {"5-6-5", 16, 0xF800, 0x07E0, 0x001F},
    {"5-5-5", 16, 0x7C00, 0x03E0, 0x001F},
    {"24-bit", 24, 0xFF0000, 0x00FF00, 0x0000FF},
    {"32-bit", 32, 0xFF0000, 0x00FF00, 0x0000FF},
};

// The colours of every example, as COLORREFs turned into each format by vek_GetColor.
constexpr COLORREF kDestination = RGB(64, 128, 192);
constexpr COLORREF kPicture = RGB(192, 96, 32);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr int kTranslucency = 96;  // destination weight in 256ths
constexpr int kEdgeAlpha = 100;    // destination weight of the edge point in 256ths
constexpr COLORREF kTint = RGB(255, 224, 160);  // the colour scale's sepia tint

IDirectDrawSurface* make_surface(IDirectDraw* dd, const Format& f, int w, int h) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.dwWidth = static_cast<DWORD>(w);
  d.dwHeight = static_cast<DWORD>(h);
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  d.ddpfPixelFormat.dwFlags = DDPF_RGB;
  d.ddpfPixelFormat.dwRGBBitCount = f.bits;
  d.ddpfPixelFormat.dwRBitMask = f.red;
  d.ddpfPixelFormat.dwGBitMask = f.green;
  d.ddpfPixelFormat.dwBBitMask = f.blue;
  IDirectDrawSurface* surface = nullptr;
  return dd->CreateSurface(&d, &surface, nullptr) == DD_OK ? surface : nullptr;
}

void write_pixel(IDirectDrawSurface* s, int x, int y, DWORD value) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return;
  const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
  auto* p = static_cast<unsigned char*>(d.lpSurface) + y * d.lPitch + x * bytes;
  for (DWORD i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
  s->Unlock(nullptr);
}

DWORD read_pixel(IDirectDrawSurface* s, int x, int y) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  if (s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return 0;
  const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
  const auto* p = static_cast<const unsigned char*>(d.lpSurface) + y * d.lPitch + x * bytes;
  DWORD value = 0;
  for (DWORD i = 0; i < bytes; ++i) value |= static_cast<DWORD>(p[i]) << (8 * i);
  s->Unlock(nullptr);
  return value;
}

std::string hex(DWORD value, const Format& f) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", static_cast<int>(f.bits / 4), value);
  return text;
}

// A 2 x 1 picture: the key colour at (0, 0), so that it is the picture's key, and the
// example's pixel at (1, 0), which lands on the destination pixel with DX = -1.
struct Example {
  const Format& format;
  IDirectDrawSurface* destination;
  tag_vek_Picture* picture;
  DWORD d, p;

  Example(IDirectDraw* dd, const Format& f) : format(f) {
    destination = make_surface(dd, f, 1, 1);
    picture = new tag_vek_Picture;
    picture->Surface = make_surface(dd, f, 2, 1);
    picture->Rect = {0, 0, 2, 1};
    d = vek_GetColor(destination, kDestination);
    p = vek_GetColor(destination, kPicture);
    write_pixel(picture->Surface, 0, 0, vek_GetColor(destination, kKey));
    write_pixel(picture->Surface, 1, 0, p);
    picture->SetColorkey(0, 0);
  }
  ~Example() {
    vek_FreePicture(&picture);
    destination->Release();
  }

  // Draws with `draw` onto a fresh destination pixel and returns what it became.
  template <class Draw>
  DWORD run(Draw draw) {
    write_pixel(destination, 0, 0, d);
    DescSurface = destination;
    Picture = picture;
    DX = -1;
    DY = 0;
    draw();
    return read_pixel(destination, 0, 0);
  }
};

// One edge point on the destination pixel, Alpha kEdgeAlpha, its colour the picture pixel's
// channels weighted by the coverage 256 - Alpha, as the edge builders store them. The
// picture pixel under it holds the key, as edging leaves it. Returns the edge colour.
DWORD add_edge_point(Example& e) {
  const Format& f = e.format;
  const DWORD coverage = 256 - kEdgeAlpha;
  const DWORD r = ((e.p & f.red) * coverage >> 8) & f.red;
  const DWORD g = ((e.p & f.green) * coverage >> 8) & f.green;
  const DWORD b = ((e.p & f.blue) * coverage >> 8) & f.blue;
  write_pixel(e.picture->Surface, 1, 0, vek_GetColor(e.destination, kKey));
  if (f.bits == 16) {
    auto* point = static_cast<EdgePoint16*>(zoruvu::library_alloc(sizeof(EdgePoint16)));
    *point = {1, 0, static_cast<uint16_t>(kEdgeAlpha), static_cast<uint16_t>(r),
              static_cast<uint16_t>(g), static_cast<uint16_t>(b)};
    e.picture->Edges = point;
  } else {
    auto* point = static_cast<EdgePoint32*>(zoruvu::library_alloc(sizeof(EdgePoint32)));
    *point = {1, 0, static_cast<uint16_t>(kEdgeAlpha), 0, r, g, b};
    e.picture->Edges = point;
  }
  e.picture->EdgeCount = 1;
  return r | g | b;
}

struct Effect {
  const char* name;
  const char* parameters;
  bool edge;  // the example is an edge point, not an opaque pixel
  void (*draw)();
};

void draw_keyed() {
  Param1 = 1;
  vek_BltFast();
}
void draw_translucent() {
  Param1 = kTranslucency;
  vek_Transparent();
}

const Effect kEffects[] = {
    {"Edge point (keyed copy)", "Alpha = 100", true, draw_keyed},
    {"Edge point (translucent)", "Alpha = 100, T = 96", true, draw_translucent},
    {"Translucent", "T = 96", false, draw_translucent},
    {"Crystal", "", false, vek_Crystal},
    {"Black-scale", "", false, vek_BlackScale},
    {"Multiply", "", false, vek_Multiply},
};

// The colour scale recolours a surface in place: the destination pixel becomes its
// luminance times the tint.
void print_colour_scale_table(IDirectDraw* dd) {
  std::printf("\n**Colour scale**, tint RGB(255, 224, 160)\n\n");
  std::printf("| format | D | result |\n");
  std::printf("|---|---|---|\n");
  for (const Format& f : kFormats) {
    Example e(dd, f);
    write_pixel(e.destination, 0, 0, e.d);
    Param1 = reinterpret_cast<INT_PTR>(e.destination);
    Param2 = 0;
    Param3 = static_cast<INT_PTR>(kTint);
    vek_ColorScale_F();
    std::printf("| %s | %s | %s |\n", f.name, hex(e.d, f).c_str(),
                hex(read_pixel(e.destination, 0, 0), f).c_str());
  }
}

void print_tables(IDirectDraw* dd) {
  for (const Effect& effect : kEffects) {
    std::printf("\n**%s**%s%s\n\n", effect.name, effect.parameters[0] ? ", " : "",
                effect.parameters);
    std::printf(effect.edge ? "| format | D | edge colour S | result |\n"
                            : "| format | D | picture pixel p | result |\n");
    std::printf("|---|---|---|---|\n");
    for (const Format& f : kFormats) {
      Example e(dd, f);
      const DWORD source = effect.edge ? add_edge_point(e) : e.p;
      const DWORD result = e.run(effect.draw);
      std::printf("| %s | %s | %s | %s |\n", f.name, hex(e.d, f).c_str(), hex(source, f).c_str(),
                  hex(result, f).c_str());
    }
  }
  print_colour_scale_table(dd);
}

// ---- Pictures: the lantern drawn with each effect over the same background ----

constexpr int kPictureWidth = 128;
constexpr int kPictureHeight = 112;

void paint_background() {
  DDBLTFX fx = {};
  fx.dwSize = sizeof fx;
  for (int x = 0; x < kPictureWidth; x += 16) {
    for (int y = 0; y < kPictureHeight; y += 16) {
      RECT cell = {x, y, x + 16, y + 16};
      const int shade = 40 + 24 * ((x / 16 + y / 16) % 2);
      fx.dwFillColor = vek_GetColor(BackSurface, RGB(shade, shade + 40 * (y / 16) / 2,
                                                        80 + 20 * (x / 16)));
      BackSurface->Blt(&cell, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }
  }
}

struct PictureEffect {
  const char* file;
  bool edged;
  void (*draw)();
};

void draw_opaque_keyed() {
  Param1 = 1;
  vek_BltFast();
}

void draw_colour_scaled() {
  draw_opaque_keyed();
  Param1 = reinterpret_cast<INT_PTR>(BackSurface);
  Param2 = 0;
  Param3 = static_cast<INT_PTR>(kTint);
  vek_ColorScale_F();
}

const PictureEffect kPictures[] = {
    {"keyed_without_edges", false, draw_opaque_keyed},
    {"edges", true, draw_opaque_keyed},
    {"translucent", true, draw_translucent},
    {"crystal", true, vek_Crystal},
    {"black_scale", true, vek_BlackScale},
    {"multiply", true, vek_Multiply},
    {"colour_scale", true, draw_colour_scaled},
};

bool write_pictures(const std::string& folder, const std::string& assets) {
  HWND window = CreateWindowExA(0, "pixel-examples", "pixel examples", WS_POPUP, 0, 0,
                                kPictureWidth, kPictureHeight, nullptr, nullptr, nullptr, nullptr);
  if (!window || vek_ModeNormal(window, kPictureWidth, kPictureHeight, FALSE) != 0) return false;
  bool ok = true;
  for (const PictureEffect& effect : kPictures) {
    tag_vek_Picture* lantern = vek_LoadGif((assets + "/lantern.gif").c_str(), DDSCAPS_SYSTEMMEMORY);
    std::string mask = assets + "/lantern_mask.gif";
    if (!lantern || !lantern->Surface || (effect.edged && !lantern->EdgingAlpha(mask.data()))) {
      ok = false;
    } else {
      paint_background();
      DescSurface = BackSurface;
      Picture = lantern;
      DX = (kPictureWidth - 96) / 2;
      DY = (kPictureHeight - 96) / 2;
      effect.draw();
      const std::string file = folder + "/" + effect.file + ".bmp";
      ok = vek_SurfaceToBitmap(BackSurface, nullptr, file.c_str()) == DD_OK && ok;
    }
    vek_FreePicture(&lantern);
  }
  vek_DxDrawCleanup();
  DestroyWindow(window);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  IDirectDraw* dd = nullptr;
  if (DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK) return 1;
  dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  print_tables(dd);
  dd->Release();
  if (argc == 4 && std::strcmp(argv[1], "--pictures") == 0) {
    if (!write_pictures(argv[2], argv[3])) {
      std::fprintf(stderr, "the pictures could not be made\n");
      return 1;
    }
  }
  return 0;
}
