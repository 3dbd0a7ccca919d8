// Choosing a font file for a LOGFONTA through fontconfig.
//
// The face name is decoded by the font's character set (CJK face names arrive in Big5, GBK,
// Shift-JIS, …) and tried first; then installed look-alikes of common Windows faces, then
// fonts for the character set's script, then the generic family the pitch and family bits
// ask for. fontconfig takes the first of these that is installed, and always answers with
// some font, so a face is always found.
#pragma once

#include <string>
#include <vector>

#include "zoruvu_platform/gdi.h"

namespace zp::gdi {

struct FontFile {
  std::string path;
  int index = 0;
};

// The families to ask for, best first.
std::vector<std::string> candidate_families(const LOGFONTA& logfont, UINT code_page);

// The file for the font; false only when fontconfig knows no font at all.
bool match_font(const LOGFONTA& logfont, UINT code_page, FontFile& file);

// Files of fonts that have `code`, in the order fontconfig prefers them for the font.
bool match_fallback(const LOGFONTA& logfont, UINT code_page, char32_t code, FontFile& file);

}  // namespace zp::gdi
