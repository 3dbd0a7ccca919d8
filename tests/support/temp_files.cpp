/*
 * Builds temporary paths from the process id and a running number, and reads and writes whole
 * files in binary. TempFiles remembers each path it hands out and deletes those files in
 * remove_all.
 */
#include "support/temp_files.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zoruvu_test {

std::string temp_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("zoruvu_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes,
                const std::string& prefix) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(prefix.data(), static_cast<std::streamsize>(prefix.size()));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempFiles::path(const std::string& extension) {
  // Shared by all TempFiles objects, so two of them in one process get different names, such as
  // file0.bin and file1.bin.
  static std::atomic<unsigned> next{0};
  // Recorded before any file exists, so a file the test creates there itself is removed too.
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
  // With an error code, remove does not throw on a filesystem error, which matters because the
  // destructor calls this.
  std::error_code ignored;
  for (const std::string& p : paths_) std::filesystem::remove(p, ignored);
  paths_.clear();
}

}  // namespace zoruvu_test
