// Steps shared by the two mode calls: the DirectDraw object, the primary surface and
// BackSurface.
#pragma once

#include <stdint.h>

#include "zoruvu/win32.h"

namespace zoruvu {

// Results of vek_ModeExclusive and vek_ModeNormal.
constexpr int kModeReady = 0;
constexpr int kModeNoDirectDraw = 1;
constexpr int kModeNoCooperativeLevel = 2;
constexpr int kModeNoDepth = 3;
constexpr int kModeNoPrimarySurface = 4;
constexpr int kModeNoBackSurface = 5;
constexpr int kModeNoClipper = 6;

// Surface capabilities the modes ask for.
constexpr DWORD kPrimaryChainCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
constexpr DWORD kPrimaryPlainCaps = DDSCAPS_PRIMARYSURFACE;
constexpr DWORD kBackSurfaceVideoCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
constexpr DWORD kBackSurfaceSystemCaps =
    DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OWNDC;

// A cleared surface description with its size set.
DDSURFACEDESC empty_surface_desc();

// Reuses DxDraw after vek_ResetMode, or creates it. False (DxDraw null) when creation failed.
bool reset_or_create_directdraw();

// Creates the primary surface without a flipping chain into PrimarySurface.
bool create_plain_primary();

// Creates BackSurface of width x height, in video memory when asked, falling back to
// system memory when video memory is short; sets BackSurfaceRect on success.
bool create_back_surface(int width, int height, bool video_memory);

}  // namespace zoruvu
