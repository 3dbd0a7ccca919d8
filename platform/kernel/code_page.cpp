/*
 * Converts text between Windows code pages and UTF-8 with an iconv converter opened and closed
 * within each call, and decodes UTF-16 by hand. Both code page directions look up the iconv name
 * in one table and fall back to ASCII when the page is unknown or iconv cannot open it. Bad input
 * never stops a conversion: it leaves a substitute in the output and decoding goes on after it.
 */
#include "kernel/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace zp {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

struct CodePageName {
  UINT code_page;
  const char* name;
};

// A row here makes a code page known to both directions and to the case tables. The names must be
// ones that iconv_open accepts.
constexpr CodePageName kNames[] = {
    {437, "CP437"},    {850, "CP850"},    {852, "CP852"},    {866, "CP866"},
    {874, "CP874"},    {932, "CP932"},    {936, "CP936"},    {949, "CP949"},
    {950, "CP950"},    {1250, "CP1250"},  {1251, "CP1251"},  {1252, "CP1252"},
    {1253, "CP1253"},  {1254, "CP1254"},  {1255, "CP1255"},  {1256, "CP1256"},
    {1257, "CP1257"},  {1258, "CP1258"},  {20127, "ASCII"},  {20866, "KOI8-R"},
    {20932, "EUC-JP"}, {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28595, "ISO-8859-5"},
    {28597, "ISO-8859-7"}, {28605, "ISO-8859-15"}, {51949, "EUC-KR"}, {54936, "GB18030"},
    {65001, "UTF-8"},
};


// Joining single bytes works at any alignment and host byte order: 3D D8 gives 0xD83D.
WORD read_word(const unsigned char* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

// The length of the UTF-8 sequence that `lead` starts (1 for a stray byte).
size_t utf8_sequence_length(unsigned char lead) {
  // Only the lead byte is examined; a continuation byte (0x80 to 0xBF) or one from 0xF8 up counts
  // as 1.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// ASCII passes through; everything else becomes U+FFFD.
std::string ascii_only(const char* text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else out += kReplacement;
  }
  return out;
}

}  // namespace

const char* iconv_name_of_code_page(UINT code_page) {
  for (const CodePageName& entry : kNames) {
    if (entry.code_page == code_page) return entry.name;
  }
  return nullptr;
}

std::string ansi_to_utf8(const char* text, size_t length, UINT code_page) {
  if (!text || length == 0) return std::string();
  const char* name = iconv_name_of_code_page(code_page);
  iconv_t converter = name ? iconv_open("UTF-8", name) : reinterpret_cast<iconv_t>(-1);
  if (converter == reinterpret_cast<iconv_t>(-1)) return ascii_only(text, length);
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(text);
  size_t in_left = length;
  // Each round fills the buffer at most once; iconv moves `in` and `in_left` past what it has
  // converted.
  while (in_left > 0) {
    char* to = buffer;
    size_t to_left = sizeof buffer;
    const size_t result = iconv(converter, &in, &in_left, &to, &to_left);
    out.append(buffer, static_cast<size_t>(to - buffer));
    if (result != static_cast<size_t>(-1)) continue;
    // The buffer is full but the input is fine, so the next round continues with an empty buffer.
    if (errno == E2BIG) continue;
    // An invalid or cut-off sequence: show one replacement and go on after its first byte.
    out += kReplacement;
    ++in;
    --in_left;
    // Puts the converter back in its initial state, so the bad byte does not affect what follows.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  char* to = buffer;
  size_t to_left = sizeof buffer;
  // With no input, iconv writes out anything it still holds, which has to be collected before
  // closing.
  iconv(converter, nullptr, nullptr, &to, &to_left);
  out.append(buffer, static_cast<size_t>(to - buffer));
  iconv_close(converter);
  return out;
}

std::string utf8_to_ansi(const char* text, size_t length, UINT code_page) {
  if (!text || length == 0) return std::string();
  const char* name = iconv_name_of_code_page(code_page);
  // A failed open does not return early: the loop then copies ASCII and turns each other sequence
  // into '?'.
  iconv_t converter = name ? iconv_open(name, "UTF-8") : reinterpret_cast<iconv_t>(-1);
  std::string out;
  size_t at = 0;
  while (at < length) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // Limited to what is left, so a sequence cut off at the end of the text is not read past it.
    const size_t sequence = std::min(utf8_sequence_length(lead), length - at);
    if (lead < 0x80 && converter == reinterpret_cast<iconv_t>(-1)) {
      out.push_back(static_cast<char>(lead));
      at += 1;
      continue;
    }
    // One character at a time, so that one without a byte in the code page costs only
    // itself.
    char buffer[8];
    char* in = const_cast<char*>(text + at);
    size_t in_left = sequence;
    char* to = buffer;
    size_t to_left = sizeof buffer;
    // The sequence counts as converted only if iconv consumed all of it.
    const bool converted = converter != reinterpret_cast<iconv_t>(-1) &&
                           iconv(converter, &in, &in_left, &to, &to_left) != static_cast<size_t>(-1) &&
                           in_left == 0;
    if (converted) {
      out.append(buffer, static_cast<size_t>(to - buffer));
    } else {
      out.push_back('?');
      if (converter != reinterpret_cast<iconv_t>(-1)) iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // Skips the whole sequence even on failure, so a two-byte character missing from the code page
    // yields one '?', not two.
    at += sequence;
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  return out;
}

// The caller must pass a valid code point, as neither surrogates nor values above 0x10FFFF are
// checked. U+20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string utf16le_to_utf8(const unsigned char* text, size_t units) {
  std::string out;
  for (size_t i = 0; i < units; ++i) {
    char32_t code = read_word(text + 2 * i);
    // A high surrogate in the last unit has no partner to read, so it stays unpaired.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < units) {
      const char32_t low = read_word(text + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of `i` skips
        // the low half; without a valid low half, the next unit is decoded on its own.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    // Joined pairs are at least 0x10000, so only unpaired halves are caught here.
    if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;
    append_utf8(code, out);
  }
  return out;
}

}  // namespace zp
