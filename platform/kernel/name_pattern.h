// File-name patterns as Win32's file searches match them (FindFirstFileA).
//
// The pattern's characters are read as Win32 reads them for a search, which keeps the
// habits of DOS patterns:
//   '*'   any run of characters (none included); a '*' just before a '.' stops at the
//         name's last '.', so "*." cannot take "a.b" whole
//   '?'   any one character, but never a '.': where the name has a '.' or ends, a run of
//         '?' stands for as many characters as are left there, none included
//   '.'   a '.' of the name; one that ends the pattern, or that only '*' and '?' follow,
//         also stands for the end of a name that has no '.' there ("*.*" finds "README")
// Everything else is compared without regard to case.
#pragma once

#include <string>

namespace zp {

bool name_matches(const std::string& pattern, const std::string& name);

// Whether `pattern` holds a wildcard ('*' or '?').
bool has_wildcards(const std::string& pattern);

}  // namespace zp
