/*
 * Picks a decoder from the data's leading signature and passes its result back unchanged. BMP and
 * GIF fill the target's image directly, while JPEG and PNG get the target itself and choose where
 * their rows go.
 */
#include <atomic>

#include "kernel/trace.h"
#include "ole/decoders.h"

namespace zp::ole {
namespace {
std::atomic<bool> g_reference{false};
}

// Relaxed order is enough because the flag publishes no other data.
void decode_as_reference(bool reference) { g_reference.store(reference, std::memory_order_relaxed); }
bool reference_decoding() { return g_reference.load(std::memory_order_relaxed); }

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
