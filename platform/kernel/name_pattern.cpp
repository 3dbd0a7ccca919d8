/*
 * Decides whether a file name fits a DOS-style search pattern. pieces_of first turns the pattern
 * into tokens, settling there what each '*' and '.' means from the characters after it. Matcher
 * then walks tokens and name together, trying both choices at a star and remembering each answer.
 * Case is folded on both sides, for ASCII letters only.
 */
#include "kernel/name_pattern.h"

#include <cstdint>
#include <vector>

namespace zp {
namespace {

enum class Token : uint8_t {
  kLiteral,
  kStar,       // any run
  kStarToDot,  // any run that does not pass the name's last '.'
  kQuestion,   // one character, or none at a '.' or the end
  kDot,        // a '.', or the end of the name
};

struct Piece {
  Token token;
  char literal;
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool only_wildcards_after(const std::string& pattern, size_t i) {
  for (size_t j = i + 1; j < pattern.size(); ++j)
    if (pattern[j] != '*' && pattern[j] != '?') return false;
  return true;
}

std::vector<Piece> pieces_of(const std::string& pattern) {
  std::vector<Piece> pieces;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      // "*.*" becomes kStarToDot, kDot, kStar. On "README" the first star takes all six letters,
      // the dot matches the end and the last star takes nothing.
      const bool before_dot = i + 1 < pattern.size() && pattern[i + 1] == '.';
      pieces.push_back({before_dot ? Token::kStarToDot : Token::kStar, 0});
    } else if (c == '?') {
      pieces.push_back({Token::kQuestion, 0});
    } else if (c == '.' && only_wildcards_after(pattern, i)) {
      pieces.push_back({Token::kDot, 0});
    } else {
      pieces.push_back({Token::kLiteral, upper(c)});
    }
  }
  return pieces;
}

// Matches pieces[p...] against name[n...], remembering what each pair gave (names and
// patterns are short, so the table stays small and the match takes quadratic time at most).
class Matcher {
 public:
  Matcher(std::vector<Piece> pieces, const std::string& name)
      : pieces_(std::move(pieces)), name_(name), last_dot_(name.rfind('.')),
        seen_((pieces_.size() + 1) * (name.size() + 1), kUnknown) {}

  bool match(size_t p, size_t n) {
    // seen_ is sized in the constructor and not resized, so this reference stays valid through the
    // recursion in compute.
    uint8_t& memo = seen_[p * (name_.size() + 1) + n];
    if (memo == kUnknown) memo = compute(p, n) ? kYes : kNo;
    return memo == kYes;
  }

 private:
  static constexpr uint8_t kUnknown = 0, kYes = 1, kNo = 2;

  bool compute(size_t p, size_t n) {
    const bool at_end = n == name_.size();
    if (p == pieces_.size()) return at_end;
    const Piece& piece = pieces_[p];
    switch (piece.token) {
      case Token::kStar:
        return match(p + 1, n) || (!at_end && match(p, n + 1));
      case Token::kStarToDot:
        // Without a dot in the name last_dot_ is npos, which n does not reach, so the star can run
        // to the end.
        return match(p + 1, n) || (!at_end && n != last_dot_ && match(p, n + 1));
      case Token::kQuestion:
        if (at_end || name_[n] == '.') return match(after_questions(p), n);
        return match(p + 1, n + 1);
      case Token::kDot:
        if (at_end) return match(p + 1, n);
        return name_[n] == '.' && match(p + 1, n + 1);
      case Token::kLiteral:
        return !at_end && upper(name_[n]) == piece.literal && match(p + 1, n + 1);
    }
    return false;
  }

  size_t after_questions(size_t p) const {
    while (p < pieces_.size() && pieces_[p].token == Token::kQuestion) ++p;
    return p;
  }

  // Declared before seen_, whose size is computed from pieces_ after the constructor has moved the
  // argument into it.
  const std::vector<Piece> pieces_;
  const std::string& name_;
  const size_t last_dot_;
  std::vector<uint8_t> seen_;
};

}  // namespace

bool name_matches(const std::string& pattern, const std::string& name) {
  Matcher matcher(pieces_of(pattern), name);
  return matcher.match(0, 0);
}

bool has_wildcards(const std::string& pattern) {
  return pattern.find_first_of("*?") != std::string::npos;
}

}  // namespace zp
