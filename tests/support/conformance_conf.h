// Reading the .conf files of the GIF conformance suite: "[section]" lines and "key = value"
// lines, "#" starting a comment, looked up as "section.key". Standard C++ only, so that the
// Windows test program reads the suite the same way.
#pragma once

#include <fstream>
#include <map>
#include <string>

namespace zoruvu_test {

inline std::string conf_trim(std::string s) {
  const auto hash = s.find('#');
  if (hash != std::string::npos) s.erase(hash);
  const auto b = s.find_first_not_of(" \t\r");
  const auto e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// section.key -> value of a .conf file (empty when it cannot be read).
inline std::map<std::string, std::string> read_conf(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line, section;
  while (std::getline(in, line)) {
    line = conf_trim(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    out[section + "." + conf_trim(line.substr(0, eq))] = conf_trim(line.substr(eq + 1));
  }
  return out;
}

}  // namespace zoruvu_test
