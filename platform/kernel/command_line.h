// The program's command line in Windows' form, made from the arguments the host started it
// with.
#pragma once

#include <string>
#include <vector>

namespace zp {

// Joins `arguments` (the program name first) into one command line that Windows' C run
// time splits back into the same arguments: the program name in quotes when it holds a
// space or tab (it is read up to the next quote, with no escapes), each other argument as
// it stands unless it is empty or holds a space, tab, newline, vertical tab or quote; then
// in quotes, with a quote written as \" and the backslashes before a quote, or before the
// closing quote, doubled.
std::string windows_command_line(const std::vector<std::string>& arguments);

}  // namespace zp
