// The tool's command line.
//
//   zoruvu-view FILE [options]        inspect a picture; --out and --window draw its sheet
//   zoruvu-view check DIR [options]   check a folder of pictures and masks
//   zoruvu-view --help | --version
#pragma once

#include <string>
#include <vector>

#include "view/display_session.h"
#include "view/edge_builder.h"
#include "view/sheet_layout.h"

namespace view {

struct InspectOptions {
  std::string file;
  DisplayDepth depth = DisplayDepth::k16;
  EdgeChoice edges;
  std::string out;      // the sheet's file, or empty
  bool window = false;  // show the sheet in a window
  int zoom = 1;
  SheetStyle style;
  SurfaceSize largest;  // 0 x 0: the display's own
};

struct CheckOptions {
  std::string folder;
  DisplayDepth depth = DisplayDepth::k16;
  std::string pairs;  // the list of pairs, or empty for the naming rule
  bool json = false;
  bool progress = false;
  SurfaceSize largest;
};

struct CommandLine {
  enum class Action { kInspect, kCheck, kHelp, kVersion };
  Action action = Action::kHelp;
  InspectOptions inspect;
  CheckOptions check;
};

// Arguments after the program's name. False with *error for a command line that is not
// right.
bool parse_command_line(const std::vector<std::string>& arguments, CommandLine* command,
                        std::string* error);

const char* usage_text();

}  // namespace view
