/*
 * Turns a resource script into a flat list of macro-expanded token lines, each with its origin,
 * code page and folder. Each file passes through comment removal and line splitting; directives
 * then change the shared state, and the remaining active lines of scripts are expanded and
 * collected. An #include re-enters the same file loop, so macros, the condition stack, the current
 * code page and the list of once-only files are shared by the whole include tree. Order therefore
 * matters: a directive affects just what is read after it, including the rest of the files that
 * included its own. Expansion works on one line at a time, so a macro call has to close on the
 * line where it starts.
 */
#include "preprocessor.h"

#include <algorithm>
#include <cctype>

#include "expression.h"
#include "source_files.h"

namespace rc {
namespace {

// Each include level is a nested call of process_file, so this bound stops a file that includes
// itself before it exhausts the stack.
constexpr int kLargestIncludeDepth = 200;
// Bounds the recursion of expand_list, which goes one level deeper both for a macro's replacement
// and for an argument expanded on its own.
constexpr int kLargestExpansionDepth = 256;
// Counted in tokens over one call of expand. Depth alone would not do: thirty macros that each
// name the previous one twice nest only 30 deep but yield 2^30 tokens.
constexpr size_t kLargestExpansion = 1000000;

std::string lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can have as plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Joins lines ending in a backslash with the next and blanks out comments, keeping every
// newline so that line numbers stay right. Quotes are respected; a quote left open ends at
// the end of its line.
std::string without_comments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  int pending_newlines = 0;  // newlines swallowed by splices, put back after the line
  auto end_line = [&] {
    out += '\n';
    out.append(static_cast<size_t>(pending_newlines), '\n');
    pending_newlines = 0;
  };
  while (i < text.size()) {
    const char c = text[i];
    // compare accepts a position equal to the text's size, so a backslash as the very last
    // character is simply no splice. With \r\n three characters are skipped, otherwise two.
    if (c == '\\' && (text.compare(i + 1, 1, "\n") == 0 || text.compare(i + 1, 2, "\r\n") == 0)) {
      i += text[i + 1] == '\r' ? 3 : 2;
      ++pending_newlines;
      continue;
    }
    if (c == '\n') {
      end_line();
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i += 2;
      out += ' ';
      while (i < text.size() && text.compare(i, 2, "*/") != 0) {
        if (text[i] == '\n') ++pending_newlines;
        ++i;
      }
      // A comment that is never closed runs to the end of the text; min keeps the index from
      // passing it.
      i = std::min(text.size(), i + 2);
      continue;
    }
    // Quoted text is copied whole, so the // in "a//b" does not start a comment. The newline that
    // ends an open quote is left for the outer loop, which counts it.
    if (c == '"' || c == '\'') {
      out += c;
      ++i;
      while (i < text.size() && text[i] != '\n') {
        // An escaped character is copied together with its backslash, so \" does not close the
        // string.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
          out += text[i];
          out += text[i + 1];
          i += 2;
          continue;
        }
        out += text[i];
        if (text[i++] == c) break;
      }
      continue;
    }
    out += c;
    ++i;
  }
  if (!out.empty() && out.back() != '\n') end_line();
  return out;
}

// Empty lines are kept, because process_file takes index + 1 as the line number. A final newline
// adds no extra line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return lines;
}

// The directive's name when the line is one ("" for a lone #), or null.
bool directive_name(const std::string& line, std::string& name, size_t& rest) {
  size_t i = line.find_first_not_of(" \t\r\f\v");
  if (i == std::string::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t\r\f\v", i + 1);
  if (i == std::string::npos) {
    name.clear();
    rest = line.size();
    return true;
  }
  size_t end = i;
  while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
  name = line.substr(i, end - i);
  rest = end;
  return true;
}

// Makes the string token for the # operator. Quotes and backslashes in the spelled argument are
// escaped, so the argument "hi", quotes included, becomes "\"hi\"".
std::string stringify(const Tokens& tokens) {
  std::string text = "\"";
  for (const char c : spell(tokens)) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"";
}

}  // namespace

bool is_c_file(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder name: "res.h/app" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  static const char* const kCExtensions[] = {"h", "hh", "hpp", "hxx", "h++", "c", "cc", "cpp", "cxx", "inl"};
  const std::string extension = lower(path.substr(dot + 1));
  return std::any_of(std::begin(kCExtensions), std::end(kCExtensions),
                     [&](const char* e) { return extension == e; });
}

