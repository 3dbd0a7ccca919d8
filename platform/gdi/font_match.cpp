/*
 * Finds a font file for a LOGFONTA through fontconfig. Both match_font and match_fallback build
 * the same pattern with make_pattern, whose family list comes from candidate_families; the first
 * takes the single best match, the second walks the sorted fonts until one has a given character.
 * Each holds one process-wide mutex from the fontconfig start-up check until its patterns are
 * destroyed, and file_of passes the result out.
 */
#include "gdi/font_match.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstring>
#include <mutex>

#include "gdi/text_codec.h"

namespace zp::gdi {

namespace {

// families is in order of preference, with null in unused places.
struct LookAlike {
  const char* windows_name;  // UTF-8
  const char* families[3];
};

// Installed look-alikes of faces Windows programs ask for by name.
constexpr LookAlike kLookAlikes[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Helvetica", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"MS Sans Serif", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Microsoft Sans Serif", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"System", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Tahoma", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Verdana", {"DejaVu Sans", nullptr, nullptr}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"Times", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"MS Serif", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", nullptr}},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono", nullptr}},
    {"Fixedsys", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Terminal", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Lucida Console", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"MingLiU", {"AR PL UMing TW", "AR PL UMing HK", "Noto Serif CJK TC"}},
    {"PMingLiU", {"AR PL UMing TW", "AR PL UMing HK", "Noto Serif CJK TC"}},
    {"細明體", {"AR PL UMing TW", "AR PL UMing HK", "Noto Serif CJK TC"}},
    {"新細明體", {"AR PL UMing TW", "AR PL UMing HK", "Noto Serif CJK TC"}},
    {"DFKai-SB", {"AR PL UKai TW", "AR PL UMing TW", "Noto Serif CJK TC"}},
    {"標楷體", {"AR PL UKai TW", "AR PL UMing TW", "Noto Serif CJK TC"}},
    {"SimSun", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {"NSimSun", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {"宋体", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {"新宋体", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {"SimHei", {"Noto Sans CJK SC", "AR PL UMing CN", nullptr}},
    {"黑体", {"Noto Sans CJK SC", "AR PL UMing CN", nullptr}},
    {"KaiTi", {"AR PL UKai CN", "AR PL UMing CN", nullptr}},
    {"楷体", {"AR PL UKai CN", "AR PL UMing CN", nullptr}},
    {"MS Gothic", {"Noto Sans CJK JP", "IPAGothic", "AR PL UMing TW"}},
    {"ＭＳ ゴシック", {"Noto Sans CJK JP", "IPAGothic", "AR PL UMing TW"}},
    {"MS Mincho", {"Noto Serif CJK JP", "IPAMincho", "AR PL UMing TW"}},
    {"ＭＳ 明朝", {"Noto Serif CJK JP", "IPAMincho", "AR PL UMing TW"}},
    {"Gulim", {"Noto Sans CJK KR", "NanumGothic", "UnDotum"}},
    {"굴림", {"Noto Sans CJK KR", "NanumGothic", "UnDotum"}},
    {"Batang", {"Noto Serif CJK KR", "NanumMyeongjo", "UnBatang"}},
    {"바탕", {"Noto Serif CJK KR", "NanumMyeongjo", "UnBatang"}},
};

// Fonts and language tag for a double-byte code page, used whatever face name was asked for.
struct ScriptFonts {
  UINT code_page;
  const char* lang;
  const char* families[3];
};

constexpr ScriptFonts kScriptFonts[] = {
    {950, "zh-tw", {"AR PL UMing TW", "Noto Serif CJK TC", "AR PL UMing HK"}},
    {936, "zh-cn", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {932, "ja", {"Noto Sans CJK JP", "IPAGothic", "AR PL UMing TW"}},
    {949, "ko", {"Noto Sans CJK KR", "NanumGothic", "UnDotum"}},
};

// Null for code pages outside the table; callers then add neither a language nor script fonts.
const ScriptFonts* script_of(UINT code_page) {
  for (const ScriptFonts& s : kScriptFonts)
    if (s.code_page == code_page) return &s;
  return nullptr;
}

// Encodes each code point in one to four bytes, as both the table above and fontconfig take UTF-8.
// U+7D30 falls in the three-byte range and gives E7 B4 B0.
std::string utf8_of(const std::vector<DecodedChar>& chars) {
  std::string s;
  for (const DecodedChar& c : chars) {
    char32_t u = c.code;
    if (u < 0x80) {
      s += static_cast<char>(u);
    } else if (u < 0x800) {
      s += static_cast<char>(0xC0 | (u >> 6));
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      s += static_cast<char>(0xE0 | (u >> 12));
      s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (u >> 18));
      s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return s;
}

std::string face_name_utf8(const LOGFONTA& logfont, UINT code_page) {
  // Bounded by the array size, since a name that fills lfFaceName has no terminator.
  size_t length = strnlen(logfont.lfFaceName, LF_FACESIZE);
  std::vector<DecodedChar> chars;
  decode_ansi(logfont.lfFaceName, length, code_page, chars);
  return utf8_of(chars);
}

// The last resort in the family list. The low two bits of lfPitchAndFamily hold the pitch and the
// high four the family; fixed pitch wins over the family, so a fixed-pitch roman font still gets
// "monospace".
const char* generic_family(const LOGFONTA& logfont) {
  int family = logfont.lfPitchAndFamily & 0xF0;
  if ((logfont.lfPitchAndFamily & 0x3) == FIXED_PITCH || family == FF_MODERN) return "monospace";
  if (family == FF_ROMAN) return "serif";
  return "sans-serif";
}

std::mutex& fontconfig_mutex() {
  static std::mutex m;
  return m;
}

// Called with the mutex held. FcInit runs once and its result is kept, so a failure is not
// retried.
bool fontconfig_ready() {
  static bool ready = FcInit() == FcTrue;
  return ready;
}

bool requests_bold(const LOGFONTA& logfont) { return logfont.lfWeight >= FW_SEMIBOLD; }

// The caller owns the pattern and must destroy it. Families are added in list order, which
// fontconfig treats as order of preference.
FcPattern* make_pattern(const LOGFONTA& logfont, UINT code_page) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  for (const std::string& family : candidate_families(logfont, code_page))
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Weight is reduced to two steps: FW_SEMIBOLD (600) and above asks for bold, anything lighter
  // for regular.
  FcPatternAddInteger(pattern, FC_WEIGHT, requests_bold(logfont) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, logfont.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (const ScriptFonts* script = script_of(code_page))
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(script->lang));
  // Both substitutions must come before matching: the first applies the configuration's rules, the
  // second fills in what is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

bool file_of(FcPattern* font, FontFile& file) {
  FcChar8* path = nullptr;
  // file is written only once a path is found, so a failed call leaves it unchanged.
  if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || path == nullptr) return false;
  file.path = reinterpret_cast<const char*>(path);
  // Stays 0 when the pattern has no index. The index picks a face within a file that holds
  // several.
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  file.index = index;
  return true;
}

}  // namespace

// The order is the order of preference: the name itself, its look-alikes, the script's fonts, then
// a generic family. "Arial" with code page 1252 and no pitch or family set gives "Arial",
// "Liberation Sans", "DejaVu Sans", "sans-serif". The list is never empty, even for an empty face
// name.
std::vector<std::string> candidate_families(const LOGFONTA& logfont, UINT code_page) {
  std::vector<std::string> families;
  std::string name = face_name_utf8(logfont, code_page);
  if (!name.empty()) {
    families.push_back(name);
    for (const LookAlike& alike : kLookAlikes) {
      // The table is compared in UTF-8, so a face name in a local script matches only if it was
      // decoded with the right code page.
      if (strcasecmp(alike.windows_name, name.c_str()) != 0) continue;
      for (const char* family : alike.families)
        if (family) families.emplace_back(family);
    }
  }
  if (const ScriptFonts* script = script_of(code_page))
    for (const char* family : script->families)
      if (family) families.emplace_back(family);
  families.emplace_back(generic_family(logfont));
  return families;
}

bool match_font(const LOGFONTA& logfont, UINT code_page, FontFile& file) {
  std::lock_guard lock(fontconfig_mutex());
  if (!fontconfig_ready()) return false;
  FcPattern* pattern = make_pattern(logfont, code_page);
  if (!pattern) return false;
  FcResult result;
  // fontconfig returns the closest font it has, so a name that is not installed still gets a file.
  // Nothing here checks which characters that font covers.
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  bool ok = font && file_of(font, file);
  // The match is a pattern of its own, so it is destroyed separately from the request.
  if (font) FcPatternDestroy(font);
  FcPatternDestroy(pattern);
  return ok;
}

bool match_fallback(const LOGFONTA& logfont, UINT code_page, char32_t code, FontFile& file) {
  std::lock_guard lock(fontconfig_mutex());
  if (!fontconfig_ready()) return false;
  FcPattern* pattern = make_pattern(logfont, code_page);
  if (!pattern) return false;
  FcResult result;
  // FcFalse turns trimming off, so fonts that add no new characters to those before them stay in
  // the list.
  FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  bool found = false;
  // A null set skips the loop. The search goes on past a font whose file cannot be read from its
  // pattern, as found stays false.
  for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
    FcCharSet* charset = nullptr;
    // The character set still belongs to the font's pattern and must not be destroyed here.
    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    if (!FcCharSetHasChar(charset, static_cast<FcChar32>(code))) continue;
    // Merges the request with the listed font into a new pattern, which is why it is destroyed on
    // each pass while the set is freed once after the loop.
    FcPattern* font = FcFontRenderPrepare(nullptr, pattern, fonts->fonts[i]);
    found = font && file_of(font, file);
    if (font) FcPatternDestroy(font);
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace zp::gdi

// fontconfig leaks a block while it parses its configuration files, once per process. Under
// LeakSanitizer that would fail every program that draws text, so builds with the address
// sanitizer tell it to ignore leaks from inside fontconfig (and only those). It lives here,
// beside the only fontconfig calls, so that every program using them links it. (GCC
// announces the address sanitizer with __SANITIZE_ADDRESS__, clang through __has_feature.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZP_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZP_ADDRESS_SANITIZER)
// The sanitizer runtime finds this function by its name, so it needs C linkage and default
// visibility, and `used` keeps it although nothing here calls it. The returned text holds one rule
// per line.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
