#include "support/surface_pixels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zoruvu_test {
namespace {

// The surface locked for the lifetime of the object; a failed lock is a test failure.
class Locked {
 public:
  explicit Locked(IDirectDrawSurface* surface) : surface_(surface) {
    std::memset(&desc_, 0, sizeof desc_);
    desc_.dwSize = sizeof desc_;
    ok_ = surface->Lock(nullptr, &desc_, DDLOCK_WAIT, nullptr) == DD_OK;
    EXPECT_TRUE(ok_) << "the surface would not lock";
  }
  ~Locked() {
    if (ok_) surface_->Unlock(desc_.lpSurface);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  bool ok() const { return ok_; }
  int width() const { return static_cast<int>(desc_.dwWidth); }
  int height() const { return static_cast<int>(desc_.dwHeight); }
  int bytes() const { return static_cast<int>(desc_.ddpfPixelFormat.dwRGBBitCount / 8); }
  uint8_t* at(int x, int y) const {
    return static_cast<uint8_t*>(desc_.lpSurface) + static_cast<ptrdiff_t>(y) * desc_.lPitch +
           static_cast<ptrdiff_t>(x) * bytes();
  }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

 private:
  IDirectDrawSurface* surface_;
  DDSURFACEDESC desc_;
  bool ok_;
};

uint32_t load(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

void store(uint8_t* p, int bytes, uint32_t v) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

DDSURFACEDESC offscreen_desc(int w, int h, const Format& f) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.dwWidth = static_cast<DWORD>(w);
  d.dwHeight = static_cast<DWORD>(h);
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  d.ddpfPixelFormat.dwFlags = f.bits == 8 ? (DDPF_PALETTEINDEXED8 | DDPF_RGB) : DDPF_RGB;
  d.ddpfPixelFormat.dwRGBBitCount = f.bits;
  d.ddpfPixelFormat.dwRBitMask = f.red;
  d.ddpfPixelFormat.dwGBitMask = f.green;
  d.ddpfPixelFormat.dwBBitMask = f.blue;
  return d;
}

DDSURFACEDESC describe(IDirectDrawSurface* surface) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  EXPECT_EQ(surface->GetSurfaceDesc(&d), DD_OK);
  return d;
}

::testing::AssertionResult pixel_format_is(const DDPIXELFORMAT& format, const Format& f) {
  const bool indexed = (format.dwFlags & DDPF_PALETTEINDEXED8) != 0;
  if (format.dwRGBBitCount == f.bits && indexed == (f.bits == 8) &&
      (indexed || (format.dwRBitMask == f.red && format.dwGBitMask == f.green &&
                   format.dwBBitMask == f.blue)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "in " << format.dwRGBBitCount << "-bit " << (indexed ? "palette indices" : "rgb") << std::hex
         << " 0x" << format.dwRBitMask << "/0x" << format.dwGBitMask << "/0x" << format.dwBBitMask
         << ", not in " << f.name;
}

::testing::AssertionResult in_format(IDirectDrawSurface* surface, const Format& f) {
  return pixel_format_is(describe(surface).ddpfPixelFormat, f);
}

void fill(IDirectDrawSurface* surface, const PixelAt& at) {
  Locked s(surface);
  if (!s.ok()) return;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) store(s.at(x, y), s.bytes(), at(x, y));
}

uint32_t pixel(IDirectDrawSurface* surface, int x, int y) {
  Locked s(surface);
  if (!s.ok()) return 0xDEADBEEF;
  if (!s.contains(x, y)) {
    ADD_FAILURE() << "no pixel at " << x << ", " << y;
    return 0xDEADBEEF;
  }
  return load(s.at(x, y), s.bytes());
}

void set_pixel(IDirectDrawSurface* surface, int x, int y, uint32_t value) {
  Locked s(surface);
  if (!s.ok()) return;
  if (!s.contains(x, y)) {
    ADD_FAILURE() << "no pixel at " << x << ", " << y;
    return;
  }
  store(s.at(x, y), s.bytes(), value);
}

std::vector<uint8_t> pixel_bytes(IDirectDrawSurface* surface) {
  Locked s(surface);
  std::vector<uint8_t> out;
  if (!s.ok()) return out;
  const size_t row = static_cast<size_t>(s.width()) * s.bytes();
  for (int y = 0; y < s.height(); ++y) out.insert(out.end(), s.at(0, y), s.at(0, y) + row);
  return out;
}

std::vector<uint32_t> all_pixels(IDirectDrawSurface* surface) {
  Locked s(surface);
  std::vector<uint32_t> out;
  if (!s.ok()) return out;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) out.push_back(load(s.at(x, y), s.bytes()));
  return out;
}

DDCOLORKEY source_key(IDirectDrawSurface* surface, HRESULT* result) {
  DDCOLORKEY k{0xDEADBEEF, 0xDEADBEEF};
  const HRESULT r = surface->GetColorKey(DDCKEY_SRCBLT, &k);
  if (result) *result = r;
  return k;
}

void set_source_key(IDirectDrawSurface* surface, DWORD key) {
  DDCOLORKEY k{key, key};
  EXPECT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &k), DD_OK);
}

uint32_t pattern_pixel(int x, int y) {
  return static_cast<uint32_t>(x * 0x010203 + y * 0x0A0B0C + 0x050607) * 2654435761u >> 7;
}

}  // namespace zoruvu_test
