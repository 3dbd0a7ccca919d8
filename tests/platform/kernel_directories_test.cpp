// The program's path, the working and temporary folders, making and removing folders, and
// file attributes, against what Win32 documents: the size rules of the calls that hand out
// paths, and the error codes programs test for.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "support/temp_files.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Gives each test its own folder, and puts the process's working directory back afterwards, since
// the tests here change it.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zp_reset();
    char here[PATH_MAX];
    // A fatal failure in SetUp keeps the test body from running, so before_ is set whenever a test
    // changes folder.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    before_ = here;
  }
  void TearDown() override {
    ASSERT_EQ(chdir(before_.c_str()), 0);
    zp_reset();
  }

  std::string path(const char* name) const { return dir_ + "/" + name; }

  void make_file(const char* name, mode_t mode = 0644) const {
    const std::string p = path(name);
    FILE* file = fopen(p.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("data", file);
    fclose(file);
    // The mode is set after writing: a file made 0444 could not be opened for writing again, and
    // chmod, unlike creation, is not cut down by the umask.
    ASSERT_EQ(chmod(p.c_str(), mode), 0);
  }

  zoruvu_test::TempFolder folder_;
  // Initialised from folder_, so it has to be declared after it.
  const std::string dir_ = folder_.path();
  std::string before_;
};

// The sizes of the calls that hand out a path: the length when it fits with its NUL, the
// size it needs (NUL included) otherwise, the buffer then left alone.
TEST_F(DirectoryTest, WorkingDirectoryFollowsTheSizeRule) {
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  char real[PATH_MAX];
  // The temporary folder may be reached through a symbolic link, while the working directory is
  // reported with links resolved; the expected text is therefore the resolved path.
  ASSERT_NE(realpath(dir_.c_str(), real), nullptr);
  const std::string here = real;
  const DWORD length = static_cast<DWORD>(here.size());
  struct Case {
    DWORD size;
    DWORD result;
    bool written;
  };
  // For a path of 7 characters, size 8 returns 7 and writes it, while size 7 returns 8 and writes
  // nothing.
  const Case cases[] = {
      {MAX_PATH, length, true},
      {length + 1, length, true},        // just room for the NUL
      {length, length + 1, false},       // one short: the size it needs
      {0, length + 1, false},
  };
  for (const Case& c : cases) {
    char buffer[MAX_PATH + 8];
    // The marker shows whether a refused call touched the buffer.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetCurrentDirectoryA(c.size, buffer), c.result) << c.size;
    if (c.written) EXPECT_EQ(std::string(buffer), here) << c.size;
    else EXPECT_EQ(buffer[0], '#') << c.size;
  }
  // With size 0 a null buffer is allowed, which is how a program asks how much to allocate.
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
  EXPECT_EQ(GetCurrentDirectory(MAX_PATH, real), length) << "the plain name";
}

