/*
 * Prints a warning and returns to its caller; ScriptError unwinds instead.
 */
#include "diagnostics.h"

#include <cstdio>

namespace rc {

void warn(const Origin& where, const std::string& what) {
  std::fprintf(stderr, "%s:%d: warning: %s\n", where.file.c_str(), where.line, what.c_str());
}

}  // namespace rc
