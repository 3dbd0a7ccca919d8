// The tool's commands, run on streams so that a program (or a test) can run them as the
// command line does.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "view/command_line.h"

namespace view {

// Where the commands write, and what the error stream is.
struct CommandStreams {
  std::ostream& out;
  std::ostream& err;
  bool err_is_terminal = false;  // progress lines rewrite themselves on a terminal
};

// Runs the command line (the arguments after the program's name); the exit status.
int run_view(const std::vector<std::string>& arguments, const CommandStreams& streams);

int run_inspect(const InspectOptions& options, const CommandStreams& streams);
int run_check(const CheckOptions& options, const CommandStreams& streams);

// The exit statuses.
constexpr int kExitClean = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

}  // namespace view
