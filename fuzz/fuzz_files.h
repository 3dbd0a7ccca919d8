// Files of a fuzz run: a few paths under the temporary folder, one set per process, so that
// runs side by side (the replay tests, parallel fuzzers) never share a file. They are
// removed when the process exits.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz_support {

namespace detail {
inline std::vector<std::string>& made_paths() {
  static auto* paths = new std::vector<std::string>;
  return *paths;
}
inline void remove_made_paths() {
  for (const std::string& path : made_paths()) std::remove(path.c_str());
}
}  // namespace detail

// The path of this process's file called `name` (made once per name; removed at exit).
inline std::string temp_path(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/zoruvu_fuzz_" +
                     std::to_string(getpid()) + "_" + name;
  static const bool registered = (std::atexit(detail::remove_made_paths), true);
  (void)registered;
  for (const std::string& made : detail::made_paths())
    if (made == path) return path;
  detail::made_paths().push_back(path);
  return path;
}

// Writes `size` bytes to `path`, replacing the file; false when it cannot be written whole.
inline bool write_file(const std::string& path, const void* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool whole = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && whole;
}

}  // namespace fuzz_support
