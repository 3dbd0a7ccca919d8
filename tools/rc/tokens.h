// Preprocessing tokens of resource scripts and the C headers they include.
#pragma once

#include <string>
#include <vector>

#include "diagnostics.h"

namespace rc {

enum class TokenKind { Identifier, Number, String, Character, Punctuator, Other };

struct Token {
  TokenKind kind = TokenKind::Other;
  std::string text;           // as written (strings keep their quotes and L prefix)
  bool space_before = false;  // blanks separated it from the token before
  bool painted = false;       // a macro name met inside its own expansion: never expanded
};

using Tokens = std::vector<Token>;

// Splits one logical line (comments already removed) into tokens.
Tokens tokenize(const std::string& line, const Origin& where);

// The tokens as text, blanks where the source had them.
std::string spell(const Tokens& tokens, size_t first = 0, size_t end = std::string::npos);

bool is_punctuator(const Token& token, const char* text);

}  // namespace rc
