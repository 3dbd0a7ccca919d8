/*
 * Turns the token lines of a preprocessed script into entries of a ResourceSet. The Compiler joins
 * the tokens of all lines into one sequence and walks it with a single position, at_; statement()
 * looks at the first words and passes control to a method that moves at_ behind what it reads.
 * Literals are unescaped by read_string() and, where UTF-16 is wanted, decoded by as_utf16().
 * Statements that name a file load it and give its bytes to the set. An error throws and ends the
 * run, with the resources added so far still in the set.
 */
#include "script.h"

#include <algorithm>
#include <cctype>

#include "expression.h"
#include "kernel/code_page.h"
#include "source_files.h"

namespace rc {
namespace {

// Points into the caller's lines, which must outlive the Compiler. The line stays with the token
// because it supplies the origin, the folder and the code page.
struct Item {
  const Token* token;
  const ScriptLine* line;
};

std::string upper(std::string text) {
  // The cast matters: toupper is undefined for the negative values a plain char can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const char* const kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                      "PURE", "IMPURE", "SHARED", "NONSHARED"};
const char* const kSkippedKinds[] = {"DIALOG", "DIALOGEX", "MENU", "MENUEX", "ACCELERATORS",
                                     "VERSIONINFO", "TOOLBAR", "DLGINIT", "DESIGNINFO", "DLGINCLUDE",
                                     "PLUGPLAY", "VXD"};

struct FileKind {
  const char* keyword;
  uint16_t type;
};
// ICON and CURSOR stand for the group types: the name in the script belongs to the directory, and
// add_icon_file() numbers the images under kIcon and kCursor itself.
const FileKind kFileKinds[] = {{"BITMAP", kBitmap}, {"ICON", kGroupIcon}, {"CURSOR", kGroupCursor},
                               {"FONT", kFont}, {"HTML", kHtml}, {"MESSAGETABLE", kMessageTable},
                               {"RCDATA", kRcData}, {"ANICURSOR", kAniCursor}, {"ANIICON", kAniIcon}};

template <size_t N>
bool one_of(const std::string& word, const char* const (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list), [&](const char* k) { return word == k; });
}

// A string literal's contents: a piece of text and the numeric escapes in it.
struct StringPiece {
  std::string bytes;          // text as written (in the line's code page)
  bool is_unit = false;       // a numeric escape: `unit` instead of bytes
  uint32_t unit = 0;
};

struct StringLiteral {
  bool wide = false;
  // In source order. Units occur in wide literals only; a narrow literal puts its escaped bytes
  // into the text.
  std::vector<StringPiece> pieces;
};

// Reads "...": "" is a quote; \n \t \r \a \b \f \v \\ \" \' are as in C; \ooo and \xhh are
// numbers (up to four hex digits in wide strings); any other backslash stays as written.
StringLiteral read_string(const Token& token) {
  StringLiteral literal;
  size_t i = 0;
  if (token.text[0] == 'L') {
    literal.wide = true;
    ++i;
  }
  const std::string& s = token.text;
  // tokenize() throws on an unclosed literal, so the last character is taken for the quote.
  const size_t end = s.size() - 1;  // the closing quote
  ++i;
  // Gives the piece to append to, with a new one at the start and after a numeric escape.
  // Neighbouring characters thus share a piece, and a multibyte character is decoded whole.
  auto text = [&]() -> std::string& {
    if (literal.pieces.empty() || literal.pieces.back().is_unit) literal.pieces.emplace_back();
    return literal.pieces.back().bytes;
  };
  while (i < end) {
    const char c = s[i];
    if (c == '"' && i + 1 < end && s[i + 1] == '"') {
      text() += '"';
      i += 2;
      continue;
    }
    if (c != '\\' || i + 1 >= end) {
      text() += c;
      ++i;
      continue;
    }
    const char e = s[i + 1];
    // Pairs of the letter after the backslash and the character it stands for; the loop steps by
    // two to compare the first of each pair.
    const char* simple = "n\nt\tr\ra\ab\bf\fv\v\\\\\"\"''";
    const char* found = nullptr;
    for (const char* p = simple; *p; p += 2)
      if (*p == e) found = p;
    if (found) {
      text() += found[1];
      i += 2;
      continue;
    }
    const bool hex = e == 'x' || e == 'X';
    const bool octal = e >= '0' && e <= '7';
    if (!hex && !octal) {
      // Takes the backslash alone; the next round reads the character after it as ordinary text.
      text() += c;  // kept as written
      ++i;
      continue;
    }
    size_t at = hex ? i + 2 : i + 1;
    // L"\x41BC" is the single unit 0x41BC, while "\x41BC" is the byte 0x41 followed by the text
    // BC.
    const size_t most = hex ? (literal.wide ? 4 : 2) : 3;
    uint32_t value = 0;
    size_t digits = 0;
    while (at < end && digits < most && std::isxdigit(static_cast<unsigned char>(s[at])) &&
           (hex || (s[at] >= '0' && s[at] <= '7'))) {
      const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(s[at])));
      value = value * (hex ? 16 : 8) + static_cast<uint32_t>(d <= '9' ? d - '0' : d - 'a' + 10);
      ++at;
      ++digits;
    }
    if (literal.wide) {
      StringPiece unit;
      unit.is_unit = true;
      unit.unit = value & 0xFFFF;
      literal.pieces.push_back(unit);
    } else {
      // Three octal digits reach 511, so the value is cut to a byte: \777 gives 255.
      text() += static_cast<char>(value & 0xFF);
    }
    i = at;
  }
  return literal;
}

