// Edge tables from GIF mask files: the green of each mask pixel's palette entry is the
// coverage of the picture's pixel at the same place (255 opaque, 0 transparent, anything
// between an edge pixel).
#include <cstring>

#include "core/locked_surface.h"
#include "edging/coverage_step.h"
#include "edging/edge_builder.h"
#include "edging/mask_file.h"
#include "edging/old_edge_table.h"
#include "loaders/gif_stream.h"
#include "loaders/heap_buffer.h"
#include "zoruvu/picture.h"

namespace zoruvu {

void mask_greens(const GifLayout& gif, uint8_t* green) {
  std::memset(green, 0, 256);
  const int global_count = 1 << gif.global_bits;
  for (int i = 0; i < global_count; ++i) {
    green[i] = gif.global_table ? gif.global_table[3 * i + 1] : static_cast<uint8_t>(i);
  }
  for (int i = 0; i < gif.local_count; ++i) green[i] = gif.local_table[3 * i + 1];
}

bool read_mask_file(const char* path, HeapBuffer<uint8_t>* data, size_t* size,
                    bool require_whole) {
  if (!path) return false;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD file_size = GetFileSize(file, nullptr);
  if (file_size == INVALID_FILE_SIZE) {
    CloseHandle(file);
    return false;
  }
  data->reset(static_cast<uint8_t*>(library_alloc(file_size ? file_size : 1)));
  DWORD read = 0;
  const bool ok = *data && ReadFile(file, data->get(), file_size, &read, nullptr);
  CloseHandle(file);
  if (!ok || (require_whole && read < file_size)) return false;
  *size = read;
  return true;
}

namespace {

struct MaskScan {
  const uint8_t* indices;
  int stride;
  int width;   // the mask's width and height clipped to the picture's surface
  int height;
  const uint8_t* green;
  EdgeColours colours;
};

template <int Bytes, class Point>
bool scan_mask(const LockedSurface& s, const MaskScan& m, tag_vek_Picture& picture) {
  EdgeWorkingTable<Point> table(static_cast<size_t>(m.width) * m.height);
  if (!table.ok()) return false;
  const uint32_t bits = s.bits_per_pixel();
  const CoverageRule rule =
      coverage_rule(bits, s.red_mask(), s.green_mask(), s.blue_mask(), m.colours);
  for (int y = 0; y < m.height; ++y) {
    std::byte* row = s.row(y);
    for (int x = 0; x < m.width; ++x) {
      const uint32_t a = m.green[m.indices[static_cast<size_t>(y) * m.stride + x]];
      const uint32_t code = a == 255 ? kOpaque : a == 0 ? kClear : edge_weight(a, bits, s.green_mask());
      apply_coverage<Bytes>(row + x * Bytes, x, y, code, rule, table);
    }
  }
  table.install(picture);
  return true;
}

// Decodes the mask and builds the table; false leaves the picture's pixels unchanged.
bool edge_from_mask_data(tag_vek_Picture& picture, const uint8_t* data, size_t size,
                         EdgeColours colours) {
  HeapBuffer<uint8_t> green(256);
  if (!green) return false;
  GifLayout gif;
  if (!find_first_gif_image(data, size, &gif)) return false;
  mask_greens(gif, green.get());
  HeapBuffer<uint8_t> indices;
  indices.reset(decode_gif_indices(gif));
  if (!indices) return false;

  LockedSurface locked(picture.Surface);
  if (!locked.ok()) return false;
  // A mask larger than the picture is clipped to the picture's surface.
  const MaskScan scan{indices.get(),
                      gif_stride(gif.width),
                      gif.width < locked.width() ? gif.width : locked.width(),
                      gif.height < locked.height() ? gif.height : locked.height(),
                      green.get(),
                      colours};
  switch (locked.bits_per_pixel()) {
    case 16: return scan_mask<2, EdgePoint16>(locked, scan, picture);
    case 24: return scan_mask<3, EdgePoint32>(locked, scan, picture);
    case 32: return scan_mask<4, EdgePoint32>(locked, scan, picture);
    default:  // no pixel is visited; the table stays empty.
      return install_empty_table(picture);
  }
}

int edging_from_mask_file(tag_vek_Picture& picture, const char* path, EdgeColours colours) {
  if (!picture.Surface) return 0;
  if (!drop_old_edge_table(picture)) return 0;
  DDCOLORKEY black{0, 0};
  picture.Surface->SetColorKey(DDCKEY_SRCBLT, &black);
  HeapBuffer<uint8_t> data;
  size_t size = 0;
  // A short read is accepted for stored colours (only what was read is decoded) and
  // refused for weighted ones.
  if (!read_mask_file(path, &data, &size, colours == EdgeColours::kWeighted)) return 0;
  return edge_from_mask_data(picture, data.get(), size, colours) ? 1 : 0;
}

}  // namespace
}  // namespace zoruvu

int VEKAPI tag_vek_Picture::EdgingAlpha(char* mask_path) {
  return zoruvu::edging_from_mask_file(*this, mask_path, zoruvu::EdgeColours::kAsStored);
}

int VEKAPI tag_vek_Picture::EdgingAlpha_Normal(char* mask_path) {
  return zoruvu::edging_from_mask_file(*this, mask_path, zoruvu::EdgeColours::kWeighted);
}
