// Text on several threads at once with shared faces: six threads draw the same lines, in
// different orders, through one font handle and through fonts of their own that ask for
// the same face, each into a surface of its own, while the face's glyphs, fallback faces
// and line cache are filled for the first time. Every thread's pixels must be those a
// fresh face gives on one thread afterwards. Built also with ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/formats.h"
#include "support/surface_fixture.h"
#include "support/surface_pixels.h"

namespace zoruvu_test {
namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 8;
constexpr int kWidth = 120, kHeight = 24;

struct Line {
  BYTE charset;
  const char* text;
};

// Latin lines, and lines whose characters come from fallback faces.
const Line kLines[] = {
    {ANSI_CHARSET, "The quick brown fox"},
    {ANSI_CHARSET, "jumps over 13 lazy dogs"},
    {ANSI_CHARSET, "Caf\xe9 na\xefve \xc5ngstr\xf6m"},
    {CHINESEBIG5_CHARSET, "\xa7\x41\xa6\x6e \xa5\x40\xac\xc9"},
    {SHIFTJIS_CHARSET, "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd"},
    {RUSSIAN_CHARSET, "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0"},
};
constexpr int kLineCount = static_cast<int>(sizeof kLines / sizeof kLines[0]);

LOGFONTA logfont_for(BYTE charset) {
  LOGFONTA lf{};
  lf.lfHeight = -14;
  lf.lfCharSet = charset;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  return lf;
}

class TextThreads : public SurfaceTest {
 protected:
  // Line `i` drawn at (2, 2) in black on white into `surface` with `font`.
  static std::vector<uint8_t> draw(IDirectDrawSurface* surface, HFONT font, int i) {
    fill(surface, [](int, int) { return 0xFFFFu; });
    HDC dc = nullptr;
    if (surface->GetDC(&dc) != DD_OK) return {};
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const char* text = kLines[i].text;
    if (i % 2)
      TextOutA(dc, 2, 2, text, static_cast<int>(std::strlen(text)));
    else
      ExtTextOutA(dc, 2, 2, ETO_CLIPPED, nullptr, text, static_cast<UINT>(std::strlen(text)), nullptr);
    SelectObject(dc, previous);
    surface->ReleaseDC(dc);
    return pixel_bytes(surface);
  }
};

TEST_F(TextThreads, SharedFacesDrawEveryLineAsOneThreadDoes) {
  // One font per character set, shared by every thread.
  std::vector<HFONT> shared;
  for (const Line& line : kLines) {
    const LOGFONTA lf = logfont_for(line.charset);
    shared.push_back(CreateFontIndirectA(&lf));
    ASSERT_NE(shared.back(), nullptr);
  }
  std::vector<IDirectDrawSurface*> surfaces;
  for (int t = 0; t < kThreads; ++t) surfaces.push_back(make_surface(kWidth, kHeight, kRgb565));

  // drawn[t][i]: thread t's pixels of line i (the last round's).
  std::vector<std::vector<std::vector<uint8_t>>> drawn(kThreads, std::vector<std::vector<uint8_t>>(kLineCount));
  std::atomic<int> unstable{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Odd threads make fonts of their own for the same faces.
      std::vector<HFONT> own;
      for (const Line& line : kLines) {
        const LOGFONTA lf = logfont_for(line.charset);
        own.push_back(t % 2 ? CreateFontIndirectA(&lf) : nullptr);
      }
      for (int round = 0; round < kRounds; ++round)
        for (int k = 0; k < kLineCount; ++k) {
          const int i = (k + t) % kLineCount;
          std::vector<uint8_t> pixels = draw(surfaces[t], own[i] ? own[i] : shared[i], i);
          if (round > 0 && pixels != drawn[t][i]) ++unstable;
          drawn[t][i] = std::move(pixels);
        }
      for (HFONT f : own)
        if (f) DeleteObject(f);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(unstable, 0) << "a thread drew one line differently from round to round";

  // A fresh face (every font of the first is gone) on this thread alone.
  for (HFONT f : shared) DeleteObject(f);
  for (int i = 0; i < kLineCount; ++i) {
    const LOGFONTA lf = logfont_for(kLines[i].charset);
    HFONT fresh = CreateFontIndirectA(&lf);
    const std::vector<uint8_t> expected = draw(surfaces[0], fresh, i);
    DeleteObject(fresh);
    int inked = 0;
    for (size_t b = 0; b + 1 < expected.size(); b += 2) inked += expected[b] != 0xFF || expected[b + 1] != 0xFF;
    EXPECT_GT(inked, 0) << "line " << i << " draws nothing";
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(drawn[t][i], expected) << "thread " << t << ", line " << i;
  }
}

}  // namespace
}  // namespace zoruvu_test
