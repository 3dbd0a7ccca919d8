/*
 * Chooses a direct-colour format for opaque pictures, allocates rows in it and fills them one at a
 * time. The format from display_rows_format goes to allocate_display_rows, which must succeed
 * before finish_display_row writes through the row pointers.
 */
#include "ole/display_rows.h"

#include <cstring>
#include <mutex>

#include "ddraw/display.h"
#include "ddraw/surface.h"
#include "ole/decoders.h"

namespace zp::ole {
std::optional<gdi::PixelFormat> display_rows_format() {
  if (reference_decoding()) return std::nullopt;
  ddraw::SurfaceFormat display;
  {
    // The lock covers just the copy of the format; the rest works on that copy.
    std::lock_guard<std::recursive_mutex> lock(ddraw::display_mutex());
    display = ddraw::current_display_mode().format;
  }
  if (display.palettised()) return std::nullopt;
  PixelMemory memory;
  memory.bits_per_pixel = display.bits_per_pixel;
  memory.red_mask = display.red_mask;
  memory.green_mask = display.green_mask;
  memory.blue_mask = display.blue_mask;
  const gdi::PixelFormat format = gdi::format_of(memory, 0);
  if (!gdi::choose_fast_row(kImageFormat, format)) return std::nullopt;
  return format;
}

HRESULT allocate_display_rows(DisplayRows& rows, const gdi::PixelFormat& format, int64_t width,
                              int64_t height) {
  // The check comes first because width and height are narrowed to LONG below.
  if (const HRESULT size = check_picture_size(width, height); size != S_OK) return size;
  ddraw::SurfaceFormat layout;
  layout.bits_per_pixel = static_cast<DWORD>(format.bits_per_pixel);
  const LONG pitch = ddraw::Surface::pitch_for(static_cast<LONG>(width), layout);
  const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  void* memory = take_large_block(bytes);
  if (!memory) return E_OUTOFMEMORY;
  // The deleter carries the byte count along with the pointer.
  rows.bits = std::unique_ptr<BYTE[], LargeBlockDeleter>(static_cast<BYTE*>(memory), LargeBlockDeleter{bytes});
  rows.format = format;
  rows.width = static_cast<LONG>(width);
  rows.height = static_cast<LONG>(height);
  rows.pitch = pitch;
  return S_OK;
}

void finish_display_row(DisplayRows& rows, gdi::FastRowFn convert, const uint32_t* words, LONG y) {
  BYTE* out = rows.row(y);
  convert(reinterpret_cast<const BYTE*>(words), out, static_cast<int>(rows.width));
  const size_t used = static_cast<size_t>(rows.width) * static_cast<size_t>(rows.format.bytes_per_pixel());
  // With 3 pixels of 2 bytes and a pitch of 8, bytes 6 and 7 are cleared.
  std::memset(out + used, 0, static_cast<size_t>(rows.pitch) - used);
}

}  // namespace zp::ole
