// The picture's run and colour tables, built from its surface.
#include <cstring>

#include "core/library_state.h"
#include "core/locked_surface.h"
#include "pictures/opaque_scan.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

void drop_run_tables(tag_vek_Picture& p) {
  library_free(p.Lines);
  library_free(p.PixelRGB);
  p.Lines = nullptr;
  p.PixelRGB = nullptr;
  p.LineCount = 0;
  p.PixelCount = 0;
}

// The low value of the surface's source colour key. A surface without a key has no
// transparent pixels, so the key becomes a value no masked pixel can equal.
uint32_t scan_key(IDirectDrawSurface* surface, uint32_t rgb_mask) {
  DDCOLORKEY key;
  if (surface->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK) return key.dwColorSpaceLowValue;
  return rgb_mask == 0xFFFFFFFFu ? 0u : ~rgb_mask;
}

template <int Bytes, class Entry>
void scan_into(tag_vek_Picture& p, const ScanSource& source) {
  using Px = PixelStorage<Bytes>;
  const ScanCounts counts = count_opaque_runs<Px>(source);
  if (counts.pixels == 0) return;
  auto* lines = static_cast<LineRun*>(library_alloc(sizeof(LineRun) * counts.lines));
  auto* colours = static_cast<Entry*>(library_alloc(sizeof(Entry) * counts.pixels));
  if (!lines || !colours) {
    // Without both tables the picture stays unscanned and the next blit tries again.
    library_free(lines);
    library_free(colours);
    return;
  }
  fill_opaque_runs<Px>(source, lines, colours);
  p.Lines = lines;
  p.PixelRGB = colours;
  p.LineCount = counts.lines;
  p.PixelCount = counts.pixels;
}

// Weight tables are indexed like the colour table; once the number of opaque pixels has
// changed they would be read past their end, so they go and are rebuilt on next use.
void drop_mismatched_weights(tag_vek_Picture& p, uint32_t weighted_count) {
  if (p.PixelCount == weighted_count) return;
  library_free(p.CrystalTable);
  library_free(p.BlackScaleTable);
  library_free(p.MultiplyTable);
  p.CrystalTable = nullptr;
  p.BlackScaleTable = nullptr;
  p.MultiplyTable = nullptr;
}

// Scans the locked surface into fresh run and colour tables.
void scan_surface(tag_vek_Picture& p) {
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  p.Surface->GetPixelFormat(&format);
  const uint32_t key =
      scan_key(p.Surface, format.dwRBitMask | format.dwGBitMask | format.dwBBitMask);
  LockedSurface locked(p.Surface);
  if (!locked.ok()) return;
  const ScanSource source{locked.bits(),       locked.pitch(),      locked.width(),
                          locked.height(),     key,                 locked.red_mask(),
                          locked.green_mask(), locked.blue_mask()};
  // Palettised surfaces get no tables.
  switch (locked.bits_per_pixel()) {
    case 16: scan_into<2, PixelRGB16>(p, source); break;
    case 24: scan_into<3, PixelRGB32>(p, source); break;
    case 32: scan_into<4, PixelRGB32>(p, source); break;
    default: break;
  }
}

}  // namespace
}  // namespace zoruvu

void VEKAPI tag_vek_Picture::LineScan() {
  using namespace zoruvu;
  if (!Surface) return;
  const uint32_t weighted_count = PixelCount;
  drop_run_tables(*this);
  scan_surface(*this);
  drop_mismatched_weights(*this, weighted_count);
}

void VEKAPI tag_vek_Picture::ReLineScan() {
  using zoruvu::library_free;
  if (!Surface) return;
  library_free(CrystalTable);
  library_free(BlackScaleTable);
  library_free(MultiplyTable);
  CrystalTable = nullptr;
  BlackScaleTable = nullptr;
  MultiplyTable = nullptr;
  LineScan();
  CrystalScan();
}
