// IDirectDraw in software: the cooperative level, display modes, capabilities and the
// factory of surfaces, clippers and palettes.
#pragma once

#include <atomic>
#include <memory>

#include "ddraw/surface.h"
#include "zoruvu_platform/ddraw.h"

namespace zp::ddraw {

// Not final: while the trace is on, devices are made as TracedDevice (traced_objects.h).
class Device : public IDirectDraw {
 public:
  // Every device starts with a DeviceState of its own, so state_ is non-null from construction on.
  Device() : state_(std::make_shared<DeviceState>()) {}

  // Under COM rules a successful query adds a reference, which the caller must release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE Compact() override;
  HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper,
                                          IUnknown* outer) override;
  HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                          LPDIRECTDRAWPALETTE* palette,
                                          IUnknown* outer) override;
  HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                          IUnknown* outer) override;
  HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE surface,
                                             LPDIRECTDRAWSURFACE* duplicate) override;
  HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD flags, LPDDSURFACEDESC desc, LPVOID context,
                                             LPDDENUMMODESCALLBACK callback) override;
  HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD flags, LPDDSURFACEDESC desc, LPVOID context,
                                         LPDDENUMSURFACESCALLBACK callback) override;
  HRESULT STDMETHODCALLTYPE FlipToGDISurface() override;
  HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS driver_caps, LPDDCAPS emulation_caps) override;
  HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC desc) override;
  HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD count, LPDWORD codes) override;
  HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE* surface) override;
  HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency) override;
  HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) override;
  HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(LPBOOL in_blank) override;
  HRESULT STDMETHODCALLTYPE Initialize(GUID* guid) override;
  HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override;
  // The display records a single exclusive owner, so at most one device holds exclusive mode at a
  // time, however many devices exist.
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override;
  // The exclusive mode is stored in the shared display state, not in this object, so other devices
  // see the change too.
  HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height,
                                           DWORD bits_per_pixel) override;
  HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event) override;

 protected:
  // Protected, so code outside the class hierarchy can neither delete a device nor put one on the
  // stack. Virtual, so that deleting a derived device through a Device pointer also runs the
  // derived destructor.
  virtual ~Device() = default;

 private:

  // Surface creation (create_surface.cpp); called with display_mutex held.
  HRESULT create_primary(const DDSURFACEDESC& desc, DWORD caps, bool fault, Surface** out);
  // Needs the lock for the same reason as create_primary: the surface registry is a plain vector
  // with no locking of its own.
  HRESULT create_offscreen(const DDSURFACEDESC& desc, DWORD caps, bool fault, Surface** out);
  // Gives up exclusive mode; the desktop mode comes back, which loses video memory.
  void leave_exclusive_mode();
  void cover_screen_with_window(DWORD width, DWORD height);
  void give_window_back();

  // Starts at 1, the reference of whoever creates the device. Atomic because COM callers may add
  // and release references from different threads.
  std::atomic<ULONG> refs_{1};
  // Held by shared_ptr, so the state lives on after the device while another holder keeps a copy.
  // The pointer's count is thread-safe, but the state's contents are not protected by it.
  std::shared_ptr<DeviceState> state_;
};

}  // namespace zp::ddraw
