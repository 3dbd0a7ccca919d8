/*
 * Translates Win32 names to POSIX paths and failed file calls to Win32 error codes. The path from
 * host_path serves the host call and, together with that call's errno, path_error. That function
 * looks at the disk only for ENOENT and leaves the rest to the fixed table in error_from_errno.
 */
#include "kernel/host_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace zp {
namespace {

bool parent_directory_exists(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // A bare name such as a.txt lies in the working directory, which is taken to exist.
  if (slash == std::string::npos) return true;
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info;
  return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DWORD error_from_errno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC: case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EFBIG: return ERROR_DISK_FULL;
    default: return ERROR_GEN_FAILURE;
  }
}

std::string host_path(LPCSTR name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

DWORD path_error(int error, const std::string& path) {
  if (error == ENOENT && !parent_directory_exists(path)) return ERROR_PATH_NOT_FOUND;
  return error_from_errno(error);
}

DWORD copy_path_out(const std::string& path, DWORD size, LPSTR buffer) {
  const size_t length = path.size();
  // For /tmp the length is 4: a size of 4 returns 5, a size of 5 copies five bytes and returns 4.
  if (!buffer || length >= size) return static_cast<DWORD>(length + 1);
  std::memcpy(buffer, path.c_str(), length + 1);
  return static_cast<DWORD>(length);
}

}  // namespace zp
