// vek_ShowReticulate: the source revealed as a net of cells that appear near the centre,
// small, and grow to full size while the zone of visible cells widens.
//
// All arithmetic is that of 32-bit words: margins and cell edges are unsigned quotients of
// wrapping products, zone tests and shrinks signed ones, and every sum wraps. Only the
// cells that can put a pixel on the destination are blitted (reticulate_cells.h), so a
// grid of billions of cells costs what the surfaces hold.
#include <cstdint>

#include "core/surface_size.h"
#include "transitions/reticulate_cells.h"
#include "zoruvu/transitions.h"

extern "C" ZORUVU_API void VEKAPI vek_ShowReticulate(IDirectDrawSurface* dest_surface,
                                                     int dest_x, int dest_y,
                                                     IDirectDrawSurface* src_surface,
                                                     const RECT* src_rect, DWORD columns,
                                                     DWORD rows, DWORD total_steps, DWORD step,
                                                     BOOL use_color_key) {
  using namespace zoruvu;
  if (!dest_surface || !src_surface || !src_rect || rows == 0 || columns == 0 ||
      total_steps == 0) {
    return;
  }
  // A blit takes its source inside the source surface and draws inside the destination.
  LONG src_w, src_h, dest_w, dest_h;
  if (!surface_size(src_surface, &src_w, &src_h) || !surface_size(dest_surface, &dest_w, &dest_h))
    return;
  const RECT r = *src_rect;
  const uint32_t w = static_cast<uint32_t>(r.right) - static_cast<uint32_t>(r.left);
  const uint32_t h = static_cast<uint32_t>(r.bottom) - static_cast<uint32_t>(r.top);
  const uint32_t m_w = w * step / total_steps;
  const uint32_t m_h = h * step / total_steps;
  const ReticulateCells across(ReticulateAxis::make(r.left, w, columns, dest_x, m_w, m_h),
                               static_cast<uint32_t>(src_w), static_cast<uint32_t>(dest_w));
  const ReticulateCells down(ReticulateAxis::make(r.top, h, rows, dest_y, m_h, m_w),
                             static_cast<uint32_t>(src_h), static_cast<uint32_t>(dest_h));
  if (!across.ok() || !down.ok()) return;
  const DWORD flags = DDBLT_WAIT | (use_color_key ? DDBLT_KEYSRC : 0u);
  // Row by row from the top, and in each row column by column from the left.
  down.for_each([&](const ReticulateCell& row) {
    across.for_each([&](const ReticulateCell& column) {
      RECT to{column.from, row.from, column.to, row.to};
      RECT from{column.a, row.a, column.b, row.b};
      dest_surface->Blt(&to, src_surface, &from, flags, nullptr);
    });
  });
}
