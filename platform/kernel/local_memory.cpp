// Local memory: in 32-bit Win32 the local and the global heap are one, so local blocks are
// global blocks, with flags of the same values.
#include "zoruvu_platform/kernel.h"

static_assert(LMEM_MOVEABLE == GMEM_MOVEABLE && LMEM_ZEROINIT == GMEM_ZEROINIT &&
              LMEM_MODIFY == GMEM_MODIFY);

extern "C" {

ZP_API HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  return GlobalAlloc(flags & (LMEM_MOVEABLE | LMEM_ZEROINIT), bytes);
}

ZP_API HLOCAL WINAPI LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) {
  return GlobalReAlloc(memory, bytes, flags & (LMEM_MOVEABLE | LMEM_ZEROINIT | LMEM_MODIFY));
}

ZP_API LPVOID WINAPI LocalLock(HLOCAL memory) { return GlobalLock(memory); }

ZP_API BOOL WINAPI LocalUnlock(HLOCAL memory) { return GlobalUnlock(memory); }

ZP_API HLOCAL WINAPI LocalFree(HLOCAL memory) { return GlobalFree(memory); }

ZP_API SIZE_T WINAPI LocalSize(HLOCAL memory) { return GlobalSize(memory); }

}  // extern "C"
