// The statements of a preprocessed resource script, compiled to resources:
//
//   name BITMAP|ICON|CURSOR|FONT|HTML|MESSAGETABLE|RCDATA|type [options] file
//   name RCDATA|type [options] BEGIN data END       numbers (WORD, or DWORD with L),
//                                                  "strings" (no terminator), L"strings"
//   STRINGTABLE [options] BEGIN id, "string" ... END
//   LANGUAGE primary, sub
//
// Names and types are numbers (or expressions in parentheses) or names, kept in upper
// case; a user type may also be a number. BEGIN and END may be written { and }. Memory
// options (PRELOAD, DISCARDABLE, ...) are accepted and mean nothing. Dialogs, menus,
// accelerators, version information and toolbars are skipped with a warning: the
// platform provides none of them. File names are relative to the folder of the script
// that names them, then to the top script's folder, then to the include folders.
#pragma once

#include <string>
#include <vector>

#include "preprocessor.h"
#include "resources.h"

namespace rc {

struct ScriptOptions {
  std::string top_folder;
  std::vector<std::string> include_folders;
};

// Compiles the lines into `out`; every file read goes into `files_read`. Throws ScriptError.
void compile_script(const std::vector<ScriptLine>& lines, const ScriptOptions& options,
                    ResourceSet& out, std::set<std::string>& files_read);

}  // namespace rc
