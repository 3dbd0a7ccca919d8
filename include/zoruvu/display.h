/// @file
/// Display modes and presentation.
///
/// The host creates its window and calls vek_ModeExclusive (full screen) or vek_ModeNormal
/// (windowed). Both create or reuse DxDraw, make PrimarySurface and BackSurface in the
/// display's format and point vek_Flip at the present routine of the mode. The host draws
/// each frame into BackSurface and calls vek_Flip; vek_WaitForEvent paces the loop.
#pragma once

#include <stdint.h>

#include "zoruvu/export.h"
#include "zoruvu/globals.h"
#include "zoruvu/win32.h"

/// Handlers of vek_WaitForEvent: they receive the raw wait result and return the result
/// vek_WaitForEvent gives back.
typedef int(VEK_CALLBACK* vek_WaitHandler)(int wait_result);

extern "C" {

/// @name Display modes
/// The mode calls return 0 when the mode is ready; 1 when DirectDrawCreate failed, 2 when
/// the cooperative level was refused, 3 when no depth of DisplayMode_BPPOrder was accepted
/// (exclusive only), 4 when the primary surface could not be made, 5 when the chain's back
/// buffer or BackSurface could not be had, 6 when the clipper could not be made (windowed
/// only). A failed call keeps what it made so far; the next mode call or vek_DxDrawCleanup
/// releases it.
/// @{

/// Full-screen exclusive mode of width x height at the first depth of DisplayMode_BPPOrder
/// the display accepts. back_buffers: 0 for no flipping chain, n > 0 for n back buffers
/// (fewer when video memory is short), n < 0 to choose 1 or 2 from the free video memory.
/// BackSurface goes to video memory when video_memory is nonzero and there is room.
ZORUVU_API int VEKAPI vek_ModeExclusive(HWND window, int width, int height, int back_buffers,
                                        BOOL video_memory);
/// Windowed mode: presentation stretches BackSurface (width x height) into Display, whose
/// left and top the host sets to its client area's screen position, clipped to the window.
ZORUVU_API int VEKAPI vek_ModeNormal(HWND window, int width, int height, BOOL video_memory);
/// Releases the clipper and the surfaces of the current mode and leaves exclusive mode;
/// DxDraw stays for the next mode call, which runs this itself.
ZORUVU_API void VEKAPI vek_ResetMode(void);
/// @}

/// @name Present routines
/// One of them is in vek_Flip. Each returns DD_OK at once when there is no primary surface,
/// and DDERR_INVALIDOBJECT when a surface it copies from or to is missing. Lost surfaces are
/// restored and the frame is dropped; the result is then that of the last IsLost or Restore.
/// @{

/// Exclusive mode with a flipping chain: BackSurface is copied to the chain's back buffer,
/// which is then flipped to the screen.
ZORUVU_API HRESULT VEKAPI vek_Flip_Flip(void);
/// BackSurface copied to the screen's top-left corner.
ZORUVU_API HRESULT VEKAPI vek_Flip_BLT(void);
/// Windowed mode: BackSurface stretched into Display, clipped to the window.
ZORUVU_API HRESULT VEKAPI vek_Flip_BLT_WindowMode(void);
/// @}

/// Attaches (enable nonzero) or detaches a clipper on the window to the primary surface and
/// switches vek_Flip between vek_Flip_BLT and vek_Flip_BLT_WindowMode accordingly.
ZORUVU_API void VEKAPI vek_ClipperEnable(HWND window, BOOL enable);
/// Releases everything of the display; harmless when there is nothing to release.
ZORUVU_API void VEKAPI vek_DxDrawCleanup(void);
/// Creates a width x height surface in the display's format with the given DDSCAPS.
ZORUVU_API HRESULT VEKAPI vek_CreateSurface(IDirectDrawSurface** surface, int width, int height,
                                            DWORD caps);

/// Waits for one of `count` handles or for window input, for SleepTime milliseconds (then
/// puts SleepTime back to 30000). A signalled handle i gives on_signalled(i), an abandoned
/// mutex i gives on_abandoned(0x80 + i) (the raw result when a handler is null); input gives
/// count, a time-out 0x102, a failure 0xFFFFFFFF.
ZORUVU_API DWORD VEKAPI vek_WaitForEvent(const HANDLE* handles, DWORD count,
                                         vek_WaitHandler on_signalled,
                                         vek_WaitHandler on_abandoned);

}  // extern "C"
