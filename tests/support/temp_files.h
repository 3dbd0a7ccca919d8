// Files for the tests: paths of their own under the system's temporary folder (and, from
// file_bytes.h, whole-file reads and writes).
#pragma once

#include <cstdint>
#include <string>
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

}  // namespace zoruvu_test