void append_utf16(char32_t code, std::vector<uint16_t>& out) {
  if (code >= 0x10000) {
    // A surrogate pair carries 20 bits, ten in each half: 0x1F600 leaves 0xF600, which gives
    // 0xD83D and 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(static_cast<uint16_t>(code));
  }
}

// UTF-8 as UTF-16 (the code page decoder has made it valid).
void utf8_to_utf16(const std::string& text, std::vector<uint16_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The lead byte gives the length and the top bits, and each further byte adds six: E2 82 AC
    // starts with 2, becomes 0x82 and ends as 0x20AC.
    char32_t code = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    append_utf16(code, out);
    i += n;
  }
}

std::vector<uint16_t> as_utf16(const StringLiteral& literal, unsigned code_page) {
  std::vector<uint16_t> units;
  for (const StringPiece& piece : literal.pieces) {
    if (piece.is_unit) {
      units.push_back(static_cast<uint16_t>(piece.unit));
      continue;
    }
    // Text is in the code page of its script line and is decoded by way of UTF-8; an escaped unit
    // is UTF-16 already and bypasses the decoder.
    utf8_to_utf16(zp::ansi_to_utf8(piece.bytes.data(), piece.bytes.size(), code_page), units);
  }
  return units;
}

class Compiler {
 public:
  Compiler(const std::vector<ScriptLine>& lines, const ScriptOptions& options, ResourceSet& out,
           std::set<std::string>& files_read)
      : options_(options), out_(out), files_read_(files_read) {
    // Line ends leave no token, so a statement may run over several lines. file_name() compares
    // line pointers where the end of a line matters.
    for (const ScriptLine& line : lines)
      for (const Token& token : line.tokens) items_.push_back(Item{&token, &line});
  }

  // Ends because statement() consumes at least one token or throws.
  void run() {
    while (at_ < items_.size()) statement();
  }

 private:
  std::vector<Item> items_;
  size_t at_ = 0;
  const ScriptOptions& options_;
  ResourceSet& out_;
  std::set<std::string>& files_read_;
  // The language in force: set by a LANGUAGE statement for the resources after it, 0 until then.
  uint16_t language_ = 0;

