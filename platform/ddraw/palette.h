// IDirectDrawPalette: 256 entries for 8-bit surfaces.
#pragma once

#include <array>
#include <atomic>

#include "zoruvu_platform/ddraw.h"

namespace zp::ddraw {

// Not final: while the trace is on, palettes are made as TracedPalette (traced_objects.h).
class Palette : public IDirectDrawPalette {
 public:
  explicit Palette(DWORD caps, const PALETTEENTRY* entries);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetCaps(LPDWORD caps) override;
  HRESULT STDMETHODCALLTYPE GetEntries(DWORD flags, DWORD base, DWORD count,
                                       LPPALETTEENTRY entries) override;
  HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW dd, DWORD flags,
                                       LPPALETTEENTRY entries) override;
  HRESULT STDMETHODCALLTYPE SetEntries(DWORD flags, DWORD start, DWORD count,
                                       LPPALETTEENTRY entries) override;

  // Entry i as 0x00RRGGBB.
  DWORD rgb(int i) const;

 protected:
  virtual ~Palette() = default;

 private:

  std::atomic<ULONG> refs_{1};
  DWORD caps_;
  std::array<PALETTEENTRY, 256> entries_{};
};

// The palette an 8-bit surface has before SetPalette: 3-3-2 RGB, each channel scaled to
// 0..255, so index 0 is black and 255 white. As 0x00RRGGBB.
DWORD default_palette_rgb(int index);

}  // namespace zp::ddraw
