/*
 * Tells a picture's format from its leading bytes alone; nothing after the signature is looked at.
 */
#include <cstring>

#include "ole/decoders.h"

namespace zp::ole {
namespace {

bool starts_with(const BYTE* data, size_t size, const char* signature, size_t length) {
  // The size test comes first, so memcmp never reads past a buffer shorter than the signature.
  return size >= length && std::memcmp(data, signature, length) == 0;
}

}  // namespace

PictureFormat sniff_picture_format(const BYTE* data, size_t size) {
  if (starts_with(data, size, "BM", 2)) return PictureFormat::kBmp;
  if (starts_with(data, size, "GIF87a", 6) || starts_with(data, size, "GIF89a", 6))
    return PictureFormat::kGif;
  if (starts_with(data, size, "\xFF\xD8\xFF", 3)) return PictureFormat::kJpeg;
  if (starts_with(data, size, "\x89PNG\r\n\x1A\n", 8)) return PictureFormat::kPng;
  return PictureFormat::kUnknown;
}

}  // namespace zp::ole
