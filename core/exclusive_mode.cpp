// vek_ModeExclusive: full screen at the first accepted depth, with a flipping chain of as
// many back buffers as video memory allows, or without one.
#include "core/exclusive_mode.h"

#include <cstring>

#include "core/display_setup.h"
#include "core/last_error.h"
#include "core/library_state.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace zoruvu {

uint32_t automatic_back_buffer_count(int n, uint64_t frame_bytes, uint64_t free_video_memory) {
  const uint64_t reserve = static_cast<uint64_t>(1 - static_cast<int64_t>(n)) * frame_bytes;
  if (free_video_memory <= reserve || frame_bytes == 0) return 1;
  const uint64_t fits = (free_video_memory - reserve) / frame_bytes;
  if (fits > 2) return 2;
  if (fits == 0) return 1;
  return static_cast<uint32_t>(fits);
}

namespace {

void bring_window_forward(HWND window) {
  SetForegroundWindow(window);
  SetActiveWindow(window);
  SetFocus(window);
}

// Tries the depths of DisplayMode_BPPOrder in order; the accepted depth, or 0 with the
// last refusal as the last error.
int set_first_accepted_depth(int width, int height) {
  HRESULT refused = DD_OK;
  for (int32_t depth : DisplayMode_BPPOrder) {
    refused = DxDraw->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height),
                                     static_cast<DWORD>(depth));
    if (refused == DD_OK) return depth;
  }
  keep_failure(refused);
  return 0;
}

// Free video memory as the driver reports it; 0 when it does not answer.
uint64_t free_video_memory() {
  DDCAPS driver;
  DDCAPS emulation;
  std::memset(&driver, 0, sizeof(driver));
  std::memset(&emulation, 0, sizeof(emulation));
  driver.dwSize = sizeof(driver);
  emulation.dwSize = sizeof(emulation);
  DxDraw->GetCaps(&driver, &emulation);
  return driver.dwVidMemFree;
}

HRESULT create_primary_chain(DWORD back_buffers) {
  DDSURFACEDESC desc = empty_surface_desc();
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = kPrimaryChainCaps;
  desc.dwBackBufferCount = back_buffers;
  return DxDraw->CreateSurface(&desc, &PrimarySurface, nullptr);
}

enum class ChainResult { kMade, kNoRoom, kFailed };

// Creates the primary with a chain, with fewer back buffers while video memory is short.
ChainResult create_primary_with_fewest_cuts(uint32_t back_buffers) {
  while (back_buffers > 0) {
    const HRESULT result = create_primary_chain(back_buffers);
    if (result == DD_OK) return ChainResult::kMade;
    if (result != DDERR_OUTOFVIDEOMEMORY) {
      keep_failure(result);
      PrimarySurface = nullptr;
      return ChainResult::kFailed;
    }
    --back_buffers;
  }
  PrimarySurface = nullptr;
  return ChainResult::kNoRoom;
}

bool attach_chain_back_buffer() {
  DDSCAPS caps;
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  if (keep_failure(PrimarySurface->GetAttachedSurface(&caps, &AttachedBackBuffer)) != DD_OK) {
    AttachedBackBuffer = nullptr;
    return false;
  }
  return true;
}

// Makes the primary surface, with a chain when back buffers are asked for and fit.
int create_primary(int width, int height, int back_buffers, int depth) {
  uint32_t count = static_cast<uint32_t>(back_buffers);
  if (back_buffers < 0) {
    const uint64_t frame = static_cast<uint64_t>(depth / 8) * static_cast<uint32_t>(width) *
                           static_cast<uint32_t>(height);
    count = automatic_back_buffer_count(back_buffers, frame, free_video_memory());
  }
  if (count > 0) {
    const ChainResult chain = create_primary_with_fewest_cuts(count);
    if (chain == ChainResult::kFailed) return kModeNoPrimarySurface;
    if (chain == ChainResult::kMade) {
      vek_Flip = vek_Flip_Flip;
      return attach_chain_back_buffer() ? kModeReady : kModeNoBackSurface;
    }
  }
  vek_Flip = vek_Flip_BLT;
  return create_plain_primary() ? kModeReady : kModeNoPrimarySurface;
}

}  // namespace
}  // namespace zoruvu

extern "C" ZORUVU_API int VEKAPI vek_ModeExclusive(HWND window, int width, int height,
                                                   int back_buffers, BOOL video_memory) {
  using namespace zoruvu;
  bring_window_forward(window);
  Display = {0, 0, width, height};
  if (!reset_or_create_directdraw()) return kModeNoDirectDraw;
  if (keep_failure(DxDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) !=
      DD_OK) {
    return kModeNoCooperativeLevel;
  }
  ModeFlags |= kModeExclusive;
  const int depth = set_first_accepted_depth(width, height);
  if (depth == 0) return kModeNoDepth;
  const int primary = create_primary(width, height, back_buffers, depth);
  if (primary != kModeReady) return primary;
  if (!create_back_surface(width, height, video_memory != FALSE)) return kModeNoBackSurface;
  return kModeReady;
}
