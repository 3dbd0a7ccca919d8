// CharUpperA, CharLowerA and their counted forms, in the machine's ANSI code page.
#include <cstdint>

#include "kernel/ansi_case.h"
#include "zoruvu_platform/user.h"

namespace zp {
namespace {

// Maps `length` bytes (or up to the NUL when length is -1) by `table`, stepping over the
// two bytes of each double-byte character. Returns the bytes looked at.
DWORD map_text(LPSTR text, int64_t length, const uint8_t (&table)[256], const bool (&lead)[256]) {
  int64_t i = 0;
  for (; length < 0 ? text[i] != '\0' : i < length; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    const bool has_trail = length < 0 ? text[i + 1] != '\0' : i + 1 < length;
    if (lead[byte] && has_trail) {
      ++i;
      continue;
    }
    text[i] = static_cast<char>(table[byte]);
  }
  return static_cast<DWORD>(i);
}

// A pointer whose high-order bits are all zero carries one character in its low byte.
bool is_character(LPCSTR text) { return (reinterpret_cast<uintptr_t>(text) >> 16) == 0; }

LPSTR map_string_or_character(LPSTR text, bool upper) {
  const AnsiCase& cases = ansi_case(GetACP());
  const uint8_t(&table)[256] = upper ? cases.upper : cases.lower;
  if (is_character(text)) {
    const auto byte = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(text));
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(cases.lead[byte] ? byte : table[byte]));
  }
  map_text(text, -1, table, cases.lead);
  return text;
}

DWORD map_buffer(LPSTR text, DWORD length, bool upper) {
  if (!text || length == 0) return 0;
  const AnsiCase& cases = ansi_case(GetACP());
  return map_text(text, length, upper ? cases.upper : cases.lower, cases.lead);
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API LPSTR WINAPI CharUpperA(LPSTR text) { return zp::map_string_or_character(text, true); }
ZP_API LPSTR WINAPI CharLowerA(LPSTR text) { return zp::map_string_or_character(text, false); }
ZP_API DWORD WINAPI CharUpperBuffA(LPSTR text, DWORD length) { return zp::map_buffer(text, length, true); }
ZP_API DWORD WINAPI CharLowerBuffA(LPSTR text, DWORD length) { return zp::map_buffer(text, length, false); }

}  // extern "C"