// Predefined macros come first, then the defines, then the undefines. An undefine therefore wins
// over a define of the same name wherever each was given, and can remove RC_INVOKED or _WIN32 as
// well.
Preprocessor::Preprocessor(const PreprocessorOptions& options)
    : options_(options), code_page_(options.code_page) {
  const Origin command_line{"<command line>", 0};
  auto define_text = [&](const std::string& name, const std::string& value) {
    Macro macro;
    macro.body = tokenize(value, command_line);
    macros_[name] = macro;
  };
  define_text("RC_INVOKED", "1");
  define_text("_WIN32", "1");
  for (const auto& [name, value] : options_.defines) define_text(name, value);
  for (const std::string& name : options_.undefines) macros_.erase(name);
}

// Only the collected lines are reset here; macros, the once-only files and the set of files read
// carry over into a second call on the same object.
std::vector<ScriptLine> Preprocessor::run(const std::string& script_path) {
  lines_.clear();
  process_file(script_path, !is_c_file(script_path), Origin{"<command line>", 0}, 0);
  if (!conditions_.empty()) throw ScriptError(Origin{script_path, 0}, "#if without #endif");
  return std::move(lines_);
}

// Reads one file and, through directive, the files it includes. When script is false only the
// directives count and ordinary lines are dropped. The from origin is where the file was asked
// for, so errors about opening it or nesting point at the #include.
void Preprocessor::process_file(const std::string& path, bool script, const Origin& from, int depth) {
  if (depth > kLargestIncludeDepth) throw ScriptError(from, "#include nested too deeply");
  if (once_.count(path)) return;
  bool utf8 = false;
  const std::string text = read_source_text(path, from, utf8);
  files_read_.insert(path);
  const std::string folder = folder_of(path);
  // The stack also holds the conditions of the including files; the count on entry is compared at
  // the end so that a file cannot leave a different number open than it found.
  const size_t open_conditions = conditions_.size();
  const std::vector<std::string> lines = split_lines(without_comments(text));
  for (size_t n = 0; n < lines.size(); ++n) {
    const Origin where{path, static_cast<int>(n + 1)};
    std::string name;
    size_t rest = 0;
    if (directive_name(lines[n], name, rest)) {
      const bool conditional = name == "if" || name == "ifdef" || name == "ifndef" ||
                               name == "elif" || name == "else" || name == "endif";
      // Conditionals are followed even in skipped text, or a nested #endif would close the wrong
      // group. Other directives there are passed over before they are tokenized.
      if (!conditional && !active()) continue;
      Tokens tokens = tokenize(lines[n].substr(rest), where);
      Token name_token;
      name_token.kind = TokenKind::Identifier;
      name_token.text = name;
      // directive and its helpers rely on this layout: tokens[0] is the directive's name and the
      // operands start at index 1.
      tokens.insert(tokens.begin(), name_token);
      directive(tokens, where, folder, script, depth);
      continue;
    }
    if (!script || !active()) continue;
    Tokens tokens = expand(tokenize(lines[n], where), where);
    if (tokens.empty()) continue;
    lines_.push_back(ScriptLine{std::move(tokens), where, utf8 ? 65001u : code_page_, folder});
  }
  if (conditions_.size() != open_conditions)
    throw ScriptError(Origin{path, static_cast<int>(lines.size())}, "#if without #endif in this file");
}

