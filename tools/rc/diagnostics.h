// Where a problem in a resource script is, and how it is told.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct Origin {
  std::string file;
  int line = 0;
};

// A script the compiler refuses: it stops, says where and why, and writes no output. (An
// exception inside the tool only: nothing of the library's interface is involved.)
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const Origin& where, const std::string& what)
      : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": error: " + what) {}
};

// Prints "file:line: warning: ..." to standard error.
void warn(const Origin& where, const std::string& what);

}  // namespace rc
