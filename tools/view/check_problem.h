// One problem that a check of a game's assets found.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace view {

struct CheckProblem {
  std::string file;     // the picture (or mask, or folder) it is about, as the walk found it
  std::string kind;     // "load", "mask-size", "holes", ... (see check_report.h)
  std::string message;  // one line, for people
  // Further facts for build systems: a name and its value as JSON text.
  std::vector<std::pair<std::string, std::string>> details;
};

}  // namespace view
