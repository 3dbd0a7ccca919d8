// Drawing a decoded picture into a DC: IPicture::Render's geometry and pixels.
#pragma once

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

}  // namespace zp::ole
