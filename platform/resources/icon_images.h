// Icons and cursors: the images of an icon or cursor file or of a group resource, the
// choice of one by size, and the HICON objects made of them.
#pragma once

#include <cstdint>
#include <vector>

#include "zoruvu_platform/windows.h"

namespace zp {

// One image of a group: its size and depth as the directory gives them, and where its
// data are (a resource number in a group resource, a file offset in a file).
struct IconEntry {
  LONG width = 0;
  LONG height = 0;
  int bits = 0;
  DWORD id_or_offset = 0;
  DWORD size = 0;
  POINT hotspot{0, 0};  // cursor files give it in the directory
};

// The directory of an RT_GROUP_ICON or RT_GROUP_CURSOR resource, or of an .ico or .cur
// file (`file`). False when it is malformed or of the other kind than `cursor` asks.
bool read_icon_directory(const BYTE* data, size_t size, bool file, bool cursor,
                         std::vector<IconEntry>& entries);

// The entry nearest `width` x `height` (0 x 0: the first entry's size), deepest among
// equally near ones.
const IconEntry& choose_icon_entry(const std::vector<IconEntry>& entries, LONG width, LONG height);

// An icon or cursor picture: 0xAARRGGBB pixels, top row first.
struct IconPicture {
  LONG width = 0;
  LONG height = 0;
  POINT hotspot{0, 0};
  std::vector<uint32_t> pixels;
};

// One image's data: a DIB of twice the image's height (the colours, then the 1-bit AND
// mask that makes pixels transparent; 32-bit colours with alpha use that instead) or a PNG.
// Cursor resources start with the hotspot (two WORDs), which `cursor_resource` reads.
bool decode_icon_image(const BYTE* data, size_t size, bool cursor_resource, IconPicture& out);

// The picture at `width` x `height`, sampled nearest.
void resize_icon(IconPicture& picture, LONG width, LONG height);

// A handle for the picture; shared handles are never destroyed.
HICON make_icon_handle(IconPicture picture, bool cursor, bool shared);
// Destroys an icon or cursor handle; FALSE for anything else, TRUE for shared ones.
BOOL destroy_icon_handle(HICON icon, bool cursor);

}  // namespace zp
