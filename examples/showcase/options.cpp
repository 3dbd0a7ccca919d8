/*
 * Turns the command line into an Options value, going through the arguments once from left to
 * right. Each value is checked against its range as it is read, and the first bad argument stops
 * the parse with a message. Fields that were not mentioned keep their defaults, and a repeated
 * option takes its last value.
 */
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace showcase {
namespace {

bool parse_int(const char* text, int low, int high, int* value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  // The whole text must be a number: an empty string fails the first test, and 12x fails the
  // second because parsing stops at the x. The range is tested as a long, before the cast to int.
  if (!*text || *end || parsed < low || parsed > high) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool parse_size(const char* text, int* width, int* height) {
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  // For 640x480 this is 640, and the height is read from just after the x. A second x is refused,
  // as the height must be a whole number.
  const std::string w(text, x);
  return parse_int(w.c_str(), 16, 4096, width) && parse_int(x + 1, 16, 4096, height);
}

}  // namespace

bool parse_options(int argc, char** argv, Options* options, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // The argument is evaluated before the call, so numeric options test value for null themselves
    // before parsing it. The increment steps over the value, so the loop does not take it for an
    // option.
    auto needs_value = [&](bool ok) {
      if (!value || !ok) *error = "bad or missing value for " + arg;
      ++i;
      return value && ok;
    };
    if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--exclusive") {
      options->exclusive = true;
    } else if (arg == "--window") {
      options->window = true;
    } else if (arg == "--out") {
      if (!needs_value(true)) return false;
      // Taken as it stands, even if it looks like another option.
      options->out_dir = value;
    } else if (arg == "--scene") {
      if (!needs_value(true)) return false;
      options->scene = value;
    } else if (arg == "--frames") {
      if (!needs_value(value && parse_int(value, 1, 100000, &options->frames))) return false;
    } else if (arg == "--fps") {
      if (!needs_value(value && parse_int(value, 1, 1000, &options->fps))) return false;
    } else if (arg == "--scale") {
      if (!needs_value(value && parse_int(value, 1, 16, &options->scale))) return false;
    } else if (arg == "--size") {
      if (!needs_value(value && parse_size(value, &options->width, &options->height))) {
        return false;
      }
    } else {
      *error = "unknown argument " + arg;
      return false;
    }
  }
  return true;
}

// The defaults in this text are written by hand and must be kept in step with the initialisers in
// Options.
void print_usage(const char* program) {
  std::printf(
      "usage: %s [options]\n"
      "Sets up a display, draws each scene into the back surface and presents it through\n"
      "vek_Flip, paced by vek_WaitForEvent.\n\n"
      "  --exclusive     full-screen exclusive mode (default: windowed, vek_ModeNormal)\n"
      "  --window        show the frames in a window (SDL2) instead of headless\n"
      "  --size WxH      display size (default 640x480)\n"
      "  --scale N       windowed, show the display N times its size (1 to 16, default 1);\n"
      "                  full screen keeps the aspect, whole multiples where they fit\n"
      "  --frames N      frames per scene (default 45)\n"
      "  --fps N         frames per second (default 60)\n"
      "  --scene NAME    run one scene only\n"
      "  --out DIR       write the final frame of each scene as a bitmap file into DIR\n"
      "  --help          this text\n",
      program);
}

}  // namespace showcase
