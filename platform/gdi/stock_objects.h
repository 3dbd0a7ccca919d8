// The stock objects of GetStockObject: brushes, pens and fonts made once and never deleted.
#pragma once

#include <memory>

#include "gdi/brush.h"
#include "gdi/pen.h"

namespace zp::gdi {

// The handle of a GetStockObject index, the objects made on first use; 0 for an index
// without one.
uintptr_t stock_object(int index);
bool is_stock_object(uintptr_t handle);

// What a DC draws with while nothing is selected: BLACK_PEN and WHITE_BRUSH.
std::shared_ptr<Pen> default_pen();
std::shared_ptr<Brush> default_brush();

}  // namespace zp::gdi
