// The private profile calls over .ini files, against Win32's documented semantics: case,
// quotes, defaults, enumeration lists, truncation and the counts returned, deletion, and
// writes that never leave a part file.
#include <gtest/gtest.h>
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_files.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

constexpr char kGameIni[] =
    "; settings of the game\r\n"
    "[Video]\r\n"
    "Width = 640\r\n"
    "Height=480\r\n"
    "Title=\"Star Quest\"\r\n"
    "Quoted='single'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Hex=0x1F\r\n"
    "Negative=-12\r\n"
    "Trailing=55zz\r\n"
    "\r\n"
    "[ Sound ]\r\n"
    "Volume=7\r\n"
    ";Muted=1\r\n"
    "\r\n"
    "[Keys]\r\n"
    "Fire=Space\r\n";

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zp_reset();
    dir_ = folder_.path();
    ini_ = dir_ + "/game.ini";
    write_file(ini_, kGameIni);
  }
  void TearDown() override { zp_reset(); }

  static void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(dir_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    return names;
  }

  std::string get(const char* section, const char* key, const char* fallback = "none",
                  DWORD size = 256, DWORD* count = nullptr) const {
    char buffer[256];
    const DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer, size, ini_.c_str());
    if (count) *count = n;
    return std::string(buffer, n);
  }

  zoruvu_test::TempFolder folder_;
  std::string dir_;
  std::string ini_;
};

TEST_F(ProfileTest, ValuesAsWin32ReadsThem) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Video", "Width", "640"},           // blanks around key and value dropped
      {"video", "WIDTH", "640"},           // names without regard to case
      {"Video", "Title", "Star Quest"},    // double quotes dropped
      {"Video", "Quoted", "single"},       // single quotes too
      {"Video", "Half", "\"open"},         // only a matching pair is dropped
      {"Video", "Empty", ""},              // present and empty: not the default
      {"Video", "Missing", "none"},        // the default
      {"Sound", "Volume", "7"},            // a section name with blanks around it
      {"Sound", "Muted", "none"},          // a comment is no entry
      {"Missing", "Volume", "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get(c.section, c.key), c.expected) << c.section << "." << c.key;
  }
  EXPECT_EQ(get("Video", "Missing", "keep  "), "keep") << "trailing blanks of the default go";
  EXPECT_EQ(get("Video", "Missing", nullptr), "");
  SetLastError(0);
  get("Video", "Missing");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProfileTest, NumbersAsWin32ReadsThem) {
  struct Case {
    const char* key;
    UINT expected;
  };
  const Case cases[] = {
      {"Width", 640},         {"Hex", 31},
      {"Negative", static_cast<UINT>(-12)},
      {"Trailing", 55},       // digits up to the first that is not one
      {"Title", 0},           // no digits at all
      {"Missing", 99},        // the default
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileIntA("VIDEO", c.key, 99, ini_.c_str()), c.expected) << c.key;
  }
  EXPECT_EQ(GetPrivateProfileInt("Video", "Width", 5, (dir_ + "/absent.ini").c_str()), 5u);
}

// A list is NUL-terminated names and one more NUL; the count leaves out the last NUL.
TEST_F(ProfileTest, NullSectionOrKeyListsNames) {
  DWORD count = 0;
  EXPECT_EQ(get(nullptr, nullptr, "", 256, &count), std::string("Video\0Sound\0Keys\0", 17));
  EXPECT_EQ(count, 17u);
  EXPECT_EQ(get("Sound", nullptr), std::string("Volume\0", 7));
  EXPECT_EQ(get("Missing", nullptr, "none", 256, &count), "");
  EXPECT_EQ(count, 0u);

  char buffer[64];
  EXPECT_EQ(GetPrivateProfileSectionA("Sound", buffer, sizeof buffer, ini_.c_str()), 9u);
  EXPECT_EQ(std::string(buffer, 10), std::string("Volume=7\0\0", 10));
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, sizeof buffer, ini_.c_str()), 17u);
}

