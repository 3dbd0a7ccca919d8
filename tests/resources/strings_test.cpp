// LoadStringA over the fixture's string table: the ANSI text of each string, cut to the
// buffer with its terminator, in the machine's code page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/fixtures/resource.h"
#include "support/code_page.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

class StringTable : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }

  static void set_code_page(UINT code_page) { zoruvu_test::use_ansi_code_page(code_page); }
};

struct StringCase {
  const char* what;
  UINT id;
  int buffer_size;
  int expected_result;
  const char* expected_text;
};

TEST_F(StringTable, CopiesAndCutsToTheBuffer) {
  const StringCase cases[] = {
      {"whole string", IDS_TITLE, 64, 11, "Star Runner"},
      {"exactly fits with its terminator", IDS_TITLE, 12, 11, "Star Runner"},
      {"cut one short", IDS_TITLE, 11, 10, "Star Runne"},
      {"room for the terminator only", IDS_TITLE, 1, 0, ""},
      {"escapes and doubled quotes", IDS_ESCAPES, 64, 29, "tab\there \"quoted\" back\\slashA"},
      {"script text in its code page", IDS_ACCENTED, 64, 4, "caf\xe9"},
      {"the last id of the last block", IDS_LAST, 64, 4, "last"},
      {"an id without a string in a block that has strings", 3, 64, 0, ""},
      {"an id in a block that has none", 1000, 64, 0, ""},
  };
  for (const StringCase& c : cases) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), c.id, buffer, c.buffer_size), c.expected_result)
        << c.what;
    EXPECT_STREQ(buffer, c.expected_text) << c.what;
  }
}

TEST_F(StringTable, MissingStringSaysSo) {
  char buffer[8] = "x";
  SetLastError(0);
  EXPECT_EQ(LoadStringA(nullptr, 1000, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(LoadStringA(nullptr, 3, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(StringTable, BadBufferIsRefusedAndLeftAlone) {
  char buffer[4] = "abc";
  EXPECT_EQ(LoadStringA(nullptr, IDS_TITLE, buffer, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(LoadStringA(nullptr, IDS_TITLE, nullptr, 10), 0);
  EXPECT_EQ(LoadStringA(nullptr, IDS_TITLE, buffer, -5), 0);
}

// Strings are kept as UTF-16 and given in the machine's code page: characters it lacks
// become '?', and a cut never splits a double-byte character.
TEST_F(StringTable, ConvertsToTheMachinesCodePage) {
  char buffer[16];
  set_code_page(932);  // Shift-JIS: each of the three characters takes two bytes
  EXPECT_EQ(LoadStringA(nullptr, IDS_JAPANESE, buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "\x93\xfa\x96\x7b\x8c\xea");
  EXPECT_EQ(LoadStringA(nullptr, IDS_JAPANESE, buffer, 6), 4) << "the third character does not fit";
  EXPECT_STREQ(buffer, "\x93\xfa\x96\x7b");
  set_code_page(1252);
  EXPECT_EQ(LoadStringA(nullptr, IDS_JAPANESE, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "???");
}

}  // namespace
