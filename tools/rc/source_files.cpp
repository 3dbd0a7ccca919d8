/*
 * Loads whole files into memory, and splits and joins paths written with forward slashes. Reading
 * text builds on reading bytes, so both share the same limits and report errors at the origin the
 * caller gives. folder_of() and join_path() work on the spelling of a path alone and do not ask
 * the file system.
 */
#include "source_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kernel/code_page.h"

namespace rc {
namespace {

// A resource's size is a 32-bit count.
constexpr unsigned long long kLargestFile = 0xFFFFFFFFull;

}  // namespace

std::vector<unsigned char> read_file_bytes(const std::string& path, const Origin& where) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    throw ScriptError(where, "cannot open '" + path + "': " + std::strerror(errno));
  // Tested before fopen, because opening a pipe could block until a writer appears.
  if (!S_ISREG(info.st_mode)) throw ScriptError(where, "'" + path + "' is not a regular file");
  if (static_cast<unsigned long long>(info.st_size) > kLargestFile)
    throw ScriptError(where, "'" + path + "' is larger than a resource can be");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw ScriptError(where, "cannot open '" + path + "': " + std::strerror(errno));
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // The file may have grown since stat, so the limit is checked again as the bytes arrive.
    if (bytes.size() + got > kLargestFile) {
      std::fclose(file);
      throw ScriptError(where, "'" + path + "' is larger than a resource can be");
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
  // before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw ScriptError(where, "cannot read '" + path + "'");
  return bytes;
}

std::string read_source_text(const std::string& path, const Origin& where, bool& is_utf8) {
  const std::vector<unsigned char> bytes = read_file_bytes(path, where);
  is_utf8 = false;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    is_utf8 = true;
    // Counts 16-bit units behind the mark: 7 bytes give (7 - 2) / 2 = 2, and an odd last byte is
    // left out.
    return zp::utf16le_to_utf8(bytes.data() + 2, (bytes.size() - 2) / 2);
  }
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    is_utf8 = true;
    return std::string(bytes.begin() + 3, bytes.end());
  }
  return std::string(bytes.begin(), bytes.end());
}

bool file_exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // b.rc gives ".", which join_path() adds no prefix for; a/b.rc gives a, and /b.rc gives /.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string join_path(const std::string& folder, const std::string& name) {
  std::string n = name;
  for (char& c : n)
    if (c == '\\') c = '/';
  if (!n.empty() && n[0] == '/') return n;
  return folder == "." ? n : folder + "/" + n;
}

}  // namespace rc
