// The version the platform reports, the memory it describes and the end of the process, as
// Win32 documents the records and the calls.
#include <gtest/gtest.h>

#include <cstring>

#include "zoruvu_platform/windows.h"

namespace {

// Calls the system queries and checks the records they fill. Records that should be filled
// completely start as 0xAA bytes, so a field the call leaves alone fails its comparison instead of
// passing as a lucky zero. The tests share no state, and the process exit is tried in a child
// process so that the test run survives it.
TEST(Version, IsWindowsXpServicePack3) {
  const DWORD packed = GetVersion();
  // Version 5.1 build 2600 packs as 0x0A280105: major in the lowest byte, minor in the next, build
  // in the high word.
  EXPECT_EQ(LOBYTE(LOWORD(packed)), 5) << "major";
  EXPECT_EQ(HIBYTE(LOWORD(packed)), 1) << "minor";
  EXPECT_EQ(HIWORD(packed), 2600) << "build";
  EXPECT_EQ(packed & 0x80000000u, 0u) << "the NT platform";

  OSVERSIONINFO info;
  std::memset(&info, 0xAA, sizeof info);
  // Set after the fill, which would otherwise overwrite it: the call accepts a record only by its
  // size.
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionEx(&info));
  EXPECT_EQ(info.dwOSVersionInfoSize, sizeof info);
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwBuildNumber, 2600u);
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_STREQ(info.szCSDVersion, "Service Pack 3");

  OSVERSIONINFOEX extended;
  std::memset(&extended, 0xAA, sizeof extended);
  extended.dwOSVersionInfoSize = sizeof extended;
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&extended)));
  EXPECT_EQ(extended.wServicePackMajor, 3);
  EXPECT_EQ(extended.wServicePackMinor, 0);
  EXPECT_EQ(extended.wProductType, VER_NT_WORKSTATION);
  EXPECT_EQ(extended.wSuiteMask, VER_SUITE_SINGLEUSERTS);
  EXPECT_EQ(extended.wReserved, 0);

  // Five DWORDs and 128 characters make 148; three WORDs and two bytes more make 156. The loop
  // tries sizes just either side of 148 and one beyond both.
  static_assert(sizeof(OSVERSIONINFOA) == 148 && sizeof(OSVERSIONINFOEXA) == 156);
  for (const DWORD size : {0u, 147u, 149u, 200u}) {
    OSVERSIONINFOEXA wrong{};
    wrong.dwOSVersionInfoSize = size;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&wrong))) << size;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << size;
    EXPECT_EQ(wrong.dwMajorVersion, 0u) << "nothing written";
  }
}

TEST(MemoryStatus, DescribesTheHostAsA32BitProgramSeesIt) {
  MEMORYSTATUS status;
  std::memset(&status, 0xAA, sizeof status);
  // Unlike the version calls, this one needs no size beforehand and writes dwLength itself.
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
  EXPECT_LE(status.dwMemoryLoad, 100u);
  const SIZE_T largest = 0x7FFFFFFF;
  for (const SIZE_T size : {status.dwTotalPhys, status.dwAvailPhys, status.dwTotalPageFile,
                            status.dwAvailPageFile, status.dwTotalVirtual, status.dwAvailVirtual}) {
    EXPECT_GT(size, 0u);
    EXPECT_LE(size, largest) << "a size a 32-bit program holds as a positive number";
  }
  EXPECT_GE(status.dwTotalPhys, 16u << 20) << "no machine of today has less";
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
  EXPECT_LE(status.dwAvailPageFile, status.dwTotalPageFile);
  EXPECT_GE(status.dwTotalPageFile, status.dwTotalPhys);
  // 2 GiB less 128 KiB, so it also stays within `largest`.
  EXPECT_EQ(status.dwTotalVirtual, 0x7FFE0000u) << "a 32-bit program's user address space";
  EXPECT_LT(status.dwAvailVirtual, status.dwTotalVirtual) << "this process holds some of it";
}

// The DeathTest suffix makes googletest run this suite before the ordinary ones, since forking is
// unreliable once threads exist.
TEST(ExitProcessDeathTest, EndsTheProcessWithItsCode) {
  EXPECT_EXIT(ExitProcess(3), ::testing::ExitedWithCode(3), "");
  EXPECT_EXIT(ExitProcess(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
