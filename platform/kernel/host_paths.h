// How the kernel's file calls reach the host's files: Win32 names as POSIX paths, and
// POSIX errors as Win32 error codes. Shared by the file calls and the profile (ini) calls.
#pragma once

#include <string>

#include "zoruvu_platform/kernel.h"

namespace zp {

// Win32 paths use either slash; POSIX knows only '/'. A relative name stays relative to
// the working directory.
std::string host_path(LPCSTR name);

// The Win32 error code for an errno value of a file call.
DWORD error_from_errno(int error);

}  // namespace zp
