// zoruvu-view's check of an asset folder: 1000 sprites of 64 x 64 (three in four bitmap
// files, one in four GIFs with a mask file of its own), checked at 16 and 32 bits per pixel,
// beside the loading of the same files alone, which is what a game pays for them and the
// floor of any check (ratio: check time / load time). Items are pictures. Also the hole
// search of one 256 x 256 sprite (about 30 % key pixels), solid and with single-pixel holes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include "tests/support/bmp_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gif_builder.h"
#include "view/asset_check.h"
#include "view/picture_file.h"
#include "view/transparency_map.h"

namespace {

constexpr int kSprites = 1000;
constexpr int kSide = 64;

using zoruvu_test::write_file;

// A disc on the key, with a few key-coloured specks inside for the fragmented form.
std::vector<std::vector<uint32_t>> sprite_rows(int side, int seed, bool fragmented) {
  std::mt19937 random(static_cast<unsigned>(seed));
  std::vector<std::vector<uint32_t>> rows(side, std::vector<uint32_t>(side, 0xFF00FF));
  const int centre = side / 2, radius = side * 42 / 100;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int dx = x - centre, dy = y - centre;
      if (dx * dx + dy * dy > radius * radius) continue;
      rows[y][x] = 0x102030u + static_cast<uint32_t>(random() % 0xC0C0C0);
      if (fragmented && random() % 16 == 0) rows[y][x] = 0xFF00FF;
    }
  }
  return rows;
}

gif_test::Bytes mask_of(int side) {
  gif_test::Bytes indices;
  const int centre = side / 2, radius = side * 42 / 100;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int dx = x - centre, dy = y - centre, d = dx * dx + dy * dy;
      indices.push_back(d > radius * radius ? 0 : d > (radius - 2) * (radius - 2) ? 128 : 255);
    }
  }
  return gif_test::GifWriter(side, side, gif_test::green_palette())
      .image(side, side, indices)
      .trailer()
      .data();
}

gif_test::Bytes gif_of(const std::vector<std::vector<uint32_t>>& rows) {
  gif_test::Bytes palette, indices;
  for (int i = 0; i < 256; ++i) {
    palette.insert(palette.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                   static_cast<uint8_t>(i * 3)});
  }
  palette[0] = 0xFF, palette[1] = 0x00, palette[2] = 0xFF;
  for (const auto& row : rows) {
    for (uint32_t colour : row) indices.push_back(colour == 0xFF00FF ? 0 : 1 + colour % 255);
  }
  const int side = static_cast<int>(rows.size());
  return gif_test::GifWriter(side, side, palette).image(side, side, indices).trailer().data();
}

// The folder of sprites, made once and removed at the end.
struct SpriteFolder {
  std::string path =
      (std::filesystem::temp_directory_path() / ("zoruvu_view_bench_" + std::to_string(::getpid())))
          .string();
  SpriteFolder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    const gif_test::Bytes mask = mask_of(kSide);
    for (int i = 0; i < kSprites; ++i) {
      const auto rows = sprite_rows(kSide, i, false);
      const std::string name = path + "/sprite" + std::to_string(i);
      if (i % 4 == 0) {
        write_file(name + ".gif", gif_of(rows));
        write_file(name + "_mask.gif", mask);
      } else {
        write_file(name + ".bmp", bmp_test::make_bmp(kSide, kSide, 24, rows));
      }
    }
  }
  ~SpriteFolder() { std::filesystem::remove_all(path); }
};

const SpriteFolder& sprites() {
  static const SpriteFolder folder;
  return folder;
}

view::DisplayDepth depth_of(int bits) {
  return bits == 32 ? view::DisplayDepth::k32 : view::DisplayDepth::k16;
}

void BM_CheckFolder(benchmark::State& state) {
  const std::string& folder = sprites().path;
  view::DisplaySession display;
  std::string error;
  if (!display.open(depth_of(static_cast<int>(state.range(0))), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  size_t problems = 0;
  for (auto _ : state) {
    const view::AssetList assets = view::list_assets(folder);
    problems = view::check_assets(assets, display.largest_surface(), {}).problems.size();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_CheckFolder)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// The peer: every picture and mask of the folder loaded and freed, nothing else.
void BM_Peer_LoadFolder(benchmark::State& state) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(sprites().path)) {
    files.push_back(entry.path().string());
  }
  view::DisplaySession display;
  std::string error;
  if (!display.open(depth_of(static_cast<int>(state.range(0))), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    for (const std::string& file : files) {
      benchmark::DoNotOptimize(view::load_picture_file(file).loaded());
    }
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Peer_LoadFolder)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// The hole search alone on one 256 x 256 sprite; Arg(1): fragmented.
void BM_MapTransparency(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const bool fragmented = state.range(1) != 0;
  const std::string file = sprites().path + "_big.bmp";
  write_file(file, bmp_test::make_bmp(256, 256, 24, sprite_rows(256, 7, fragmented)));
  view::DisplaySession display;
  std::string error;
  if (!display.open(depth_of(bits), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  view::PictureLoad load = view::load_picture_file(file);
  std::filesystem::remove(file);
  if (!load.loaded()) {
    state.SkipWithError("the sprite did not load");
    return;
  }
  uint32_t holes = 0;
  for (auto _ : state) holes = view::map_transparency(load.picture.get(), {}).holes.holes;
  state.SetItemsProcessed(state.iterations() * 256 * 256);
  state.counters["holes"] = holes;
}
BENCHMARK(BM_MapTransparency)->Args({16, 0})->Args({16, 1})->Args({32, 0})->Args({32, 1});

}  // namespace

BENCHMARK_MAIN();
