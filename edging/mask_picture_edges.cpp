// Edge tables and fills from mask pictures: one channel of a second picture's pixels gives
// the coverage of the picture's pixel at the same place, green at 16 bits per pixel and blue
// at 24 and 32. For a mask pixel Q and that channel's mask M the value v = Q AND M is read in
// place: M is opaque, 0 is clear, anything between is an edge pixel of weight
// a = floor(v * 256 / M) (0..255) and Alpha 256 - a.
//
// Each surface is read in its own format, and only where both have pixels: a mask of
// another size or depth than the picture is neither read nor written beyond either surface,
// and the edge table has the record form of the picture's depth, as its drawers expect.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "edging/coverage_step.h"
#include "edging/edge_builder.h"
#include "edging/old_edge_table.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

// The coverage code of a mask channel value v under channel mask m (not 0).
constexpr uint32_t mask_coverage(uint32_t v, uint32_t m) {
  if (v == m) return kOpaque;
  if (v == 0) return kClear;
  return static_cast<uint32_t>((static_cast<uint64_t>(v) * 256u) / m);
}

// The channel that carries the coverage; 0 at depths that have none.
uint32_t coverage_channel(const LockedSurface& mask) {
  switch (mask.bits_per_pixel()) {
    case 16: return mask.green_mask();
    case 24:
    case 32: return mask.blue_mask();
    default: return 0;
  }
}

// The mask pixels of one row, a chunk at a time, as coverage codes.
constexpr int kChunk = 256;

template <int MaskBytes, class ChunkFn>
void walk_coverage(const LockedSurface& mask, uint32_t channel, int width, int height,
                   ChunkFn& chunk_fn) {
  uint32_t codes[kChunk];
  for (int y = 0; y < height; ++y) {
    const std::byte* row = mask.row(y);
    for (int x0 = 0; x0 < width; x0 += kChunk) {
      const int n = std::min(kChunk, width - x0);
      const std::byte* q = row + static_cast<ptrdiff_t>(x0) * MaskBytes;
      for (int i = 0; i < n; ++i) {
        codes[i] = mask_coverage(PixelStorage<MaskBytes>::load(q + i * MaskBytes) & channel, channel);
      }
      chunk_fn(y, x0, codes, n);
    }
  }
}

// Calls chunk_fn(y, x0, codes, n) over the top-left width x height pixels of the mask.
template <class ChunkFn>
void walk_mask(const LockedSurface& mask, uint32_t channel, int width, int height,
               ChunkFn&& chunk_fn) {
  switch (mask.bits_per_pixel()) {
    case 16: walk_coverage<2>(mask, channel, width, height, chunk_fn); break;
    case 24: walk_coverage<3>(mask, channel, width, height, chunk_fn); break;
    case 32: walk_coverage<4>(mask, channel, width, height, chunk_fn); break;
    default: break;
  }
}

// Both surfaces locked (the mask after the picture, so it is unlocked first), the area
// both cover and the channel the mask's coverage is in.
struct LockedPair {
  LockedSurface picture;
  std::optional<LockedSurface> mask;
  uint32_t channel = 0;
  int width = 0;
  int height = 0;

  LockedPair(IDirectDrawSurface* picture_surface, IDirectDrawSurface* mask_surface)
      : picture(picture_surface) {
    // Below 16 bits the picture has no pixels to edge; the mask is not locked then.
    if (!picture.ok() || picture.bits_per_pixel() < 16) return;
    mask.emplace(mask_surface);
    if (!mask->ok()) return;
    channel = coverage_channel(*mask);
    width = std::min(picture.width(), mask->width());
    height = std::min(picture.height(), mask->height());
  }
  bool ok() const { return mask && mask->ok(); }
};

template <int Bytes, class Point>
bool build_from_mask(LockedPair& locked, EdgeColours colours, tag_vek_Picture& picture) {
  const LockedSurface& pic = locked.picture;
  EdgeWorkingTable<Point> table(static_cast<size_t>(locked.width) * locked.height);
  if (!table.ok()) return false;
  const CoverageRule rule = coverage_rule(pic.bits_per_pixel(), pic.red_mask(), pic.green_mask(),
                                          pic.blue_mask(), colours);
  if (locked.channel != 0) {
    walk_mask(*locked.mask, locked.channel, locked.width, locked.height,
              [&](int y, int x0, const uint32_t* codes, int n) {
                std::byte* row = pic.row(y) + static_cast<ptrdiff_t>(x0) * Bytes;
                for (int i = 0; i < n; ++i) {
                  apply_coverage<Bytes>(row + i * Bytes, x0 + i, y, codes[i], rule, table);
                }
              });
  }
  table.install(picture);
  return true;
}

int edging_from_mask_picture(tag_vek_Picture& picture, const tag_vek_Picture* mask,
                             EdgeColours colours) {
  if (!picture.Surface || !mask || !mask->Surface) return 0;
  if (!drop_old_edge_table(picture)) return 0;
  DDCOLORKEY black{0, 0};
  picture.Surface->SetColorKey(DDCKEY_SRCBLT, &black);
  LockedPair locked(picture.Surface, mask->Surface);
  if (!locked.ok()) return 0;
  // A mask without a coverage channel is not scanned: the table stays empty.
  bool built = false;
  switch (locked.picture.bits_per_pixel()) {
    case 16: built = build_from_mask<2, EdgePoint16>(locked, colours, picture); break;
    case 24: built = build_from_mask<3, EdgePoint32>(locked, colours, picture); break;
    case 32: built = build_from_mask<4, EdgePoint32>(locked, colours, picture); break;
    default: break;
  }
  return built ? 1 : 0;
}

template <int Bytes>
void fill_clear(const LockedPair& locked, uint32_t value) {
  walk_mask(*locked.mask, locked.channel, locked.width, locked.height,
            [&](int y, int x0, const uint32_t* codes, int n) {
              std::byte* row = locked.picture.row(y) + static_cast<ptrdiff_t>(x0) * Bytes;
              for (int i = 0; i < n; ++i) {
                if (codes[i] == kClear) PixelStorage<Bytes>::store(row + i * Bytes, value);
              }
            });
}

}  // namespace
}  // namespace zoruvu

int VEKAPI tag_vek_Picture::EdgingAlpha2(tag_vek_Picture* mask) {
  return zoruvu::edging_from_mask_picture(*this, mask, zoruvu::EdgeColours::kAsStored);
}

int VEKAPI tag_vek_Picture::EdgingAlpha2_Normal(tag_vek_Picture* mask) {
  return zoruvu::edging_from_mask_picture(*this, mask, zoruvu::EdgeColours::kWeighted);
}

int VEKAPI tag_vek_Picture::FillAlpha0(tag_vek_Picture* mask, DWORD pixel) {
  using namespace zoruvu;
  if (!Surface || !mask || !mask->Surface) return 0;
  if (!drop_old_edge_table(*this)) return 0;
  LockedPair locked(Surface, mask->Surface);
  if (!locked.ok()) return 0;
  dispatch_pixel_size(locked.picture.bits_per_pixel(), [&]<int Bytes>() {
    if (locked.channel != 0) fill_clear<Bytes>(locked, pixel);
  });
  return 1;
}
