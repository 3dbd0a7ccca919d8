// MessageBoxA: decoding from the ANSI code page, the record and the answer of a box
// nobody clicks.
#include <gtest/gtest.h>

#include <string>

#include "support/code_page.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Shows boxes through MessageBoxA and reads them back from the record with zp_message_box, by an
// index that counts from 0 in the order shown. zp_reset before and after each test empties the
// record and puts the code page back to 1252, so indices start afresh and a code page chosen in
// one test does not reach the next. The boxes also print to stderr, which the tests capture.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }

  static void use_code_page(UINT code_page) { zoruvu_test::use_ansi_code_page(code_page); }

  struct Shown {
    std::string caption, text;
    UINT style = 0;
  };
  // Copies a record out through local buffers into strings. It uses EXPECT_TRUE because the ASSERT
  // macros return without a value and cannot be used in a function that has a result.
  static Shown shown(int index) {
    char caption[256], text[256];
    Shown box;
    EXPECT_TRUE(zp_message_box(index, caption, sizeof caption, text, sizeof text, &box.style));
    box.caption = caption;
    box.text = text;
    return box;
  }
};

TEST_F(MessageBoxTest, Big5TextIsRecordedAsUtf8) {
  use_code_page(950);
  const char kText[] = "\xB5\x4C\xAA\x6B\xAB\xD8\xA5\xDF\xB0\xEF\xBF\x6E";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, kText, "ZORUVU.dll", MB_ICONERROR | MB_OK), IDOK);
  // The capture ends before the first ASSERT: leaving the test with it still on would break the
  // next CaptureStderr, since only one may be active.
  const std::string printed = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(zp_message_box_count(), 1);
  const Shown box = shown(0);
  EXPECT_EQ(box.text, "無法建立堆積");
  EXPECT_EQ(box.caption, "ZORUVU.dll");
  EXPECT_EQ(box.style, MB_ICONERROR | MB_OK);
  EXPECT_NE(printed.find("無法建立堆積"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ZORUVU.dll"), std::string::npos) << printed;
}

TEST_F(MessageBoxTest, EachCodePageDecodesItsOwnBytes) {
  struct Case {
    UINT code_page;
    const char* bytes;
    const char* utf8;
  };
  const Case cases[] = {
      {1252, "\xE9\x74\xE9 \x80", "été €"},
      {936, "\xD6\xD0\xCE\xC4\xD7\xD6", "中文字"},
      {932, "\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
      {949, "\xC7\xD1\xB1\xB9\xBE\xEE", "한국어"},
      {950, "\xB5\x4C\xAA\x6B", "無法"},
      {950, "ok\xB5", "ok\xEF\xBF\xBD"},  // a cut-off double-byte character
      {12345, "plain \xE9", "plain \xEF\xBF\xBD"},  // unknown code page: ASCII only
  };
  ::testing::internal::CaptureStderr();
  // The loop index is also the record's index, which holds because the record starts empty and
  // each turn shows exactly one box.
  for (size_t i = 0; i < std::size(cases); ++i) {
    use_code_page(cases[i].code_page);
    // The same bytes go in as text and as caption, so both paths through the decoder are checked.
    MessageBoxA(nullptr, cases[i].bytes, cases[i].bytes, MB_OK);
    const Shown box = shown(static_cast<int>(i));
    EXPECT_EQ(box.text, cases[i].utf8) << "code page " << cases[i].code_page;
    EXPECT_EQ(box.caption, cases[i].utf8) << "code page " << cases[i].code_page;
  }
  ::testing::internal::GetCapturedStderr();
}

// The default button picks the answer by its place in the set: the third of MB_YESNOCANCEL is
// Cancel, hence IDCANCEL. Without an MB_DEFBUTTON flag it is the first.
TEST_F(MessageBoxTest, AnswersWithTheDefaultButton) {
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
  };
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "t", "c", c.type), c.answer) << c.type;
  ::testing::internal::GetCapturedStderr();
}

TEST_F(MessageBoxTest, RecordEdgesAndReset) {
  ::testing::internal::CaptureStderr();
  MessageBoxA(nullptr, nullptr, nullptr, MB_OK);
  EXPECT_EQ(shown(0).caption, "Error");
  EXPECT_EQ(shown(0).text, "");

  // A bad owner shows nothing.
  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x1234), "t", "c", MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // The refused box took no index, so the next one is recorded at 1.
  EXPECT_EQ(zp_message_box_count(), 1);

  // Copies are cut between characters: five bytes hold one three-byte character and the NUL.
  use_code_page(950);
  MessageBoxA(nullptr, "\xB5\x4C\xAA\x6B", "c", MB_OK);
  char text[5];
  // Outputs the caller does not want may be null, here the caption and the style.
  ASSERT_TRUE(zp_message_box(1, nullptr, 0, text, sizeof text, nullptr));
  EXPECT_EQ(std::string(text), "無");
  // Two boxes are recorded, at 0 and 1, so 2 is just past the end.
  EXPECT_FALSE(zp_message_box(2, nullptr, 0, text, sizeof text, nullptr));
  EXPECT_FALSE(zp_message_box(-1, nullptr, 0, text, sizeof text, nullptr));
  ::testing::internal::GetCapturedStderr();

  zp_reset();
  EXPECT_EQ(zp_message_box_count(), 0);
  // The reset also undoes the change to code page 950 made above.
  EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
