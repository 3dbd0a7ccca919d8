#include "kernel/trace.h"
#include "ole/decoders.h"

namespace zp::ole {

HRESULT decode_picture(const BYTE* data, size_t size, DecodeTarget& target) {
  switch (sniff_picture_format(data, size)) {
    case PictureFormat::kBmp: return decode_bmp(data, size, target.whole_image());
    case PictureFormat::kGif: return decode_gif(data, size, target.whole_image());
    case PictureFormat::kJpeg: return decode_jpeg(data, size, target);
    case PictureFormat::kPng: return decode_png(data, size, target);
    case PictureFormat::kUnknown: break;
  }
  zp::note_refusal(CTL_E_INVALIDPICTURE,
                   "the data starts with the signature of none of BMP, GIF, JPEG and PNG");
  return CTL_E_INVALIDPICTURE;
}

}  // namespace zp::ole
