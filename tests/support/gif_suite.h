// The GIF decoder test suite of the shared test data: each <name>.conf names the input GIF
// and its expected frames (SUITE.md describes the format). Header-only, standard C++ alone,
// so the platform's tests and the Windows test program read the suite the same way.
#pragma once

#include <fstream>
#include <map>
#include <string>

namespace gif_suite {

// `s` without a # comment and surrounding blanks.
inline std::string trim(std::string s) {
  const auto hash = s.find('#');
  if (hash != std::string::npos) s.erase(hash);
  const auto b = s.find_first_not_of(" \t\r");
  const auto e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// section.key -> value of a .conf file; empty when it cannot be read.
inline std::map<std::string, std::string> read_conf(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line, section;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const auto eq = line.find('=');
    if (eq != std::string::npos) out[section + "." + trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
  }
  return out;
}

// The file of raw RGBA pixels of the first expected frame, or "" when the suite expects no
// frame or gives the first one in another form.
inline std::string first_frame_pixels(const std::map<std::string, std::string>& conf) {
  const auto frames = conf.find("config.frames");
  if (frames == conf.end() || frames->second.empty()) return "";
  const std::string first = frames->second.substr(0, frames->second.find(','));
  const auto pixels = conf.find(first + ".pixels");
  return pixels == conf.end() ? "" : pixels->second;
}

}  // namespace gif_suite
