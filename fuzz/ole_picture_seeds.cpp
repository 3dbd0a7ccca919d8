// Writes the seed files of the OLE picture fuzz target into the folder given: small PNG
// files of every layout (plain and interlaced) and JPEG files (baseline, progressive, grey,
// CMYK), made by libpng and libjpeg-turbo. The BMP and GIF seeds are the conformance files.
#include <cstdio>
#include <string>

#include "support/image_encoders.h"

namespace {

bool write(const std::string& path, const image_encoders::Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && whole;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  using namespace image_encoders;
  const std::string folder = argv[1];
  const Pixels few = pattern(13, 7, 4);
  Pixels alpha = pattern(9, 5);
  for (size_t i = 0; i < alpha.argb.size(); ++i) alpha.argb[i] &= (i % 3 ? 0xFFFFFFFFu : 0x7FFFFFFFu);
  bool ok = true;
  int n = 0;
  for (PngLayout layout : {PngLayout::kRgb, PngLayout::kRgba, PngLayout::kPalette,
                           PngLayout::kGrey16, PngLayout::kGreyAlpha, PngLayout::kRgb16}) {
    for (bool interlaced : {false, true}) {
      const Pixels& p = layout == PngLayout::kRgba || layout == PngLayout::kGreyAlpha ? alpha : few;
      ok &= write(folder + "/png" + std::to_string(n++) + ".png", encode_png(p, {layout, interlaced}));
    }
  }
  // Palettes without tRNS, which the decoder reads as stored; one with indices past it.
  ok &= write(folder + "/palette-opaque.png", encode_png(few, {PngLayout::kPalette, false, {}, false}));
  ok &= write(folder + "/palette-short.png", encode_png(few, {PngLayout::kPalette, false, {}, false, 3}));
  const Pixels colourful = pattern(19, 11);
  ok &= write(folder + "/baseline.jpg", encode_jpeg(colourful, {75}));
  ok &= write(folder + "/full-chroma.jpg", encode_jpeg(colourful, {90, false, JpegLayout::kColour, true}));
  ok &= write(folder + "/progressive.jpg", encode_jpeg(colourful, {75, true}));
  ok &= write(folder + "/grey.jpg", encode_jpeg(colourful, {75, false, JpegLayout::kGrey}));
  ok &= write(folder + "/cmyk.jpg", encode_jpeg(colourful, {75, false, JpegLayout::kCmyk}));
  return ok ? 0 : 1;
}
