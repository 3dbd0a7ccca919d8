// GetCommandLineA: the arguments the host started the program with, joined by Windows' rules.
#include "kernel/command_line.h"

#include <fstream>
#include <iterator>

#include "zoruvu_platform/kernel.h"

namespace zp {
namespace {

bool needs_quotes(const std::string& argument) {
  return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string::npos;
}

void append_quoted(const std::string& argument, std::string& line) {
  line += '"';
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows: then each is doubled and the quote
    // escaped.
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');  // before the closing quote
  line += '"';
}

void append_program_name(const std::string& name, std::string& line) {
  if (name.find_first_of(" \t") == std::string::npos && !name.empty()) {
    line += name;
  } else {
    line += '"';
    line += name;
    line += '"';
  }
}

// The arguments the kernel recorded for this process: NUL-separated, program name first.
std::vector<std::string> process_arguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.emplace_back(all, start, end - start);
    start = end + 1;
  }
  return arguments;
}

}  // namespace

std::string windows_command_line(const std::vector<std::string>& arguments) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i == 0) {
      append_program_name(arguments[0], line);
      continue;
    }
    line += ' ';
    if (needs_quotes(arguments[i]))
      append_quoted(arguments[i], line);
    else
      line += arguments[i];
  }
  return line;
}

}  // namespace zp

extern "C" {

ZP_API LPSTR WINAPI GetCommandLineA(void) {
  // Made once; Win32 hands out the same buffer for the life of the process.
  static std::string line = zp::windows_command_line(zp::process_arguments());
  return line.data();
}

}  // extern "C"
