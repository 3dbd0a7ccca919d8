// Integer expressions: #if conditions and the numbers of resource statements (identifiers,
// string numbers). C's operators and precedence; arithmetic wraps at 64 bits, and a
// division by zero or a shift out of range is refused rather than guessed at.
#pragma once

#include <cstdint>

#include "tokens.h"

namespace rc {

// Evaluates tokens[first, end). Identifiers left after macro expansion count as 0 when
// `identifiers_are_zero` (as #if does); otherwise they are an error.
int64_t evaluate(const Tokens& tokens, size_t first, size_t end, bool identifiers_are_zero,
                 const Origin& where);

// The value of one number or character token; false when it is not one.
bool number_value(const Token& token, int64_t& value);

}  // namespace rc
