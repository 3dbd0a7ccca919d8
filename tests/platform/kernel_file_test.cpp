// Files: creation dispositions, short reads, pointer moves, access and share checks, and
// the error codes callers look at.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_files.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Runs the Win32 file calls on real files in a temporary folder and checks both their results and
// the last error they leave. A typical test writes its contents with make_file, reopens the file
// through open() with the access, disposition and share mode it is about, and then works on that
// handle. Since make_file opens without sharing and closes before it returns, the name is free for
// the next open. Tests that need a fault arm it just before the call that should fail.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zp_reset();
    dir_ = folder_.path();
  }
  void TearDown() override { zp_reset(); }

  std::string path(const char* name) const { return dir_ + "/" + name; }

  // With the default share of 0 the handle is exclusive, so a second open of the same file fails
  // until it is closed. Tests that hold two handles at once must pass a share mode.
  HANDLE open(const char* name, DWORD access, DWORD creation, DWORD share = 0) const {
    return CreateFileA(path(name).c_str(), access, share, nullptr, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  // Writes `contents` to a new file `name`.
  void make_file(const char* name, const std::string& contents) const {
    // CREATE_ALWAYS replaces a file of that name, so a test can call this again to reset the
    // contents. The ASSERTs need a void function and end only this one.
    HANDLE file = open(name, GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written,
                          nullptr));
    ASSERT_EQ(written, contents.size());
    ASSERT_TRUE(CloseHandle(file));
  }

  zoruvu_test::TempFolder folder_;
  std::string dir_;
};

