// Directories: the working directory, the temporary folder, making and removing folders,
// and file attributes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "kernel/file_details.h"
#include "kernel/host_paths.h"
#include "kernel/trace.h"

namespace zp {
namespace {

// The working directory, or "" (the error set) when the host cannot tell it.
std::string working_directory() {
  // 256 bytes is only a first guess: the loop doubles the buffer each time getcwd reports ERANGE,
  // so long paths need no fixed limit such as PATH_MAX.
  std::string path(256, '\0');
  for (;;) {
    if (::getcwd(path.data(), path.size())) {
      // getcwd ends the path with a NUL inside a larger zero-filled buffer; cutting there makes
      // size() the path's real length.
      path.resize(path.find('\0'));
      return path;
    }
    // Doubling from 256 makes the last buffer tried 2097152 bytes: 1048576 is not above the cap
    // and doubles once more. After that ERANGE itself is reported, so the loop ends.
    if (errno != ERANGE || path.size() > (1u << 20)) {
      SetLastError(error_from_errno(errno));
      return std::string();
    }
    path.resize(path.size() * 2);
  }
}

// The path's last part ("x" of "a/x" and "a/x/"), by which a hidden file is told.
std::string last_part(const std::string& path) {
  // For "a/x/" end is 2, slash is 1 and start is 2, so the result is one character, "x". Searching
  // back from end keeps trailing slashes from giving an empty part.
  const size_t end = path.find_last_not_of('/');
  // A path of slashes alone, or an empty one, has no last part and gives "/".
  if (end == std::string::npos) return "/";
  const size_t slash = path.rfind('/', end);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(start, end + 1 - start);
}

// The name as a host path; false (the error set) for NULL or an empty name.
bool checked_path(LPCSTR name, std::string* path) {
  if (!name || !*name) {
    // NULL and "" fail with different codes: ERROR_INVALID_PARAMETER for NULL,
    // ERROR_PATH_NOT_FOUND for "".
    SetLastError(name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return false;
  }
  *path = host_path(name);
  return true;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API DWORD WINAPI GetFileAttributesA(LPCSTR name) {
  ZP_TRACE_CALL("GetFileAttributesA", "%s", zp::quoted(name).c_str());
  std::string path;
  if (!zp::checked_path(name, &path)) return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  // stat follows symbolic links, so a link is described by its target and a dangling one fails
  // here.
  if (::stat(path.c_str(), &info) != 0) {
    SetLastError(zp::path_error(errno, path));
    return INVALID_FILE_ATTRIBUTES;
  }
  return zp::attributes_of(path, zp::last_part(path), info);
}

ZP_API BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
  ZP_TRACE_CALL("CreateDirectoryA", "%s", zp::quoted(name).c_str());
  std::string path;
  if (!zp::checked_path(name, &path)) return FALSE;
  // The process's umask takes bits away from 0777.
  if (::mkdir(path.c_str(), 0777) != 0) {
    const int error = errno;
    SetLastError(error == EEXIST   ? ERROR_ALREADY_EXISTS
                 : error == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : zp::error_from_errno(error));
    return FALSE;
  }
  return TRUE;
}

ZP_API BOOL WINAPI RemoveDirectoryA(LPCSTR name) {
  ZP_TRACE_CALL("RemoveDirectoryA", "%s", zp::quoted(name).c_str());
  std::string path;
  if (!zp::checked_path(name, &path)) return FALSE;
  if (::rmdir(path.c_str()) != 0) {
    const int error = errno;
    // POSIX lets rmdir report a folder with entries as either ENOTEMPTY or EEXIST, so both mean
    // the same here.
    SetLastError(error == ENOTEMPTY || error == EEXIST ? ERROR_DIR_NOT_EMPTY
                 : error == ENOTDIR                    ? ERROR_DIRECTORY
                                                       : zp::path_error(error, path));
    return FALSE;
  }
  return TRUE;
}

ZP_API DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  ZP_TRACE_CALL("GetCurrentDirectoryA", "%u, %p", size, static_cast<void*>(buffer));
  const std::string path = zp::working_directory();
  if (path.empty()) return 0;
  return zp::copy_path_out(path, size, buffer);
}

ZP_API BOOL WINAPI SetCurrentDirectoryA(LPCSTR name) {
  ZP_TRACE_CALL("SetCurrentDirectoryA", "%s", zp::quoted(name).c_str());
  std::string path;
  if (!zp::checked_path(name, &path)) return FALSE;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    SetLastError(zp::path_error(errno, path));
    return FALSE;
  }
  // Checked before chdir so that an existing plain file gives ERROR_DIRECTORY.
  if (!S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  if (::chdir(path.c_str()) != 0) {
    SetLastError(zp::path_error(errno, path));
    return FALSE;
  }
  return TRUE;
}

ZP_API DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer) {
  const char* variable = std::getenv("TMPDIR");
  std::string path = variable && *variable ? variable : "/tmp";
  // A relative TMPDIR is made absolute: "tmp" with the working directory "/home" becomes
  // "/home/tmp/". The test on here.back() avoids a double slash when the working directory is "/".
  if (path[0] != '/') {
    const std::string here = zp::working_directory();
    if (here.empty()) return 0;
    path = here + (here.back() == '/' ? "" : "/") + path;
  }
  // The result ends with a separator, as Win32 callers expect when they append a file name
  // directly.
  if (path.back() != '/') path += '/';
  return zp::copy_path_out(path, size, buffer);
}

}  // extern "C"