  // Behind the last token, that token supplies the place, so the sequence must not be empty.
  const Origin& where() const { return (at_ < items_.size() ? items_[at_] : items_.back()).line->origin; }
  [[noreturn]] void fail(const std::string& what) const { throw ScriptError(where(), what); }
  bool more() const { return at_ < items_.size(); }
  const Token& peek() const {
    if (!more()) fail("the script ends in the middle of a statement");
    return *items_[at_].token;
  }
  // Upper case, so that keywords match in any spelling. Another kind of token gives an empty
  // string, which equals no keyword. Throws at the end of the script, hence the more() tests in
  // front of many calls.
  std::string word() const { return peek().kind == TokenKind::Identifier ? upper(peek().text) : ""; }
  bool take_punctuator(const char* p) {
    if (more() && is_punctuator(peek(), p)) {
      ++at_;
      return true;
    }
    return false;
  }
  bool at_begin() const { return more() && (word() == "BEGIN" || is_punctuator(peek(), "{")); }
  bool at_end() const { return more() && (word() == "END" || is_punctuator(peek(), "}")); }
  void expect_begin() {
    if (!at_begin()) fail("BEGIN or { expected");
    ++at_;
  }

  // A number: one token, or an expression in parentheses, or a sign and a number.
  int64_t number() {
    // First finds how far the number reaches, then gives that span of tokens to evaluate().
    const size_t first = at_;
    if (take_punctuator("(")) {
      int depth = 1;
      while (more() && depth > 0) {
        if (is_punctuator(peek(), "(")) ++depth;
        if (is_punctuator(peek(), ")")) --depth;
        ++at_;
      }
      if (depth != 0) fail("')' expected");
    } else {
      while (more() && (is_punctuator(peek(), "-") || is_punctuator(peek(), "~") || is_punctuator(peek(), "+"))) ++at_;
      ++at_;
    }
    // Operators between numbers: 1 + 2, IDS_BASE | 3.
    while (more() && peek().kind == TokenKind::Punctuator &&
           std::string("+-*/|&^").find(peek().text) != std::string::npos && peek().text.size() == 1 &&
           at_ + 1 < items_.size()) {
      // Steps over the operator and the one token after it. An operator joins numbers that no
      // comma divides: in a data block 1, -2 is two values, while 1 -2 is the one value -1.
      at_ += 2;
    }
    Tokens tokens;
    for (size_t i = first; i < at_ && i < items_.size(); ++i) tokens.push_back(*items_[i].token);
    return evaluate(tokens, 0, tokens.size(), false, items_[first].line->origin);
  }

  uint16_t word_number(const char* what) {
    const int64_t v = number();
    // Checked before narrowing, which would silently turn 65536 into 0.
    if (v < 0 || v > 0xFFFF) fail(std::string(what) + " " + std::to_string(v) + " is out of range (0 to 65535)");
    return static_cast<uint16_t>(v);
  }

  // A name or type: a number, or a name (a word or a string).
  Id identifier(const char* what) {
    const Token& t = peek();
    if (t.kind == TokenKind::Identifier) {
      ++at_;
      return named(t.text);
    }
    if (t.kind == TokenKind::String && t.text[0] == '"') {
      ++at_;
      std::string text;
      // A literal that begins with a plain quote has no unit pieces, so joining the bytes loses
      // nothing.
      for (const StringPiece& piece : read_string(t).pieces) text += piece.bytes;
      return named(text);
    }
    return numbered(word_number(what));
  }

  void skip_options() {
    while (more() && one_of(word(), kMemoryOptions)) ++at_;
  }

