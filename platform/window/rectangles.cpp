// The rectangle calls of USER: setting, moving, growing and combining RECTs.
#include <algorithm>
#include <cstdint>

#include "zoruvu_platform/user.h"

namespace {

// 32-bit coordinates wrap on overflow, as Win32's arithmetic does (and without the
// undefined behaviour of a signed overflow).
LONG wrapping_add(LONG a, LONG b) {
  // 2147483647 + 1 gives -2147483648.
  return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
LONG wrapping_sub(LONG a, LONG b) {
  return static_cast<LONG>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Right and bottom lie outside the rectangle, so equal edges already make it empty, as do edges in
// reverse order.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Returns FALSE so that callers can end with it when their result is empty.
BOOL make_empty(LPRECT rect) {
  *rect = RECT{0, 0, 0, 0};
  return FALSE;
}

}  // namespace

extern "C" {

ZP_API BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  // The edges are stored as given; reversed ones are not put in order.
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

ZP_API BOOL WINAPI SetRectEmpty(LPRECT rect) {
  if (!rect) return FALSE;
  make_empty(rect);
  return TRUE;
}

ZP_API BOOL WINAPI CopyRect(LPRECT destination, const RECT* source) {
  if (!destination || !source) return FALSE;
  *destination = *source;
  return TRUE;
}

ZP_API BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = RECT{wrapping_add(rect->left, dx), wrapping_add(rect->top, dy),
               wrapping_add(rect->right, dx), wrapping_add(rect->bottom, dy)};
  return TRUE;
}

ZP_API BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  // Negative amounts shrink, and can turn the edges round: (10, 10, 20, 20) by -6 gives (16, 16,
  // 14, 14), which counts as empty.
  if (!rect) return FALSE;
  *rect = RECT{wrapping_sub(rect->left, dx), wrapping_sub(rect->top, dy),
               wrapping_add(rect->right, dx), wrapping_add(rect->bottom, dy)};
  return TRUE;
}

ZP_API BOOL WINAPI IntersectRect(LPRECT destination, const RECT* first, const RECT* second) {
  if (!destination || !first || !second) return FALSE;
  // Worked out in full before anything is written, so `destination` may be one of the sources.
  // Rectangles that only touch, such as (0, 0, 10, 10) and (10, 0, 20, 10), share nothing.
  const RECT both{std::max(first->left, second->left), std::max(first->top, second->top),
                  std::min(first->right, second->right), std::min(first->bottom, second->bottom)};
  if (empty(*first) || empty(*second) || empty(both)) return make_empty(destination);
  *destination = both;
  return TRUE;
}

ZP_API BOOL WINAPI UnionRect(LPRECT destination, const RECT* first, const RECT* second) {
  if (!destination || !first || !second) return FALSE;
  if (empty(*first) && empty(*second)) return make_empty(destination);
  // An empty rectangle must not stretch the result: (0, 0, 0, 0) with (50, 50, 60, 60) gives the
  // second, not (0, 0, 60, 60).
  if (empty(*first) || empty(*second)) {
    *destination = empty(*first) ? *second : *first;
    return TRUE;
  }
  *destination = RECT{std::min(first->left, second->left), std::min(first->top, second->top),
                      std::max(first->right, second->right),
                      std::max(first->bottom, second->bottom)};
  return TRUE;
}

ZP_API BOOL WINAPI SubtractRect(LPRECT destination, const RECT* first, const RECT* second) {
  if (!destination || !first || !second) return FALSE;
  if (empty(*first)) return make_empty(destination);
  RECT common;
  // Worked on as a copy, so `destination` may be `first` or `second`.
  RECT left = *first;
  if (!IntersectRect(&common, first, second)) {
    *destination = left;
    return TRUE;
  }
  // A band across the whole width cuts from the top or the bottom; one down the whole
  // height, from the left or the right. A band through the middle leaves the bounds whole.
  if (common.left == first->left && common.right == first->right) {
    // (0, 0, 100, 100) less (0, 0, 100, 30) leaves (0, 30, 100, 100).
    if (common.top == first->top) left.top = common.bottom;
    else if (common.bottom == first->bottom) left.bottom = common.top;
  }
  if (common.top == first->top && common.bottom == first->bottom) {
    if (common.left == first->left) left.left = common.right;
    else if (common.right == first->right) left.right = common.left;
  }
  // When `second` covers all of `first`, both cuts above apply: (0, 0, 100, 100) ends as (100,
  // 100, 100, 100), which is empty.
  if (empty(left)) return make_empty(destination);
  *destination = left;
  return TRUE;
}

ZP_API BOOL WINAPI EqualRect(const RECT* first, const RECT* second) {
  if (!first || !second) return FALSE;
  // The coordinates are compared as they are, so two empty rectangles with different edges are not
  // equal.
  return first->left == second->left && first->top == second->top &&
                 first->right == second->right && first->bottom == second->bottom
             ? TRUE
             : FALSE;
}

// A null pointer counts as empty.
ZP_API BOOL WINAPI IsRectEmpty(const RECT* rect) { return !rect || empty(*rect) ? TRUE : FALSE; }

ZP_API BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  if (rect == nullptr) return FALSE;
  // (0, 0, 10, 10) holds (0, 0) and (9, 9) but not (10, 10), so rectangles side by side never
  // share a point.
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                 point.y < rect->bottom
             ? TRUE
             : FALSE;
}

}  // extern "C"
