// The C preprocessing a resource script goes through, as Windows' resource compiler does
// it: #include (of "file" from the including file's folder, then the include folders;
// of <file> from the include folders), object- and function-like #define and #undef,
// #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma code_page(n) and once, #error. Files named like C
// sources or headers (.h, .c, ...) contribute only their directives. RC_INVOKED and _WIN32
// are defined.
//
// Every amount of work is bounded by the input: includes nest at most 200 deep, macro
// expansion of one line stops at a million tokens, and expressions at 256 levels.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tokens.h"

namespace rc {

struct ScriptLine {
  Tokens tokens;      // after macro expansion
  Origin origin;
  unsigned code_page;  // of the strings on the line: the script's, or 65001 for UTF-8 files
  std::string folder;  // of the file the line comes from
};

struct PreprocessorOptions {
  std::vector<std::string> include_folders;
  std::vector<std::pair<std::string, std::string>> defines;  // name, value
  std::vector<std::string> undefines;
  unsigned code_page = 1252;
};

struct Macro {
  bool function_like = false;
  bool variadic = false;
  std::vector<std::string> parameters;
  Tokens body;
};

class Preprocessor {
 public:
  explicit Preprocessor(const PreprocessorOptions& options);

  // The script's lines, ready for the statement parser. Throws ScriptError.
  std::vector<ScriptLine> run(const std::string& script_path);

  // Every file read, for a dependency file.
  const std::set<std::string>& files_read() const { return files_read_; }

  // Expands macros in a line (exposed for #include and #if).
  Tokens expand(const Tokens& tokens, const Origin& where);

 private:
  struct Condition {
    bool active;        // this branch is taken
    bool taken;         // some branch of the group was taken
    bool parent_active;
    bool seen_else;
  };

  void process_file(const std::string& path, bool script, const Origin& from, int depth);
  void directive(const Tokens& tokens, const Origin& where, const std::string& folder,
                 bool script, int depth);
  void define(const Tokens& tokens, const Origin& where);
  bool condition_value(const Tokens& tokens, size_t first, const Origin& where);
  std::string find_include(const std::string& name, bool angled, const std::string& folder) const;
  bool active() const { return conditions_.empty() || conditions_.back().active; }

  Tokens expand_list(const Tokens& tokens, std::vector<std::string>& disabled, const Origin& where,
                     int depth);
  Tokens substitute(const Macro& macro, const std::vector<Tokens>& arguments,
                    std::vector<std::string>& disabled, const Origin& where, int depth);

  PreprocessorOptions options_;
  std::map<std::string, Macro> macros_;
  std::vector<Condition> conditions_;
  std::vector<ScriptLine> lines_;
  std::set<std::string> files_read_;
  std::set<std::string> once_;  // files that asked (#pragma once) to be read once
  unsigned code_page_;
  size_t budget_ = 0;
};

// Whether a file contributes only its directives (C sources and headers).
bool is_c_file(const std::string& path);

}  // namespace rc
