// IDirectDrawClipper: clips the blits of the surface it is attached to, either to a
// window's client area (SetHWnd) or to a list of rectangles (SetClipList). Both are in the
// destination surface's coordinates; for the primary surface these are screen coordinates,
// so a window clipper limits blits to where the window lies on the screen.
#pragma once

#include <atomic>
#include <vector>

#include "zoruvu_platform/ddraw.h"

namespace zp::ddraw {

// Not final: while the trace is on, clippers are made as TracedClipper (traced_objects.h).
class Clipper : public IDirectDrawClipper {
 public:
  Clipper() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetClipList(LPRECT rect, LPRGNDATA clip_list,
                                        LPDWORD size) override;
  HRESULT STDMETHODCALLTYPE GetHWnd(HWND* window) override;
  HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW dd, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE IsClipListChanged(BOOL* changed) override;
  HRESULT STDMETHODCALLTYPE SetClipList(LPRGNDATA clip_list, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE SetHWnd(DWORD flags, HWND window) override;

  // The rectangles blits may touch now, before intersecting with the surface;
  // DDERR_NOCLIPLIST when the clipper has neither a window nor a list.
  HRESULT current_rects(std::vector<RECT>* rects) const;

 protected:
  virtual ~Clipper() = default;

 private:

  std::atomic<ULONG> refs_{1};
  HWND window_ = nullptr;
  bool has_list_ = false;
  std::vector<RECT> list_;
};

// The client area of `window` in screen coordinates; false when it is not a window.
bool window_screen_rect(HWND window, RECT* rect);

}  // namespace zp::ddraw
