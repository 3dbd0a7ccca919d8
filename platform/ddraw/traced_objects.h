// DirectDraw objects for the trace (kernel/trace.h): while the trace is on, devices,
// surfaces, clippers and palettes are made as these subclasses, whose methods call the
// object's own and write the call when it fails. Objects made with the trace off are the
// plain classes, so the trace costs them nothing.
#pragma once

#include "ddraw/clipper.h"
#include "ddraw/device.h"
#include "ddraw/palette.h"
#include "ddraw/surface.h"

namespace zp::ddraw {

// The factories: a traced object while the trace is on, else a plain one; null when memory
// runs out.
Device* new_device();
Clipper* new_clipper();
Palette* new_palette(DWORD caps, const PALETTEENTRY* entries);
// For Surface::create.
Surface* new_surface(std::shared_ptr<DeviceState> device, const SurfaceLayout& layout,
                     std::unique_ptr<PixelBuffer> buffer);

}  // namespace zp::ddraw
