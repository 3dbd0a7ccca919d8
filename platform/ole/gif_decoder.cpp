// GIF files through giflib: the first image, placed on the file's logical screen. Pixels
// the image does not cover, and those of the transparent index of the graphic control
// extension before it, are transparent.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ole/decoders.h"

namespace zp::ole {
namespace {

struct GifSource {
  const BYTE* data;
  size_t size;
  size_t position;
};

// giflib's input callback: never more than what is left.
int read_gif_bytes(GifFileType* gif, GifByteType* out, int wanted) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  if (wanted <= 0) return 0;
  const size_t count = std::min(static_cast<size_t>(wanted), source->size - source->position);
  std::memcpy(out, source->data + source->position, count);
  source->position += count;
  return static_cast<int>(count);
}

constexpr int kNoTransparency = -1;

// Skips an extension's sub-blocks; a graphic control extension's transparent index, when
// its flag is set, goes to *transparent.
bool read_extension(GifFileType* gif, int* transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
    *transparent = (block[1] & 1) ? block[4] : kNoTransparency;
  }
  while (block) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// 256 colours as 0xAARRGGBB: the image's table, else the file's, else grey levels;
// indices past the table are opaque black.
void make_palette(const GifFileType* gif, int transparent, uint32_t* palette) {
  const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  for (int i = 0; i < 256; ++i) {
    uint32_t rgb = 0;
    if (!map) {
      rgb = static_cast<uint32_t>(i) * 0x010101u;
    } else if (i < map->ColorCount) {
      const GifColorType& c = map->Colors[i];
      rgb = uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
    }
    palette[i] = 0xFF000000u | rgb;
  }
  if (transparent != kNoTransparency) palette[transparent] = 0;
}

// Storage rows of an interlaced image come in four passes: every 8th row from 0, every
// 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> row_order(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

HRESULT decode_image(GifFileType* gif, int transparent, Image& image) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return CTL_E_INVALIDPICTURE;
  const GifImageDesc& frame = gif->Image;
  if (frame.Width <= 0 || frame.Height <= 0) return CTL_E_INVALIDPICTURE;
  const int64_t width = std::max<int64_t>(gif->SWidth, int64_t{frame.Left} + frame.Width);
  const int64_t height = std::max<int64_t>(gif->SHeight, int64_t{frame.Top} + frame.Height);
  if (const HRESULT made = allocate_image(image, width, height, true); made != S_OK) return made;

  uint32_t palette[256];
  make_palette(gif, transparent, palette);
  std::vector<GifPixelType> indices(static_cast<size_t>(frame.Width));
  for (int y : row_order(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif, indices.data(), frame.Width) == GIF_ERROR) return CTL_E_INVALIDPICTURE;
    uint32_t* out = image.row(frame.Top + y) + frame.Left;
    for (int x = 0; x < frame.Width; ++x) out[x] = palette[indices[static_cast<size_t>(x)]];
  }
  note_transparency(image);
  return S_OK;
}

HRESULT decode_first_image(GifFileType* gif, Image& image) {
  int transparent = kNoTransparency;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return CTL_E_INVALIDPICTURE;
    switch (record) {
      case EXTENSION_RECORD_TYPE:
        if (!read_extension(gif, &transparent)) return CTL_E_INVALIDPICTURE;
        break;
      case IMAGE_DESC_RECORD_TYPE:
        return decode_image(gif, transparent, image);
      default:  // the trailer, or anything else, before any image
        return CTL_E_INVALIDPICTURE;
    }
  }
}

}  // namespace

HRESULT decode_gif(const BYTE* data, size_t size, Image& image) {
  GifSource source{data, size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, read_gif_bytes, &error);
  if (!gif) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? E_OUTOFMEMORY : CTL_E_INVALIDPICTURE;
  const HRESULT result = decode_first_image(gif, image);
  DGifCloseFile(gif, &error);
  return result;
}

}  // namespace zp::ole
