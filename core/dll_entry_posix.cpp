// Load and unload on POSIX hosts: the shared library's constructor and destructor run
// DllMain with the process reasons, and the platform reports thread ends to it as the
// system's loader does on Windows.
#include <zoruvu_platform/control.h>

#include "core/dll_main.h"

namespace {

// Stands for the module's instance handle.
char module_identity;

HINSTANCE this_module() { return reinterpret_cast<HINSTANCE>(&module_identity); }

bool attached = false;

__attribute__((constructor)) void load_library() {
  attached = DllMain(this_module(), DLL_PROCESS_ATTACH, nullptr) != FALSE;
  // A failed attach leaves the library without its heap: allocations return null, and
  // no thread end is reported to it.
  if (attached) zp_register_module(this_module(), DllMain);
}

__attribute__((destructor)) void unload_library() {
  if (attached) zp_unregister_module(this_module());
  attached = false;
  DllMain(this_module(), DLL_PROCESS_DETACH, nullptr);
}

}  // namespace
