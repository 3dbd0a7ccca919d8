// ANSI text of a Windows code page to UTF-8 and back, through iconv; UTF-16 to UTF-8.
#pragma once

#include <string>

#include "zoruvu_platform/wintypes.h"

namespace zp {

// The iconv name of a Windows code page (1252 -> "CP1252", 950 -> "CP950", ...), or null
// for a code page this platform does not know.
const char* iconv_name_of_code_page(UINT code_page);

// Decodes `length` bytes of `text` in `code_page` to UTF-8. Bytes that are not valid in the
// code page, and an unknown code page's non-ASCII bytes, become U+FFFD.
std::string ansi_to_utf8(const char* text, size_t length, UINT code_page);

// Encodes `length` bytes of UTF-8 `text` in `code_page`. Characters the code page has no
// byte for, invalid sequences, and an unknown code page's non-ASCII characters become '?',
// as Win32's default character.
std::string utf8_to_ansi(const char* text, size_t length, UINT code_page);

// Appends the UTF-8 bytes of the code point `code` to `out`.
void append_utf8(char32_t code, std::string& out);

// Decodes `units` little-endian UTF-16 code units at `text` to UTF-8; an unpaired surrogate
// becomes U+FFFD.
std::string utf16le_to_utf8(const unsigned char* text, size_t units);

}  // namespace zp