TEST_F(ProfileTest, TruncationAndTheCountsReturned) {
  struct Case {
    const char* section;
    const char* key;
    DWORD size;
    std::string expected;  // the buffer up to its final NUL(s)
    DWORD count;
  };
  const Case cases[] = {
      {"Video", "Title", 5, std::string("Star\0", 5), 4},             // a value: size - 1
      {"Video", "Title", 11, std::string("Star Quest\0", 11), 10},    // exactly fits
      {"Video", "Title", 1, std::string("\0", 1), 0},
      {"Video", "Missing", 3, std::string("no\0", 3), 2},             // the default is cut too
      {nullptr, nullptr, 9, std::string("Video\0S\0\0", 9), 7},       // a list: size - 2
      {nullptr, nullptr, 8, std::string("Video\0\0\0", 8), 6},
      {nullptr, nullptr, 7, std::string("Video\0\0", 7), 5},
      {"Video", nullptr, 4, std::string("Wi\0\0", 4), 2},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    const DWORD n = GetPrivateProfileStringA(c.section, c.key, "none", buffer, c.size, ini_.c_str());
    EXPECT_EQ(n, c.count) << (c.section ? c.section : "(null)") << " " << c.size;
    EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected) << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "nothing written past the buffer";
  }
}

TEST_F(ProfileTest, WritesChangeOnlyTheirLines) {
  EXPECT_TRUE(WritePrivateProfileStringA("video", "HEIGHT", "600", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Sound", "Music", "on", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Network", "Port", "2300", ini_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Keys", "Fire", nullptr, ini_.c_str()));  // a key
  EXPECT_TRUE(WritePrivateProfileString("Video", nullptr, nullptr, ini_.c_str()));  // a section
  EXPECT_EQ(read_file(ini_),
            "; settings of the game\r\n"
            "[ Sound ]\r\n"
            "Volume=7\r\n"
            ";Muted=1\r\n"
            "Music=on\r\n"
            "\r\n"
            "[Keys]\r\n"
            "[Network]\r\n"
            "Port=2300\r\n");
  EXPECT_EQ(get("Network", "Port"), "2300");
  EXPECT_EQ(files(), std::vector<std::string>{"game.ini"}) << "no file left beside it";
}

TEST_F(ProfileTest, NewFilesAndRemovalsFromNoFile) {
  const std::string fresh = dir_ + "/fresh.ini";
  EXPECT_TRUE(WritePrivateProfileStringA("Save", "Level", "3", fresh.c_str()));
  EXPECT_EQ(read_file(fresh), "[Save]\r\nLevel=3\r\n");
  EXPECT_EQ(unlink(fresh.c_str()), 0);
  // Removing from a file that is not there creates nothing.
  EXPECT_TRUE(WritePrivateProfileStringA("Save", "Level", nullptr, fresh.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Save", nullptr, nullptr, fresh.c_str()));
  EXPECT_EQ(access(fresh.c_str(), F_OK), -1);
  // A file of "\n" lines keeps them.
  write_file(fresh, "[A]\nx=1");
  EXPECT_TRUE(WritePrivateProfileStringA("A", "y", "2", fresh.c_str()));
  EXPECT_EQ(read_file(fresh), "[A]\nx=1\ny=2\n");
  // A missing directory is the path's error, and nothing is made.
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "1", (dir_ + "/no/such.ini").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // All three NULL flushes, which Win32 answers with 0.
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, fresh.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "x", "1", fresh.c_str()));
}

TEST_F(ProfileTest, FailedWriteLeavesTheFileAsItWas) {
  struct Case {
    ZpOperation op;
    DWORD error;
  };
  const Case cases[] = {
      {ZP_OP_WRITE_FILE, ERROR_WRITE_FAULT},
      {ZP_OP_CREATE_FILE, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // The read of the old file goes first: only the new file's creation or write fails.
    zp_fail_next(c.op, c.op == ZP_OP_CREATE_FILE ? 1 : 0, 1);
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("Video", "Width", "1024", ini_.c_str()));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(read_file(ini_), kGameIni);
    EXPECT_EQ(files(), std::vector<std::string>{"game.ini"});
    zp_reset();
  }
}

TEST_F(ProfileTest, BareNameIsInTheWorkingDirectory) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  EXPECT_EQ(get("Keys", "Fire"), "Space");  // through the full path
  char buffer[32];
  EXPECT_EQ(GetPrivateProfileStringA("Keys", "Fire", "", buffer, sizeof buffer, "game.ini"), 5u);
  EXPECT_TRUE(WritePrivateProfileStringA("Keys", "Jump", "Up", "game.ini"));
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(get("Keys", "Jump"), "Up");
}

TEST(DebugOutput, GoesToStandardError) {
  testing::internal::CaptureStderr();
  OutputDebugStringA("frame 12 dropped\n");
  OutputDebugString(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "frame 12 dropped\n");
}

}  // namespace