// Carries out one directive. Outside the conditionals it is called only in active text, so those
// branches do not test active() again.
void Preprocessor::directive(const Tokens& tokens, const Origin& where, const std::string& folder,
                             bool script, int depth) {
  const std::string& name = tokens[0].text;
  if (name == "if" || name == "ifdef" || name == "ifndef") {
    const bool parent = active();
    bool value = false;
    // In a skipped region the condition is not evaluated, so an expression there cannot raise an
    // error; the group is still pushed to match its #endif.
    if (parent) {
      if (name == "if") {
        value = condition_value(tokens, 1, where);
      } else {
        if (tokens.size() < 2 || tokens[1].kind != TokenKind::Identifier)
          throw ScriptError(where, "#" + name + " needs a macro name");
        value = (macros_.count(tokens[1].text) != 0) == (name == "ifdef");
      }
    }
    conditions_.push_back(Condition{parent && value, parent && value, parent, false});
    return;
  }
  if (name == "elif" || name == "else") {
    if (conditions_.empty()) throw ScriptError(where, "#" + name + " without #if");
    Condition& c = conditions_.back();
    if (c.seen_else) throw ScriptError(where, "#" + name + " after #else");
    bool value = false;
    // With #if 0, #elif 1, #else, the #elif sets taken and the #else then stays inactive. An #elif
    // after a taken branch is not evaluated, and nothing becomes active under an inactive parent.
    if (c.parent_active && !c.taken) value = name == "else" || condition_value(tokens, 1, where);
    c.seen_else = name == "else";
    c.active = value;
    c.taken = c.taken || value;
    return;
  }
  if (name == "endif") {
    if (conditions_.empty()) throw ScriptError(where, "#endif without #if");
    conditions_.pop_back();
    return;
  }
  if (name == "define") return define(tokens, where);
  if (name == "undef") {
    if (tokens.size() < 2 || tokens[1].kind != TokenKind::Identifier)
      throw ScriptError(where, "#undef needs a macro name");
    macros_.erase(tokens[1].text);
    return;
  }
  if (name == "include") {
    Tokens operand(tokens.begin() + 1, tokens.end());
    if (!operand.empty() && operand[0].kind != TokenKind::String && !is_punctuator(operand[0], "<"))
      operand = expand(operand, where);
    std::string file;
    bool angled = false;
    if (!operand.empty() && operand[0].kind == TokenKind::String && operand[0].text.front() == '"') {
      file = operand[0].text.substr(1, operand[0].text.size() - 2);
    } else if (!operand.empty() && is_punctuator(operand[0], "<")) {
      size_t close = 1;
      while (close < operand.size() && !is_punctuator(operand[close], ">")) ++close;
      if (close == operand.size()) throw ScriptError(where, "#include <...> without '>'");
      // The tokenizer has already split the name between the brackets, so it is spelled back from
      // its tokens.
      file = spell(operand, 1, close);
      angled = true;
    }
    if (file.empty()) throw ScriptError(where, "#include needs \"file\" or <file>");
    const std::string found = find_include(file, angled, folder);
    if (found.empty()) throw ScriptError(where, "cannot find include file '" + file + "'");
    // An included resource script is read as a script; headers only for their directives.
    process_file(found, script && !is_c_file(found), where, depth + 1);
    return;
  }
  if (name == "pragma") {
    if (tokens.size() >= 2 && tokens[1].text == "once") {
      // The key is the path text passed to process_file, which looks it up before opening the
      // file. The rest of the current reading goes on as usual.
      once_.insert(where.file);
      return;
    }
    if (tokens.size() >= 5 && tokens[1].text == "code_page" && is_punctuator(tokens[2], "(")) {
      int64_t page = 0;
      if (tokens[3].kind == TokenKind::Identifier && lower(tokens[3].text) == "default") {
        code_page_ = options_.code_page;
      } else if (number_value(tokens[3], page) && page > 0 && page < 65536) {
        code_page_ = static_cast<unsigned>(page);
      } else {
        throw ScriptError(where, "#pragma code_page needs a code page number");
      }
    }
    return;  // other pragmas are for other tools
  }
  if (name == "error") throw ScriptError(where, "#error " + spell(tokens, 1));
  if (name == "warning") {
    warn(where, "#warning " + spell(tokens, 1));
    return;
  }
  if (name.empty() || name == "line" || name == "ident") return;
  if (!script) return;  // headers may hold directives of other compilers
  throw ScriptError(where, "unknown directive #" + name);
}

// Records a macro, replacing an earlier one of the same name. In tokens, 0 is the directive, 1 the
// name, and the body starts at 2 or after the parameter list: #define F(x) x has a parameter,
// while #define F (x) is an object-like macro with the body (x).
void Preprocessor::define(const Tokens& tokens, const Origin& where) {
  if (tokens.size() < 2 || tokens[1].kind != TokenKind::Identifier)
    throw ScriptError(where, "#define needs a macro name");
  Macro macro;
  size_t body = 2;
  // A parameter list only when the parenthesis follows the name directly.
  if (tokens.size() > 2 && is_punctuator(tokens[2], "(") && !tokens[2].space_before) {
    macro.function_like = true;
    size_t i = 3;
    while (i < tokens.size() && !is_punctuator(tokens[i], ")")) {
      if (tokens[i].kind == TokenKind::Identifier) {
        macro.parameters.push_back(tokens[i].text);
      } else if (is_punctuator(tokens[i], "...")) {
        macro.variadic = true;
        // The variable part is stored as an ordinary last parameter, so substitute needs no
        // special case for it; expand_list puts all remaining arguments into it.
        macro.parameters.push_back("__VA_ARGS__");
      } else if (!is_punctuator(tokens[i], ",")) {
        throw ScriptError(where, "bad parameter list in #define");
      }
      ++i;
    }
    if (i == tokens.size()) throw ScriptError(where, "#define parameter list without ')'");
    body = i + 1;
  }
  macro.body.assign(tokens.begin() + static_cast<ptrdiff_t>(body), tokens.end());
  if (!macro.body.empty()) macro.body[0].space_before = false;
  macros_[tokens[1].text] = std::move(macro);
}

