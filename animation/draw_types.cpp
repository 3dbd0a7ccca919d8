/*
 * Turns a type number into a draw routine once, when a frame or layer is filled, so that drawing
 * just calls the stored pointer.
 */
#include "animation/draw_types.h"

#include "zoruvu/blit.h"
#include "zoruvu/effects.h"

namespace zoruvu {

vek_DrawRoutine layer_routine(uint32_t type) {
  switch (type) {
    case 1: return vek_Transparent;
    case 2: return vek_Crystal;
    case 3: return vek_BltFastEx;
    default: return vek_BltFast;
  }
}

vek_DrawRoutine simple_frame_routine(uint32_t type, bool has_source_rect) {
  switch (type) {
    case 1: return has_source_rect ? vek_Transparent_rc : vek_Transparent;
    case 2: return has_source_rect ? vek_Crystal_rc : vek_Crystal;
    // Type 3 lands here too, so without a source rectangle it gets vek_BltFast.
    default: return has_source_rect ? vek_BltFastEx : vek_BltFast;
  }
}

}  // namespace zoruvu
