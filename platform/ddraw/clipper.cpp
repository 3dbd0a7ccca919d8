#include "ddraw/clipper.h"

#include <algorithm>
#include <cstring>

#include "kernel/faults.h"
#include "zoruvu_platform/user.h"

namespace zp::ddraw {
namespace {

bool intersect(const RECT& a, const RECT& b, RECT* out) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return out->left < out->right && out->top < out->bottom;
}

}  // namespace

bool window_screen_rect(HWND window, RECT* rect) {
  RECT client;
  if (!window || !GetClientRect(window, &client)) return false;
  POINT origin{0, 0};
  if (!ClientToScreen(window, &origin)) return false;
  rect->left = origin.x + client.left;
  rect->top = origin.y + client.top;
  rect->right = origin.x + client.right;
  rect->bottom = origin.y + client.bottom;
  return true;
}

HRESULT Clipper::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDirectDrawClipper) {
    AddRef();
    *object = this;
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Clipper::AddRef() { return ++refs_; }

ULONG Clipper::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT Clipper::current_rects(std::vector<RECT>* rects) const {
  rects->clear();
  if (window_) {
    RECT screen;
    // A window that no longer exists covers nothing.
    if (window_screen_rect(window_, &screen)) rects->push_back(screen);
    return DD_OK;
  }
  if (!has_list_) return DDERR_NOCLIPLIST;
  *rects = list_;
  return DD_OK;
}

// With a null `rect` the whole list is returned, else its intersection with `rect`. With a
// null `clip_list` only the size the data needs is stored in *size.
HRESULT Clipper::GetClipList(LPRECT rect, LPRGNDATA clip_list, LPDWORD size) {
  if (!size) return DDERR_INVALIDPARAMS;
  std::vector<RECT> rects;
  if (const HRESULT result = current_rects(&rects); result != DD_OK) return result;
  if (rect) {
    std::vector<RECT> limited;
    for (const RECT& r : rects) {
      RECT part;
      if (intersect(r, *rect, &part)) limited.push_back(part);
    }
    rects.swap(limited);
  }
  const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  if (!clip_list) {
    *size = needed;
    return DD_OK;
  }
  if (*size < needed) {
    *size = needed;
    return DDERR_REGIONTOOSMALL;
  }
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header.rcBound = RECT{0, 0, 0, 0};
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    RECT& bound = header.rcBound;
    if (i == 0) {
      bound = r;
    } else {
      bound = RECT{std::min(bound.left, r.left), std::min(bound.top, r.top),
                   std::max(bound.right, r.right), std::max(bound.bottom, r.bottom)};
    }
  }
  auto* bytes = reinterpret_cast<BYTE*>(clip_list);
  std::memcpy(bytes, &header, sizeof(header));
  if (!rects.empty())
    std::memcpy(bytes + sizeof(RGNDATAHEADER), rects.data(), rects.size() * sizeof(RECT));
  *size = needed;
  return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* window) {
  if (!window) return DDERR_INVALIDPARAMS;
  *window = window_;
  return DD_OK;
}

HRESULT Clipper::Initialize(LPDIRECTDRAW, DWORD) { return DDERR_ALREADYINITIALIZED; }

HRESULT Clipper::IsClipListChanged(BOOL* changed) {
  if (!changed) return DDERR_INVALIDPARAMS;
  *changed = FALSE;
  return DD_OK;
}

// Takes a copy of the rectangles of `clip_list` (RDH_RECTANGLES); a null list removes it.
// A clipper that follows a window refuses a list.
HRESULT Clipper::SetClipList(LPRGNDATA clip_list, DWORD flags) {
  if (flags != 0) return DDERR_INVALIDPARAMS;
  if (window_) return DDERR_CLIPPERISUSINGHWND;
  if (!clip_list) {
    has_list_ = false;
    list_.clear();
    return DD_OK;
  }
  RGNDATAHEADER header;
  std::memcpy(&header, clip_list, sizeof(header));
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES)
    return DDERR_INVALIDCLIPLIST;
  // The list's length cannot be checked against the caller's buffer; a count no real region
  // reaches is refused rather than read.
  constexpr DWORD kMaxRects = 1u << 20;
  if (header.nCount > kMaxRects) return DDERR_INVALIDCLIPLIST;
  if (header.nRgnSize != 0 && header.nRgnSize < header.nCount * sizeof(RECT))
    return DDERR_INVALIDCLIPLIST;
  std::vector<RECT> rects(header.nCount);
  if (header.nCount != 0) {
    std::memcpy(rects.data(), reinterpret_cast<const BYTE*>(clip_list) + sizeof(RGNDATAHEADER),
                header.nCount * sizeof(RECT));
  }
  for (const RECT& r : rects) {
    if (r.left > r.right || r.top > r.bottom) return DDERR_INVALIDCLIPLIST;
  }
  list_.swap(rects);
  has_list_ = true;
  return DD_OK;
}

// Follows `window` from now on (a null window stops following); any clip list is dropped.
HRESULT Clipper::SetHWnd(DWORD flags, HWND window) {
  if (should_fail(ZP_OP_SET_HWND)) return DDERR_GENERIC;
  if (flags != 0) return DDERR_INVALIDPARAMS;
  if (window && !IsWindow(window)) return DDERR_INVALIDPARAMS;
  window_ = window;
  has_list_ = false;
  list_.clear();
  return DD_OK;
}

}  // namespace zp::ddraw
