// The bitmap conformance folder of the shared test data: good/ holds the files, and
// reference/MAP.tsv names the reference picture of each (a header line, then one file name
// and one picture name a line). Header-only, standard C++ alone, so that every test program
// reads the folder the same way.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bmp_suite {

// File name -> reference picture name; empty when the map cannot be read.
inline std::map<std::string, std::string> read_reference_map(const std::string& map_path) {
  std::map<std::string, std::string> out;
  std::ifstream in(map_path);
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string bmp, png;
    if (fields >> bmp >> png) out[bmp] = png;
  }
  return out;
}

// The width and height a bitmap file's header states: 16-bit fields in a 12-byte core
// header, 32-bit ones (the height negative for top-down rows) in every other; false when
// the file is too short to hold them.
inline bool header_size(const std::vector<uint8_t>& file, int32_t* width, int32_t* height) {
  if (file.size() < 26) return false;
  uint32_t header = 0;
  std::memcpy(&header, &file[14], 4);
  if (header == 12) {
    uint16_t w = 0, h = 0;
    std::memcpy(&w, &file[18], 2);
    std::memcpy(&h, &file[20], 2);
    *width = w, *height = h;
  } else {
    std::memcpy(width, &file[18], 4);
    std::memcpy(height, &file[22], 4);
  }
  return true;
}

}  // namespace bmp_suite