  // CHARACTERISTICS, VERSION and LANGUAGE before a BEGIN; returns the language.
  uint16_t optional_statements() {
    // A LANGUAGE found here applies to this one resource or string table and leaves language_
    // alone.
    uint16_t language = language_;
    for (;;) {
      skip_options();
      const std::string w = more() ? word() : "";
      if (w == "CHARACTERISTICS" || w == "VERSION") {
        ++at_;
        // Read to get past the value, which is dropped.
        number();
      } else if (w == "LANGUAGE") {
        ++at_;
        language = language_pair();
      } else {
        return language;
      }
    }
  }

  uint16_t language_pair() {
    const int64_t primary = number();
    take_punctuator(",");
    const int64_t sub = number();
    // Ten bits of primary language below six bits of sublanguage: 9, 1 gives 1 << 10 | 9 = 0x409.
    return static_cast<uint16_t>((sub & 0x3F) << 10 | (primary & 0x3FF));
  }

  void statement() {
    const std::string w = word();
    // LANGUAGE and STRINGTABLE have no name in front, so both are tested before the first token is
    // read as one.
    if (w == "LANGUAGE") {
      ++at_;
      language_ = language_pair();
      return;
    }
    if (w == "STRINGTABLE") return string_table();
    const Origin origin = where();
    const Id name = identifier("resource name");
    if (!more()) fail("resource type expected after " + name.describe());
    const std::string kind = word();
    // The kind is empty when the type is a number or a string; it then matches neither table and
    // is left to identifier().
    if (one_of(kind, kSkippedKinds)) return skip_resource(kind, origin);
    for (const FileKind& k : kFileKinds) {
      if (kind != k.keyword) continue;
      ++at_;
      return resource(name, numbered(k.type), k.type, origin);
    }
    const Id type = identifier("resource type");
    // The 0 says that the type is not from the table, so a file is stored whole, without
    // conversion.
    resource(name, type, 0, origin);
  }

  void skip_resource(const std::string& kind, const Origin& origin) {
    warn(origin, kind + " resource skipped: the platform provides no dialogs, menus, "
                        "accelerators, version resources or toolbars");
    while (more() && !at_begin()) ++at_;
    // Blocks nest, as in a menu with popups, so the END that counts is the one that brings the
    // depth back to 0.
    int depth = 0;
    while (more()) {
      if (at_begin()) ++depth;
      if (at_end() && --depth == 0) {
        ++at_;
        return;
      }
      ++at_;
    }
    fail(kind + " without END");
  }

  void resource(const Id& name, const Id& type, uint16_t known, const Origin& origin) {
    const uint16_t language = optional_statements();
    if (at_begin()) {
      // add_bitmap() and add_icon_file() work from the layout of a file, so inline data is refused
      // for these types.
      if (known == kBitmap || known == kGroupIcon || known == kGroupCursor)
        fail("a " + type.describe() + " resource needs a file");
      Resource r;
      r.type = type;
      r.name = name;
      r.language = language;
      r.origin = origin;
      r.data = data_block();
      return out_.add(std::move(r));
    }
    const std::vector<uint8_t> bytes = read_file_bytes(file_name(), origin);
    if (known == kBitmap) return out_.add_bitmap(name, language, bytes, origin);
    if (known == kGroupIcon || known == kGroupCursor)
      return out_.add_icon_file(name, known == kGroupCursor, language, bytes, origin);
    Resource r;
    r.type = type;
    r.name = name;
    r.language = language;
    r.origin = origin;
    r.data = bytes;
    out_.add(std::move(r));
  }

