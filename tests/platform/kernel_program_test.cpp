// The program as Win32 sees it: its command line in Windows' form, which Windows' C run
// time splits back into the arguments it was started with, and its module handle.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kernel/command_line.h"
#include "zoruvu_platform/windows.h"

namespace {

// How the Windows C run time splits a command line: the program name up to the next
// quote or blank, with no escapes; then arguments separated by blanks, where quotes group
// and 2n backslashes before a quote give n and open or close, 2n + 1 give n and a quote.
std::vector<std::string> split_as_windows_does(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  std::string name;
  if (line[0] == '"') {
    for (i = 1; i < line.size() && line[i] != '"'; ++i) name += line[i];
    if (i < line.size()) ++i;
  } else {
    for (; i < line.size() && line[i] != ' ' && line[i] != '\t'; ++i) name += line[i];
  }
  out.push_back(name);
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) return out;
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
      if (i < line.size() && line[i] == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          argument += '"';
        } else {
          quoted = !quoted;
        }
        ++i;
        continue;
      }
      argument.append(backslashes, '\\');
      if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) argument += line[i++];
    }
    out.push_back(argument);
  }
}

struct LineCase {
  const char* what;
  std::vector<std::string> arguments;
  const char* line;
};

TEST(CommandLine, QuotesEachArgumentByWindowsRules) {
  const LineCase cases[] = {
      {"plain words", {"game", "-window", "level2"}, "game -window level2"},
      {"a space", {"game", "two words"}, "game \"two words\""},
      {"a tab", {"game", "a\tb"}, "game \"a\tb\""},
      {"an empty argument", {"game", ""}, "game \"\""},
      {"a quote", {"game", "say \"hi\""}, "game \"say \\\"hi\\\"\""},
      {"backslashes alone stay", {"game", "C:\\games\\"}, "game C:\\games\\"},
      {"backslashes before a quote double", {"game", "a\\\"b"}, "game \"a\\\\\\\"b\""},
      {"backslashes before the closing quote double", {"game", "dir with space\\"}, "game \"dir with space\\\\\""},
      {"a program name with a space", {"/opt/my games/game", "x"}, "\"/opt/my games/game\" x"},
      {"the program name alone", {"game"}, "game"},
  };
  for (const LineCase& c : cases) {
    const std::string line = zp::windows_command_line(c.arguments);
    EXPECT_EQ(line, c.line) << c.what;
    EXPECT_EQ(split_as_windows_does(line), c.arguments) << c.what;
  }
}

TEST(CommandLine, IsThisProgramsOwn) {
  const std::string line = GetCommandLineA();
  const std::vector<std::string> arguments = split_as_windows_does(line);
  ASSERT_FALSE(arguments.empty());
  char path[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
  const std::string name = arguments[0].substr(arguments[0].find_last_of('/') + 1);
  EXPECT_EQ(name, std::string(path).substr(std::string(path).find_last_of('/') + 1));
  EXPECT_EQ(GetCommandLineA(), GetCommandLineA()) << "one buffer for the life of the process";
}

TEST(ModuleHandle, IsTheProgramsImage) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&split_as_windows_does), &info), 0);
  EXPECT_EQ(program, info.dli_fbase) << "the address the program is loaded at";
  char path[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
  const std::string file = std::string(path).substr(std::string(path).find_last_of('/') + 1);
  std::string upper = file;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& name : {file, upper, file + ".exe", std::string(path)})
    EXPECT_EQ(GetModuleHandleA(name.c_str()), program) << name;
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleA("nosuch.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
