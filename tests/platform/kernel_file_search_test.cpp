// FindFirstFileA, FindNextFileA and FindClose: the wildcards as Win32 matches them, the
// record they fill, and the errors that end a search.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "support/temp_files.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Fills a temporary folder with a fixed set of names and checks what the Win32 search calls report
// about it. The fixture rebuilds the folder for each test from this array plus a directory called
// sub, and found() runs one whole search over it, from the first record to the closed handle. The
// wildcard table spells out its expected lists, so a name added here may need adding there too,
// while the star test derives its expectation from the array. Other tests call the API directly to
// look at the record, the error codes and relative patterns.
const char* const kFiles[] = {"HERO.BMP", "hero2.bmp", "README", "a.txt", "ab.txt", "abc.txt",
                              "abcd.txt", "lev1.dat", "lev12.dat", "level.dat", "x.bmp.txt",
                              "archive.tar.gz", ".hidden"};

class FileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zp_reset();
    for (const char* name : kFiles) write(name, "data");
    ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0755), 0);
  }
  void TearDown() override { zp_reset(); }

  // Mode "w" empties an existing file, so a test can call this again to replace the contents SetUp
  // gave a name. A failed ASSERT leaves only this function, not the calling test.
  void write(const char* name, const std::string& contents) const {
    FILE* file = fopen((dir_ + "/" + name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    fwrite(contents.data(), 1, contents.size(), file);
    fclose(file);
  }

  // Every name the search finds, in its order; empty when FindFirstFileA fails.
  std::vector<std::string> found(const std::string& pattern) const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((dir_ + "/" + pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled the record, so its name is stored before FindNextFileA
    // overwrites it.
    do names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    // Read before FindClose, which could change the last error. It tells a search that ran out of
    // names from one that broke off.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(search));
    return names;
  }

  zoruvu_test::TempFolder folder_;
  // Must stay below folder_: members are initialised in declaration order, and this one reads
  // folder_.path().
  const std::string dir_ = folder_.path();
};

TEST_F(FileSearchTest, WildcardsMatchAsWin32MatchesThem) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;  // in the order found
  };
  const Case cases[] = {
      {"*.bmp", {"HERO.BMP", "hero2.bmp"}},                   // without regard to case
      {"hero.bmp", {"HERO.BMP"}},                              // no wildcard: that name
      {"*.txt", {"a.txt", "ab.txt", "abc.txt", "abcd.txt", "x.bmp.txt"}},
      {"a??.txt", {"a.txt", "ab.txt", "abc.txt"}},             // '?' takes none at the '.'
      {"a?c.txt", {"abc.txt"}},                                // but one inside
      {"lev??.dat", {"lev1.dat", "lev12.dat", "level.dat"}},
      {"*.", {".", "..", "README", "sub"}},                    // no extension
      {"README.", {"README"}},                                 // a closing '.' stands for the end
      {"*.gz", {"archive.tar.gz"}},                            // the last extension
      {"*.tar", {}},
      {"x*.bmp", {}},                                          // "x.bmp.txt" ends otherwise
      {"*e*", {".hidden", "archive.tar.gz", "HERO.BMP", "hero2.bmp", "lev1.dat", "lev12.dat",
               "level.dat", "README"}},
      {"?", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.pattern), c.names) << c.pattern;
}

TEST_F(FileSearchTest, StarFindsEveryNameWithTheFoldersOwnFirst) {
  std::vector<std::string> all = {".", ".."};
  // A set, because only the places of "." and ".." are checked here, not the order of the rest.
  std::set<std::string> rest(std::begin(kFiles), std::end(kFiles));
  rest.insert("sub");
  const std::vector<std::string> star = found("*");
  // Checked first so that indexing and begin() + 2 below are valid. It also catches a name
  // reported twice, which the set would hide. The 13 files and sub make 14, plus the two dot
  // entries 16.
  ASSERT_EQ(star.size(), rest.size() + 2);
  EXPECT_EQ(star[0], ".");
  EXPECT_EQ(star[1], "..");
  EXPECT_EQ(std::set<std::string>(star.begin() + 2, star.end()), rest);
  EXPECT_EQ(found("*.*"), star) << "*.* is every name, those without a '.' too";
}

