// The overlap test of two rectangles.
#include "zoruvu/globals.h"
#include "zoruvu/primitives.h"

extern "C" ZORUVU_API int VEKAPI vek_RectThRect_F(void) {
  const auto* a = reinterpret_cast<const RECT*>(Param1);
  const auto* b = reinterpret_cast<const RECT*>(Param2);
  if (!a || !b) return 0;
  // Right and bottom edges are exclusive: rectangles that only touch do not overlap.
  return a->right > b->left && b->right > a->left && a->bottom > b->top && b->bottom > a->top
             ? 1
             : 0;
}