// Evaluates the expression of #if or #elif. Each "defined" test is replaced by 1 or 0 first; if X
// were 5 and expanded earlier, "defined X" would turn into "defined 5" and lose the name.
bool Preprocessor::condition_value(const Tokens& tokens, size_t first, const Origin& where) {
  // "defined X" and "defined(X)" are read before macros are expanded.
  Tokens resolved;
  for (size_t i = first; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Identifier && tokens[i].text == "defined") {
      size_t at = i + 1;
      const bool parenthesised = at < tokens.size() && is_punctuator(tokens[at], "(");
      if (parenthesised) ++at;
      if (at >= tokens.size() || tokens[at].kind != TokenKind::Identifier)
        throw ScriptError(where, "'defined' needs a macro name");
      Token value;
      value.kind = TokenKind::Number;
      value.text = macros_.count(tokens[at].text) ? "1" : "0";
      value.space_before = true;
      if (parenthesised && (++at >= tokens.size() || !is_punctuator(tokens[at], ")")))
        throw ScriptError(where, "'defined(' without ')'");
      resolved.push_back(value);
      // Continues after the last token used, which is the name or the closing parenthesis.
      i = at;
      continue;
    }
    resolved.push_back(tokens[i]);
  }
  const Tokens expanded = expand(resolved, where);
  return evaluate(expanded, 0, expanded.size(), true, where) != 0;
}

// Returns the path of the first match, or an empty string when there is none. Backslashes count as
// slashes, an absolute path skips the search, and a quoted name not found in its own folder falls
// through to the include folders in their given order.
std::string Preprocessor::find_include(const std::string& name, bool angled,
                                       const std::string& folder) const {
  std::string n = name;
  for (char& c : n)
    if (c == '\\') c = '/';
  if (!n.empty() && n[0] == '/') return file_exists(n) ? n : std::string();
  if (!angled) {
    const std::string here = join_path(folder, n);
    if (file_exists(here)) return here;
  }
  for (const std::string& dir : options_.include_folders) {
    const std::string there = join_path(dir, n);
    if (file_exists(there)) return there;
  }
  return std::string();
}

// The token budget starts afresh for each call, so the limit applies to one line or condition and
// not to the whole script.
Tokens Preprocessor::expand(const Tokens& tokens, const Origin& where) {
  budget_ = 0;
  std::vector<std::string> disabled;
  return expand_list(tokens, disabled, where, 0);
}

// Expands a token list from left to right. The disabled list is a stack of the macros whose
// replacements are being scanned; a name on it is not expanded again, which ends recursion such as
// #define X X + 1 after one step, giving X + 1.
Tokens Preprocessor::expand_list(const Tokens& tokens, std::vector<std::string>& disabled,
                                 const Origin& where, int depth) {
  if (depth > kLargestExpansionDepth) throw ScriptError(where, "macros nested too deeply");
  Tokens out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    auto found = token.kind == TokenKind::Identifier && !token.painted ? macros_.find(token.text)
                                                                         : macros_.end();
    if (found == macros_.end()) {
      out.push_back(token);
      continue;
    }
    if (std::find(disabled.begin(), disabled.end(), token.text) != disabled.end()) {
      Token painted = token;
      // The mark stays with the token, so it remains unexpanded in later scans too, when its macro
      // is no longer on the disabled list.
      painted.painted = true;
      out.push_back(painted);
      continue;
    }
    const Macro& macro = found->second;
    std::vector<Tokens> arguments;
    if (macro.function_like) {
      if (i + 1 >= tokens.size() || !is_punctuator(tokens[i + 1], "(")) {
        out.push_back(token);  // the name alone is no call
        continue;
      }
      size_t at = i + 2;
      int nesting = 0;
      arguments.emplace_back();
      for (; at < tokens.size(); ++at) {
        const Token& t = tokens[at];
        if (is_punctuator(t, "(")) ++nesting;
        // Only a parenthesis at nesting 0 ends the call. In F((a,b),c) the inner pair raises
        // nesting to 1 and back, so its comma does not split and the arguments are (a,b) and c.
        if (is_punctuator(t, ")") && nesting-- == 0) break;
        // Once the last parameter of a variadic macro is reached, commas become part of it: with
        // parameters x and ..., F(1,2,3) gives 1 and 2,3.
        const bool variadic_tail = macro.variadic && arguments.size() == macro.parameters.size();
        if (is_punctuator(t, ",") && nesting == 0 && !variadic_tail) {
          arguments.emplace_back();
          continue;
        }
        arguments.back().push_back(t);
      }
      if (at == tokens.size()) throw ScriptError(where, "call of macro " + token.text + " without ')'");
      // F() is collected as one empty argument, which means none for a macro without parameters
      // but stays an empty argument for a macro with one.
      if (macro.parameters.empty() && arguments.size() == 1 && arguments[0].empty()) arguments.clear();
      // The variable part may be left out altogether; it then counts as empty.
      if (macro.variadic && arguments.size() + 1 == macro.parameters.size()) arguments.emplace_back();
      if (arguments.size() != macro.parameters.size())
        throw ScriptError(where, "macro " + token.text + " takes " +
                                     std::to_string(macro.parameters.size()) + " arguments");
      i = at;
    }
    // Arguments are substituted before the macro's own name is disabled, so a nested call works:
    // with #define INC(x) x+1, INC(INC(2)) becomes 2+1+1.
    Tokens replacement = macro.function_like ? substitute(macro, arguments, disabled, where, depth)
                                             : macro.body;
    disabled.push_back(token.text);
    Tokens expanded = expand_list(replacement, disabled, where, depth + 1);
    disabled.pop_back();
    if (!expanded.empty()) expanded[0].space_before = token.space_before;
    // Tokens from inner macros are counted again at each outer level, so the budget measures the
    // copying done and not just the final length.
    budget_ += expanded.size();
    if (budget_ > kLargestExpansion) throw ScriptError(where, "macro expansion too large");
    out.insert(out.end(), expanded.begin(), expanded.end());
  }
  return out;
}

