// FindFirstFileA, FindNextFileA and FindClose: the names of one folder that match a
// pattern (kernel/name_pattern.h), listed when the search starts.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/file_details.h"
#include "kernel/handle_table.h"
#include "kernel/host_paths.h"
#include "kernel/name_pattern.h"
#include "kernel/trace.h"

namespace zp {
namespace {

class FileSearch : public KernelObject {
 public:
  FileSearch(std::string folder, std::vector<std::string> names)
      : KernelObject(ObjectKind::kFileSearch), folder(std::move(folder)), names(std::move(names)) {}
  const std::string folder;  // with its '/' at the end, or "" for the working directory
  const std::vector<std::string> names;
  std::mutex mutex;
  size_t next = 0;
};

std::string upper_case(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// "." and ".." first, then by the upper-case names (as NTFS keeps them), then by the bytes.
bool listed_before(const std::string& a, const std::string& b) {
  const bool a_dots = a == "." || a == "..", b_dots = b == "." || b == "..";
  if (a_dots != b_dots) return a_dots;
  const std::string ua = upper_case(a), ub = upper_case(b);
  return ua != ub ? ua < ub : a < b;
}

// Where `pattern` splits into a folder and the name pattern after its last separator.
void split_pattern(const std::string& pattern, std::string* folder, std::string* name) {
  const size_t slash = pattern.rfind('/');
  *folder = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
  *name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
}

// The matching names of the folder, in order; false (the error set) when it cannot be read.
bool list_matches(const std::string& folder, const std::string& pattern,
                  std::vector<std::string>* names) {
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!directory) {
    const int error = errno;
    SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                     : error_from_errno(error));
    return false;
  }
  while (const dirent* entry = ::readdir(directory)) {
    if (name_matches(pattern, entry->d_name)) names->push_back(entry->d_name);
  }
  ::closedir(directory);
  std::sort(names->begin(), names->end(), listed_before);
  return true;
}

// Fills `found` with the search's next name that is still there; false at the end.
bool next_found(FileSearch& search, LPWIN32_FIND_DATAA found) {
  std::lock_guard<std::mutex> lock(search.mutex);
  while (search.next < search.names.size()) {
    const std::string& name = search.names[search.next++];
    const std::string path = search.folder + name;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) continue;
    std::memset(found, 0, sizeof *found);
    found->dwFileAttributes = attributes_of(path, name, info);
    const FileTimes times = times_of(path, info);
    found->ftCreationTime = times.creation;
    found->ftLastAccessTime = times.last_access;
    found->ftLastWriteTime = times.last_write;
    if (!S_ISDIR(info.st_mode)) {
      const uint64_t size = static_cast<uint64_t>(info.st_size);
      found->nFileSizeHigh = static_cast<DWORD>(size >> 32);
      found->nFileSizeLow = static_cast<DWORD>(size);
    }
    std::memcpy(found->cFileName, name.c_str(), std::min(name.size() + 1, sizeof found->cFileName));
    found->cFileName[sizeof found->cFileName - 1] = '\0';
    return true;
  }
  return false;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found) {
  ZP_TRACE_CALL("FindFirstFileA", "%s, %p", zp::quoted(pattern).c_str(), static_cast<void*>(found));
  if (!pattern || !found) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string folder, name;
  zp::split_pattern(zp::host_path(pattern), &folder, &name);
  if (zp::has_wildcards(folder)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  if (name.empty()) {  // a pattern ending with a separator names no file
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> names;
  if (!zp::list_matches(folder, name, &names)) return INVALID_HANDLE_VALUE;
  auto search = std::make_shared<zp::FileSearch>(folder, std::move(names));
  if (!zp::next_found(*search, found)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = zp::open_handle(search);
  return handle ? handle : INVALID_HANDLE_VALUE;
}

ZP_API BOOL WINAPI FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA found) {
  auto search = zp::find_object_as<zp::FileSearch>(handle, zp::ObjectKind::kFileSearch);
  if (!search) return FALSE;
  if (!found) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!zp::next_found(*search, found)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

ZP_API BOOL WINAPI FindClose(HANDLE handle) {
  ZP_TRACE_CALL("FindClose", "%p", handle);
  if (!zp::find_object_as<zp::FileSearch>(handle, zp::ObjectKind::kFileSearch)) return FALSE;
  zp::close_handle(handle);
  return TRUE;
}

}  // extern "C"
