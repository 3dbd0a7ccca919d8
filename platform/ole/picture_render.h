// Drawing a decoded picture into a DC: IPicture::Render's geometry and pixels.
#pragma once

#include <optional>

#include "ole/display_rows.h"
#include "ole/image.h"

namespace zp::ole {

// The picture's size in HIMETRIC (hundredths of a millimetre).
struct HimetricSize {
  LONG width;
  LONG height;
};

// A rectangle given by its origin and signed extents.
struct Extent {
  LONG x, y, cx, cy;
};

// Draws the source rectangle `source` (HIMETRIC, y up from the picture's bottom edge) of
// `image` into the rectangle `dest` of the DC, with nearest sampling, mirrored along an
// axis whose two extents differ in sign. Opaque pictures are converted into the DC's
// format; pictures with transparency blend over the DC's pixels by their alpha.
// E_INVALIDARG for an unknown DC or an extent of 0.
HRESULT render_image(const Image& image, HimetricSize size, HDC dc, Extent dest, Extent source);

// As render_image, for an opaque picture kept as display rows: the mapped pixels are copied
// as they are. Nothing (and nothing drawn) when the DC's format is not the rows' format.
// A Render of the whole picture at its size over the whole of a surface DC's surface (the
// picture loader's) hands the rows' block to the surface instead of a copy, where the
// surface can take it: `rows` is then left empty.
std::optional<HRESULT> render_display_rows(DisplayRows& rows, HimetricSize size, HDC dc,
                                           Extent dest, Extent source);

}  // namespace zp::ole
