// CharUpperA, CharLowerA and their counted forms, in the ANSI code page, as Win32 documents
// them: a string is changed in place, a "pointer" whose high-order bits are zero is one
// character, and letters change only where the code page has their other case.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/code_page.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

class CharCaseTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }

  static void use_code_page(UINT code_page) { zoruvu_test::use_ansi_code_page(code_page); }
};

LPSTR as_character(unsigned char c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)); }
unsigned char character_of(LPSTR result) {
  return static_cast<unsigned char>(reinterpret_cast<uintptr_t>(result));
}

TEST_F(CharCaseTest, StringsInWindows1252) {
  struct Case {
    const char* text;
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {"Hero 1-up!", "HERO 1-UP!", "hero 1-up!"},
      {"caf\xE9 \xC0 la cr\xE8me", "CAF\xC9 \xC0 LA CR\xC8ME", "caf\xE9 \xE0 la cr\xE8me"},
      {"\xFF\x9A\x9C\x9E", "\x9F\x8A\x8C\x8E", "\xFF\x9A\x9C\x9E"},  // ÿšœž and ŸŠŒŽ
      {"stra\xDF" "e \xB5m", "STRA\xDF" "E \xB5M", "stra\xDF" "e \xB5m"},  // ß and µ stay
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string upper = c.text, lower = c.text;
    EXPECT_EQ(CharUpperA(upper.data()), upper.data()) << "the string itself comes back";
    EXPECT_EQ(upper, c.upper) << c.text;
    EXPECT_EQ(CharLowerA(lower.data()), lower.data());
    EXPECT_EQ(lower, c.lower) << c.text;
    std::string round = c.upper;
    CharLower(round.data());
    CharUpper(round.data());
    EXPECT_EQ(round, c.upper) << "the plain names";
  }
}

TEST_F(CharCaseTest, OneCharacterInTheLowWord) {
  struct Case {
    unsigned char c, upper, lower;
  };
  const Case cases[] = {
      {'a', 'A', 'a'}, {'Z', 'Z', 'z'}, {'5', '5', '5'}, {0xE9, 0xC9, 0xE9},
      {0xC9, 0xC9, 0xE9}, {0xFF, 0x9F, 0xFF}, {0xDF, 0xDF, 0xDF}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(character_of(CharUpperA(as_character(c.c))), c.upper) << int{c.c};
    EXPECT_EQ(character_of(CharLowerA(as_character(c.c))), c.lower) << int{c.c};
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(as_character(c.c))) >> 8, 0u)
        << "nothing but the character";
  }
}

TEST_F(CharCaseTest, OtherCodePages) {
  // Windows-1251: Cyrillic letters have both cases in one byte each.
  use_code_page(1251);
  std::string russian = "\xE8\xE3\xF0\xE0 game";  // игра
  CharUpperA(russian.data());
  EXPECT_EQ(russian, "\xC8\xC3\xD0\xC0 GAME");
  // Shift-JIS: a double-byte character's trail byte may be an ASCII letter's code; it stays.
  use_code_page(932);
  std::string japanese = "a\x83\x61z";  // 'a', a katakana whose trail byte is 'a', 'z'
  CharUpperA(japanese.data());
  EXPECT_EQ(japanese, "A\x83\x61Z");
  std::string cut = "\x83";  // a lead byte with nothing after it
  CharUpperA(cut.data());
  EXPECT_EQ(cut, "\x83");
}

TEST_F(CharCaseTest, CountedFormsStopAtTheLength) {
  std::string text("abc\0def", 7);
  EXPECT_EQ(CharUpperBuffA(text.data(), 5), 5u);
  EXPECT_EQ(text, std::string("ABC\0Def", 7)) << "NULs included, nothing past the length";
  EXPECT_EQ(CharLowerBuffA(text.data(), 2), 2u);
  EXPECT_EQ(text, std::string("abC\0Def", 7));
  EXPECT_EQ(CharUpperBuffA(nullptr, 4), 0u);
  use_code_page(950);  // Big5: a lead byte at the end of the count is taken alone
  std::string big5 = "x\xA4\x61";
  EXPECT_EQ(CharUpperBuff(big5.data(), 2), 2u);
  EXPECT_EQ(big5, "X\xA4\x61");
}

}  // namespace
