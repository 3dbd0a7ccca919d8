/*
 * Computes integer constant expressions from a range of tokens, in signed 64-bit arithmetic.
 * `evaluate` refuses an empty range and hands the rest to a recursive-descent parser with one
 * method per precedence level, from `conditional` down to `primary`. Each method returns its value
 * as it parses, and all of them share one cursor, so every operand has to be parsed even if its
 * value is dropped. Errors leave as ScriptError, whereas `number_value` just returns false.
 */
#include "expression.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace rc {
namespace {

// Keeps references to the tokens and the origin, so it must not outlive the call that made it.
class Parser {
 public:
  Parser(const Tokens& tokens, size_t first, size_t end, bool zero, const Origin& where)
      : t_(tokens), at_(first), end_(end), zero_(zero), where_(where) {}

  // Tokens left over are an error: `1 2` stops at the 2.
  int64_t whole() {
    const int64_t value = conditional();
    if (at_ != end_) fail("unexpected '" + t_[at_].text + "' in expression");
    return value;
  }

 private:
  const Tokens& t_;
  size_t at_, end_;
  bool zero_;
  const Origin& where_;
  // Counts nested `unary` calls. Parentheses pass through `unary` too, so the limit holds for them
  // as well as for chains of signs.
  int depth_ = 0;
  int unevaluated_ = 0;  // > 0 while parsing an operand whose value is not used

  // `parse()` for an operand that is evaluated only when `used` (the right side of && and
  // ||, the branch of ?: not taken): as in C, an operand that is not evaluated raises no
  // error of its value (a division by zero, a shift out of range) and counts as 0.
  template <class Parse>
  int64_t operand(bool used, Parse parse) {
    if (used) return parse();
    // A counter rather than a flag, because skipped operands nest: in `0 && (1 || 1 / 0)` the
    // inner one ends while the outer is still skipped.
    ++unevaluated_;
    const int64_t v = parse();
    --unevaluated_;
    return v;
  }
  // A value error, unless the operand is not evaluated.
  bool value_error(const char* what) {
    // Returns true only for a skipped operand, since `fail` throws; callers can chain it into a
    // condition and then put 0 in place of the value.
    if (unevaluated_ == 0) fail(what);
    return true;
  }

  [[noreturn]] void fail(const std::string& what) { throw ScriptError(where_, what); }
  bool next_is(const char* p) const { return at_ < end_ && is_punctuator(t_[at_], p); }
  bool take(const char* p) {
    if (!next_is(p)) return false;
    ++at_;
    return true;
  }

  // Sums, products and left shifts are done unsigned, where overflow wraps instead of being
  // undefined, and come back through here.
  static int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }

