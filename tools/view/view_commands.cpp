/*
 * Turns the tool's arguments into one action, runs it and returns the exit status. Parse errors go
 * to the error stream with the usage text, while requested help goes to the output stream.
 */
#include "view/view_commands.h"

namespace view {

int run_view(const std::vector<std::string>& arguments, const CommandStreams& streams) {
  CommandLine command;
  std::string error;
  if (!parse_command_line(arguments, &command, &error)) {
    streams.err << "zoruvu-view: " << error << "\n\n" << usage_text();
    return kExitUsage;
  }
  switch (command.action) {
    case CommandLine::Action::kHelp:
      streams.out << usage_text();
      return kExitClean;
    case CommandLine::Action::kVersion:
      streams.out << "zoruvu-view " << ZORUVU_VIEW_VERSION << '\n';
      return kExitClean;
    case CommandLine::Action::kInspect:
      return run_inspect(command.inspect, streams);
    case CommandLine::Action::kCheck:
      return run_check(command.check, streams);
  }
  // Reached only if action holds a value outside the cases above.
  return kExitUsage;
}

}  // namespace view
