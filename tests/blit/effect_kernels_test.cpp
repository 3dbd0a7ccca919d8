// The effect row kernels against their one-pixel functions, and the narrow kernels
// (portable and AVX2) against the same, wherever they are chosen: every pixel size, widths 0 to
// 70, destination offsets 0 to 15 bytes, random pixels and weights from a fixed seed, and
// 32 guard bytes after each row that must stay untouched. Rows end exactly at the end of
// their allocation, so AddressSanitizer catches any read or write beyond them.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "blit/effect_rows.h"
#include "blit/narrow_rows.h"
#include "blit/narrow_rows_avx2.h"
#include "blit/narrow_rows_avx512.h"
#include "support/test_seed.h"

namespace {

using namespace zoruvu;
using zoruvu_test::test_seed;

constexpr uint32_t kSeed = 0x5EED2026u;  // the fixed seed of the random cases
constexpr int kGuard = 32;
constexpr uint8_t kGuardByte = 0xA5;

template <class Fmt, class Entry>
struct RowCase {
  std::vector<Entry> colours;
  std::vector<uint32_t> crystal;
  std::vector<ChannelWeights> weights;
};

// What the tables hold: what the scans make of a picture (components inside their masks,
// weights 0 to 256), or anything a host may have written into them.
enum class TableValues { kScanned, kAnyHost };

template <class Fmt, class Entry>
RowCase<Fmt, Entry> random_case(std::mt19937& random, int n, const Fmt& f, TableValues values) {
  RowCase<Fmt, Entry> c;
  using Component = decltype(Entry::R);
  const bool any = values == TableValues::kAnyHost;
  auto component = [&](uint32_t mask) {
    return static_cast<Component>(any ? random() : random() & mask);
  };
  // Host weights: small ones, the edges of 8, 16 and 32 bits, and any word.
  constexpr uint32_t kEdges[] = {0, 1, 255, 256, 257, 0xFFFF, 0x10000, 0x10101, 0xFFFFFFFF};
  auto weight = [&] {
    if (!any) return static_cast<uint32_t>(random() % 257);
    const uint32_t pick = static_cast<uint32_t>(random() % 4);
    if (pick == 0) return kEdges[random() % std::size(kEdges)];
    return pick == 1 ? static_cast<uint32_t>(random() % 1024) : static_cast<uint32_t>(random());
  };
  for (int i = 0; i < n; ++i) {
    c.colours.push_back(Entry{component(f.red_mask), component(f.green_mask),
                              component(f.blue_mask)});
    c.crystal.push_back(weight());
    const uint32_t wr = weight(), wg = weight(), wb = weight();
    c.weights.push_back(ChannelWeights{wr, wg, wb});
  }
  return c;
}

// Runs `kernel` on a row at every width and offset and compares it with `reference`
// applied pixel by pixel.
template <class Fmt, class Entry, class Kernel, class Reference>
void check_kernel(const char* name, const Fmt& f, TableValues values, Kernel&& kernel,
                  Reference&& reference) {
  const unsigned seed = test_seed(kSeed);
  std::mt19937 random(seed);
  for (int n = 0; n <= 70; ++n) {
    for (int offset = 0; offset < 16; ++offset) {
      const auto c = random_case<Fmt, Entry>(random, n, f, values);
      const size_t bytes = static_cast<size_t>(offset) + n * Fmt::kBytes + kGuard;
      std::unique_ptr<std::byte[]> row(new std::byte[bytes]);
      for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<std::byte>(random());
      for (int i = 0; i < kGuard; ++i) row[bytes - kGuard + i] = std::byte{kGuardByte};
      std::vector<std::byte> expected(row.get(), row.get() + bytes);
      for (int i = 0; i < n; ++i) {
        std::byte* p = expected.data() + offset + i * Fmt::kBytes;
        Fmt::store(p, reference(Fmt::load(p), c, i));
      }
      kernel(row.get() + offset, c, n);
      ASSERT_EQ(std::memcmp(row.get(), expected.data(), bytes), 0)
          << name << (values == TableValues::kAnyHost ? " (host tables)" : "") << " width " << n << " offset " << offset << " seed " << seed;
    }
  }
}

// The kernel variants of one effect, each run against the reference one-pixel function.
enum class Variant { kReference, kNarrow, kAvx2, kAvx512 };

const char* variant_name(Variant v) {
  return v == Variant::kReference ? "reference" : v == Variant::kNarrow ? "narrow" : v == Variant::kAvx2 ? "AVX2" : "AVX-512";
}

// Every kernel with scanned tables; the lighting kernels also with any host table (the
// narrow translucent kernels rely on components inside their masks, narrow_rows.h).
template <class Fmt, class Entry>
void check_all_kernels(const char* format, const Fmt& f, TableValues values) {
  using Case = RowCase<Fmt, Entry>;
  using Px = PixelStorage<Fmt::kBytes>;
  constexpr int B = Fmt::kBytes;
  NarrowLayout L;
  const bool narrow = narrow_rows_apply(f.red_mask, f.green_mask, f.blue_mask, f.red_mask,
                                        f.green_mask, f.blue_mask, &L);
  std::vector<Variant> variants{Variant::kReference};
  if (narrow) variants.push_back(Variant::kNarrow);
  if (narrow && has_avx2_rows<B, Entry>() && effect_avx2_enabled()) variants.push_back(Variant::kAvx2);
  constexpr bool kHasAvx512Rows = (B == 2 && std::is_same_v<Entry, PixelRGB16>) ||
                                   (B == 4 && std::is_same_v<Entry, PixelRGB32>);
  if (narrow && kHasAvx512Rows && effect_avx512_enabled()) variants.push_back(Variant::kAvx512);
  for (Variant v : variants) {
    const std::string name = std::string(format) + " " + variant_name(v);
    for (uint32_t t : {0u, 1u, 128u, 255u, 256u}) {
      if (values != TableValues::kScanned) break;
      check_kernel<Fmt, Entry>(
          (name + " translucent").c_str(), f, values,
          [&](std::byte* dst, const Case& c, int n) {
            if (v == Variant::kReference) translucent_row(dst, c.colours.data(), n, f, t);
            if (v == Variant::kNarrow) translucent_row_narrow<PortableIsa, Px>(dst, c.colours.data(), n, L, t);
            if constexpr (has_avx2_rows<B, Entry>()) {
              if (v == Variant::kAvx2) translucent_row_avx2<B>(dst, c.colours.data(), n, L, t);
            }
            if constexpr (kHasAvx512Rows) {
              if (v == Variant::kAvx512) {
                if constexpr (B == 2) translucent_row16_avx512(dst, c.colours.data(), n, L, t);
                else translucent_row32_avx512(dst, c.colours.data(), n, L, t);
              }
            }
          },
          [&](uint32_t d, const Case& c, int i) {
            return translucent_pixel(d, c.colours[i].R, c.colours[i].G, c.colours[i].B, f, t);
          });
    }
    if (v == Variant::kAvx512) continue;  // the lighting rows have no AVX-512 kernels
    check_kernel<Fmt, Entry>(
        (name + " crystal").c_str(), f, values,
        [&](std::byte* dst, const Case& c, int n) {
          if (v == Variant::kReference) crystal_row(dst, c.colours.data(), c.crystal.data(), n, f);
          if (v == Variant::kNarrow)
            crystal_row_narrow<PortableIsa, Px>(dst, c.colours.data(), c.crystal.data(), n, L);
          if constexpr (has_avx2_rows<B, Entry>()) {
            if (v == Variant::kAvx2) crystal_row_avx2<B>(dst, c.colours.data(), c.crystal.data(), n, L);
          }
        },
        [&](uint32_t d, const Case& c, int i) {
          return crystal_pixel(d, c.colours[i].R, c.colours[i].G, c.colours[i].B, c.crystal[i], f);
        });
    check_kernel<Fmt, Entry>(
        (name + " black-scale").c_str(), f, values,
        [&](std::byte* dst, const Case& c, int n) {
          if (v == Variant::kReference) black_scale_row(dst, c.colours.data(), c.weights.data(), n, f);
          if (v == Variant::kNarrow)
            black_scale_row_narrow<PortableIsa, Px>(dst, c.colours.data(), c.weights.data(), n, L);
          if constexpr (has_avx2_rows<B, Entry>()) {
            if (v == Variant::kAvx2)
              black_scale_row_avx2<B>(dst, c.colours.data(), c.weights.data(), n, L);
          }
        },
        [&](uint32_t d, const Case& c, int i) {
          const ChannelWeights& w = c.weights[i];
          return black_scale_pixel(d, c.colours[i].R, c.colours[i].G, c.colours[i].B, w.r, w.g,
                                   w.b, f);
        });
    check_kernel<Fmt, Entry>(
        (name + " multiply").c_str(), f, values,
        [&](std::byte* dst, const Case& c, int n) {
          if (v == Variant::kReference) multiply_row(dst, c.weights.data(), n, f);
          if (v == Variant::kNarrow) multiply_row_narrow<PortableIsa, Px>(dst, c.weights.data(), n, L);
          if constexpr (has_avx2_rows<B, Entry>()) {
            if (v == Variant::kAvx2) multiply_row_avx2<B>(dst, c.weights.data(), n, L);
          }
        },
        [&](uint32_t d, const Case& c, int i) {
          return multiply_pixel(d, c.weights[i].r, c.weights[i].g, c.weights[i].b, f);
        });
  }
}

TEST(EffectKernels, NarrowKernelsApplyOnlyToMatchingContiguousMasks) {
  NarrowLayout L;
  EXPECT_TRUE(narrow_rows_apply(0xF800, 0x07E0, 0x001F, 0xF800, 0x07E0, 0x001F, &L));
  EXPECT_EQ(L.r.shift, 11u);
  EXPECT_EQ(L.g.max, 63u);
  EXPECT_FALSE(narrow_rows_apply(0x7C00, 0x03E0, 0x001F, 0xF800, 0x07E0, 0x001F, &L));
  EXPECT_FALSE(narrow_rows_apply(0xFFC00000, 0x3FF000, 0xFFC, 0xFFC00000, 0x3FF000, 0xFFC, &L));
  EXPECT_FALSE(narrow_rows_apply(0xF0F000, 0xFF00, 0xFF, 0xF0F000, 0xFF00, 0xFF, &L));
  EXPECT_FALSE(narrow_rows_apply(0, 0xFF00, 0xFF, 0, 0xFF00, 0xFF, &L));
}

TEST(EffectKernels, RowsMatchTheOnePixelFunctions) {
  for (TableValues v : {TableValues::kScanned, TableValues::kAnyHost}) {
    check_all_kernels<Rgb565, PixelRGB16>("5-6-5", Rgb565{}, v);
    check_all_kernels<Rgb555, PixelRGB16>("5-5-5", Rgb555{}, v);
    // 16-bit surfaces' own masks, down to one-bit channels and channels partly or wholly
    // above the pixel's 16 bits.
    const SurfaceFormat<2> masks16[] = {
        SurfaceFormat<2>(0x001F, 0x07E0, 0xF800), SurfaceFormat<2>(0xFF00, 0x0FF0, 0x00FF),
        SurfaceFormat<2>(0x8000, 0x0001, 0x0100), SurfaceFormat<2>(0x1FE00, 0x01F0, 0x000F),
        SurfaceFormat<2>(0xFF0000, 0xFF00, 0x00FF)};
    for (const SurfaceFormat<2>& f : masks16) {
      const std::string name = "16-bit masks " + std::to_string(f.red_mask) + " " +
                               std::to_string(f.green_mask) + " " + std::to_string(f.blue_mask);
      check_all_kernels<SurfaceFormat<2>, PixelRGB16>(name.c_str(), f, v);
    }
    check_all_kernels<SurfaceFormat<3>, PixelRGB32>("24-bit", SurfaceFormat<3>(0xFF0000, 0xFF00, 0xFF), v);
    check_all_kernels<SurfaceFormat<4>, PixelRGB32>("32-bit", SurfaceFormat<4>(0xFF0000, 0xFF00, 0xFF), v);
    check_all_kernels<SurfaceFormat<4>, PixelRGB32>("32-bit 10-bit spaced",
                                                    SurfaceFormat<4>(0x3F00000, 0xFC00, 0x7F), v);
    check_all_kernels<SurfaceFormat<4>, PixelRGB32>("32-bit 10-bit channels",
                                                    SurfaceFormat<4>(0x3FF00000, 0xFFC00, 0x3FF), v);
    // Whole-word lighting needs disjoint masks below bit 24; these take it, and the
    // overlapping pair must not.
    check_all_kernels<SurfaceFormat<4>, PixelRGB32>("32-bit blue high", SurfaceFormat<4>(0xFF, 0xFF00, 0xFF0000), v);
    check_all_kernels<SurfaceFormat<4>, PixelRGB32>("32-bit 5-6-5 layout", SurfaceFormat<4>(0xF800, 0x07E0, 0x001F), v);
    check_all_kernels<SurfaceFormat<4>, PixelRGB32>("32-bit overlapping masks", SurfaceFormat<4>(0xFF00, 0xFF00, 0xFF), v);
    check_all_kernels<SurfaceFormat<4>, PixelRGB32>("32-bit top byte", SurfaceFormat<4>(0xFF000000, 0xFF00, 0xFF), v);
  }
}

}  // namespace
