// The showcase's command line.
#pragma once

#include <string>

namespace showcase {

struct Options {
  std::string out_dir;         // where the final frames are written; empty: nowhere
  bool exclusive = false;      // vek_ModeExclusive instead of vek_ModeNormal
  bool window = false;         // show the frames in an SDL2 window when available
  int frames = 45;             // frames per scene
  int fps = 60;                // pace of the present loop
  int width = 640;
  int height = 480;
  int scale = 1;               // a window shows each display pixel as scale x scale
  std::string scene;           // run only this scene; empty: all
  bool help = false;
};

// False with a message for an argument it does not understand.
bool parse_options(int argc, char** argv, Options* options, std::string* error);
void print_usage(const char* program);

}  // namespace showcase
