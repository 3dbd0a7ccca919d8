// The library's private state: mode flags, the attached back buffer, the private heap,
// the decoder's thread-local slot and the blend loops' scratch words.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "zoruvu/win32.h"

// Bits of ModeFlags.
constexpr uint32_t kModeExclusive = 1u << 0;  // set before the display mode is changed
constexpr uint32_t kModeWindowed = 1u << 1;

extern "C" {
extern uint32_t ModeFlags;
extern IDirectDrawSurface* AttachedBackBuffer;
extern HANDLE LibraryHeap;
extern DWORD DecoderTlsIndex;  // TLS_OUT_OF_INDEXES when there is no slot
extern uint32_t ScratchR, ScratchG, ScratchB, ScratchPixel;
}

namespace zoruvu {

// Blocks of LibraryHeap. Both return or accept null quietly; library_alloc returns null
// when the heap is missing or full.
void* library_alloc(size_t bytes);         // zero-filled
void library_free(void* block);

}  // namespace zoruvu
