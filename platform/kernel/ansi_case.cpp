/*
 * Builds the case and lead-byte tables of a code page by decoding each byte to Unicode, changing
 * its case there and encoding the result back. A byte that is no character alone is probed with
 * trail bytes to see whether it leads a pair. The finished tables are cached per code page under a
 * lock, so later calls only look them up.
 */
#include "kernel/ansi_case.h"

#include <locale.h>
#include <wctype.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kernel/code_page.h"

namespace zp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The one character that `utf8` holds, or kReplacement.
char32_t only_character(const std::string& utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  // The whole string must be one sequence, so a replacement followed by other text is refused. For
  // example, C3 A9 gives 3 << 6 | 0x29 = 0xE9.
  if (n == 1 && s[0] < 0x80) return s[0];
  if (n == 2 && (s[0] & 0xE0) == 0xC0) return (char32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
  if (n == 3 && (s[0] & 0xF0) == 0xE0)
    return (char32_t(s[0] & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
  if (n == 4 && (s[0] & 0xF8) == 0xF0)
    return (char32_t(s[0] & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) |
           (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
  return kReplacement;
}

// Unicode's case mapping, from the C library's UTF-8 locale (ASCII only without one).
class CaseMapping {
 public:
  // newlocale returns null where the C library has no such locale, and both mappings then handle
  // ASCII letters only.
  CaseMapping() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {}
  char32_t upper(char32_t c) const {
    if (locale_) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale_));
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
  char32_t lower(char32_t c) const {
    if (locale_) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale_));
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  }

 private:
  locale_t locale_;
};

const CaseMapping& case_mapping() {
  // Never deleted, so it stays usable while static objects are destroyed at exit.
  static const auto* mapping = new CaseMapping;
  return *mapping;
}

// The code page's byte for `c` when it has exactly one, else `fallback`.
uint8_t single_byte_for(char32_t c, UINT code_page, uint8_t fallback) {
  std::string utf8;
  append_utf8(c, utf8);
  const std::string ansi = utf8_to_ansi(utf8.data(), utf8.size(), code_page);
  // utf8_to_ansi writes '?' for a character the code page lacks, so that result keeps the original
  // byte.
  if (ansi.size() != 1 || ansi[0] == '?') return fallback;
  return static_cast<uint8_t>(ansi[0]);
}

// Whether `byte` starts a character of two bytes: alone it is no character, with some
// trail byte it is one.
bool leads_double_byte(uint8_t byte, UINT code_page) {
  // One trail byte may not suit every lead byte, so three from different ranges are tried and one
  // success is enough.
  for (const uint8_t trail : {0x41, 0x80, 0xA1}) {
    const char pair[2] = {static_cast<char>(byte), static_cast<char>(trail)};
    if (only_character(ansi_to_utf8(pair, 2, code_page)) != kReplacement) return true;
  }
  return false;
}

std::unique_ptr<AnsiCase> make_tables(UINT code_page) {
  auto tables = std::make_unique<AnsiCase>();
  const bool known = iconv_name_of_code_page(code_page) != nullptr;
  const CaseMapping& mapping = case_mapping();
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    // Each byte starts as its own mapping, which is what lead bytes and an unknown code page's
    // high bytes keep.
    tables->upper[b] = tables->lower[b] = byte;
    tables->lead[b] = false;
    if (b < 0x80) {
      tables->upper[b] = static_cast<uint8_t>(mapping.upper(byte) < 0x80 ? mapping.upper(byte) : byte);
      tables->lower[b] = static_cast<uint8_t>(mapping.lower(byte) < 0x80 ? mapping.lower(byte) : byte);
      continue;
    }
    if (!known) continue;
    const char alone = static_cast<char>(byte);
    const char32_t c = only_character(ansi_to_utf8(&alone, 1, code_page));
    if (c == kReplacement) {
      tables->lead[b] = leads_double_byte(byte, code_page);
      continue;
    }
    // In 1252, 0xE9 decodes to U+00E9, whose upper case U+00C9 encodes as 0xC9.
    tables->upper[b] = single_byte_for(mapping.upper(c), code_page, byte);
    tables->lower[b] = single_byte_for(mapping.lower(c), code_page, byte);
  }
  return tables;
}

}  // namespace

const AnsiCase& ansi_case(UINT code_page) {
  static std::mutex mutex;
  // Entries are never removed and each table has its own allocation, so returned references stay
  // valid as the map grows.
  static auto* made = new std::map<UINT, std::unique_ptr<AnsiCase>>;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<AnsiCase>& tables = (*made)[code_page];
  if (!tables) tables = make_tables(code_page);
  return *tables;
}

}  // namespace zp
