/*
 * Turns the program's arguments into a CommandLine, or into one error message for the user.
 * parse_command_line picks the action from the first argument and hands the rest to parse_check or
 * parse_inspect. Both run take_arguments, which tries the shared options first and then a callback
 * for the command's own. All of them draw from one Arguments object, so an option's value is
 * consumed before the next option is looked at. Rules that involve several options are checked
 * after the last argument, since options may come in any order.
 */
#include "view/command_line.h"

#include <charconv>
#include <cstring>

#include "view/formatted.h"

namespace view {
namespace {

// The whole text must be a number within low and high, both included: "12px" fails because parsing
// stops at the "p", and an empty or overflowing text fails through the error code. *value is
// written only on success, so a default survives a refusal.
bool parse_int(const std::string& text, int low, int high, int* value) {
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
    return false;
  }
  *value = parsed;
  return true;
}

// "#RRGGBB" or "RRGGBB" as a COLORREF.
bool parse_colour(std::string text, COLORREF* colour) {
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // The length is tested as well, because from_chars would accept a short "FFF". "#3A6EA5" becomes
  // 0x3A6EA5, which is split into red 0x3A, green 0x6E and blue 0xA5; RGB puts red in the lowest
  // byte.
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) return false;
  *colour = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  return true;
}

// The arguments one at a time; "--name=value" is taken as "--name" "value".
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
      // Only the first '=' splits, so a value may contain more of them: "--pairs=a=b.txt" becomes
      // "--pairs" and "a=b.txt". An argument that does not start with "--" stays whole, as a file
      // name may contain '='.
      const size_t equals = argument.find('=');
      if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
        items_.push_back(argument.substr(0, equals));
        items_.push_back(argument.substr(equals + 1));
      } else {
        items_.push_back(argument);
      }
    }
  }
  bool done() const { return next_ >= items_.size(); }
  // Call only while done() is false; there is no range check. The reference stays valid because
  // items_ does not change after construction.
  const std::string& take() { return items_[next_++]; }
  // Takes the next item whatever it looks like. A leading '-' is no obstacle, which "--angle -30"
  // depends on.
  bool take_value(const std::string& option, std::string* value, std::string* error) {
    if (done()) {
      *error = option + " needs a value";
      return false;
    }
    *value = take();
    return true;
  }

 private:
  std::vector<std::string> items_;
  size_t next_ = 0;
};

// The options both commands take; false when `option` is none of them or its value is wrong.
bool take_common(const std::string& option, Arguments& arguments, DisplayDepth* depth,
                 SurfaceSize* largest, bool* taken, std::string* error) {
  std::string value;
  *taken = true;
  if (option == "--bits") {
    if (!arguments.take_value(option, &value, error)) return false;
    if (parse_display_depth(value, depth)) return true;
    *error = "--bits takes 16, 16-555, 24 or 32, not " + value;
    return false;
  }
  if (option == "--largest") {
    if (!arguments.take_value(option, &value, error)) return false;
    if (parse_surface_size(value, largest)) return true;
    *error = "--largest takes WIDTHxHEIGHT, not " + value;
    return false;
  }
  *taken = false;
  // True with *taken false means that the option is not a shared one and that nothing was
  // consumed. The caller then offers it to the command.
  return true;
}

// Consumes one or two items after "--edges": "amend" stands alone, while "mute" and "mask-picture"
// take a further value.
bool take_edges(Arguments& arguments, EdgeChoice* edges, std::string* error) {
  std::string kind;
  if (!arguments.take_value("--edges", &kind, error)) return false;
  if (kind == "amend") {
    edges->builder = EdgeChoice::Builder::kAmend;
    return true;
  }
  std::string value;
  if (kind == "mute") {
    int width = 0;
    // The longer name makes a missing value read as "--edges mute needs a value".
    if (!arguments.take_value("--edges mute", &value, error)) return false;
    // The upper limit is 65536. The lower limit of 1 also keeps negative numbers away from the
    // cast to DWORD below.
    if (!parse_int(value, 1, 1 << 16, &width)) {
      *error = "--edges mute takes a band width of 1 or more pixels, not " + value;
      return false;
    }
    edges->builder = EdgeChoice::Builder::kMute;
    edges->mute_width = static_cast<DWORD>(width);
    return true;
  }
  if (kind == "mask-picture") {
    if (!arguments.take_value("--edges mask-picture", &edges->mask_path, error)) return false;
    edges->builder = EdgeChoice::Builder::kMaskPicture;
    return true;
  }
  *error = "--edges takes amend, mute N or mask-picture FILE, not " + kind;
  return false;
}

