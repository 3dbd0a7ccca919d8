/*
 * Splits one line of a script into tokens that keep their spelling, quotes and prefixes included,
 * and note whether a blank came before them. tokenize() goes from left to right and picks the kind
 * by the first characters; spell() turns a range of tokens back into text. Comments are not
 * recognised: // comes out as two punctuators, so they have to be removed beforehand.
 */
#include "tokens.h"

#include <cctype>
#include <cstring>

namespace rc {
namespace {

bool identifier_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Punctuators of two or three characters, longest first.
const char* const kLongPunctuators[] = {"<<=", ">>=", "...", "##", "<<", ">>", "<=", ">=", "==",
                                        "!=",  "&&",  "||",  "+=", "-=", "*=", "/=", "->", "++", "--"};

// Takes the index of the opening quote and returns the index just behind the closing one.
size_t quoted_end(const std::string& line, size_t start, char quote, const Origin& where) {
  size_t i = start + 1;
  while (i < line.size()) {
    // The character after a backslash is skipped whatever it is, so \" does not end the literal.
    if (line[i] == '\\' && i + 1 < line.size()) {
      i += 2;
      continue;
    }
    if (line[i] == quote) {
      // Resource scripts write a quote inside a string as two quotes.
      if (quote == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  throw ScriptError(where, quote == '"' ? "unterminated string" : "unterminated character constant");
}

}  // namespace

Tokens tokenize(const std::string& line, const Origin& where) {
  Tokens tokens;
  size_t i = 0;
  bool space = false;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r') {
      space = true;
      ++i;
      continue;
    }
    Token token;
    token.space_before = space;
    space = false;
    const size_t start = i;
    // Tested before identifiers, or L"abc" would become the identifier L and a separate string.
    if ((c == 'L' || c == 'u' || c == 'U') && i + 1 < line.size() &&
        (line[i + 1] == '"' || line[i + 1] == '\'')) {
      const char quote = line[i + 1];
      i = quoted_end(line, i + 1, quote, where);
      token.kind = quote == '"' ? TokenKind::String : TokenKind::Character;
    } else if (identifier_start(c)) {
      while (i < line.size() && identifier_char(line[i])) ++i;
      token.kind = TokenKind::Identifier;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
      // A preprocessing number: digits, letters, dots and signed exponents.
      ++i;
      while (i < line.size()) {
        const char d = line[i];
        // Makes 1e+5 one token, and 0x1E+2 as well, as in C.
        if ((d == '+' || d == '-') && std::strchr("eEpP", line[i - 1])) {
          ++i;
        } else if (identifier_char(d) || d == '.') {
          ++i;
        } else {
          break;
        }
      }
      token.kind = TokenKind::Number;
    } else if (c == '"' || c == '\'') {
      i = quoted_end(line, i, c, where);
      token.kind = c == '"' ? TokenKind::String : TokenKind::Character;
    } else {
      token.kind = TokenKind::Punctuator;
      size_t length = 1;
      // The first match wins, so <<= has to stand before <<. Near the end of the line compare()
      // sees a shorter piece, which does not match.
      for (const char* p : kLongPunctuators) {
        const size_t n = std::strlen(p);
        if (line.compare(i, n, p) == 0) {
          length = n;
          break;
        }
      }
      // A backslash or a byte outside ASCII becomes Other and is no error here; unquoted file
      // names rely on that for their separators.
      if (length == 1 && !std::strchr("!%&()*+,-./:;<=>?[]^{|}~#", c)) token.kind = TokenKind::Other;
      i += length;
    }
    token.text = line.substr(start, i - start);
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::string spell(const Tokens& tokens, size_t first, size_t end) {
  std::string text;
  end = end > tokens.size() ? tokens.size() : end;
  for (size_t i = first; i < end; ++i) {
    // A run of blanks comes back as one space, and blanks before the first token are dropped.
    if (i > first && tokens[i].space_before) text += ' ';
    text += tokens[i].text;
  }
  return text;
}

bool is_punctuator(const Token& token, const char* text) {
  return token.kind == TokenKind::Punctuator && token.text == text;
}

}  // namespace rc