TEST_F(FileSearchTest, TheRecordDescribesTheFile) {
  write("a.txt", std::string(1234, 'x'));
  const std::string pattern = dir_ + "\\a.txt";  // Win32's separator
  WIN32_FIND_DATA data;
  // A field the search leaves unwritten keeps this pattern and fails its check, where a zeroed
  // record would let nFileSizeHigh pass by luck.
  std::memset(&data, 0x55, sizeof data);
  HANDLE search = FindFirstFile(pattern.c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "a.txt");
  EXPECT_STREQ(data.cAlternateFileName, "");
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(data.nFileSizeLow, 1234u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  // The last write, as 100-nanosecond steps since 1601: within a minute of now.
  const uint64_t written = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime;
  // time() counts seconds from 1970, so the seconds between 1601 and 1970 are added before scaling
  // to 100-nanosecond steps.
  const uint64_t now = (static_cast<uint64_t>(time(nullptr)) + 11644473600ull) * 10000000ull;
  // The values are unsigned, so the smaller is taken from the larger; the other way round would
  // wrap to a huge number.
  EXPECT_LT(written > now ? written - now : now - written, 60ull * 10000000ull);
  // Creation may lie at most one second, 10000000 steps, after the last write.
  EXPECT_LE((static_cast<uint64_t>(data.ftCreationTime.dwHighDateTime) << 32 | data.ftCreationTime.dwLowDateTime), written + 10000000ull);
  EXPECT_FALSE(FindNextFile(search, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(search));

  search = FindFirstFileA((dir_ + "/s*").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(data.nFileSizeLow, 0u) << "folders have no size";
  FindClose(search);
}

TEST_F(FileSearchTest, FailuresSayWhy) {
  struct Case {
    std::string pattern;
    DWORD error;
  };
  const Case cases[] = {
      {dir_ + "/*.wav", ERROR_FILE_NOT_FOUND},
      {dir_ + "/missing/*", ERROR_PATH_NOT_FOUND},
      {dir_ + "/README/*", ERROR_PATH_NOT_FOUND},  // a file is no folder
      {dir_ + "/", ERROR_FILE_NOT_FOUND},          // a trailing separator names nothing
      {dir_ + "/s*/a.txt", ERROR_INVALID_NAME},    // no wildcards in the folder
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAA data;
    // Cleared for each row, so that a code left by the row before cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(FindFirstFileA(c.pattern.c_str(), &data), INVALID_HANDLE_VALUE) << c.pattern;
    EXPECT_EQ(GetLastError(), c.error) << c.pattern;
  }
  WIN32_FIND_DATAA data;
  EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FindClose(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // A search is no object to wait on, and an event is no search.
  HANDLE search = FindFirstFileA((dir_ + "/*").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WaitForSingleObject(search, 0), WAIT_FAILED);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(FindClose(event));
  EXPECT_TRUE(CloseHandle(event));
  EXPECT_TRUE(FindClose(search));
  // The handle value is still held here, but closing has ended its use.
  EXPECT_FALSE(FindNextFileA(search, &data)) << "a closed search";
}

TEST_F(FileSearchTest, RelativePatternsSearchTheWorkingDirectory) {
  // The working directory belongs to the whole process, so it is saved here and restored at the
  // end. Checks after the change use EXPECT, because a failed ASSERT would return before the
  // restoring chdir.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA("lev1.*", &data);
  EXPECT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "lev1.dat");
  FindClose(search);
  // The path goes into sub and back out, and cFileName still holds the last part alone.
  search = FindFirstFileA("sub\\..\\README", &data);
  EXPECT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "README");
  FindClose(search);
  ASSERT_EQ(chdir(here), 0);
}

}  // namespace
