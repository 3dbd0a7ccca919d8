/*
 * Defines the globals shared across the library and hands out zeroed blocks from its private heap.
 * Process attach creates the heap and detach destroys it, so allocation works only in between.
 */
#include "core/last_error.h"
#include "core/library_state.h"

#include "zoruvu/globals.h"
#include "zoruvu/display.h"

extern "C" {

// Parameter block.
ZORUVU_API IDirectDrawSurface* DescSurface = nullptr;
ZORUVU_API int32_t DX = 0;
ZORUVU_API int32_t DY = 0;
ZORUVU_API INT_PTR Param1 = 0;
ZORUVU_API INT_PTR Param2 = 0;
ZORUVU_API INT_PTR Param3 = 0;
ZORUVU_API INT_PTR Param4 = 0;
ZORUVU_API INT_PTR Param5 = 0;
ZORUVU_API INT_PTR Param6 = 0;
ZORUVU_API tag_vek_Picture* Picture = nullptr;

// Display globals.
ZORUVU_API IDirectDraw* DxDraw = nullptr;
ZORUVU_API IDirectDrawSurface* PrimarySurface = nullptr;
ZORUVU_API IDirectDrawSurface* BackSurface = nullptr;
ZORUVU_API IDirectDrawClipper* DxClipper = nullptr;
ZORUVU_API RECT Display = {0, 0, 0, 0};
ZORUVU_API RECT BackSurfaceRect = {0, 0, 0, 0};
// Full-screen setup tries these from left to right and keeps the first depth accepted, so 32 is
// tried only after 16 is refused.
ZORUVU_API int32_t DisplayMode_BPPOrder[3] = {16, 32, 24};
ZORUVU_API int32_t SleepTime = 30000;
ZORUVU_API vek_PresentRoutine vek_Flip = vek_Flip_BLT;

// Private state.
uint32_t ModeFlags = 0;
// Set only when a flipping chain is made; it holds its own reference, released separately from
// PrimarySurface.
IDirectDrawSurface* AttachedBackBuffer = nullptr;
HANDLE LibraryHeap = nullptr;
DWORD DecoderTlsIndex = TLS_OUT_OF_INDEXES;  // no slot until process attach
uint32_t ScratchR = 0, ScratchG = 0, ScratchB = 0, ScratchPixel = 0;

}  // extern "C"

namespace zoruvu {

void* library_alloc(size_t bytes) {
  void* block = LibraryHeap ? HeapAlloc(LibraryHeap, HEAP_ZERO_MEMORY, bytes) : nullptr;
  if (!block) fail_out_of_memory();  // HeapAlloc itself leaves the last error alone
  return block;
}

void library_free(void* block) {
  // Once the heap is destroyed its blocks are gone with it, so a late call has nothing to free.
  if (block && LibraryHeap) HeapFree(LibraryHeap, 0, block);
}

}  // namespace zoruvu
