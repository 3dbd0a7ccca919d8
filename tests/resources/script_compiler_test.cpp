// zoruvu-rc on scripts it must refuse, with the reason and the line, writing nothing; and
// on scripts whose names and macros could trip it up, which it compiles as they mean.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_files.h"

// Runs the resource compiler as a child process on small scripts written to a temporary folder,
// then checks its exit code, its error text and the C++ it generates. A test writes its input
// files first and then calls compile, which returns an Outcome holding all that the checks need.
// Refused scripts must also leave the folder's file list as it was. POSIX leaves the declaration
// of environ to the program, and compile passes it on so that the child inherits the environment.
extern char** environ;

namespace {

// An exit_code still at -1 means that the compiler could not be started.
struct Outcome {
  int exit_code = -1;
  std::string errors;
  std::string output;
  bool output_written = false;
};

std::string read_text(const std::string& path) {
  const std::vector<uint8_t> bytes = zoruvu_test::read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

class ScriptCompiler : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes exact, which the UTF-16 script needs. The temporary stream
    // closes at the end of the statement, so the file is complete before the compiler reads it.
    std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
  }

  // Lists the names in the folder, leaving out those that start with a dot, as a set, so two
  // listings compare equal whatever order readdir gives.
  std::set<std::string> files() const {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder_.c_str())) {
      while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') names.insert(entry->d_name);
      closedir(dir);
    }
    return names;
  }

  // Runs the compiler on `script` (a file of the folder) without a shell.
  Outcome compile(const std::string& script) {
    const std::string output = folder_ + "/out.cpp", errors = folder_ + "/errors.txt";
    // Output left by an earlier run would otherwise count as written by this one.
    unlink(output.c_str());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard error, descriptor 2, goes to a file that is emptied first.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string path = folder_ + "/" + script;
    const char* argv[] = {ZORUVU_RC_TOOL, "-o", output.c_str(), path.c_str(), nullptr};
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, ZORUVU_RC_TOOL, &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
      int status = 0;
      // The wait must come before the files are read, since the child may still be writing them.
      waitpid(pid, &status, 0);
      // A death by signal becomes 128 plus its number, as shells report it: signal 11 gives 139,
      // which no test mistakes for a refusal with code 1.
      run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = read_text(errors);
    // The error file is the harness's own, so it is removed before a test lists the folder again.
    unlink(errors.c_str());
    struct stat info {};
    run.output_written = stat(output.c_str(), &info) == 0;
    if (run.output_written) run.output = read_text(output);
    return run;
  }

  // Members are initialised in the order they are declared, so temp_ must stand before folder_,
  // which takes its path.
  zoruvu_test::TempFolder temp_;
  const std::string folder_ = temp_.path();
};

struct RefusedCase {
  const char* what;
  const char* script;
  const char* message;  // a regular expression the error matches, line number included
};

// Macros that double at each level: 2^40 tokens if nothing stopped them.
std::string doubling_macros() {
  std::string text = "#define m0 x x\n";
  // Here m0 is 2 tokens, m1 is 4 and m2 is 8, while the script itself stays at 42 lines. The
  // compiler has to limit the expansion, not the input.
  for (int i = 1; i <= 40; ++i)
    text += "#define m" + std::to_string(i) + " m" + std::to_string(i - 1) + " m" + std::to_string(i - 1) + "\n";
  return text + "1 RCDATA { m40 }\n";
}

