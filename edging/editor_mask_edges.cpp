// Editor edging: the edge table from a rectangle of a GIF mask file, with every pixel it
// changes kept in the editor picture's import list so that the edging can be replayed
// without the mask.
#include <algorithm>
#include <cstring>

#include "core/library_state.h"
#include "core/locked_surface.h"
#include "edging/coverage_step.h"
#include "edging/edge_builder.h"
#include "edging/mask_file.h"
#include "edging/old_edge_table.h"
#include "loaders/gif_stream.h"
#include "loaders/heap_buffer.h"
#include "zoruvu/editor_picture.h"
#include "zoruvu/globals.h"

namespace zoruvu {
namespace {

constexpr size_t kAspectByte = 12;

// "GIF" at the start and a zero pixel aspect byte in the screen descriptor.
bool editor_mask_header(const uint8_t* data, size_t size) {
  return size > kAspectByte && std::memcmp(data, "GIF", 3) == 0 && data[kAspectByte] == 0;
}

// The decoded mask: palette indices and the green of each index.
struct DecodedMask {
  const uint8_t* indices;
  int stride, width, height;
  const uint8_t* green;
};

// The mask pixels the rectangle selects that also fall on the picture: columns [x0, x1) and
// rows [y0, y1) of the mask, each mask pixel (x, y) landing on (x - left, y - top).
struct MaskWindow {
  int32_t x0, x1, y0, y1, left, top;
};

MaskWindow clip(const RECT& r, const DecodedMask& m, const LockedSurface& s) {
  auto span = [](int64_t from, int64_t to, int64_t mask_extent, int64_t picture_extent) {
    const int64_t lo = std::max<int64_t>(from, 0);
    const int64_t hi = std::min({to, mask_extent, from + picture_extent});
    return std::pair<int32_t, int32_t>(static_cast<int32_t>(lo), static_cast<int32_t>(std::max(lo, hi)));
  };
  const auto [x0, x1] = span(r.left, r.right, m.width, s.width());
  const auto [y0, y1] = span(r.top, r.bottom, m.height, s.height());
  return {x0, x1, y0, y1, r.left, r.top};
}

// The picture's import list while it is being filled.
struct ListWriter {
  POINT* points;
  unsigned char* coverage;
  DWORD& count;  // the editor picture's ImportCount
  void add(int32_t x, int32_t y, uint32_t a) {
    points[count] = POINT{x, y};
    coverage[count] = static_cast<unsigned char>(a);
    ++count;
  }
};

// A near-black pixel at 24 and 32 bits: every channel at most 0x08 (in its own place).
constexpr bool near_black(uint32_t p, const CoverageRule& r) {
  return (p & r.red_mask) <= 0x080000u && (p & r.green_mask) <= 0x000800u && (p & r.blue_mask) <= 0x000008u;
}

template <int Bytes, class Point>
bool edge_window(const LockedSurface& s, const DecodedMask& m, const MaskWindow& w, ListWriter list,
                 tag_vek_Picture& picture) {
  using Px = PixelStorage<Bytes>;
  EdgeWorkingTable<Point> table(static_cast<size_t>(w.x1 - w.x0) * static_cast<size_t>(w.y1 - w.y0));
  if (!table.ok()) return false;
  const uint32_t bits = s.bits_per_pixel();
  const CoverageRule rule =
      coverage_rule(bits, s.red_mask(), s.green_mask(), s.blue_mask(), EdgeColours::kAsStored);
  for (int32_t y = w.y0; y < w.y1; ++y) {
    const int32_t py = y - w.top;
    std::byte* row = s.row(py);
    for (int32_t x = w.x0; x < w.x1; ++x) {
      const uint32_t a = m.green[m.indices[static_cast<size_t>(y) * m.stride + x]];
      if (a == 0) continue;
      const int32_t px = x - w.left;
      std::byte* pixel = row + static_cast<ptrdiff_t>(px) * Bytes;
      const uint32_t p = Px::load(pixel);
      if (a == 255) {
        if (Bytes == 2 ? p == 0 : near_black(p, rule)) {
          list.add(px, py, 255);
          Px::store(pixel, Bytes == 2 ? rule.raised : 0x010101u);
        }
        continue;
      }
      list.add(px, py, a);
      table.append(edge_record<Point>(px, py, p, edge_weight(a, bits, s.green_mask()), rule));
      Px::store(pixel, 0);
    }
  }
  table.install(picture);
  return true;
}

bool edge_window_any_depth(const LockedSurface& s, const DecodedMask& m, const MaskWindow& w,
                           ListWriter list, tag_vek_Picture& picture) {
  switch (s.bits_per_pixel()) {
    case 16: return edge_window<2, EdgePoint16>(s, m, w, list, picture);
    case 24: return edge_window<3, EdgePoint32>(s, m, w, list, picture);
    case 32: return edge_window<4, EdgePoint32>(s, m, w, list, picture);
    default:  // no pixel is visited; the table and the list stay empty.
      return install_empty_table(picture);
  }
}

void drop_import_list(tag_vek_Picture_Editor& picture) {
  library_free(picture.ImportPoints);
  library_free(picture.ImportAlpha);
  picture.ImportPoints = nullptr;
  picture.ImportAlpha = nullptr;
  picture.ImportCount = 0;
}

int edging_from_editor_mask(tag_vek_Picture_Editor& picture, const char* path, const RECT* rect) {
  if (!DxDraw || !picture.Surface || !rect) return 0;
  if (!drop_old_edge_table(picture)) return 0;
  DDCOLORKEY black{0, 0};
  picture.Surface->SetColorKey(DDCKEY_SRCBLT, &black);

  HeapBuffer<uint8_t> data;
  size_t size = 0;
  if (!read_mask_file(path, &data, &size, true) || !editor_mask_header(data.get(), size)) return 0;
  HeapBuffer<uint8_t> green(256);
  if (!green) return 0;
  GifLayout gif;
  if (!find_first_gif_image(data.get(), size, &gif)) return 0;
  mask_greens(gif, green.get());
  HeapBuffer<uint8_t> indices;
  indices.reset(decode_gif_indices(gif));
  if (!indices) return 0;

  // The new list is had before the old one goes, so a failed allocation loses nothing.
  const size_t entries = static_cast<size_t>(gif.width) * gif.height;
  if (entries > SIZE_MAX / sizeof(POINT)) return 0;
  HeapBuffer<POINT> points(entries * sizeof(POINT));
  HeapBuffer<unsigned char> coverage(entries);
  if (!points || !coverage) return 0;
  drop_import_list(picture);
  picture.ImportPoints = points.release();
  picture.ImportAlpha = coverage.release();

  LockedSurface locked(picture.Surface);
  if (!locked.ok()) {
    drop_import_list(picture);
    return 0;
  }
  const DecodedMask mask{indices.get(), gif_stride(gif.width), gif.width, gif.height, green.get()};
  const ListWriter list{picture.ImportPoints, picture.ImportAlpha, picture.ImportCount};
  if (!edge_window_any_depth(locked, mask, clip(*rect, mask, locked), list, picture)) {
    drop_import_list(picture);
    return 0;
  }
  return 1;
}

}  // namespace
}  // namespace zoruvu

int VEKAPI tag_vek_Picture_Editor::EdgingAlpha_Editor(char* mask_path, RECT* rect) {
  return zoruvu::edging_from_editor_mask(*this, mask_path, rect);
}
