// Editor pictures from bitmap, GIF and OLE-loadable image data: the loaders of the plain
// pictures, with the bytes they decode kept in the record as SourceData.
#include <cstring>
#include <new>

#include "core/library_state.h"
#include "loaders/heap_buffer.h"
#include "loaders/image_surfaces.h"
#include "loaders/loader_steps.h"
#include "loaders/ole_picture.h"
#include "pictures/editor_records.h"
#include "zoruvu/editor_picture.h"
#include "zoruvu/globals.h"

namespace zoruvu {
namespace {

// A zeroed editor record, or null (also when it could not be noted as one, since
// vek_FreePicture would then free only its picture part).
tag_vek_Picture_Editor* new_editor_picture() {
  auto* picture = new (std::nothrow) tag_vek_Picture_Editor();
  if (picture && !is_editor_record(picture)) {
    delete picture;
    return nullptr;
  }
  return picture;
}

// `size` bytes read from the file's current position into `block`; false when the block
// cannot be had or fewer bytes arrive.
bool read_block(HANDLE file, DWORD size, HeapBuffer<uint8_t>* block) {
  block->reset(static_cast<uint8_t*>(library_alloc(size ? size : 1)));
  return *block && read_exactly(file, block->get(), size);
}

// The editor record around a decoded surface, taking over the source bytes; null (the
// surface released, the bytes freed by their owner) when the record cannot be made.
tag_vek_Picture_Editor* adopt(IDirectDrawSurface* surface, LONG width, LONG height,
                              HeapBuffer<uint8_t>* source, DWORD size) {
  tag_vek_Picture_Editor* picture = new_editor_picture();
  if (!picture) {
    surface->Release();
    return nullptr;
  }
  picture->Surface = surface;
  picture->Rect = RECT{0, 0, width, height};
  key_from_top_left(*picture);
  picture->SourceData = source->release();
  picture->SourceSize = size;
  return picture;
}

tag_vek_Picture_Editor* gif_block_to_picture(HeapBuffer<uint8_t>* block, DWORD size, DWORD caps) {
  GifLayout gif;
  IDirectDrawSurface* surface = gif_to_surface(block->get(), size, caps, &gif);
  if (!surface) return nullptr;
  return adopt(surface, gif.width, gif.height, block, size);
}

// Opens the file and hands it with its size to `reader`; null when it cannot be opened.
template <class Reader>
tag_vek_Picture_Editor* load_file(const char* file_name, DWORD caps, Reader reader) {
  if (!display_ready()) return nullptr;
  HANDLE file = open_for_reading(file_name);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  DWORD size_high = 0;
  const DWORD size = GetFileSize(file, &size_high);
  // A size that is not known, or beyond 4 GiB, is no picture this can hold.
  tag_vek_Picture_Editor* picture =
      size == INVALID_FILE_SIZE || size_high != 0 ? nullptr : reader(file, size, caps);
  CloseHandle(file);
  return picture;
}

}  // namespace
}  // namespace zoruvu

using zoruvu::HeapBuffer;

extern "C" ZORUVU_API tag_vek_Picture_Editor* VEKAPI vek_BitmapDataToPicture_Editor(
    const void* file_data, DWORD size, DWORD caps) {
  if (!zoruvu::display_ready()) return nullptr;
  tag_vek_Picture_Editor* picture = zoruvu::new_editor_picture();
  if (!picture) return nullptr;
  auto* copy = static_cast<unsigned char*>(zoruvu::library_alloc(size ? size : 1));
  if (!copy) return picture;
  if (size != 0) std::memcpy(copy, file_data, size);
  picture->SourceData = copy;
  picture->SourceSize = size;
  // The size is known here, so the header is checked against it: nothing beyond the
  // caller's bytes is read.
  zoruvu::bitmap_into_picture(*picture, copy, size, caps);
  return picture;
}

extern "C" ZORUVU_API tag_vek_Picture_Editor* VEKAPI GifFileDataToPicture_Editor(HANDLE file, DWORD size,
                                                                                DWORD caps) {
  HeapBuffer<uint8_t> block;
  if (!zoruvu::read_block(file, size, &block)) return nullptr;
  return zoruvu::gif_block_to_picture(&block, size, caps);
}

extern "C" ZORUVU_API tag_vek_Picture_Editor* VEKAPI GifDataToPicture_Editor(const void* gif_data,
                                                                            DWORD size, DWORD caps) {
  HeapBuffer<uint8_t> block(size ? size : 1);
  if (!block || (size != 0 && !gif_data)) return nullptr;
  if (size != 0) std::memcpy(block.get(), gif_data, size);
  return zoruvu::gif_block_to_picture(&block, size, caps);
}

extern "C" ZORUVU_API tag_vek_Picture_Editor* VEKAPI vek_LoadGif_Editor(const char* file_name, DWORD caps) {
  return zoruvu::load_file(file_name, caps, GifFileDataToPicture_Editor);
}

extern "C" ZORUVU_API tag_vek_Picture_Editor* VEKAPI FileDataToPicture_Editor(HANDLE file, DWORD size,
                                                                             DWORD caps) {
  HeapBuffer<uint8_t> block;
  if (!zoruvu::read_block(file, size, &block)) return nullptr;
  // No prefix is dropped: the bytes go to the OLE loader as they are.
  IPicture* image = zoruvu::picture_from_bytes(block.get(), size, TRUE);
  if (!image) return nullptr;
  SIZE pixels{};
  IDirectDrawSurface* surface = zoruvu::render_picture_surface(image, caps, &pixels);
  image->Release();
  if (!surface) return nullptr;
  return zoruvu::adopt(surface, pixels.cx, pixels.cy, &block, size);
}

extern "C" ZORUVU_API tag_vek_Picture_Editor* VEKAPI vek_LoadPicture_Editor(const char* file_name,
                                                                           DWORD caps) {
  return zoruvu::load_file(file_name, caps, FileDataToPicture_Editor);
}
