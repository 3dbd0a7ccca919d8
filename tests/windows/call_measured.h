// The measuring thunk of the calling-convention checks (defined in convention_test.cpp, in
// 32-bit builds only): it calls `callee` with ECX = `object` and `count` stack arguments
// (args[0] pushed last, so it is the first), and returns the number of bytes the callee
// left on the stack: 0 when it popped exactly what was pushed. The stack is put back from
// a saved register either way.
#pragma once

#if defined(__i386__)

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "harness.h"

extern "C" int32_t zv_call_measured(const void* callee, const void* object, uint32_t count,
                                    const uintptr_t* args, uint32_t* result);

namespace wintest {

// The export `name` of ZORUVU.dll through the thunk; -1, and a failure, when there is none.
inline int32_t measured(const char* name, const void* object,
                        std::initializer_list<uintptr_t> args, uint32_t* result) {
  FARPROC callee = GetProcAddress(GetModuleHandleA("ZORUVU.dll"), name);
  if (!callee) {
    fail(__FILE__, __LINE__, std::string("no export ") + name);
    return -1;
  }
  return zv_call_measured(reinterpret_cast<const void*>(callee), object,
                          static_cast<uint32_t>(args.size()), args.begin(), result);
}

}  // namespace wintest

#endif
