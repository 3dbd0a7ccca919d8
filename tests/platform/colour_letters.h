// Pictures of drawn pixels as text, one character per pixel: R red, B blue, G green, W white,
// '.' black (the background), '?' anything else.
#pragma once

#include "zoruvu_platform/windows.h"

namespace colour_letters {

inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

inline char letter_of(COLORREF c) {
  switch (c) {
    case kRed: return 'R';
    case kBlue: return 'B';
    case kGreen: return 'G';
    case kWhite: return 'W';
    case kBlack: return '.';
    default: return '?';
  }
}

}  // namespace colour_letters
