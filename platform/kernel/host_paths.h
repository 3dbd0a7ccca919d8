// How the kernel's file calls reach the host's files: Win32 names as POSIX paths, and
// POSIX errors as Win32 error codes. Shared by the file, directory, search and profile
// (ini) calls.
#pragma once

#include <string>

#include "zoruvu_platform/kernel.h"

namespace zp {

// Win32 paths use either slash; POSIX knows only '/'. A relative name stays relative to
// the working directory.
std::string host_path(LPCSTR name);

// The Win32 error code for an errno value of a file call.
DWORD error_from_errno(int error);

// The error of a call that failed with `error` on `path`: a missing name is
// ERROR_FILE_NOT_FOUND where its directory exists and ERROR_PATH_NOT_FOUND where it does
// not, as Win32 tells them apart; other errors as error_from_errno.
DWORD path_error(int error, const std::string& path);

// Hands a path out as GetCurrentDirectoryA and GetTempPathA do: copied with its NUL when it
// fits in `size` bytes (the result its length), else left out (the result the size it needs,
// its NUL included).
DWORD copy_path_out(const std::string& path, DWORD size, LPSTR buffer);

}  // namespace zp
