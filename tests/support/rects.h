// Rectangles compared and shown in test messages. Header-only, on Win32 and the standard
// library alone, so that every test program shares it (see locked_pixels.h).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <zoruvu_platform/wintypes.h>
#endif

namespace zoruvu_test {

inline bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline bool same_rects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same_rect(a[i], b[i])) return false;
  return true;
}

// "{left, top, right, bottom}".
inline std::string describe_rect(const RECT& r) {
  std::string s = "{";
  for (const LONG v : {r.left, r.top, r.right, r.bottom}) {
    if (s.size() > 1) s += ", ";
    s += std::to_string(v);
  }
  return s + "}";
}

inline std::string describe_rects(const std::vector<RECT>& rects) {
  std::string s;
  for (const RECT& r : rects) s += describe_rect(r);
  return s;
}

}  // namespace zoruvu_test
