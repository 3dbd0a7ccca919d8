// zoruvu-view: see a picture as the library draws it, and check a game's assets before they
// ship. Everything it does goes through the library's public interface.
#include <unistd.h>

#include <iostream>

#include "view/view_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return view::run_view(arguments, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
}
