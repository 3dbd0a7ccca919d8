// The type numbers a host gives frames and layers, and the draw routines they choose.
#pragma once

#include <stdint.h>

#include "zoruvu/animation.h"

namespace zoruvu {

// 1 translucent, 2 crystal, 3 keyed copy limited by the parameter block's rectangles, any
// other the plain keyed copy (a layer of the extended animation).
vek_DrawRoutine layer_routine(uint32_t type);

// 1 translucent, 2 crystal, any other keyed copy; each in its rectangle-limited form when
// the frame has a source rectangle (a frame of the simple animation).
vek_DrawRoutine simple_frame_routine(uint32_t type, bool has_source_rect);

// Types 1 and 2 draw from the picture's run tables, which are built when the frame is made.
inline bool type_scans_picture(uint32_t type) { return type == 1 || type == 2; }

// A 32-bit draw parameter as the parameter block word it was on the 32-bit machine: signed,
// so that the same value means the same to a routine on every host.
inline INT_PTR parameter_word(uint32_t value) {
  return static_cast<INT_PTR>(static_cast<int32_t>(value));
}

}  // namespace zoruvu
