// Files for the tests: paths and folders of their own under the system's temporary folder
// (and, from file_bytes.h, whole-file reads and writes). TempFolder is header-only, on POSIX
// and the standard library alone, so that the platform's tests share it.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/file_bytes.h"

namespace zoruvu_test {

// A path under the system's temporary folder that belongs to this process alone, so test
// processes running side by side never share a file.
std::string temp_path(const std::string& name);

// Temporary files that are removed when the object goes.
class TempFiles {
 public:
  TempFiles() = default;
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;
  ~TempFiles() { remove_all(); }

  // A new file of this process holding `prefix` then `bytes`; `extension` ends its name.
  std::string write(const std::vector<uint8_t>& bytes, const std::string& extension = ".bin",
                    const std::string& prefix = "");
  // A new path of this process that no file has yet.
  std::string path(const std::string& extension = ".bin");
  void remove_all();

 private:
  std::vector<std::string> paths_;
};

// A new folder under the system's temporary folder that no other test or process shares
// (made by mkdtemp), removed with everything in it when the object goes. A folder that
// cannot be made throws, which fails the test that wanted it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zoruvu_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  // path()/name; the folders on the way are made.
  std::string file(const std::string& name) const {
    const std::filesystem::path path = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
  }
  // Writes the bytes to path()/name and returns that path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = file(name);
    write_file(path, bytes);
    return path;
  }

 private:
  std::string path_;
};

}  // namespace zoruvu_test
