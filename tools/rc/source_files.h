// Reading the files a script names: scripts and headers as text, resources as bytes. Only
// regular files are read (not devices or pipes), and none larger than a resource can be.
#pragma once

#include <string>
#include <vector>

#include "diagnostics.h"

namespace rc {

// The file's bytes; throws ScriptError (at `where`) when it cannot be read.
std::vector<unsigned char> read_file_bytes(const std::string& path, const Origin& where);

// A script or header as UTF-8 when it starts with a UTF-8 or UTF-16 byte-order mark (and
// `is_utf8` is then set), otherwise as its bytes, which are in the script's code page.
std::string read_source_text(const std::string& path, const Origin& where, bool& is_utf8);

bool file_exists(const std::string& path);
std::string folder_of(const std::string& path);
// `name` against `folder` unless it is absolute; backslashes are separators.
std::string join_path(const std::string& folder, const std::string& name);

}  // namespace rc
