// The private profile calls over .ini files (profile_text.h says how a file reads).
//
// Files are opened through CreateFileA, so names resolve as every file call's do: a name
// without a directory is looked for in the working directory (Win32 looks in the Windows
// directory, which a port does not have; run the game from its folder, as it expects for
// its data files anyway). A change is written whole into a new file beside the named one,
// which then replaces it: a failed write leaves the old file as it was and no part file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kernel/host_paths.h"
#include "kernel/profile_text.h"
#include "kernel/trace.h"
#include "zoruvu_platform/kernel.h"

namespace zp::profile {
namespace {

// Profile calls are one at a time, as Win32 serialises them, so that two changes to one
// file cannot lose either.
std::mutex& profile_mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// The file's text, or nullopt (last error set) when it cannot be read; a missing file
// reads as empty with ERROR_FILE_NOT_FOUND.
std::optional<std::string> read_text(LPCSTR file, bool* missing) {
  *missing = false;
  HANDLE handle = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return std::nullopt;
    *missing = true;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::string();
  }
  std::string text;
  char chunk[4096];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(handle, chunk, sizeof chunk, &read, nullptr)) {
      const DWORD error = GetLastError();
      CloseHandle(handle);
      SetLastError(error);
      return std::nullopt;
    }
    if (read == 0) break;
    text.append(chunk, read);
  }
  CloseHandle(handle);
  return text;
}

