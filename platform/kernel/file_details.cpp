/*
 * Translates what the host's stat reports into Win32 attributes and FILETIMEs. The caller supplies
 * the stat result; the path is used for the extra questions stat does not answer, namely write
 * access and creation time.
 */
#include "kernel/file_details.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

namespace zp {
namespace {

// Seconds from 1 January 1601 to 1 January 1970.
constexpr uint64_t kUnixEpochInFileTimeSeconds = 11644473600ull;

// ".profile" is hidden; "." and ".." are not.
bool hidden_name(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name != "..";
}

}  // namespace

DWORD attributes_of(const std::string& path, const std::string& name, const struct stat& info) {
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // access asks for the calling process, so the same file can be read-only for one user and not
  // for another.
  if (!S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK) != 0)
    attributes |= FILE_ATTRIBUTE_READONLY;
  if (hidden_name(name)) attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

FILETIME filetime_from(const timespec& time) {
  const int64_t seconds = static_cast<int64_t>(time.tv_sec) + static_cast<int64_t>(kUnixEpochInFileTimeSeconds);
  // Times before 1601 become 0, as the unsigned count cannot hold them. The Unix epoch gives
  // 116444736000000000 steps, and 250 ns adds 2, the rest being dropped.
  const uint64_t steps = seconds < 0 ? 0
                                     : static_cast<uint64_t>(seconds) * 10000000ull +
                                           static_cast<uint64_t>(time.tv_nsec) / 100u;
  return FILETIME{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
}

FileTimes times_of(const std::string& path, const struct stat& info) {
  FileTimes times{filetime_from(info.st_mtim), filetime_from(info.st_atim),
                  filetime_from(info.st_mtim)};
#ifdef STATX_BTIME
  struct statx extended;
  // A successful statx may still lack the creation time, so the returned mask is checked too.
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &extended) == 0 &&
      (extended.stx_mask & STATX_BTIME)) {
    const timespec born{static_cast<time_t>(extended.stx_btime.tv_sec),
                        static_cast<long>(extended.stx_btime.tv_nsec)};
    times.creation = filetime_from(born);
  }
#else
  (void)path;
#endif
  return times;
}

}  // namespace zp
