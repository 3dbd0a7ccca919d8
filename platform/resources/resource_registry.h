// The resources of every module: the tables zoruvu-rc's generated code registers, looked
// up by type and name as FindResourceA does.
#pragma once

#include <cstddef>

#include "zoruvu_platform/resource_table.h"
#include "zoruvu_platform/windows.h"

namespace zp {

// A resource name or type as Win32 passes them: a MAKEINTRESOURCE number or a string,
// where "#123" stands for the number.
struct ResourceKey {
  bool numbered = false;
  WORD id = 0;
  const char* text = nullptr;
};
ResourceKey resource_key(LPCSTR name);

// The entry, or null with the last error set as FindResourceA sets it. A NULL module is
// the program's.
const ZpResourceEntry* find_resource(HMODULE module, LPCSTR type, LPCSTR name, WORD language);

// Whether `resource` is an entry of a registered table.
bool is_registered_resource(const ZpResourceEntry* resource);

}  // namespace zp
