// Edges: one lantern edged each way, side by side over a busy background so that the
// differences show: no edges, its GIF mask file, the mask loaded as a picture, a muted band,
// automatic amendment from its own outline, and the points an editor picture recorded from
// the mask file, imported into a plain picture. A caption names each.
#include <cstdio>
#include <cstring>
#include <string>

#include "scene.h"
#include "surface_paint.h"

namespace showcase {
namespace {

constexpr int kKinds = 6;
const char* const kCaptions[kKinds] = {"no edges", "mask file", "mask picture", "muted band", "amended", "imported"};
tag_vek_Picture* g_lanterns[kKinds] = {};

std::string asset(const char* name) { return std::string(ZORUVU_SHOWCASE_ASSETS) + "/" + name; }

// The editor picture edges itself from the mask file and keeps the list; the list is then
// replayed onto the plain picture.
bool import_from_editor(tag_vek_Picture* lantern, std::string& mask) {
  tag_vek_Picture_Editor* editor = vek_LoadGif_Editor(asset("lantern.gif").c_str(), 0);
  bool ok = false;
  if (editor && editor->Surface) {
    RECT whole = editor->Rect;
    ok = editor->EdgingAlpha_Editor(mask.data(), &whole) == 1 &&
         lantern->EdgingAlpha_Import(editor->ImportPoints, editor->ImportAlpha, editor->ImportCount) == 1;
  }
  vek_FreePicture_Editor(&editor);
  return ok;
}

bool edge(int kind, tag_vek_Picture* lantern) {
  std::string mask = asset("lantern_mask.gif");
  switch (kind) {
    case 0: return true;
    case 1: return lantern->EdgingAlpha(mask.data()) == 1;
    case 2: {
      tag_vek_Picture* mask_picture = vek_LoadGif(mask.c_str(), 0);
      const bool ok = mask_picture && mask_picture->Surface && lantern->EdgingAlpha2(mask_picture) == 1;
      vek_FreePicture(&mask_picture);
      return ok;
    }
    case 3: lantern->EdgingMute(2); return lantern->EdgeCount != 0;
    case 4: lantern->EdgingAmend(); return lantern->EdgeCount != 0;
    default: return import_from_editor(lantern, mask);
  }
}

void finish() {
  for (tag_vek_Picture*& lantern : g_lanterns) vek_FreePicture(&lantern);
}

bool start() {
  for (int kind = 0; kind < kKinds; ++kind) {
    g_lanterns[kind] = vek_LoadGif(asset("lantern.gif").c_str(), 0);
    if (!g_lanterns[kind] || !g_lanterns[kind]->Surface) {
      std::printf("scene edges: could not load %s\n", asset("lantern.gif").c_str());
      finish();
      return false;
    }
    if (!edge(kind, g_lanterns[kind])) std::printf("scene edges: no edges for \"%s\"\n", kCaptions[kind]);
  }
  return true;
}

// Diagonal bands of strong colours, drifting with the frames, and a light strip for the
// captions.
void background(const Frame& frame) {
  static const uint8_t colours[][3] = {{200, 40, 40}, {240, 200, 40}, {40, 160, 60}, {30, 60, 200}, {20, 20, 20}, {250, 250, 250}};
  const int cell = 16;
  for (int y = 0; y < frame.height; y += cell)
    for (int x = 0; x < frame.width; x += cell) {
      const uint8_t* c = colours[((x + y) / cell / 2 + frame.index) % 6];
      fill_rect(frame.back, {x, y, x + cell, y + cell}, c[0], c[1], c[2]);
    }
}

void captions(const Frame& frame, int step, int y) {
  HDC dc = nullptr;
  if (frame.back->GetDC(&dc) != DD_OK) return;
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  for (int kind = 0; kind < kKinds; ++kind)
    TextOutA(dc, kind * step + step / 2, y, kCaptions[kind], static_cast<int>(std::strlen(kCaptions[kind])));
  frame.back->ReleaseDC(dc);
}

void draw(const Frame& frame) {
  background(frame);
  const int step = frame.width / kKinds;
  const int y = frame.height / 2 - 60;
  for (int kind = 0; kind < kKinds; ++kind) {
    DescSurface = BackSurface;
    Picture = g_lanterns[kind];
    DX = kind * step + step / 2 - g_lanterns[kind]->Rect.right / 2;
    DY = y;
    Param1 = 1;  // keyed, with the picture's edges
    vek_BltFast();
  }
  captions(frame, step, y + 110);
}

}  // namespace

Scene edges_scene() {
  return {"edges",
          "one lantern edged six ways: none, mask file, mask picture, muted band, amended, imported",
          start, draw, finish};
}

}  // namespace showcase
