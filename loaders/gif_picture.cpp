// Pictures from the first image of a GIF: decoded to an 8-bit top-down DIB of palette
// indices, which GDI draws into a new surface in the display's format.
#include <cstring>

#include "core/last_error.h"
#include "loaders/gif_stream.h"
#include "loaders/heap_buffer.h"
#include "loaders/image_surfaces.h"
#include "loaders/loader_steps.h"
#include "zoruvu/gif.h"
#include "zoruvu/globals.h"

namespace zoruvu {
namespace {

constexpr LONG kPixelsPerMetre = 11811;  // 300 dots per inch
constexpr int kPaletteEntries = 256;

// The bitmap GDI draws from: a top-down 8-bit DIB whose rows are the decoder's stride.
struct GifDib {
  BITMAPINFOHEADER header;
  RGBQUAD colours[kPaletteEntries];
};
static_assert(sizeof(GifDib) == 1064, "header and 256 colours");

RGBQUAD rgb_entry(const uint8_t* triple) {
  return RGBQUAD{triple[2], triple[1], triple[0], 0};
}

// 256 entries, zero where nothing fills them: the global table's colours, or without one
// a grey ramp (index i shown as grey level i) over the global bit count.
void make_global_palette(const GifLayout& gif, RGBQUAD* palette) {
  const int count = 1 << gif.global_bits;
  for (int i = 0; i < count; ++i) {
    if (gif.global_table) {
      palette[i] = rgb_entry(gif.global_table + 3 * i);
    } else {
      const BYTE grey = static_cast<BYTE>(i);
      palette[i] = RGBQUAD{grey, grey, grey, 0};
    }
  }
}

// The image's colours are its local table in file order, else the first 2^g entries of
// the global palette; the remaining entries stay zero.
void fill_dib(const GifLayout& gif, const RGBQUAD* global_palette, GifDib* dib) {
  BITMAPINFOHEADER& h = dib->header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = gif_stride(gif.width);
  h.biHeight = -gif.height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RGB;
  h.biXPelsPerMeter = kPixelsPerMetre;
  h.biYPelsPerMeter = kPixelsPerMetre;
  if (gif.local_table) {
    for (int i = 0; i < gif.local_count; ++i) dib->colours[i] = rgb_entry(gif.local_table + 3 * i);
  } else {
    std::memcpy(dib->colours, global_palette, sizeof(RGBQUAD) << gif.global_bits);
  }
}

}  // namespace

// A new surface holding the first image of `size` bytes of GIF data; null when the data
// holds no decodable image, the image is larger than any surface the display makes, a
// buffer cannot be allocated or DirectDraw or GDI refuse.
IDirectDrawSurface* gif_to_surface(const uint8_t* data, size_t size, DWORD caps,
                                   GifLayout* gif) {
  if (!find_first_gif_image(data, size, gif)) {
    fail_unreadable(data && size >= 4 && std::memcmp(data, "GIF8", 4) == 0);
    return nullptr;
  }
  HeapBuffer<uint8_t> indices;
  indices.reset(decode_gif_indices(*gif));
  if (!indices) return nullptr;
  HeapBuffer<RGBQUAD> global_palette(sizeof(RGBQUAD) * kPaletteEntries);
  if (!global_palette) return nullptr;
  make_global_palette(*gif, global_palette.get());
  HeapBuffer<GifDib> dib(sizeof(GifDib));
  if (!dib) return nullptr;
  fill_dib(*gif, global_palette.get(), dib.get());

  const DWORD w = static_cast<DWORD>(gif->width);
  const DWORD h = static_cast<DWORD>(gif->height);

  IDirectDrawSurface* surface = request_picture_surface(w, h, caps);
  if (!surface) return nullptr;
  HDC dc = nullptr;
  if (keep_failure(surface->GetDC(&dc)) != DD_OK) {
    surface->Release();
    return nullptr;
  }
  SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, indices.get(),
                    reinterpret_cast<const BITMAPINFO*>(dib.get()), DIB_RGB_COLORS);
  surface->ReleaseDC(dc);
  return surface;
}

namespace {

void adopt_surface(tag_vek_Picture& picture, IDirectDrawSurface* surface, const GifLayout& gif) {
  picture.Surface = surface;
  picture.Rect = RECT{0, 0, gif.width, gif.height};
  key_from_top_left(picture);
}

}  // namespace
}  // namespace zoruvu

using zoruvu::GifLayout;

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI GifDataToPicture(const void* gif_data, DWORD size,
                                                              DWORD caps) {
  GifLayout gif;
  IDirectDrawSurface* surface =
      zoruvu::gif_to_surface(static_cast<const uint8_t*>(gif_data), size, caps, &gif);
  if (!surface) return nullptr;
  tag_vek_Picture* picture = zoruvu::new_picture();
  if (!picture) {
    surface->Release();
    return nullptr;
  }
  zoruvu::adopt_surface(*picture, surface, gif);
  return picture;
}

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI GifFileDataToPicture(HANDLE file, DWORD size,
                                                                  DWORD caps) {
  tag_vek_Picture* picture = zoruvu::new_picture();
  if (!picture) return nullptr;
  zoruvu::HeapBuffer<uint8_t> data(size);
  if (!data) return picture;
  if (!zoruvu::read_exactly(file, data.get(), size)) return picture;
  GifLayout gif;
  IDirectDrawSurface* surface = zoruvu::gif_to_surface(data.get(), size, caps, &gif);
  if (surface) zoruvu::adopt_surface(*picture, surface, gif);
  return picture;
}

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadGif(const char* file_name, DWORD caps) {
  if (!zoruvu::display_ready()) return nullptr;
  HANDLE file = zoruvu::open_for_reading(file_name);
  if (file == INVALID_HANDLE_VALUE) return zoruvu::new_picture();
  DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) size = 0;
  tag_vek_Picture* picture = GifFileDataToPicture(file, size, caps);
  CloseHandle(file);
  return picture;
}

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadQEXGif(const char* file_name, DWORD caps) {
  if (!zoruvu::display_ready()) return nullptr;
  HANDLE file = zoruvu::open_for_reading(file_name);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  DWORD size = GetFileSize(file, nullptr);
  // The prefix is not examined; a file too short to hold it has no GIF data at all.
  size = (size == INVALID_FILE_SIZE || size < 3) ? 0 : size - 3;
  SetFilePointer(file, 3, nullptr, FILE_BEGIN);
  tag_vek_Picture* picture = GifFileDataToPicture(file, size, caps);
  CloseHandle(file);
  return picture;
}
