/*
 * Makes, repoints and releases device contexts that draw straight into memory the caller owns.
 * Surface and screen contexts share one type and one builder, but only create_surface_dc refuses
 * empty or undrawable memory. A context stays in the handle table from make_dc until
 * release_surface_dc unregisters it.
 */
#include "gdi/surface_dc.h"

#include <new>

#include "gdi/device_context.h"

namespace zp {

namespace {

bool drawable_depth(DWORD bits_per_pixel) {
  return bits_per_pixel == 8 || bits_per_pixel == 16 || bits_per_pixel == 24 ||
         bits_per_pixel == 32;
}

// The DC keeps its own copy of an 8-bit palette, so that a palette changed under it cannot
// be half-read.
void point_at(gdi::DeviceContext& dc, const PixelMemory& memory) {
  dc.memory = memory;
  dc.surface_palette_size = 0;
  if (memory.bits && memory.bits_per_pixel == 8) {
    // Without a palette the entries become 0 and the recorded size stays 0.
    for (int i = 0; i < 256; ++i) dc.surface_palette[i] = memory.palette ? memory.palette[i] : 0;
    dc.surface_palette_size = memory.palette ? 256 : 0;
    dc.memory.palette = dc.surface_palette;
  }
  // Runs last so that missing bits or a depth such as 4 clears the whole description, size and
  // masks included.
  if (!memory.bits || !drawable_depth(memory.bits_per_pixel)) dc.memory = PixelMemory{};
}

HDC make_dc(const PixelMemory& memory) {
  auto dc = std::shared_ptr<gdi::DeviceContext>(
      new (std::nothrow) gdi::DeviceContext(gdi::DeviceContext::Type::Surface));
  if (!dc) return nullptr;
  point_at(*dc, memory);
  return gdi::to_hdc(gdi::register_object(std::move(dc)));
}

}  // namespace

HDC create_surface_dc(const PixelMemory& memory) {
  if (memory.bits == nullptr || memory.width <= 0 || memory.height <= 0) return nullptr;
  if (!drawable_depth(memory.bits_per_pixel)) return nullptr;
  return make_dc(memory);
}

HDC create_screen_dc(const PixelMemory& memory) { return make_dc(memory); }

void point_screen_dc(HDC dc, const PixelMemory& memory) {
  if (auto context = gdi::find_dc(dc)) point_at(*context, memory);
}

BYTE* exchange_surface_dc_memory(HDC dc, const PixelMemory& layout, BYTE* bits) {
  auto context = gdi::find_dc(dc);
  if (!context || context->type != gdi::DeviceContext::Type::Surface) return nullptr;
  PixelMemory& memory = context->memory;
  // Only the bits pointer changes below, so size, pitch and depth must already match. A screen DC
  // passes the type check but is turned away here when its memory names no surface.
  if (!memory.surface || memory.width != layout.width || memory.height != layout.height ||
      memory.pitch != layout.pitch || memory.bits_per_pixel != layout.bits_per_pixel)
    return nullptr;
  BYTE* old = memory.surface->exchange_memory(bits);
  // Null means the surface kept its block, so the DC must go on pointing at it.
  if (old) memory.bits = bits;
  return old;
}

void release_surface_dc(HDC dc) {
  auto context = gdi::find_dc(dc);
  if (!context || context->type != gdi::DeviceContext::Type::Surface) return;
  gdi::unregister_object(gdi::handle_value(dc));
}

}  // namespace zp
