// ANSI text to Unicode, by the code page a font's character set stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zoruvu_platform/gdi.h"

namespace zp::gdi {

// The Windows code page of a character set; DEFAULT_CHARSET is the machine's ANSI code page.
UINT code_page_of_charset(BYTE charset);

struct DecodedChar {
  char32_t code;
  uint32_t first_byte;  // where the character starts in the ANSI text
  uint32_t bytes;       // 1 for single-byte characters, 2 for double-byte ones
};

// Decodes `length` bytes. Bytes that form no character of the code page become '?', one
// each, so nothing is lost silently and nothing reads past the text.
void decode_ansi(const char* text, size_t length, UINT code_page, std::vector<DecodedChar>& out);

}  // namespace zp::gdi
