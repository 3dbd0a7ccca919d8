/*
 * Holds a 256-entry colour table in a reference-counted COM object and computes the default
 * colours without one. SetEntries stores the new colours before asking the display to present, so
 * the surfaces are redrawn from the updated table.
 */
#include "ddraw/palette.h"

#include <cstring>

#include "ddraw/display.h"

namespace zp::ddraw {

// Reads all 256 entries, so the array must be full-sized. The creator owns the initial reference.
Palette::Palette(DWORD caps, const PALETTEENTRY* entries) : caps_(caps) {
  std::memcpy(entries_.data(), entries, sizeof(PALETTEENTRY) * entries_.size());
}

HRESULT Palette::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDirectDrawPalette) {
    AddRef();
    *object = this;
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Palette::AddRef() { return ++refs_; }

ULONG Palette::Release() {
  const ULONG left = --refs_;
  // Tests the decrement's own result, because another thread may change refs_ afterwards.
  if (left == 0) delete this;
  return left;
}

HRESULT Palette::GetCaps(LPDWORD caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  *caps = caps_;
  return DD_OK;
}

HRESULT Palette::GetEntries(DWORD, DWORD base, DWORD count, LPPALETTEENTRY entries) {
  // Checking base first keeps the subtraction from wrapping: base 250 allows up to 6 entries, and
  // base 256 only a count of 0.
  if (!entries || base > entries_.size() || count > entries_.size() - base)
    return DDERR_INVALIDPARAMS;
  std::memcpy(entries, entries_.data() + base, sizeof(PALETTEENTRY) * count);
  return DD_OK;
}

HRESULT Palette::Initialize(LPDIRECTDRAW, DWORD, LPPALETTEENTRY) {
  return DDERR_ALREADYINITIALIZED;
}

HRESULT Palette::SetEntries(DWORD, DWORD start, DWORD count, LPPALETTEENTRY entries) {
  if (!entries || start > entries_.size() || count > entries_.size() - start)
    return DDERR_INVALIDPARAMS;
  std::memcpy(entries_.data() + start, entries, sizeof(PALETTEENTRY) * count);
  present_palette_change(this);  // a primary's palette changes the screen at once
  return DD_OK;
}

// The index is not checked and must be 0 to 255.
DWORD Palette::rgb(int i) const {
  const PALETTEENTRY& e = entries_[static_cast<size_t>(i)];
  return static_cast<DWORD>(e.peRed) << 16 | static_cast<DWORD>(e.peGreen) << 8 | e.peBlue;
}

// Multiplying before dividing lets the top level reach 255. Index 100 splits into 3, 1 and 0,
// giving 109, 36 and 0, or 0x6D2400.
DWORD default_palette_rgb(int index) {
  const DWORD r = (static_cast<DWORD>(index) >> 5) & 7;
  const DWORD g = (static_cast<DWORD>(index) >> 2) & 7;
  const DWORD b = static_cast<DWORD>(index) & 3;
  return (r * 255 / 7) << 16 | (g * 255 / 7) << 8 | (b * 255 / 3);
}

}  // namespace zp::ddraw
