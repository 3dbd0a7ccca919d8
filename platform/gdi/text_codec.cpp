/*
 * Turns text in a Windows code page into Unicode characters, each with the byte offset and length
 * it came from. A charset is first mapped to a code page; decode_ansi then takes ASCII bytes
 * directly where it can and passes the rest to iconv one character at a time. The iconv converters
 * are kept per thread, because each carries conversion state that concurrent calls would disturb.
 */
#include "gdi/text_codec.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <map>

#include "kernel/machine.h"

namespace zp::gdi {

UINT code_page_of_charset(BYTE charset) {
  switch (charset) {
    case ANSI_CHARSET: return 1252;
    case DEFAULT_CHARSET: return zp::machine_config().ansi_code_page;
    case SYMBOL_CHARSET: return 28591;  // bytes as Latin-1
    case MAC_CHARSET: return 10000;
    case SHIFTJIS_CHARSET: return 932;
    case HANGUL_CHARSET: return 949;
    case JOHAB_CHARSET: return 1361;
    case GB2312_CHARSET: return 936;
    case CHINESEBIG5_CHARSET: return 950;
    case GREEK_CHARSET: return 1253;
    case TURKISH_CHARSET: return 1254;
    case VIETNAMESE_CHARSET: return 1258;
    case HEBREW_CHARSET: return 1255;
    case ARABIC_CHARSET: return 1256;
    case BALTIC_CHARSET: return 1257;
    case RUSSIAN_CHARSET: return 1251;
    case THAI_CHARSET: return 874;
    case EASTEUROPE_CHARSET: return 1250;
    case OEM_CHARSET: return 437;
    default: return 1252;
  }
}

namespace {

void code_page_name(UINT code_page, char* name, size_t size) {
  switch (code_page) {
    case 28591: std::snprintf(name, size, "ISO-8859-1"); break;
    case 10000: std::snprintf(name, size, "MACINTOSH"); break;
    case 1361: std::snprintf(name, size, "JOHAB"); break;
    case 936: std::snprintf(name, size, "GBK"); break;
    default: std::snprintf(name, size, "CP%u", code_page); break;
  }
}

// One converter per code page and thread, opened on first use.
class Converters {
 public:
  ~Converters() {
    for (auto& [page, cd] : converters_)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  iconv_t get(UINT code_page) {
    auto it = converters_.find(code_page);
    if (it != converters_.end()) return it->second;
    char name[32];
    code_page_name(code_page, name, sizeof name);
    // Naming the byte order lets the output be read directly as char32_t and keeps iconv from
    // writing a byte order mark first.
    const char* unicode = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
    iconv_t cd = iconv_open(unicode, name);
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open(unicode, "CP1252");
    // A failed open is stored as well, so it is not tried again for each string; the destructor
    // and decode_ansi both test for it.
    converters_[code_page] = cd;
    return cd;
  }

 private:
  std::map<UINT, iconv_t> converters_;
};

// Converts the character starting at `text`: how many bytes it took (0: none form one).
size_t convert_one(iconv_t cd, const char* text, size_t available, char32_t& code) {
  // Tries ever longer prefixes until one converts. In code page 932, 0x82 alone is incomplete
  // (EINVAL), while 0x82 0xA0 gives U+3042 and returns 2.
  for (size_t take = 1; take <= 4 && take <= available; ++take) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    char* in = const_cast<char*>(text);
    size_t in_left = take;
    char32_t result[2];
    char* out = reinterpret_cast<char*>(result);
    size_t out_left = sizeof result;
    size_t r = iconv(cd, &in, &in_left, &out, &out_left);
    // Checking out_left matters because a converter may take input and hold it back without
    // writing anything; result[0] would then be unset.
    if (r != static_cast<size_t>(-1) && in_left == 0 && out_left < sizeof result) {
      code = result[0];
      return take;
    }
    if (r == static_cast<size_t>(-1) && errno != EINVAL) return 0;  // not a character
  }
  return 0;
}

}  // namespace

void decode_ansi(const char* text, size_t length, UINT code_page, std::vector<DecodedChar>& out) {
  out.clear();
  if (text == nullptr) return;
  thread_local Converters converters;
  // May be the invalid descriptor, in which case bytes not handled as ASCII come out as '?'.
  iconv_t cd = converters.get(code_page);
  for (size_t i = 0; i < length;) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    char32_t code = '?';
    size_t used = 1;
    if (byte < 0x80 && code_page != 10000 && code_page != 437) {
      code = byte;  // ASCII is the same in every supported code page
    } else if (cd != reinterpret_cast<iconv_t>(-1)) {
      // On failure only one byte is consumed, so the loop always advances and decoding resumes at
      // the next byte. A lead byte cut off by the end of the text ends up here too.
      size_t taken = convert_one(cd, text + i, length - i, code);
      if (taken == 0)
        code = '?';
      else
        used = taken;
    }
    out.push_back(DecodedChar{code, static_cast<uint32_t>(i), static_cast<uint32_t>(used)});
    i += used;
  }
}

}  // namespace zp::gdi