  // The file a statement names, found as the class comment says.
  std::string file_name() {
    const Item& first = items_[at_];
    std::string name;
    if (first.token->kind == TokenKind::String && first.token->text[0] == '"') {
      // Backslashes in file names are separators: only \\ and "" are escapes.
      const std::string& s = first.token->text;
      // Runs between the quotes. "res\new.ico" keeps its backslash and its n, where read_string()
      // would make a line break.
      for (size_t i = 1; i + 1 < s.size(); ++i) {
        if ((s[i] == '\\' && s[i + 1] == '\\') || (s[i] == '"' && s[i + 1] == '"')) ++i;
        name += s[i];
      }
      ++at_;
    } else {
      // Unquoted: the characters up to the next blank.
      name = first.token->text;
      // res\app.ico arrives as five tokens, joined while no blank stands between them. The line is
      // compared too, because a token in the first column of the next line has no space_before
      // either.
      ++at_;
      while (more() && items_[at_].line == first.line && !peek().space_before) name += items_[at_++].token->text;
    }
    if (name.empty()) throw ScriptError(first.line->origin, "file name expected");
    for (const std::string& folder : {first.line->folder, options_.top_folder}) {
      const std::string path = join_path(folder, name);
      if (file_exists(path)) return remember(path);
    }
    for (const std::string& folder : options_.include_folders) {
      const std::string path = join_path(folder, name);
      if (file_exists(path)) return remember(path);
    }
    return join_path(first.line->folder, name);  // reading it will say what is wrong
  }

  std::string remember(const std::string& path) {
    files_read_.insert(path);
    return path;
  }

  std::vector<uint8_t> data_block() {
    expect_begin();
    std::vector<uint8_t> data;
    // at_end() is also false when the tokens have run out, so the more() test inside is what stops
    // a block without END.
    while (!at_end()) {
      if (!more()) fail("END expected");
      // Commas are skipped wherever they stand between values, so they may be left out or
      // repeated.
      if (take_punctuator(",")) continue;
      const Token& t = peek();
      if (t.kind == TokenKind::String) {
        ++at_;
        const StringLiteral literal = read_string(t);
        if (literal.wide) {
          // at_ has moved on, so at_ - 1 is the string's own token and gives the right code page.
          // Units go in low byte first.
          for (const uint16_t unit : as_utf16(literal, items_[at_ - 1].line->code_page)) {
            data.push_back(static_cast<uint8_t>(unit));
            data.push_back(static_cast<uint8_t>(unit >> 8));
          }
        } else {
          // Stored without decoding, unlike in a string table, where narrow strings become UTF-16
          // too.
          for (const StringPiece& piece : literal.pieces) data.insert(data.end(), piece.bytes.begin(), piece.bytes.end());
        }
        continue;
      }
      // A number is a WORD, or a DWORD when written with an L.
      const bool dword = t.kind == TokenKind::Number && (t.text.back() == 'L' || t.text.back() == 'l');
      const int64_t v = number();
      // Low byte first: 0x1234 gives 34 12, and 0x1234L gives 34 12 00 00. Higher bits are dropped
      // without an error, so 65537 as a WORD gives 01 00.
      for (int byte = 0; byte < (dword ? 4 : 2); ++byte) data.push_back(static_cast<uint8_t>(v >> (8 * byte)));
    }
    ++at_;
    return data;
  }

  void string_table() {
    ++at_;
    const uint16_t language = optional_statements();
    expect_begin();
    while (!at_end()) {
      if (!more()) fail("END expected in STRINGTABLE");
      const Origin origin = where();
      const uint16_t id = word_number("string id");
      take_punctuator(",");
      if (!more() || peek().kind != TokenKind::String) fail("string expected after string id " + std::to_string(id));
      std::vector<uint16_t> text;
      // Adjacent literals make one string. Each is decoded by itself, since its line may have a
      // code page of its own.
      while (more() && peek().kind == TokenKind::String) {
        const std::vector<uint16_t> part = as_utf16(read_string(peek()), items_[at_].line->code_page);
        text.insert(text.end(), part.begin(), part.end());
        ++at_;
      }
      out_.add_string(id, language, std::move(text), origin);
    }
    ++at_;
  }
};

}  // namespace

void compile_script(const std::vector<ScriptLine>& lines, const ScriptOptions& options,
                    ResourceSet& out, std::set<std::string>& files_read) {
  if (lines.empty()) return;
  Compiler(lines, options, out, files_read).run();
}

}  // namespace rc