TEST_F(ScriptCompiler, RefusesBrokenScriptsAndWritesNothing) {
  write("notes.bin", "just bytes");
  // Including itself makes the nesting endless, so a depth limit has to end it.
  write("self.rc", "#include \"self.rc\"\n");
  // The string needs a name of its own because the table keeps a bare pointer into it.
  const std::string bomb = doubling_macros();
  const RefusedCase cases[] = {
      {"unterminated string", "1 RCDATA { \"abc }\n", "script.rc:1: error: unterminated string"},
      {"#if left open", "#ifdef X\n1 RCDATA { 1 }\n", "#if without #endif"},
      {"#else without #if", "#else\n", "script.rc:1: error: #else without #if"},
      {"#elif after #else", "#if 0\n#else\n#elif 1\n#endif\n", "script.rc:3: error: #elif after #else"},
      {"unknown directive", "\n#frobnicate now\n", "script.rc:2: error: unknown directive #frobnicate"},
      {"#error", "#error stop here\n", "script.rc:1: error: #error stop here"},
      {"missing include", "#include \"nothere.h\"\n", "cannot find include file 'nothere.h'"},
      {"an include of itself", "#include \"self.rc\"\n", "#include nested too deeply"},
      {"macros that grow without end", bomb.c_str(), "macro expansion too large"},
      {"division by zero in #if", "#if 1 / (2 - 2)\n#endif\n", "script.rc:1: error: division by zero"},
      {"shift beyond the word", "#if 1 << 99\n#endif\n", "shift count out of range"},
      {"a division by zero that && evaluates", "#if 1 && 1 / 0\n#endif\n", "division by zero"},
      {"a shift the chosen branch of ?: makes", "#if 0 ? 1 : 1 << 99\n#endif\n", "shift count out of range"},
      {"macro call without its parenthesis", "#define F(a) a\nF(1 RCDATA { 1 }\n", "script.rc:2: error: call of macro F without"},
      {"missing file", "1 BITMAP \"nothere.bmp\"\n", "script.rc:1: error: cannot open '.*nothere.bmp'"},
      {"a device instead of a file", "1 RCDATA \"/dev/zero\"\n", "'/dev/zero' is not a regular file"},
      {"a folder instead of a file", "1 RCDATA \".\"\n", "is not a regular file"},
      {"a bitmap that is not one", "1 BITMAP notes.bin\n", "script.rc:1: error: not a bitmap file"},
      {"an icon that is not one", "1 ICON notes.bin\n", "not an icon file"},
      {"a bitmap without a file", "1 BITMAP { 1, 2 }\n", "needs a file"},
      {"the same resource twice", "7 RCDATA { 1 }\n7 RCDATA { 2 }\n", "script.rc:2: error: duplicate resource: type 10, name 7"},
      {"a string id beyond a word", "STRINGTABLE\nBEGIN\n 70000 \"x\"\nEND\n", "script.rc:3: error: string id 70000 is out of range"},
      {"the same string twice", "STRINGTABLE { 1 \"a\"\n1 \"b\" }\n", "script.rc:2: error: string 1 defined twice"},
      {"a data block without END", "1 RCDATA\nBEGIN\n1, 2\n", "END expected"},
      {"a string table entry without its string", "STRINGTABLE { 1 }\n", "string expected"},
      {"a statement cut short", "Hero\n", "resource type expected"},
  };
  for (const RefusedCase& c : cases) {
    write("script.rc", c.script);
    // The list is taken after script.rc is written, so the script counts as present before and
    // after, and a difference comes from the compiler.
    const std::set<std::string> before = files();
    const Outcome run = compile("script.rc");
    // Exactly 1 is required, which tells a refusal from a crash (128 or more) and from a compiler
    // that never started (-1).
    EXPECT_EQ(run.exit_code, 1) << c.what << "\n" << run.errors;
    // The pattern may match anywhere in the output, so a case can leave out the line number or the
    // rest of the message.
    EXPECT_TRUE(std::regex_search(run.errors, std::regex(c.message))) << c.what << ": " << run.errors;
    EXPECT_FALSE(run.output_written) << c.what;
    EXPECT_EQ(files(), before) << c.what << ": nothing is written on failure";
  }
}