// Takes every argument: the one positional argument (`what` names it in errors) into
// *positional, the options both commands take here, and every other option through
// take_option(option, error), which refuses what it does not know. After "--" every
// argument is positional.
template <class TakeOption>
bool take_arguments(Arguments& arguments, const char* what, std::string* positional,
                    DisplayDepth* depth, SurfaceSize* largest, TakeOption take_option,
                    std::string* error) {
  bool positional_only = false;
  while (!arguments.done()) {
    const std::string argument = arguments.take();
    // A lone "-" counts as positional. The test for an empty argument has to come before
    // argument[0] is compared. An empty argument leaves *positional empty, so the command later
    // reports it as not given.
    if (positional_only || argument.empty() || argument[0] != '-' || argument == "-") {
      if (!positional->empty()) {
        *error =
            formatted("one %s at a time: %s and %s", what, positional->c_str(), argument.c_str());
        return false;
      }
      *positional = argument;
      continue;
    }
    if (argument == "--") {
      positional_only = true;
      continue;
    }
    bool taken = false;
    // False here is an error already described in *error. An option that is merely unknown to
    // take_common comes back as true with `taken` false, and only then is the command asked.
    if (!take_common(argument, arguments, depth, largest, &taken, error)) return false;
    if (!taken && !take_option(argument, error)) return false;
  }
  return true;
}

bool take_inspect_option(const std::string& option, Arguments& arguments, InspectOptions* options,
                         std::string* error) {
  std::string value;
  if (option == "--mask" || option == "--edges") {
    // A builder other than kNone marks that the edges were already chosen. This refuses "--mask"
    // together with "--edges" in either order, and also either of them given twice.
    if (options->edges.builder != EdgeChoice::Builder::kNone) {
      *error = "--mask and --edges choose the edges twice";
      return false;
    }
    if (option == "--edges") return take_edges(arguments, &options->edges, error);
    options->edges.builder = EdgeChoice::Builder::kMaskFile;
    return arguments.take_value(option, &options->edges.mask_path, error);
  }
  // Only noted here, because the builder it needs may come later on the line; parse_inspect checks
  // the combination.
  if (option == "--normal") {
    options->edges.weighted = true;
  } else if (option == "--out") {
    return arguments.take_value(option, &options->out, error);
  } else if (option == "--window") {
    options->window = true;
  } else if (option == "--zoom") {
    if (!arguments.take_value(option, &value, error)) return false;
    // Written straight into the options, which is fine because parse_int leaves its target alone
    // when it refuses.
    if (!parse_int(value, 1, 16, &options->zoom)) {
      *error = "--zoom takes 1 to 16, not " + value;
      return false;
    }
  } else if (option == "--colour" || option == "--color") {
    if (!arguments.take_value(option, &value, error)) return false;
    // The error below repeats the option as typed, so either spelling is echoed correctly.
    if (!parse_colour(value, &options->style.colour)) {
      *error = option + " takes #RRGGBB, not " + value;
      return false;
    }
  } else if (option == "--angle") {
    if (!arguments.take_value(option, &value, error)) return false;
    int degrees = 0;
    if (!parse_int(value, -1000000, 1000000, &degrees)) {
      *error = "--angle takes whole degrees, not " + value;
      return false;
    }
    // % keeps the sign of its left side, so 360 is added and the remainder taken again, giving 0
    // to 359. -30 stays -30, becomes 330 and remains 330; 750 gives 30, then 390, then 30.
    options->style.turn_degrees = static_cast<unsigned>(((degrees % 360) + 360) % 360);
  } else {
    *error = "unknown option " + option;
    return false;
  }
  return true;
}

bool parse_inspect(Arguments& arguments, InspectOptions* options, std::string* error) {
  // Binds the options and the same Arguments object that take_arguments walks, so that values are
  // taken from the current position.
  const auto take_option = [&](const std::string& option, std::string* refused) {
    return take_inspect_option(option, arguments, options, refused);
  };
  if (!take_arguments(arguments, "picture", &options->file, &options->depth, &options->largest,
                      take_option, error)) {
    return false;
  }
  if (options->file.empty()) {
    *error = "no picture given";
    return false;
  }
  // Needs the final builder, so it must follow take_arguments; "--normal --mask m.gif" is as valid
  // as the reverse order.
  if (options->edges.weighted && options->edges.builder != EdgeChoice::Builder::kMaskFile &&
      options->edges.builder != EdgeChoice::Builder::kMaskPicture) {
    *error = "--normal goes with --mask or --edges mask-picture";
    return false;
  }
  return true;
}

