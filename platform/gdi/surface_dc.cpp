#include "gdi/surface_dc.h"

#include <new>

#include "gdi/device_context.h"

namespace zp {

HDC create_surface_dc(const PixelMemory& memory) {
  DWORD bpp = memory.bits_per_pixel;
  if (memory.bits == nullptr || memory.width <= 0 || memory.height <= 0) return nullptr;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  auto dc = std::shared_ptr<gdi::DeviceContext>(
      new (std::nothrow) gdi::DeviceContext(gdi::DeviceContext::Type::Surface));
  if (!dc) return nullptr;
  dc->memory = memory;
  if (bpp == 8) {
    // The DC keeps its own copy so that a palette changed under it cannot be half-read.
    for (int i = 0; i < 256; ++i) dc->surface_palette[i] = memory.palette ? memory.palette[i] : 0;
    dc->surface_palette_size = memory.palette ? 256 : 0;
    dc->memory.palette = dc->surface_palette;
  }
  return gdi::to_hdc(gdi::register_object(std::move(dc)));
}

BYTE* exchange_surface_dc_memory(HDC dc, const PixelMemory& layout, BYTE* bits) {
  auto context = gdi::find_dc(dc);
  if (!context || context->type != gdi::DeviceContext::Type::Surface) return nullptr;
  PixelMemory& memory = context->memory;
  if (!memory.surface || memory.width != layout.width || memory.height != layout.height ||
      memory.pitch != layout.pitch || memory.bits_per_pixel != layout.bits_per_pixel)
    return nullptr;
  BYTE* old = memory.surface->exchange_memory(bits);
  if (old) memory.bits = bits;
  return old;
}

void release_surface_dc(HDC dc) {
  auto context = gdi::find_dc(dc);
  if (!context || context->type != gdi::DeviceContext::Type::Surface) return;
  gdi::unregister_object(gdi::handle_value(dc));
}

}  // namespace zp
