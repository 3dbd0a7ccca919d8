// Upper and lower case in a Windows ANSI code page, for CharUpperA and CharLowerA: which
// byte each single-byte character turns into, and which bytes lead a double-byte character
// (whose two bytes are left as they are).
#pragma once

#include <cstdint>

#include "zoruvu_platform/wintypes.h"

namespace zp {

struct AnsiCase {
  uint8_t upper[256];
  uint8_t lower[256];
  bool lead[256];  // the first byte of a double-byte character (932, 936, 949, 950, ...)
};

// The tables of `code_page`, made on first use from the code page's characters and
// Unicode's case mapping: a letter changes only where the code page has its other case as
// one byte (1252's 'ÿ' becomes 'Ÿ', 0x9F; 'ß' and 'µ' stay). An unknown code page changes
// ASCII letters only.
const AnsiCase& ansi_case(UINT code_page);

}  // namespace zp