  int64_t conditional() {
    const int64_t condition = logical_or();
    if (!take("?")) return condition;
    // Both branches are parsed to move the cursor, but only the chosen one may raise value errors:
    // `1 ? 2 : 1 / 0` is 2.
    const int64_t yes = operand(condition != 0, [&] { return conditional(); });
    if (!take(":")) fail("':' expected in conditional expression");
    const int64_t no = operand(condition == 0, [&] { return conditional(); });
    return condition ? yes : no;
  }
  int64_t logical_or() {
    // With no `||` the value passes through unchanged, so 5 stays 5; with one, the result is 0 or
    // 1. The right side is parsed even when the left has decided.
    int64_t v = logical_and();
    while (take("||")) v = (operand(v == 0, [&] { return logical_and(); }) != 0) | (v != 0);
    return v;
  }
  int64_t logical_and() {
    int64_t v = bit_or();
    while (take("&&")) v = (operand(v != 0, [&] { return bit_or(); }) != 0) & (v != 0);
    return v;
  }
  int64_t bit_or() {
    // A `||` is left for `logical_or`; `bit_and` does the same with `&&`.
    int64_t v = bit_xor();
    while (!next_is("||") && take("|")) v |= bit_xor();
    return v;
  }
  int64_t bit_xor() {
    int64_t v = bit_and();
    while (take("^")) v ^= bit_and();
    return v;
  }
  int64_t bit_and() {
    int64_t v = equality();
    while (!next_is("&&") && take("&")) v &= equality();
    return v;
  }
  int64_t equality() {
    int64_t v = relation();
    for (;;) {
      if (take("==")) v = v == relation();
      else if (take("!=")) v = v != relation();
      else return v;
    }
  }
  int64_t relation() {
    // Comparisons give 0 or 1 and group from the left: `3 > 2 > 1` is `1 > 1`, so 0.
    int64_t v = shift();
    for (;;) {
      if (take("<=")) v = v <= shift();
      else if (take(">=")) v = v >= shift();
      else if (take("<")) v = v < shift();
      else if (take(">")) v = v > shift();
      else return v;
    }
  }
  int64_t shift() {
    int64_t v = additive();
    for (;;) {
      const bool left = take("<<");
      if (!left && !take(">>")) return v;
      const int64_t count = additive();
      // Shifting a 64-bit value by a negative count or by more than 63 is undefined in C++, so
      // such a count never reaches the shift.
      if ((count < 0 || count > 63) && value_error("shift count out of range")) {
        v = 0;
        continue;
      }
      v = left ? wrap(static_cast<uint64_t>(v) << count) : v >> count;
    }
  }
  int64_t additive() {
    int64_t v = multiplicative();
    for (;;) {
      if (take("+")) v = wrap(static_cast<uint64_t>(v) + static_cast<uint64_t>(multiplicative()));
      else if (take("-")) v = wrap(static_cast<uint64_t>(v) - static_cast<uint64_t>(multiplicative()));
      else return v;
    }
  }
  int64_t multiplicative() {
    int64_t v = unary();
    for (;;) {
      // Each test depends on the earlier ones failing; without that, `* /` would take two
      // operators at once.
      const bool multiply = take("*");
      const bool divide = !multiply && take("/");
      const bool remainder = !multiply && !divide && take("%");
      if (!multiply && !divide && !remainder) return v;
      const int64_t r = unary();
      if (multiply) {
        v = wrap(static_cast<uint64_t>(v) * static_cast<uint64_t>(r));
        continue;
      }
      if (r == 0 && value_error("division by zero")) {
        v = 0;
        continue;
      }
      // Dividing INT64_MIN by -1 overflows, and its remainder is undefined as well. Negating
      // unsigned wraps back to INT64_MIN, and any remainder by -1 is 0.
      if (r == -1) {  // the one quotient that does not fit
        v = divide ? wrap(0 - static_cast<uint64_t>(v)) : 0;
        continue;
      }
      v = divide ? v / r : v % r;
    }
  }
  int64_t unary() {
    if (++depth_ > 256) fail("expression nested too deeply");
    int64_t v;
    if (take("+")) v = unary();
    else if (take("-")) v = wrap(0 - static_cast<uint64_t>(unary()));
    else if (take("~")) v = ~unary();
    else if (take("!")) v = !unary();
    else v = primary();
    --depth_;
    return v;
  }
  int64_t primary() {
    if (at_ >= end_) fail("expression ends too soon");
    if (take("(")) {
      // Parentheses start again at the lowest precedence, so they may hold a whole `?:`.
      const int64_t v = conditional();
      if (!take(")")) fail("')' expected");
      return v;
    }
    const Token& token = t_[at_++];
    int64_t value = 0;
    if (number_value(token, value)) return value;
    // Identifiers count as 0 only if the caller asked for it; otherwise they are errors.
    if (token.kind == TokenKind::Identifier && zero_) return 0;
    fail("'" + token.text + "' is not a number");
  }
};

}  // namespace

bool number_value(const Token& token, int64_t& value) {
  if (token.kind == TokenKind::Character) {
    // 'a' or L'a': the first character's code; simple escapes as C reads them.
    const size_t open = token.text.find('\'');
    // Two characters must follow the opening quote, so '' is refused and 'a' passes.
    if (open + 2 >= token.text.size()) return false;
    const char c = token.text[open + 1];
    if (c != '\\') {
      value = static_cast<unsigned char>(c);
      return true;
    }
    const char e = token.text[open + 2];
    switch (e) {
      case 'n': value = '\n'; return true;
      case 't': value = '\t'; return true;
      case 'r': value = '\r'; return true;
      case '0': value = 0; return true;
      default: value = static_cast<unsigned char>(e); return true;
    }
  }
  if (token.kind != TokenKind::Number) return false;
  const std::string& s = token.text;
  // Suffix letters are cut off first: 10UL leaves 10.
  size_t digits_end = s.size();
  while (digits_end > 0 && std::strchr("uUlL", s[digits_end - 1])) --digits_end;
  const std::string digits = s.substr(0, digits_end);
  int base = 10;
  size_t start = 0;
  if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    start = 2;
  } else if (digits.size() > 1 && digits[0] == '0') {
    // A lone 0 stays decimal; 010 is read as 1 * 8 + 0 = 8.
    base = 8;
    start = 1;
  }
  if (start >= digits.size()) return false;  // "0x" without digits
  uint64_t v = 0;
  for (size_t i = start; i < digits.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    // Refuses 09 as well as letters in a decimal number.
    if (d >= base) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);  // wraps, as C does
  }
  // The top bit becomes the sign: sixteen hex digits F give -1, while 0xFFFFFFFF stays 4294967295.
  value = static_cast<int64_t>(v);
  return true;
}

int64_t evaluate(const Tokens& tokens, size_t first, size_t end, bool identifiers_are_zero,
                 const Origin& where) {
  // `end` is exclusive, so equal bounds mean no tokens at all.
  if (first >= end) throw ScriptError(where, "expression expected");
  return Parser(tokens, first, end, identifiers_are_zero, where).whole();
}

}  // namespace rc
