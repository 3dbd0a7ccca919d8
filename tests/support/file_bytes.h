// Whole files read and written as bytes. Header-only, on the standard library alone, so
// that every test program shares it (see locked_pixels.h).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zoruvu_test {

// The whole file; empty when it cannot be read.
inline std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `prefix` and then `bytes` to `path`, replacing what was there.
inline void write_file(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& prefix = "") {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(prefix.data(), static_cast<std::streamsize>(prefix.size()));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zoruvu_test
