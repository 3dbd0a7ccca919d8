// main for a program that starts at WinMain, as Windows starts it: the program's module
// handle, no previous instance, the command line without the program name, and
// SW_SHOWNORMAL. This is the zoruvu_main library, which the package's link flags bring
// in; the linker takes it only for a program that defines no main of its own.
#include "zoruvu_platform/windows.h"

namespace {

// What the Windows C run time passes to WinMain: the command line after the program
// name (in quotes, up to the next quote; otherwise up to the first blank) and the blanks
// after it.
LPSTR arguments_after_program_name(LPSTR line) {
  if (*line == '"') {
    ++line;
    while (*line != '\0' && *line != '"') ++line;
    if (*line == '"') ++line;
  } else {
    while (*line != '\0' && *line != ' ' && *line != '\t') ++line;
  }
  while (*line == ' ' || *line == '\t') ++line;
  return line;
}

}  // namespace

int main() {
  return WinMain(GetModuleHandleA(nullptr), nullptr, arguments_after_program_name(GetCommandLineA()),
                 SW_SHOWNORMAL);
}
