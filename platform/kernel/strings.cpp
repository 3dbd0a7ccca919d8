// lstrlenA, lstrcpyA, lstrcpynA, lstrcatA and the word-sort comparisons lstrcmpA and
// lstrcmpiA.
#include <cstring>

#include "zoruvu_platform/kernel.h"

namespace zp {
namespace {

// What one byte weighs in the comparison, level by level.
struct Weight {
  int kind = 0;            // 1 symbol, 2 digit, 3 letter, 4 a byte of another code page
  int primary = 0;         // the symbol's code, the digit, the base letter
  int accent = 0;          // 0 for none, else the accented byte itself
  int upper = 0;           // 1 for capitals
  bool ignorable = false;  // hyphens and apostrophes
};

// The base letter (lower case) of each accented letter of Windows-1252 from 0x80 up, or 0.
// Capitals sit 0x20 below their small letters, as in ASCII.
char base_letter_1252(unsigned char c) {
  switch (c) {
    case 0x83:
      return 'f';
    case 0x8A:
    case 0x9A:
      return 's';
    case 0x8C:
    case 0x9C:
      return 'o';
    case 0x8E:
    case 0x9E:
      return 'z';
    case 0x9F:
    case 0xDD:
    case 0xFD:
    case 0xFF:
      return 'y';
    case 0xC7:
    case 0xE7:
      return 'c';
    case 0xD0:
    case 0xF0:
      return 'd';
    case 0xD1:
    case 0xF1:
      return 'n';
    case 0xDF:
      return 's';
    default:
      break;
  }
  const unsigned char small = c >= 0xC0 && c <= 0xDE ? static_cast<unsigned char>(c + 0x20) : c;
  if (small >= 0xE0 && small <= 0xE6) return 'a';
  if (small >= 0xE8 && small <= 0xEB) return 'e';
  if (small >= 0xEC && small <= 0xEF) return 'i';
  if ((small >= 0xF2 && small <= 0xF6) || small == 0xF8) return 'o';
  if (small >= 0xF9 && small <= 0xFC) return 'u';
  return 0;
}

bool is_capital_1252(unsigned char c) {
  return (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F;
}

// The small letter of an accented capital (the accent both share), else the byte itself.
int small_form_1252(unsigned char c) {
  if (!is_capital_1252(c)) return c;
  if (c >= 0xC0) return c + 0x20;
  return c == 0x9F ? 0xFF : c + 0x10;
}

Weight weigh(unsigned char c, bool code_page_1252) {
  Weight w;
  if (c == '-' || c == '\'') {
    w.ignorable = true;
    return w;
  }
  if (c >= '0' && c <= '9') {
    w.kind = 2;
    w.primary = c - '0';
    return w;
  }
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    w.kind = 3;
    w.primary = (c | 0x20) - 'a';
    w.upper = c <= 'Z' ? 1 : 0;
    return w;
  }
  if (c < 0x80) {
    w.kind = 1;
    w.primary = c;
    return w;
  }
  if (code_page_1252) {
    if (const char base = base_letter_1252(c)) {
      w.kind = 3;
      w.primary = base - 'a';
      w.accent = small_form_1252(c);
      w.upper = is_capital_1252(c) ? 1 : 0;
      return w;
    }
    w.kind = 1;
    w.primary = c;
    return w;
  }
  w.kind = 4;
  w.primary = c;
  return w;
}

int sign(int value) { return (value > 0) - (value < 0); }

// Compares the two strings' non-ignorable bytes at one level; 0 when equal there.
template <class Key>
int compare_level(const char* a, const char* b, bool code_page_1252, Key key) {
  for (;;) {
    while (*a && weigh(static_cast<unsigned char>(*a), code_page_1252).ignorable) ++a;
    while (*b && weigh(static_cast<unsigned char>(*b), code_page_1252).ignorable) ++b;
    if (!*a || !*b) return sign((*a != 0) - (*b != 0));
    const int difference = key(weigh(static_cast<unsigned char>(*a), code_page_1252)) -
                           key(weigh(static_cast<unsigned char>(*b), code_page_1252));
    if (difference != 0) return sign(difference);
    ++a;
    ++b;
  }
}

int ignorable_count(const char* s) {
  int count = 0;
  for (; *s; ++s) count += (*s == '-' || *s == '\'') ? 1 : 0;
  return count;
}

int compare_words(const char* a, const char* b, bool ignore_case) {
  if (!a) a = "";
  if (!b) b = "";
  const bool code_page_1252 = GetACP() == 1252;
  if (int r = compare_level(a, b, code_page_1252,
                            [](const Weight& w) { return w.kind * 256 + w.primary; }))
    return r;
  if (int r = compare_level(a, b, code_page_1252, [](const Weight& w) { return w.accent; }))
    return r;
  if (!ignore_case) {
    if (int r = compare_level(a, b, code_page_1252, [](const Weight& w) { return w.upper; }))
      return r;
  }
  if (int r = sign(ignorable_count(a) - ignorable_count(b))) return r;
  // Equal at every level: the hyphens and apostrophes stand in different places, or the
  // strings are the same (for lstrcmpiA, the same but for case).
  for (; *a || *b; ++a, ++b) {
    const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    const bool x_ignorable = x == '-' || x == '\'', y_ignorable = y == '-' || y == '\'';
    if (x_ignorable != y_ignorable) return x_ignorable ? 1 : -1;
    if (x_ignorable && x != y) return sign(x - y);
  }
  return 0;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API int WINAPI lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

ZP_API LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source) {
  if (!destination || !source) return nullptr;
  return std::strcpy(destination, source);
}

ZP_API LPSTR WINAPI lstrcpynA(LPSTR destination, LPCSTR source, int length) {
  if (!destination || !source) return nullptr;
  if (length <= 0) return destination;
  const size_t room = static_cast<size_t>(length) - 1;
  const size_t count = strnlen(source, room);
  std::memcpy(destination, source, count);
  destination[count] = '\0';
  return destination;
}

ZP_API LPSTR WINAPI lstrcatA(LPSTR destination, LPCSTR source) {
  if (!destination || !source) return nullptr;
  return std::strcat(destination, source);
}

ZP_API int WINAPI lstrcmpA(LPCSTR first, LPCSTR second) {
  return zp::compare_words(first, second, false);
}

ZP_API int WINAPI lstrcmpiA(LPCSTR first, LPCSTR second) {
  return zp::compare_words(first, second, true);
}

}  // extern "C"
