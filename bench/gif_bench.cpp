// GIF decoding of a 640 x 480 image with 256 colours (smooth areas, edges and some noise):
// the LZW decoder alone, the whole loader at 16 and 32 bits per pixel, and giflib's
// DGifSlurp from memory where giflib is installed; the decoder and giflib also on the same
// image without noise (_Smooth: long strings). Items are image pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include <zoruvu_platform/control.h>

#if defined(BENCH_HAVE_GIFLIB)
#include <gif_lib.h>
#endif

#include "loaders/gif_lzw.h"
#include "loaders/gif_stream.h"
#include "tests/support/gif_builder.h"
#include "zoruvu/gif.h"
#include "zoruvu/globals.h"

namespace {

// Measures the same image at different stages: LZW codes to indices, a file in memory to a
// picture, and a peer library on the same bytes. test_image makes the colour indices,
// make_gif_file wraps them with a palette, and gif_file keeps the finished files for the
// benchmarks to share. Each benchmark fetches its file before its timing loop and reports through
// set_pixels. The picture case also depends on global state, the display settings and DxDraw,
// which it sets up first and clears at its end.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// `noisy`: one pixel in 16 random, short strings; without: long strings of the bands.
gif_test::Bytes test_image(bool noisy = true) {
  // The fixed seed gives the same noise on each run, which keeps the file size and the timings
  // comparable.
  std::mt19937 random(640480);
  gif_test::Bytes pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int v = (x / 3 + y / 5) & 0x7F;                              // gradient bands
      // Inside a disc of radius 150 the indices are 128 to 159, apart from the bands' 0 to 127. At
      // the centre, (320 ^ 240) & 31 is 16, so v is 144.
      if ((x - 320) * (x - 320) + (y - 240) * (y - 240) < 150 * 150) v = 128 + ((x ^ y) & 31);
      // The second number is drawn only when the first one selects the pixel. It may be any index,
      // including the one already there.
      if (noisy && random() % 16 == 0) v = static_cast<int>(random() % 256);  // noise
      pixels[y * kWidth + x] = static_cast<uint8_t>(v);
    }
  }
  return pixels;
}

gif_test::Bytes make_gif_file(bool noisy) {
  gif_test::Bytes palette;
  for (int i = 0; i < 256; ++i) {
    palette.push_back(static_cast<uint8_t>(i));
    palette.push_back(static_cast<uint8_t>(255 - i));
    palette.push_back(static_cast<uint8_t>(i * 7));
  }
  return gif_test::GifWriter(kWidth, kHeight, palette)
      .image(kWidth, kHeight, test_image(noisy), 8)
      .trailer()
      .data();
}

const gif_test::Bytes& gif_file(bool noisy = true) {
  // Both files are built on the first call, whichever is asked for, and live until the program
  // ends. A first call inside a timing loop would add the encoding to the result.
  static const gif_test::Bytes noisy_data = make_gif_file(true);
  static const gif_test::Bytes smooth_data = make_gif_file(false);
  return noisy ? noisy_data : smooth_data;
}

void set_pixels(benchmark::State& state, bool noisy = true) {
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  state.counters["file_bytes"] = static_cast<double>(gif_file(noisy).size());
}

void decode_codes(benchmark::State& state, bool noisy) {
  const gif_test::Bytes& file = gif_file(noisy);
  zoruvu::GifLayout layout;
  zoruvu::find_first_gif_image(file.data(), file.size(), &layout);
  // The sub-blocks are joined once, outside the loop, so only the decoder is timed. The buffer has
  // kLzwSpareBytes zero bytes beyond the codes, while the length passed to the decoder counts the
  // codes alone.
  std::vector<uint8_t> codes(layout.code_bytes + zoruvu::kLzwSpareBytes);
  zoruvu::join_gif_sub_blocks(layout, codes.data());
  std::vector<uint8_t> pixels(kWidth * kHeight);
  for (auto _ : state) {
    // The size and the 8 are constants here, not read from `layout`; they must agree with what
    // make_gif_file passes to image().
    benchmark::DoNotOptimize(zoruvu::GifLzwDecode(codes.data(), layout.code_bytes, pixels.data(),
                                                  8, kWidth, kWidth, kHeight, false));
  }
  set_pixels(state, noisy);
}

void BM_GifLzwDecode(benchmark::State& state) { decode_codes(state, true); }
void BM_GifLzwDecode_Smooth(benchmark::State& state) { decode_codes(state, false); }
BENCHMARK(BM_GifLzwDecode);
BENCHMARK(BM_GifLzwDecode_Smooth);

void BM_GifDataToPicture(benchmark::State& state) {
  zp_reset();
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  // The depth is set before DirectDrawCreate, so the DirectDraw object is made with the wanted
  // display in place.
  config.desktop_depth = static_cast<DWORD>(state.range(0));
  zp_set_display_config(&config);
  DirectDrawCreate(nullptr, &DxDraw, nullptr);
  DxDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  const gif_test::Bytes& data = gif_file();
  for (auto _ : state) {
    tag_vek_Picture* p = GifDataToPicture(data.data(), static_cast<DWORD>(data.size()),
                                          DDSCAPS_SYSTEMMEMORY);
    benchmark::DoNotOptimize(p);
    // Freeing inside the loop keeps surfaces from piling up, and its cost counts in the result.
    vek_FreePicture(&p);
  }
  set_pixels(state);
  DxDraw->Release();
  DxDraw = nullptr;
  zp_reset();
}
BENCHMARK(BM_GifDataToPicture)->Arg(16)->Arg(32);

#if defined(BENCH_HAVE_GIFLIB)
// A read position in a file held elsewhere; `at` never passes `size`, so size - at cannot wrap
// round.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at;
};

// Giflib calls this for its input. Near the end it copies what is left and returns that count:
// with size 1000, at 990 and n 255 it gives 10, then 0 on the next call.
int read_memory(GifFileType* gif, GifByteType* out, int n) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  const size_t k = std::min<size_t>(static_cast<size_t>(n), r->size - r->at);
  std::memcpy(out, r->data + r->at, k);
  r->at += k;
  return static_cast<int>(k);
}

void slurp(benchmark::State& state, bool noisy) {
  const gif_test::Bytes& data = gif_file(noisy);
  for (auto _ : state) {
    // A new reader starts each pass at byte 0 and outlives the GifFileType that points to it.
    // Opening, parsing, allocating and closing are all timed here, unlike in decode_codes, which
    // times the LZW step alone.
    MemoryReader reader{data.data(), data.size(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read_memory, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
      state.SkipWithError("giflib could not decode the image");
      break;
    }
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    DGifCloseFile(gif, &error);
  }
  set_pixels(state, noisy);
}

void BM_Peer_giflib_DGifSlurp(benchmark::State& state) { slurp(state, true); }
void BM_Peer_giflib_DGifSlurp_Smooth(benchmark::State& state) { slurp(state, false); }
BENCHMARK(BM_Peer_giflib_DGifSlurp);
BENCHMARK(BM_Peer_giflib_DGifSlurp_Smooth);
#endif

}  // namespace

BENCHMARK_MAIN();
