// Registered window classes: their names, procedures, styles (CS_HREDRAW, CS_VREDRAW) and
// background brushes matter to the host.
#pragma once

#include <string>

#include "zoruvu_platform/user.h"

namespace zp {

struct ClassTraits {
  std::string name;
  WNDPROC procedure = nullptr;  // null when the class was never registered
  UINT style = 0;
  HBRUSH background = nullptr;
};

// What `class_name` stands for (a string, or an atom from RegisterClass). Returns false for
// an atom that names no class; an unregistered string is a class with no procedure.
bool resolve_window_class(LPCSTR class_name, ClassTraits* traits);

}  // namespace zp