bool write_all(HANDLE handle, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 20));
    if (!WriteFile(handle, text.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return FlushFileBuffers(handle) != FALSE;
}

// A new file beside `file` that no other name holds; INVALID_HANDLE_VALUE with the last
// error when none can be made.
HANDLE create_beside(LPCSTR file, std::string* name) {
  static unsigned long counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%lu.new", static_cast<long>(getpid()), ++counter);
    *name = std::string(file) + suffix;
    HANDLE handle = CreateFileA(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

// Replaces the file's text; false with the last error when that fails, the file then
// being as it was.
bool replace_text(LPCSTR file, const std::string& text) {
  std::string temporary;
  HANDLE handle = create_beside(file, &temporary);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool written = write_all(handle, text);
  DWORD error = written ? ERROR_SUCCESS : GetLastError();
  CloseHandle(handle);
  const std::string from = host_path(temporary.c_str()), to = host_path(file);
  struct stat before;
  if (written && ::stat(to.c_str(), &before) == 0) ::chmod(from.c_str(), before.st_mode & 07777);
  if (written && ::rename(from.c_str(), to.c_str()) != 0) error = error_from_errno(errno);
  if (error != ERROR_SUCCESS) {
    DeleteFileA(temporary.c_str());
    SetLastError(error);
    return false;
  }
  return true;
}

// Copies one string, cut to the buffer; the count copied without the NUL.
DWORD copy_string(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const size_t count = std::min<size_t>(text.size(), size - 1);
  text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<DWORD>(count);
}

// Copies strings one after the other, each ending with a NUL, and a final NUL. When they
// do not all fit the last one that does is cut and the result is size - 2, as Win32 does.
DWORD copy_list(const std::vector<std::string>& strings, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  size_t at = 0;
  for (const std::string& s : strings) {
    if (at + s.size() + 2 > size) {
      // `at` is at most size - 1: the names before this one fitted with their NULs.
      const size_t room = at < size - 2 ? size - 2 - at : 0;
      s.copy(buffer + at, room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    s.copy(buffer + at, s.size());
    at += s.size();
    buffer[at++] = '\0';
  }
  buffer[at] = '\0';
  if (at == 0 && size > 1) buffer[1] = '\0';
  return static_cast<DWORD>(at);
}

std::string without_trailing_blanks(LPCSTR text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// The leading number of a value, as Win32 reads it: blanks, a sign, then decimal digits or
// 0x and hexadecimal digits; what follows is ignored, and a value without digits is 0.
INT leading_number(const std::string& value) {
  size_t at = 0;
  while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
  bool negative = false;
  if (at < value.size() && (value[at] == '-' || value[at] == '+')) negative = value[at++] == '-';
  int base = 10;
  if (at + 1 < value.size() && value[at] == '0' && (value[at + 1] == 'x' || value[at + 1] == 'X')) {
    base = 16;
    at += 2;
  }
  uint32_t number = 0;
  for (; at < value.size(); ++at) {
    const char c = value[at];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    number = number * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
  }
  return static_cast<INT>(negative ? 0u - number : number);
}

}  // namespace
}  // namespace zp::profile

using namespace zp::profile;

extern "C" {

ZP_API DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value,
                                             LPSTR buffer, DWORD size, LPCSTR file) {
  ZP_TRACE_CALL("GetPrivateProfileStringA", "%s, %s, %s, %p, %u, %s", zp::quoted(section).c_str(),
                zp::quoted(key).c_str(), zp::quoted(default_value).c_str(),
                static_cast<void*>(buffer), size, zp::quoted(file).c_str());
  if (!file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(profile_mutex());
  bool missing = false;
  const auto text = read_text(file, &missing);
  const ProfileText profile(text.value_or(std::string()));
  if (!section) return copy_list(profile.section_names(), buffer, size);
  if (!key) return copy_list(profile.key_names(section), buffer, size);
  if (const auto value = profile.value(section, key)) {
    SetLastError(ERROR_SUCCESS);
    return copy_string(unquoted(*value), buffer, size);
  }
  const DWORD copied = copy_string(without_trailing_blanks(default_value), buffer, size);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return copied;
}

ZP_API UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT default_value,
                                         LPCSTR file) {
  ZP_TRACE_CALL("GetPrivateProfileIntA", "%s, %s, %d, %s", zp::quoted(section).c_str(),
                zp::quoted(key).c_str(), default_value, zp::quoted(file).c_str());
  if (!file || !section || !key) return static_cast<UINT>(default_value);
  std::lock_guard<std::mutex> lock(profile_mutex());
  bool missing = false;
  const auto text = read_text(file, &missing);
  const auto value = ProfileText(text.value_or(std::string())).value(section, key);
  if (!value) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return static_cast<UINT>(default_value);
  }
  SetLastError(ERROR_SUCCESS);
  return static_cast<UINT>(leading_number(unquoted(*value)));
}

ZP_API DWORD WINAPI GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size,
                                              LPCSTR file) {
  ZP_TRACE_CALL("GetPrivateProfileSectionA", "%s, %p, %u, %s", zp::quoted(section).c_str(),
                static_cast<void*>(buffer), size, zp::quoted(file).c_str());
  if (!file || !section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(profile_mutex());
  bool missing = false;
  const auto text = read_text(file, &missing);
  const auto lines = ProfileText(text.value_or(std::string())).section_lines(section);
  return copy_list(lines.value_or(std::vector<std::string>()), buffer, size);
}

ZP_API DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file) {
  return GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, size, file);
}

ZP_API BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                              LPCSTR file) {
  ZP_TRACE_CALL("WritePrivateProfileStringA", "%s, %s, %s, %s", zp::quoted(section).c_str(),
                zp::quoted(key).c_str(), zp::quoted(value).c_str(), zp::quoted(file).c_str());
  // All NULL flushes the cache of the last file: there is none, every change is written at
  // once. Win32 answers a flush with 0.
  if (!section && !key && !value) return FALSE;
  if (!section || !file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(profile_mutex());
  bool missing = false;
  const auto text = read_text(file, &missing);
  if (!text) return FALSE;
  if (missing && (!key || !value)) return TRUE;  // nothing to remove from no file
  ProfileText profile(*text);
  if (!key)
    profile.remove_section(section);
  else if (!value)
    profile.remove_key(section, key);
  else
    profile.set(section, key, value);
  if (!replace_text(file, profile.text())) return FALSE;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // extern "C"