// Builds a function-like macro's replacement in two passes: parameters and # first, then ##. The
// caller has made sure there is exactly one argument per parameter, so the index from parameter()
// is valid for arguments. expand_list scans the result again afterwards.
Tokens Preprocessor::substitute(const Macro& macro, const std::vector<Tokens>& arguments,
                                std::vector<std::string>& disabled, const Origin& where, int depth) {
  auto parameter = [&](const Token& t) -> int {
    if (t.kind != TokenKind::Identifier) return -1;
    for (size_t p = 0; p < macro.parameters.size(); ++p)
      if (macro.parameters[p] == t.text) return static_cast<int>(p);
    return -1;
  };
  Tokens out;
  const Tokens& body = macro.body;
  for (size_t i = 0; i < body.size(); ++i) {
    if (is_punctuator(body[i], "#") && i + 1 < body.size() && parameter(body[i + 1]) >= 0) {
      Token text;
      text.kind = TokenKind::String;
      // The argument is used as written, without expanding macros in it.
      text.text = stringify(arguments[static_cast<size_t>(parameter(body[i + 1]))]);
      text.space_before = body[i].space_before;
      out.push_back(text);
      ++i;
      continue;
    }
    const int p = parameter(body[i]);
    // An operand of ## is inserted unexpanded, because the name has to be joined as it was
    // written; other uses of the parameter get the fully expanded argument.
    const bool pasted = (i + 1 < body.size() && is_punctuator(body[i + 1], "##")) ||
                        (i > 0 && is_punctuator(body[i - 1], "##"));
    if (p >= 0) {
      Tokens argument = pasted ? arguments[static_cast<size_t>(p)]
                               : expand_list(arguments[static_cast<size_t>(p)], disabled, where, depth + 1);
      if (!argument.empty()) argument[0].space_before = body[i].space_before;
      out.insert(out.end(), argument.begin(), argument.end());
      continue;
    }
    out.push_back(body[i]);
  }
  // Token pasting: the tokens on either side of ## become one.
  Tokens pasted;
  for (size_t i = 0; i < out.size(); ++i) {
    // The left operand is taken from the result so far, so chains work: a ## b ## c first makes
    // ab, then abc. With the body IDC_ ## n and the argument 7, the outcome is the single
    // identifier IDC_7, which the later scan can expand if it is a macro.
    if (is_punctuator(out[i], "##") && !pasted.empty() && i + 1 < out.size()) {
      const Tokens joined = tokenize(pasted.back().text + out[i + 1].text, where);
      const bool space = pasted.back().space_before;
      pasted.pop_back();
      for (Token t : joined) {
        t.space_before = pasted.empty() ? space : t.space_before;
        pasted.push_back(t);
      }
      ++i;
      continue;
    }
    pasted.push_back(out[i]);
  }
  return pasted;
}

}  // namespace rc
