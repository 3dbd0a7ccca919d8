// Registered window classes: only their names and procedures matter to the headless host.
#pragma once

#include <string>

#include "zoruvu_platform/user.h"

namespace zp {

// The name `class_name` stands for (a string, or an atom from RegisterClass) and the
// procedure registered for it (null when the class was never registered). Returns false
// for an atom that names no class.
bool resolve_window_class(LPCSTR class_name, std::string* name, WNDPROC* procedure);

}  // namespace zp