TEST_F(FileTest, ReadsReportShortCountsAtTheEnd) {
  make_file("a.bin", "0123456789");
  HANDLE file = open("a.bin", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Starts at a nonzero value, so the 0 expected below must have been written by the call.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(file, &high), 10u);
  EXPECT_EQ(high, 0u);

  char buffer[32] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, buffer, 4, &read, nullptr));
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // Asks for 32 bytes with 6 left: a short count is still a success.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(read, 6u);
  EXPECT_EQ(std::string(buffer, 6), "456789");
  read = 77;
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));  // the end: TRUE, 0
  EXPECT_EQ(read, 0u);

  OVERLAPPED at{};  // a read at an offset, and the position follows it
  // Reading 3 bytes at offset 2 ends at position 5, so the plain read that follows gets "5".
  at.Offset = 2;
  ASSERT_TRUE(ReadFile(file, buffer, 3, &read, &at));
  EXPECT_EQ(std::string(buffer, read), "234");
  ASSERT_TRUE(ReadFile(file, buffer, 1, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "5");
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileTest, PointerMovesFromEachOrigin) {
  make_file("a.bin", "0123456789");
  HANDLE file = open("a.bin", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  struct Move {
    LONG distance;
    DWORD method;
    DWORD expected;
  };
  // Each row starts where the one before ended, so the order matters. In the ten-byte file: 3,
  // then 3 - 1 = 2, 2 + 4 = 6, 10 - 2 = 8, and 10 + 5 = 15, since a move past the end is allowed.
  const Move moves[] = {
      {3, FILE_BEGIN, 3},  {-1, FILE_CURRENT, 2}, {4, FILE_CURRENT, 6},
      {-2, FILE_END, 8},   {5, FILE_END, 15},     {0, FILE_BEGIN, 0},
  };
  for (const Move& move : moves) {
    // A successful move must set NO_ERROR itself. Callers rely on that, because a valid low part
    // can equal INVALID_SET_FILE_POINTER.
    SetLastError(1234);
    EXPECT_EQ(SetFilePointer(file, move.distance, nullptr, move.method), move.expected)
        << move.distance << " from " << move.method;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  }
  SetFilePointer(file, 7, nullptr, FILE_BEGIN);
  char c = 0;
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, &c, 1, &read, nullptr));
  EXPECT_EQ(c, '7');

  // Before the start fails and leaves the position alone.
  EXPECT_EQ(SetFilePointer(file, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 8u);
  // 7 is none of the three origins.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // With a high part the distance is 64 bits: 1 << 32 from the start.
  LONG high = 1;
  // The position is now 0x100000000: the result carries its low half, 0, and high receives the
  // upper half, 1.
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(high, 1);
  high = -1;  // -1 as 64 bits: one back
  // One back from 0x100000000 is 0xFFFFFFFF, the same value as INVALID_SET_FILE_POINTER. Only the
  // last error shows that the move succeeded.
  EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_CURRENT), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(high, 0);
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileTest, DispositionsCreateOpenAndTruncate) {
  HANDLE file = open("a.bin", GENERIC_WRITE, OPEN_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // made new
  CloseHandle(file);

  make_file("a.bin", "abc");
  file = open("a.bin", GENERIC_READ, OPEN_ALWAYS);
  // The open succeeds and still leaves a code: this is how a caller learns that the file was there
  // before.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(GetFileSize(file, nullptr), 3u);  // kept
  CloseHandle(file);

  file = open("a.bin", GENERIC_WRITE, CREATE_ALWAYS);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);  // emptied
  CloseHandle(file);

  make_file("a.bin", "abc");
  // The access must include GENERIC_WRITE, as this disposition is refused with GENERIC_READ alone.
  file = open("a.bin", GENERIC_WRITE, TRUNCATE_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  CloseHandle(file);

  // Needs a name not used so far, because CREATE_NEW refuses an existing file.
  file = open("b.bin", GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

TEST_F(FileTest, FailuresGiveWin32Codes) {
  make_file("a.bin", "abc");
  ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0700), 0);
  struct Case {
    const char* name;
    DWORD access;
    DWORD creation;
    DWORD error;
  };
  // A missing file and a missing folder on the way to it give different codes. The last two rows
  // use 0 and 6, the values on either side of the valid dispositions, 1 to 5.
  const Case cases[] = {
      {"missing.bin", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {"missing.bin", GENERIC_WRITE, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND},
      {"nodir/x.bin", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {"nodir/x.bin", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {"a.bin", GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
      {"sub", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {"a.bin", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
      {"a.bin", GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
      {"a.bin", GENERIC_READ, 6, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(open(c.name, c.access, c.creation), INVALID_HANDLE_VALUE) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name << " disposition " << c.creation;
  }
  // Called directly, since open() would put the folder in front and the name would no longer be
  // empty.
  EXPECT_EQ(CreateFileA("", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileTest, HandlesOnlyDoWhatTheirAccessAllows) {
  make_file("a.bin", "abc");
  // Each handle has to share the other's access, or the second open would fail before any access
  // check is reached.
  HANDLE reader = open("a.bin", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
  HANDLE writer = open("a.bin", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  char buffer[4];
  // Starts at 55 to show that a refused write still sets the count to 0.
  DWORD count = 55;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(ReadFile(writer, buffer, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Closed handles, and handles of other kinds, are no files.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_TRUE(CloseHandle(reader));
  EXPECT_TRUE(CloseHandle(writer));
  // The event stays open during the loop, so it is refused for its kind and not for being closed.
  for (HANDLE bad : {reader, event, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
    SetLastError(0);
    EXPECT_FALSE(ReadFile(bad, buffer, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
  }
  EXPECT_FALSE(CloseHandle(reader));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(CloseHandle(event));
}

TEST_F(FileTest, ShareModesAreEnforcedBetweenHandles) {
  make_file("a.bin", "abc");
  HANDLE reader = open("a.bin", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);

  HANDLE second = open("a.bin", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);  // reading beside a reader is shared
  CloseHandle(second);

  // This open shares everything itself, so the refusal can only come from the share mode of the
  // handle already open.
  EXPECT_EQ(open("a.bin", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE),
            INVALID_HANDLE_VALUE);  // the reader does not share writing
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // The opposite direction: reading is allowed by the reader, but a share of 0 would shut out the
  // reader that is already there.
  EXPECT_EQ(open("a.bin", GENERIC_READ, OPEN_EXISTING, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));  // nor may we
  // The share check has to come before the truncation, or a refused open would still destroy the
  // contents.
  EXPECT_EQ(open("a.bin", GENERIC_WRITE, CREATE_ALWAYS, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(reader, nullptr), 3u);  // a refused CREATE_ALWAYS truncated nothing

  // The open reader does not share deletion, so the file stays until that handle is closed.
  EXPECT_FALSE(DeleteFileA(path("a.bin").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(reader);
  EXPECT_TRUE(DeleteFileA(path("a.bin").c_str()));
  EXPECT_FALSE(DeleteFileA(path("a.bin").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileTest, BackslashesSeparateDirectories) {
  ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0700), 0);
  // Mixes both separators, as dir_ is a POSIX path.
  const std::string name = dir_ + "\\sub\\c.bin";
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  struct stat info;
  // Asks the system with forward slashes, which proves the file lies inside sub and is not one
  // file with backslashes in its name.
  EXPECT_EQ(stat((dir_ + "/sub/c.bin").c_str(), &info), 0);
  EXPECT_TRUE(DeleteFileA(name.c_str()));
}

TEST_F(FileTest, FaultsFailBeforeTouchingTheFile) {
  // Lets no call pass and fails one. The open below uses the fault up, so make_file, which also
  // goes through CreateFileA, works again afterwards.
  zp_fail_next(ZP_OP_CREATE_FILE, 0, 1);
  EXPECT_EQ(open("a.bin", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  struct stat info;
  EXPECT_NE(stat(path("a.bin").c_str(), &info), 0);  // nothing was created

  make_file("a.bin", "abcdef");
  HANDLE file = open("a.bin", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  char buffer[8];
  // Starts nonzero, so the 0 after the failed read must come from ReadFile.
  DWORD count = 9;
  zp_fail_next(ZP_OP_READ_FILE, 0, 1);
  EXPECT_FALSE(ReadFile(file, buffer, 2, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_READ_FAULT));
  EXPECT_EQ(count, 0u);
  ASSERT_TRUE(ReadFile(file, buffer, 2, &count, nullptr));
  EXPECT_EQ(std::string(buffer, count), "ab");  // the failed read moved nothing
  zp_fail_next(ZP_OP_WRITE_FILE, 0, 1);
  EXPECT_FALSE(WriteFile(file, "zz", 2, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
  EXPECT_EQ(GetFileSize(file, nullptr), 6u);
  CloseHandle(file);
}

}  // namespace
