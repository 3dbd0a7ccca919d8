// Releasing the objects of a display mode: vek_ResetMode between modes (DxDraw stays),
// vek_DxDrawCleanup at the end (everything goes).
#include "core/library_state.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace {

template <typename Interface>
void release(Interface*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The device calls that leave exclusive mode; they need the device that entered it.
bool exclusive_mode_was_set() { return DxDraw && (ModeFlags & kModeExclusive) != 0; }

}  // namespace

extern "C" ZORUVU_API void VEKAPI vek_ResetMode(void) {
  release(DxClipper);
  if (BackSurface) {
    // Puts the desktop's surface back in front before the chain goes.
    if (exclusive_mode_was_set()) DxDraw->FlipToGDISurface();
    release(BackSurface);
  }
  release(AttachedBackBuffer);
  if (PrimarySurface) {
    release(PrimarySurface);
    if (exclusive_mode_was_set()) DxDraw->RestoreDisplayMode();
  }
  ModeFlags &= ~(kModeExclusive | kModeWindowed);
}

extern "C" ZORUVU_API void VEKAPI vek_DxDrawCleanup(void) {
  release(DxClipper);
  release(BackSurface);
  if (AttachedBackBuffer) {
    if (exclusive_mode_was_set()) DxDraw->FlipToGDISurface();
    release(AttachedBackBuffer);
  }
  release(PrimarySurface);
  if (DxDraw) {
    if (exclusive_mode_was_set()) DxDraw->RestoreDisplayMode();
    release(DxDraw);
  }
}
