// What GetFileAttributesA and the file searches report about a file: its Win32 attributes
// and its times.
#pragma once

#include <sys/stat.h>

#include <string>

#include "zoruvu_platform/kernel.h"

namespace zp {

// The attributes of the file at `path` (last part `name`) that `info` describes.
DWORD attributes_of(const std::string& path, const std::string& name, const struct stat& info);

// A host time as a FILETIME: 100-nanosecond steps since 1 January 1601 UTC.
FILETIME filetime_from(const timespec& time);

struct FileTimes {
  FILETIME creation, last_access, last_write;
};
// The file's times: its creation where the file system keeps it, else its last write.
FileTimes times_of(const std::string& path, const struct stat& info);

}  // namespace zp
