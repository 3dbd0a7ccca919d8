/*
 * Names files from the process id and a counter, and records each path before anything is written
 * there, so removal also covers files a test creates itself.
 */
#include "support/temp_files.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace zoruvu_test {

std::string temp_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("zoruvu_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

std::string TempFiles::path(const std::string& extension) {
  // Shared by all TempFiles objects, so two of them never get the same number.
  static std::atomic<unsigned> next{0};
  paths_.push_back(temp_path("file" + std::to_string(next++) + extension));
  return paths_.back();
}

std::string TempFiles::write(const std::vector<uint8_t>& bytes, const std::string& extension,
                             const std::string& prefix) {
  const std::string p = path(extension);
  write_file(p, bytes, prefix);
  return p;
}

void TempFiles::remove_all() {
  // The destructor runs this, so a failed removal must not throw.
  std::error_code ignored;
  for (const std::string& p : paths_) std::filesystem::remove(p, ignored);
  paths_.clear();
}

}  // namespace zoruvu_test
