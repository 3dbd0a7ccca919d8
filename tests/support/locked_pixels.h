// A surface locked whole for the lifetime of the object, and its pixels read and written
// as stored: 1 to 4 bytes, least significant first. Header-only, on Win32 and the standard
// library alone, so that every test program shares it: the library's tests, the platform's
// (which link the platform only) and the Windows test program (which links ZORUVU.dll only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#include <ddraw.h>
#else
#include <zoruvu_platform/ddraw.h>
#endif

namespace zoruvu_test {

class LockedPixels {
 public:
  explicit LockedPixels(IDirectDrawSurface* surface, DWORD flags = DDLOCK_WAIT) : surface_(surface) {
    std::memset(&desc_, 0, sizeof desc_);
    desc_.dwSize = sizeof desc_;
    result_ = surface ? surface->Lock(nullptr, &desc_, flags, nullptr) : DDERR_INVALIDPARAMS;
  }
  ~LockedPixels() {
    if (ok()) surface_->Unlock(desc_.lpSurface);
  }
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;

  bool ok() const { return result_ == DD_OK; }
  HRESULT result() const { return result_; }
  const DDSURFACEDESC& desc() const { return desc_; }
  int width() const { return static_cast<int>(desc_.dwWidth); }
  int height() const { return static_cast<int>(desc_.dwHeight); }
  int bytes() const { return static_cast<int>(desc_.ddpfPixelFormat.dwRGBBitCount / 8); }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

  uint8_t* at(int x, int y) const {
    return static_cast<uint8_t*>(desc_.lpSurface) + static_cast<ptrdiff_t>(y) * desc_.lPitch +
           static_cast<ptrdiff_t>(x) * bytes();
  }
  uint32_t get(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, at(x, y), static_cast<size_t>(bytes()));
    return v;
  }
  // Stores as many bytes of v as a pixel holds.
  void set(int x, int y, uint32_t v) const { std::memcpy(at(x, y), &v, static_cast<size_t>(bytes())); }
  void fill(uint32_t v) const {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) set(x, y, v);
  }

  // Every row's pixel bytes, top row first, without the padding.
  std::vector<uint8_t> rows() const {
    std::vector<uint8_t> out;
    const size_t row = static_cast<size_t>(width()) * bytes();
    for (int y = 0; y < height(); ++y) out.insert(out.end(), at(0, y), at(0, y) + row);
    return out;
  }
  // Every pixel in row order.
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(width()) * height());
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) out.push_back(get(x, y));
    return out;
  }

 private:
  IDirectDrawSurface* surface_;
  DDSURFACEDESC desc_;
  HRESULT result_;
};

}  // namespace zoruvu_test
