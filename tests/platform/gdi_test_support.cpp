/*
 * Lets a test draw through a DC and then examine the very bytes the drawing reached. The
 * constructor lays out rows of a known fill byte with guard bytes after each, describes them to
 * create_surface_dc and holds the DC until destruction. The pixel readers and the guard check go
 * straight to that storage, not through the DC, so they show what was really written. Small mask
 * helpers give the shift and width of a channel for converting between raw values and 8-bit
 * colour. Region rectangles are fetched separately, with their header checked on the way.
 */
#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gdi_test {

namespace {

int bytes_of(const SurfaceFormat& f) { return static_cast<int>(f.bits_per_pixel / 8); }

// Adding max / 2 before dividing rounds to the nearest level: 16 of 31 gives (4080 + 15) / 31 =
// 132. `bits` must be at least 1, or max is zero.
uint32_t widen(uint32_t v, int bits) {
  uint32_t max = (1u << bits) - 1;
  return (v * 255 + max / 2) / max;
}

// Position of the lowest set bit, 5 for 0x07E0; a zero mask gives 0 instead of looping on.
int shift_of(DWORD mask) {
  int s = 0;
  while (mask && !((mask >> s) & 1)) ++s;
  return s;
}

// Counts the unbroken run of ones from the lowest set bit, so 0x07E0 gives 6 and a zero mask 0.
int bits_of(DWORD mask) {
  int n = 0;
  for (DWORD m = mask >> shift_of(mask); m & 1; m >>= 1) ++n;
  return n;
}

}  // namespace

TestSurface::TestSurface(const SurfaceFormat& format, LONG width, LONG height, uint8_t fill)
    : format_(format), fill_(fill) {
  // The pitch is not rounded up: three 24-bit pixels make 9 + 16 = 25 bytes, so rows can start at
  // odd offsets.
  LONG pitch = width * bytes_of(format) + static_cast<LONG>(kGuard);
  storage_.assign(static_cast<size_t>(pitch) * height, fill);
  // memory_ points into storage_, which must not be resized from here on.
  memory_.bits = storage_.data();
  memory_.pitch = pitch;
  memory_.width = width;
  memory_.height = height;
  memory_.bits_per_pixel = format.bits_per_pixel;
  memory_.red_mask = format.red_mask;
  memory_.green_mask = format.green_mask;
  memory_.blue_mask = format.blue_mask;
  // Entry 37 of the cube is 0x330033, and the ramp runs from 0 at entry 216 to 0xEAEAEA at 255.
  if (format.bits_per_pixel == 8) {
    // 6x6x6 colour cube, then a grey ramp.
    for (int i = 0; i < 216; ++i)
      palette[i] = static_cast<DWORD>(((i / 36) * 51) << 16 | ((i / 6 % 6) * 51) << 8 | (i % 6) * 51);
    for (int i = 216; i < 256; ++i) palette[i] = static_cast<DWORD>((i - 216) * 6) * 0x010101u;
    memory_.palette = palette;
  }
  // Comes last, once the masks and the palette are in place in memory_.
  dc_ = zp::create_surface_dc(memory_);
}

// The destructor body runs before the members go, so the DC is released while its pixels still
// exist.
TestSurface::~TestSurface() { zp::release_surface_dc(dc_); }

uint32_t TestSurface::pixel(LONG x, LONG y) const {
  const uint8_t* p = storage_.data() + static_cast<size_t>(y) * memory_.pitch + x * bytes_of(format_);
  // Starting from zero keeps the upper bytes clear when fewer than four are copied, as with 24-bit
  // pixels.
  uint32_t v = 0;
  std::memcpy(&v, p, static_cast<size_t>(bytes_of(format_)));
  return v;
}

void TestSurface::set_pixel(LONG x, LONG y, uint32_t v) {
  uint8_t* p = storage_.data() + static_cast<size_t>(y) * memory_.pitch + x * bytes_of(format_);
  std::memcpy(p, &v, static_cast<size_t>(bytes_of(format_)));
}

uint32_t TestSurface::rgb(LONG x, LONG y) const {
  uint32_t v = pixel(x, y);
  if (format_.bits_per_pixel == 8) return palette[v & 0xFF] & 0xFFFFFF;
  auto channel = [&](DWORD mask) { return widen((v & mask) >> shift_of(mask), bits_of(mask)); };
  return channel(format_.red_mask) << 16 | channel(format_.green_mask) << 8 | channel(format_.blue_mask);
}

// Keeps the top bits of each channel: 0xFF8040 in 5-6-5 is 0xF800 | 0x0400 | 0x0008 = 0xFC08.
uint32_t TestSurface::value_of_rgb(uint32_t rgb) const {
  auto channel = [&](uint32_t c8, DWORD mask) {
    return ((c8 >> (8 - bits_of(mask))) << shift_of(mask)) & mask;
  };
  return channel(rgb >> 16 & 0xFF, format_.red_mask) | channel(rgb >> 8 & 0xFF, format_.green_mask) |
         channel(rgb & 0xFF, format_.blue_mask);
}

bool TestSurface::guards_intact() const {
  for (LONG y = 0; y < memory_.height; ++y) {
    const uint8_t* g = storage_.data() + static_cast<size_t>(y) * memory_.pitch + width() * bytes_of(format_);
    for (size_t i = 0; i < kGuard; ++i)
      if (g[i] != fill_) return false;
  }
  return true;
}

int TestSurface::touched_pixels() const {
  uint32_t untouched = 0;
  // Repeats the fill over one pixel, 0xA5A5 at 16 bits, so a pixel painted with exactly that value
  // counts as untouched.
  std::memset(&untouched, fill_, static_cast<size_t>(bytes_of(format_)));
  int n = 0;
  for (LONG y = 0; y < height(); ++y)
    for (LONG x = 0; x < width(); ++x) n += pixel(x, y) != untouched;
  return n;
}

std::string testdata_dir() { return ZORUVU_TESTDATA_DIR; }

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<RECT> rects_of(HRGN region) {
  // The first call, without a buffer, asks for the size; the second fetches that many bytes.
  DWORD size = GetRegionData(region, 0, nullptr);
  EXPECT_GE(size, sizeof(RGNDATAHEADER));
  std::vector<BYTE> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  EXPECT_EQ(GetRegionData(region, size, data), size);
  EXPECT_EQ(data->rdh.dwSize, sizeof(RGNDATAHEADER));
  EXPECT_EQ(data->rdh.iType, static_cast<DWORD>(RDH_RECTANGLES));
  EXPECT_EQ(data->rdh.nRgnSize, data->rdh.nCount * sizeof(RECT));
  std::vector<RECT> rects(data->rdh.nCount);
  // An empty region has a header and no rectangles, and then there is nothing to copy.
  if (!rects.empty()) std::memcpy(rects.data(), data->Buffer, rects.size() * sizeof(RECT));
  return rects;
}

}  // namespace gdi_test