bool parse_check(Arguments& arguments, CheckOptions* options, std::string* error) {
  const auto take_option = [&](const std::string& option, std::string* refused) {
    // The path is only stored here. run_check reads the file later, and an empty path there means
    // the naming rule.
    if (option == "--pairs") return arguments.take_value(option, &options->pairs, refused);
    if (option == "--json") {
      options->json = true;
    } else if (option == "--progress") {
      options->progress = true;
    } else {
      *refused = "unknown option " + option;
      return false;
    }
    return true;
  };
  if (!take_arguments(arguments, "folder", &options->folder, &options->depth, &options->largest,
                      take_option, error)) {
    return false;
  }
  if (options->folder.empty()) {
    *error = "check needs a folder";
    return false;
  }
  return true;
}

}  // namespace

// Only the first argument selects an action. "hero.bmp --help" is therefore parsed as an
// inspection and refused as an unknown option, and a picture named "check" has to be written
// "./check" or put after "--".
bool parse_command_line(const std::vector<std::string>& arguments, CommandLine* command,
                        std::string* error) {
  if (arguments.empty()) {
    *error = "no picture given";
    return false;
  }
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    command->action = CommandLine::Action::kHelp;
    return true;
  }
  if (arguments[0] == "--version") {
    command->action = CommandLine::Action::kVersion;
    return true;
  }
  if (arguments[0] == "check") {
    command->action = CommandLine::Action::kCheck;
    // The word "check" is left out, otherwise it would be taken as the folder. With nothing after
    // it the range is empty, and parse_check reports the missing folder.
    Arguments rest({arguments.begin() + 1, arguments.end()});
    return parse_check(rest, &command->check, error);
  }
  command->action = CommandLine::Action::kInspect;
  // The first argument is kept, since it is already the picture or an option.
  Arguments all(arguments);
  return parse_inspect(all, &command->inspect, error);
}

// The text repeats names and limits that the parsers above hold, such as the zoom of 1 to 16 in
// take_inspect_option, so a change there needs the same change here. It starts right after the
// parenthesis because a line break there would be printed.
const char* usage_text() {
  return R"(usage:
  zoruvu-view FILE [options]        what the library makes of a picture
  zoruvu-view check DIR [options]   check every picture and mask of a folder
  zoruvu-view --help | --version

FILE is loaded by the loader its first bytes call for: vek_LoadBitmap (BM), vek_LoadGif
(GIF8), vek_LoadQEXGif (QEX then GIF8), else vek_LoadPicture (JPEG, PNG, ...).

Options of both:
  --bits 16|16-555|24|32      the display's depth (default 16, 5-6-5)
  --largest WxH               the largest surface of the target display
                              (default: the platform display's, 8192x8192)
Inspecting:
  --mask MASKFILE             edges from a GIF mask file (EdgingAlpha)
  --edges amend               edges from the picture's outline (EdgingAmend)
  --edges mute N              a faded band of N pixels along the outline (EdgingMute)
  --edges mask-picture FILE   edges from a mask picture (EdgingAlpha2)
  --normal                    the _Normal form of the mask builders (weighted colours)
  --out SHEET.png|SHEET.bmp   write the sheet: the picture drawn each way a game draws it
  --window                    show the sheet in a window (+/- or the wheel zoom, arrow keys
                              or dragging move, Home resets, Escape closes); the title
                              tells the pixel under the pointer
  --zoom N                    the window's first zoom, 1 to 16
  --colour #RRGGBB            backdrop of the colour and lighting panels (default #3A6EA5)
  --angle DEGREES             the turned panel's angle, counter-clockwise (default 30)
Checking:
  --pairs LIST                pair masks with pictures by LIST (lines PICTURE<TAB>MASK,
                              relative to DIR) instead of the naming rule NAME_mask.*
  --json                      the report as one JSON document
  --progress                  a progress line on standard error even when it is no
                              terminal

Exit status: 0 when all is well, 1 when a picture cannot be loaded or drawn, or check found
problems, 2 for a wrong command line or a display that cannot be set up.
)";
}

}  // namespace view
