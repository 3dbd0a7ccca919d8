// Pictures from image files through the platform's OLE picture loader, with the "QEX"
// prefix dropped.
#include <cstdint>
#include <cstring>

#include "loaders/loader_steps.h"
#include "loaders/ole_picture.h"
#include "zoruvu/globals.h"
#include "zoruvu/ole_picture.h"

namespace zoruvu {
namespace {

constexpr DWORD kPrefixBytes = 3;

// Reads `size` bytes of the file into `data` (a block of `size` bytes), the "QEX" prefix
// dropped: the image data then starts at the block's start and is `size` - 3 bytes long.
// False when fewer bytes than that arrive.
bool read_image_data(HANDLE file, DWORD size, BYTE* data, DWORD* data_size) {
  if (!read_exactly(file, data, kPrefixBytes)) return false;
  const DWORD rest = size - kPrefixBytes;
  const bool prefixed = std::memcmp(data, "QEX", kPrefixBytes) == 0;
  BYTE* into = prefixed ? data : data + kPrefixBytes;
  DWORD count = 0;
  if (rest != 0 && !ReadFile(file, into, rest, &count, nullptr)) return false;
  if (!prefixed) count += kPrefixBytes;
  *data_size = prefixed ? rest : size;
  if (count != *data_size) SetLastError(ERROR_HANDLE_EOF);
  return count == *data_size;
}

// Whether the file holds fewer than `size` bytes from its position on; false when that
// cannot be told (the read then finds out).
bool file_holds_less(HANDLE file, DWORD size) {
  LONG position_high = 0;
  SetLastError(NO_ERROR);
  const DWORD position = SetFilePointer(file, 0, &position_high, FILE_CURRENT);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return false;
  DWORD size_high = 0;
  SetLastError(NO_ERROR);
  const DWORD file_size = GetFileSize(file, &size_high);
  if (file_size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
  const uint64_t end = uint64_t{size_high} << 32 | file_size;
  const uint64_t here = uint64_t{static_cast<DWORD>(position_high)} << 32 | position;
  return here > end || end - here < size;
}

// The file's image data in a movable global block; null when the block cannot be had or
// the data cannot be read whole.
HGLOBAL read_into_global(HANDLE file, DWORD size, DWORD* data_size) {
  // A block too small for the prefix could not even hold the three bytes read first.
  // A size the file cannot fill would fail the read anyway: no block is taken for it.
  if (size < kPrefixBytes || file_holds_less(file, size)) {
    SetLastError(ERROR_HANDLE_EOF);
    return nullptr;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  BYTE* data = static_cast<BYTE*>(GlobalLock(block));
  const bool whole = data && read_image_data(file, size, data, data_size);
  if (data) GlobalUnlock(block);
  if (!whole) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

tag_vek_Picture* file_data_to_picture(HANDLE file, DWORD size, DWORD caps) {
  tag_vek_Picture* picture = new_picture();
  if (!picture) return nullptr;
  DWORD data_size = 0;
  HGLOBAL block = read_into_global(file, size, &data_size);
  if (!block) return picture;
  IPicture* image = picture_from_global(block, data_size, FALSE);
  if (!image) return picture;
  SIZE pixels{};
  IDirectDrawSurface* surface = render_picture_surface(image, caps, &pixels);
  image->Release();
  if (!surface) return picture;
  picture->Surface = surface;
  picture->Rect = RECT{0, 0, pixels.cx, pixels.cy};
  key_from_top_left(*picture);
  return picture;
}

}  // namespace
}  // namespace zoruvu

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI FileDataToPicture(HANDLE file, DWORD size,
                                                               DWORD caps) {
  return zoruvu::file_data_to_picture(file, size, caps);
}

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadPicture(const char* file_name, DWORD caps) {
  if (!zoruvu::display_ready()) return nullptr;
  HANDLE file = zoruvu::open_for_reading(file_name);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  DWORD size_high = 0;
  DWORD size = GetFileSize(file, &size_high);
  // A size that is not known, or beyond 4 GiB, is no image this can hold.
  if (size == INVALID_FILE_SIZE || size_high != 0) size = 0;
  tag_vek_Picture* picture = zoruvu::file_data_to_picture(file, size, caps);
  CloseHandle(file);
  return picture;
}
