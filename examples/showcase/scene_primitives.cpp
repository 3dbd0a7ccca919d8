// Primitives: outlined text, thick and thin, in a Latin and a Chinese (Big5) font, the
// clipped forms cut at a panel's border; a score counter drawn with a digit picture that
// counts up every frame, once with vek_Number and once signed and translucent with
// vek_NumberEx; a panel recoloured into a tinted grey with vek_ColorScale_F; and a lantern
// with its hit-test outline, its picture region grown by two pixels and filled with FillRgn.
#include <cstdio>
#include <cstring>
#include <string>

#include "scene.h"
#include "surface_paint.h"

namespace showcase {
namespace {

constexpr int kCellWidth = 16, kCellHeight = 24;
constexpr int kSignedCells = 12;  // 0-9, minus, plus; vek_Number takes the first ten

HFONT g_latin = nullptr;
HFONT g_chinese = nullptr;
HFONT g_digit_font = nullptr;
tag_vek_Picture* g_digits = nullptr;         // ten cells, for vek_Number
tag_vek_Picture* g_signed_digits = nullptr;  // twelve, for vek_NumberEx
tag_vek_Picture* g_lantern = nullptr;
HRGN g_lantern_outline = nullptr;

std::string asset(const char* name) { return std::string(ZORUVU_SHOWCASE_ASSETS) + "/" + name; }

HFONT make_font(const char* face, int height, int style, int charset) {
  Param1 = reinterpret_cast<INT_PTR>(face);
  Param2 = height;
  Param3 = 0;
  Param4 = style;
  Param5 = charset;
  return vek_CreateFont_F();
}

// Outlined text at (x, y) through one of the four text functions; the thick ones move DY,
// so it is set for every call.
void outlined(HDC dc, const char* text, int x, int y, COLORREF outline, COLORREF ink, BOOL (*draw)(),
              RECT* clip = nullptr) {
  Param1 = reinterpret_cast<INT_PTR>(dc);
  Param2 = reinterpret_cast<INT_PTR>(text);
  Param3 = static_cast<INT_PTR>(std::strlen(text));
  Param4 = outline;
  Param5 = ink;
  Param6 = reinterpret_cast<INT_PTR>(clip);
  DX = x;
  DY = y;
  draw();
}

// A digit strip: cells of outlined characters on the key colour, keyed on the top-left
// pixel as a loader would key it.
tag_vek_Picture* make_digits(int cells) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = kCellWidth * cells;
  desc.dwHeight = kCellHeight;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface* surface = nullptr;
  if (DxDraw->CreateSurface(&desc, &surface, nullptr) != DD_OK) return nullptr;
  fill_rect(surface, {0, 0, kCellWidth * cells, kCellHeight}, 255, 0, 255);
  HDC dc = nullptr;
  if (surface->GetDC(&dc) == DD_OK) {
    HGDIOBJ previous = SelectObject(dc, g_digit_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    const char* glyphs = "0123456789-+";
    for (int i = 0; i < cells; ++i)
      outlined(dc, std::string(1, glyphs[i]).c_str(), i * kCellWidth + kCellWidth / 2, 1, RGB(90, 20, 0),
               RGB(255, 210, 60), vek_TextOutThin_F);
    SelectObject(dc, previous);
    surface->ReleaseDC(dc);
  }
  auto* picture = new tag_vek_Picture();
  picture->Surface = surface;
  picture->Rect = {0, 0, kCellWidth * cells, kCellHeight};
  picture->SetColorkey(0, 0);
  return picture;
}

bool start() {
  g_latin = make_font("DejaVu Sans", 20, 1, ANSI_CHARSET);
  g_chinese = make_font("AR PL UMing TW", 24, 0, CHINESEBIG5_CHARSET);
  g_digit_font = make_font("DejaVu Sans", 19, 1, ANSI_CHARSET);
  g_digits = make_digits(10);
  g_signed_digits = make_digits(kSignedCells);
  g_lantern = vek_LoadGif(asset("lantern.gif").c_str(), 0);
  if (!g_latin || !g_digits || !g_signed_digits || !g_lantern || !g_lantern->Surface) {
    std::printf("scene primitives: fonts, digits or %s missing\n", asset("lantern.gif").c_str());
    return false;
  }
  DescSurface = g_lantern->Surface;
  Param1 = 2;
  g_lantern_outline = vek_GetPictureRegion_F_Enlarge();
  return true;
}

void finish() {
  for (HFONT* font : {&g_latin, &g_chinese, &g_digit_font}) {
    if (*font) DeleteObject(*font);
    *font = nullptr;
  }
  if (g_lantern_outline) DeleteObject(g_lantern_outline);
  g_lantern_outline = nullptr;
  vek_FreePicture(&g_digits);
  vek_FreePicture(&g_signed_digits);
  vek_FreePicture(&g_lantern);
}

// Colourful stripes, and a panel of them turned into a tinted grey.
void background(const Frame& frame) {
  for (int x = 0; x < frame.width; x += 24) {
    const int k = (x / 24 + frame.index / 4) % 6;
    fill_rect(frame.back, {x, 0, x + 24, frame.height}, static_cast<uint8_t>(40 + 36 * k),
              static_cast<uint8_t>(200 - 30 * k), static_cast<uint8_t>(90 + 25 * (k % 3)));
  }
  RECT scaled = {frame.width / 2, frame.height / 2, frame.width - 16, frame.height - 16};
  Param1 = reinterpret_cast<INT_PTR>(frame.back);
  Param2 = reinterpret_cast<INT_PTR>(&scaled);
  Param3 = RGB(255, 220, 170);  // a sepia tint
  vek_ColorScale_F();
}

RECT panel_of(const Frame& frame) { return {16, 76, frame.width / 2 - 8, 140}; }

void panel(const Frame& frame) {
  RECT rect = panel_of(frame);
  DescSurface = frame.back;
  Param1 = reinterpret_cast<INT_PTR>(&rect);
  Param2 = RGB(20, 30, 60);
  vek_RectFill_F();
}

void text(const Frame& frame, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ previous = SelectObject(dc, g_latin);
  outlined(dc, "Thick outline: vek_TextOut_F", 16, 12, RGB(0, 0, 0), RGB(255, 255, 255), vek_TextOut_F);
  outlined(dc, "Thin outline: vek_TextOutThin_F", 16, 44, RGB(120, 0, 0), RGB(255, 230, 120), vek_TextOutThin_F);
  // The clipped forms, scrolling through the panel and cut at its border.
  RECT clip = panel_of(frame);
  const int scroll = frame.index * 3 % 200;
  outlined(dc, "Clipped at the panel's border, thick", clip.left + 8 - scroll, clip.top + 6, RGB(0, 0, 90),
           RGB(170, 220, 255), vek_ClipTextOut_F, &clip);
  outlined(dc, "and thin, the same clip rectangle", clip.left + 40 - scroll, clip.top + 34, RGB(0, 70, 0),
           RGB(200, 255, 200), vek_ClipTextOutThin_F, &clip);
  if (g_chinese) {
    SelectObject(dc, g_chinese);
    // "Game start" and "brave adventurer", in Big5.
    outlined(dc, "\xB9\x43\xC0\xB8\xB6\x7D\xA9\x6C", 16, 156, RGB(80, 0, 80), RGB(255, 200, 255), vek_TextOut_F);
    outlined(dc, "\xAB\x69\xAA\xCC\xAA\xBA\xAB\x5F\xC0\x49", 150, 156, RGB(0, 0, 0), RGB(255, 255, 0),
             vek_TextOutThin_F);
  }
  SelectObject(dc, previous);
}

void numbers(const Frame& frame) {
  const DWORD score = static_cast<DWORD>(frame.index) * 37;
  vek_Number(frame.back, 16, frame.height - 96, score, 6, 1, g_digits, -1, nullptr);
  // From -500 upwards: a sign cell first, drawn half see-through.
  const int balance = static_cast<int>(score) - 500;
  vek_NumberEx(frame.back, frame.width / 2 - 16, frame.height - 56, balance, 0, 0, g_signed_digits, kSignedCells, 96,
               0x10 | 0x20 | 0x02, 1, 0);
}

void lantern(const Frame& frame) {
  const int x = frame.width - 140 - frame.index % 40, y = 24;
  HDC dc = nullptr;
  if (g_lantern_outline && frame.back->GetDC(&dc) == DD_OK) {
    HBRUSH brush = CreateSolidBrush(RGB(255, 40, 40));
    OffsetRgn(g_lantern_outline, x, y);
    FillRgn(dc, g_lantern_outline, brush);
    OffsetRgn(g_lantern_outline, -x, -y);
    DeleteObject(brush);
    frame.back->ReleaseDC(dc);
  }
  DescSurface = frame.back;
  Picture = g_lantern;
  DX = x;
  DY = y;
  Param1 = 1;
  vek_BltFast();
}

void draw(const Frame& frame) {
  background(frame);
  panel(frame);
  HDC dc = nullptr;
  if (frame.back->GetDC(&dc) == DD_OK) {
    text(frame, dc);
    frame.back->ReleaseDC(dc);
  }
  numbers(frame);
  lantern(frame);
}

}  // namespace

Scene primitives_scene() {
  return {"primitives",
          "outlined and clipped text (Latin, Big5), digit counters, a colour-scaled panel, a region outline",
          start, draw, finish};
}

}  // namespace showcase