TEST_F(ScriptCompiler, NamesFromTheScriptCannotBreakTheGeneratedCode) {
  // A name with a quote, a backslash and a comment end; a type with a line ending escape.
  write("script.rc", "\"A\"\"B\\*/\" \"T\\\\\" { 1 }\n");
  const Outcome run = compile("script.rc");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // Octal 042, 134, 052 and 057 are the quote, backslash, star and slash. An octal escape ends
  // after three digits, so a character after it cannot be taken as part of it.
  EXPECT_NE(run.output.find("\"A\\042B\\134\\052\\057\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"T\\134\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("A\"B"), std::string::npos) << "no quote of the name stands in the code";
}

TEST_F(ScriptCompiler, MacrosExpandAsThePreprocessorDoes) {
  // The last line is a C declaration, which the script compiler must pass over when it comes from
  // a header.
  write("ids.h",
        "#pragma once\n#define BASE 100\n#define ID(n) (BASE + n)\n#define SELF SELF\n"
        "#define GLUE(a, b) a##b\n#define TEXT_OF(x) #x\nint not_read_by_the_script;\n");
  write("script.rc",
        "#include \"ids.h\"\n#include \"ids.h\"\n"
        "ID(5) RCDATA { ID(1), GLUE(0x, 10), TEXT_OF(hi) }\n"
        "SELF RCDATA { 1 }\n"
        "#if defined(BASE) && BASE > 99 && !defined NOTHING\n"
        "2 RCDATA { 2 }\n"
        "#else\n"
        "#error the condition is wrong\n"
        "#endif\n");
  const Outcome run = compile("script.rc");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // Type 10 is RCDATA and 105 is the name from ID(5). Two words and two characters make the 6
  // bytes.
  EXPECT_NE(run.output.find("{nullptr, 10, nullptr, 105, 0, resource_0, 6u}"), std::string::npos)
      << "(100 + 5), words 101 and 16 and the string \"hi\"\n" << run.output;
  // 101 is 0x65 and the glued 0x10 is 16, both stored low byte first, followed by the letters h
  // and i.
  EXPECT_NE(run.output.find("\\x65\\x00\\x10\\x00\\x68\\x69\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"SELF\""), std::string::npos) << "a macro does not expand inside itself";
  EXPECT_NE(run.output.find("nullptr, 2, 0, resource_2"), std::string::npos);
}

// As in C, the operand of &&, || and ?: that is not evaluated raises no error of its value:
// a guard such as "X != 0 && 100 / X > 2" holds for X of 0.
TEST_F(ScriptCompiler, OperandsThatAreNotEvaluatedRaiseNothing) {
  // With X at 0, each division or remainder by X stands in an operand that must be skipped. In the
  // last condition ?: gives 2 without working out 1 % X, and 0 && skips the shift by -1, so
  // resource 2 is compiled.
  write("script.rc",
        "#define X 0\n"
        "#if X != 0 && 100 / X > 2\n#error && evaluated its right side\n#endif\n"
        "#if X == 0 || 1 / X\n1 RCDATA { 1 }\n#else\n#error || gave false\n#endif\n"
        "#if X ? 1 / X : 0\n#error ?: took the wrong branch\n#endif\n"
        "#if (1 ? 2 : 1 % X) == 2 && !(0 && (1 << -1))\n2 RCDATA { 2 }\n#endif\n");
  const Outcome run = compile("script.rc");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // Finding both resources proves that the two true conditions were taken, not merely that no
  // error was raised.
  EXPECT_NE(run.output.find("nullptr, 1, 0, resource_"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("nullptr, 2, 0, resource_"), std::string::npos) << run.output;
}

TEST_F(ScriptCompiler, ReadsUtf16Scripts) {
  // "1 RCDATA { L"é" }" in UTF-16 with its byte-order mark.
  const std::u16string text = u"STRINGTABLE { 1 \"\u00e9\u4e2d\" }\n";
  std::string bytes = "\xFF\xFE";
  // Each unit is written low byte first, to agree with the FF FE mark: U+4E2D becomes 2D 4E.
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  write("script.rc", bytes);
  const Outcome run = compile("script.rc");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // A string is stored as its length in a word and then its UTF-16 units, so the two characters
  // give 2, 0x00E9 and 0x4E2D, each low byte first.
  EXPECT_NE(run.output.find("\\x02\\x00\\xe9\\x00\\x2d\\x4e"), std::string::npos) << run.output;
}

}  // namespace