TEST_F(DirectoryTest, SetCurrentDirectoryResolvesRelativeNamesAndRefusesFiles) {
  ASSERT_TRUE(CreateDirectoryA(path("sub").c_str(), nullptr));
  make_file("file.txt");
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  EXPECT_TRUE(SetCurrentDirectoryA(".\\sub")) << "backslashes separate folders";
  // Goes back up from sub to dir_, where file.txt lies; the next lookup by bare name succeeds only
  // if both moves took effect.
  EXPECT_TRUE(SetCurrentDirectoryA(".."));
  EXPECT_EQ(GetFileAttributesA("file.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE))
      << "relative names are in the new working directory";

  struct Case {
    const char* name;
    DWORD error;
  };
  // A missing last part is "file not found", a missing folder before it "path not found", and a
  // name that exists but is a file gets ERROR_DIRECTORY.
  const Case cases[] = {
      {"missing", ERROR_FILE_NOT_FOUND},
      {"missing/sub", ERROR_PATH_NOT_FOUND},
      {"file.txt", ERROR_DIRECTORY},
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that the code left by the one before cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectoryA(c.name)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_FALSE(SetCurrentDirectoryA(nullptr));
}

TEST_F(DirectoryTest, MakingAndRemovingFolders) {
  struct Case {
    const char* what;
    bool (*call)(const std::string&);
    const char* name;
    BOOL result;
    DWORD error;
  };
  // The lambdas capture nothing, so they convert to the plain function pointer in Case.
  auto create = [](const std::string& p) { return CreateDirectoryA(p.c_str(), nullptr) != FALSE; };
  auto remove = [](const std::string& p) { return RemoveDirectoryA(p.c_str()) != FALSE; };
  make_file("file.txt");
  ASSERT_TRUE(CreateDirectoryA(path("full").c_str(), nullptr));
  make_file("full/inner.txt");
  // The order matters: "made" is created, found already there, removed and then missing, each case
  // relying on the state the earlier ones left.
  const Case cases[] = {
      {"a new folder", create, "made", TRUE, 0},
      {"a folder that is there", create, "made", FALSE, ERROR_ALREADY_EXISTS},
      {"a file's name", create, "file.txt", FALSE, ERROR_ALREADY_EXISTS},
      {"under a missing folder", create, "missing/made", FALSE, ERROR_PATH_NOT_FOUND},
      {"an empty folder", remove, "made", TRUE, 0},
      {"a folder with a file in it", remove, "full", FALSE, ERROR_DIR_NOT_EMPTY},
      {"a file", remove, "file.txt", FALSE, ERROR_DIRECTORY},
      {"a missing folder", remove, "made", FALSE, ERROR_FILE_NOT_FOUND},
      {"under a missing folder", remove, "missing/made", FALSE, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.call(path(c.name)), c.result != FALSE) << c.what;
    // The code is compared just for failures; a success is not held to any last error.
    if (!c.result) EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  struct stat info;
  // Looks through stat rather than the calls under test, so the refused removal is confirmed
  // independently.
  EXPECT_EQ(stat(path("full/inner.txt").c_str(), &info), 0) << "nothing removed with the folder";
  EXPECT_FALSE(CreateDirectoryA(nullptr, nullptr));
  // The last case of the table left ERROR_PATH_NOT_FOUND, so this code has to come from the null
  // name.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(DirectoryTest, AttributesOfFilesAndFolders) {
  ASSERT_TRUE(CreateDirectoryA(path("sub").c_str(), nullptr));
  make_file("file.txt");
  make_file(".hidden");
  // Read-only is expected where the process may not write the file, so the answer for mode 0444
  // depends on the user running the test.
  make_file("locked.txt", 0444);
  const bool root = geteuid() == 0;  // root may write any file
  struct Case {
    const char* name;
    DWORD attributes;
    DWORD error;
  };
  const Case cases[] = {
      {"sub", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"file.txt", FILE_ATTRIBUTE_ARCHIVE, 0},
      {".hidden", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN, 0},
      {"locked.txt", static_cast<DWORD>(root ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY), 0},
      {"missing.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {"missing/file.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA(path(c.name).c_str()), c.attributes) << c.name;
    if (c.attributes == INVALID_FILE_ATTRIBUTES) EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  const std::string backslashed = dir_ + "\\sub";
  EXPECT_EQ(GetFileAttributesA(backslashed.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DirectoryTest, TempPathEndsWithASeparator) {
  const char* saved = getenv("TMPDIR");
  // Copied because setenv may invalidate the string getenv returned; afterwards `saved` serves
  // just to tell whether the variable was set.
  const std::string kept = saved ? saved : "";
  struct Case {
    const char* tmpdir;  // null: unset
    std::string expected;
  };
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
  char real[PATH_MAX];
  // Read after the change of folder, as the relative TMPDIR case is resolved against this
  // directory.
  ASSERT_NE(getcwd(real, sizeof real), nullptr);
  const Case cases[] = {
      {nullptr, "/tmp/"},
      {"/var/games", "/var/games/"},
      {"/var/games/", "/var/games/"},
      {"scratch", std::string(real) + "/scratch/"},  // relative: from the working directory
  };
  for (const Case& c : cases) {
    if (c.tmpdir) setenv("TMPDIR", c.tmpdir, 1);
    else unsetenv("TMPDIR");
    char buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), c.expected);
    EXPECT_EQ(length, c.expected.size());
    // The length as a size leaves no room for the NUL: "/tmp/" has 5 characters, so size 5 is
    // answered with 6.
    EXPECT_EQ(GetTempPathA(length, buffer), length + 1) << "one short: the size it needs";
  }
  // Restores an unset variable as unset, which is different from setting it to an empty string.
  if (saved) setenv("TMPDIR", kept.c_str(), 1);
  else unsetenv("TMPDIR");
}

TEST(ModuleFileName, IsTheProgramsPathCutAsWin32CutsIt) {
  char real[PATH_MAX];
  // readlink adds no NUL, so the string is built from the returned count.
  const ssize_t got = readlink("/proc/self/exe", real, sizeof real - 1);
  ASSERT_GT(got, 0);
  const std::string program(real, static_cast<size_t>(got));
  const DWORD length = static_cast<DWORD>(program.size());
  struct Case {
    DWORD size;
    DWORD result;
    std::string text;
    DWORD error;  // 0: the last error is left as it was
  };
  // Unlike the folder calls, a short buffer gets as much as fits: size 5 receives four characters
  // and a NUL, and 5 is returned with the error set.
  const Case cases[] = {
      {PATH_MAX, length, program, 0},
      {length + 1, length, program, 0},
      {length, length, program.substr(0, length - 1), ERROR_INSUFFICIENT_BUFFER},
      {5, 5, program.substr(0, 4), ERROR_INSUFFICIENT_BUFFER},
      {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : cases) {
    // One byte more than the largest size tried, so that buffer[c.size] can be checked in that
    // case too.
    std::string buffer(PATH_MAX + 1, '#');
    // A marker none of the cases expects as an error, which shows that a complete copy leaves the
    // last error alone.
    SetLastError(1234);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.result) << c.size;
    EXPECT_EQ(std::string(buffer.c_str()), c.text) << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "nothing written past `size` bytes";
    EXPECT_EQ(GetLastError(), c.error ? c.error : 1234u) << c.size;
  }
  char untouched = '#';
  // With no room even for a NUL nothing is written and the result is 0, not a cut name.
  EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
  EXPECT_EQ(untouched, '#');

  char buffer[PATH_MAX];
  EXPECT_EQ(GetModuleFileName(GetModuleHandleA(nullptr), buffer, sizeof buffer), length)
      << "the program's handle names the program";
  // Uses the name the previous call put in buffer, so the two lookups have to stay in this order.
  EXPECT_EQ(GetModuleHandleA(buffer), GetModuleHandleA(nullptr)) << "and back";
  SetLastError(0);
  // The address of a local variable stands for a handle that belongs to no module.
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&untouched), buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
