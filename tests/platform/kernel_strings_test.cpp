// The memory macros, the lstr* calls and wsprintfA, against what Win32 documents for them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

TEST(MemoryMacros, FillCopyMoveAndZero) {
  char bytes[8] = "abcdefg";
  FillMemory(bytes, 3, 'x');
  EXPECT_STREQ(bytes, "xxxdefg");
  CopyMemory(bytes + 4, "12", 2);
  EXPECT_STREQ(bytes, "xxxd12g");
  MoveMemory(bytes + 1, bytes, 5);  // overlapping
  EXPECT_STREQ(bytes, "xxxxd1g");
  ZeroMemory(bytes + 2, 5);
  EXPECT_EQ(std::memcmp(bytes, "xx\0\0\0\0\0", 8), 0);
}

TEST(StringCopies, LengthsCopiesAndAppends) {
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenA(""), 0);
  EXPECT_EQ(lstrlenA("hero.bmp"), 8);
  EXPECT_EQ(lstrlen("abc"), 3);

  char buffer[16];
  EXPECT_EQ(lstrcpyA(buffer, "score"), buffer);
  EXPECT_STREQ(buffer, "score");
  EXPECT_EQ(lstrcatA(buffer, ": 10"), buffer);
  EXPECT_STREQ(buffer, "score: 10");
  EXPECT_EQ(lstrcpyA(nullptr, "x"), nullptr);
  EXPECT_EQ(lstrcpyA(buffer, nullptr), nullptr);
  EXPECT_EQ(lstrcatA(nullptr, "x"), nullptr);
}

TEST(StringCopies, BoundedCopyAlwaysEndsWithNul) {
  struct Case {
    const char* source;
    int length;
    const char* expected;
  };
  const Case cases[] = {
      {"player", 16, "player"},  // fits
      {"player", 7, "player"},   // exactly, with its NUL
      {"player", 4, "pla"},      // length - 1 bytes and the NUL
      {"player", 1, ""},         // only the NUL
  };
  for (const Case& c : cases) {
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(lstrcpynA(buffer, c.source, c.length), buffer);
    EXPECT_STREQ(buffer, c.expected) << c.source << ", " << c.length;
    EXPECT_EQ(buffer[c.length], '#') << "nothing written past `length` bytes";
  }
  char untouched[4] = "abc";
  EXPECT_EQ(lstrcpynA(untouched, "xyz", 0), untouched);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(lstrcpyn(untouched, nullptr, 4), nullptr);
}

// Word sort: symbols < digits < letters; letters alphabetically whatever their case, with
// accents after the plain letter and lower case before upper case as tie-breaks; hyphens
// and apostrophes count last.
TEST(StringComparisons, OrderAsWin32WordSort) {
  zp_reset();  // code page 1252
  struct Case {
    const char* first;
    const char* second;
    int case_sensitive;  // the sign of lstrcmpA
    int ignoring_case;   // the sign of lstrcmpiA
  };
  const Case cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1},
      {"", "a", -1, -1},
      {nullptr, "", 0, 0},
      {"a", "A", -1, 0},       // lower before upper, equal ignoring case
      {"a", "B", -1, -1},      // alphabetical first, unlike a byte compare ('a' > 'B')
      {"Zebra", "apple", 1, 1},
      {"ABC", "abd", -1, -1},
      {"Abc", "abc", 1, 0},
      {"coop", "co-op", -1, -1},  // hyphens weigh last: together, the plain word first
      {"co-op", "cop", -1, -1},
      {"its", "it's", -1, -1},
      {"!", "0", -1, -1},         // symbols before digits
      {"9", "a", -1, -1},         // digits before letters
      {"_x", "ax", -1, -1},
      {"e", "\xE9", -1, -1},      // e before é
      {"\xE9", "f", -1, -1},      // é before f
      {"\xC9", "\xE9", 1, 0},     // É after é, equal ignoring case
      {"\xE9t\xE9", "ete", 1, 1},
  };
  for (const Case& c : cases) {
    const std::string names = std::string(c.first ? c.first : "(null)") + " / " + c.second;
    const int sensitive = lstrcmpA(c.first, c.second);
    const int insensitive = lstrcmpiA(c.first, c.second);
    EXPECT_EQ((sensitive > 0) - (sensitive < 0), c.case_sensitive) << names;
    EXPECT_EQ((insensitive > 0) - (insensitive < 0), c.ignoring_case) << names;
    const int reversed = lstrcmp(c.second, c.first);
    EXPECT_EQ((reversed > 0) - (reversed < 0), -c.case_sensitive) << names << " reversed";
  }
}

std::string formatted(const char* format, ...) {
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  const int count = wvsprintfA(buffer, format, arguments);
  va_end(arguments);
  EXPECT_EQ(count, static_cast<int>(std::strlen(buffer))) << format;
  return buffer;
}

TEST(FormattedText, NumbersCharactersAndStrings) {
  const WCHAR wide[] = {'H', 'e', 'r', 'o', 0xE9, 0};
  struct Case {
    std::string got;
    const char* expected;
  };
  const Case cases[] = {
      {formatted("%d %i %u", -42, 17, 3000000000u), "-42 17 3000000000"},
      {formatted("%ld %lu %lx %lX", -7, 4294967295u, 0xBEEFu, 0xBEEFu), "-7 4294967295 beef BEEF"},
      {formatted("%x %X %#x %#X", 255, 255, 255, 255), "ff FF 0xff 0XFF"},
      {formatted("[%5d] [%-5d] [%05d] [%-05d]", 42, 42, 42, 42), "[   42] [42   ] [00042] [42   ]"},
      {formatted("[%05d] [%.4d] [%8.3d]", -42, 7, 7), "[-0042] [0007] [     007]"},
      {formatted("[%#06x]", 42), "[0x002a]"},
      {formatted("%hd %hu", 70000, 70000), "4464 4464"},
      {formatted("%c%c%c", 'a', 0, 'b'), "ab"},  // a character of 0 prints nothing
      {formatted("%hc %lc %C", 'n', static_cast<WCHAR>(0xE9), static_cast<WCHAR>('w')), "n \xE9 w"},
      {formatted("[%s] [%10s] [%-6s] [%.3s]", "ok", "right", "left", "truncated"),
       "[ok] [     right] [left  ] [tru]"},
      {formatted("%s", static_cast<const char*>(nullptr)), "(null)"},
      {formatted("%hs and %ls and %S", "narrow", wide, wide), "narrow and Hero\xE9 and Hero\xE9"},
      {formatted("100%% %f %e", 1.5, 2.5), "100% f e"},  // no floating point
      {formatted("%Ix", static_cast<UINT_PTR>(0xABC)), "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  char pointer[32];
  wsprintfA(pointer, "%p", reinterpret_cast<void*>(0x1A2B));
  EXPECT_EQ(std::strlen(pointer), 2 * sizeof(void*));
  EXPECT_STREQ(pointer + std::strlen(pointer) - 4, "1A2B");
}

TEST(FormattedText, OutputStopsAt1024BytesWithItsNul) {
  const std::string long_text(3000, 'z');
  char buffer[3100];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(wsprintfA(buffer, "%s%s", long_text.c_str(), "tail"), 1023);
  EXPECT_EQ(buffer[1022], 'z');
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], '#');
  // Plain text counts against the bound too.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(wsprintf(buffer, long_text.c_str()), 1023);
  EXPECT_EQ(buffer[1023], '\0');
}

}  // namespace
