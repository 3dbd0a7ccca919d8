// OLE pictures from a 640 x 480 JPEG and PNG: vek_LoadPicture (file to a keyed surface) at
// 16 and 32 bits per pixel, its steps on their own (OleLoadPicture, IPicture::Render into
// the surface), and libjpeg-turbo and libpng decoding the same bytes into memory alone,
// which is all a picture loader cannot avoid. The program pins itself to one core and ends
// with the ratios of the loader to those peers, measured in this run. Items are image pixels.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <sched.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <zoruvu_platform/control.h>

#include "tests/support/image_encoders.h"
#include "zoruvu/globals.h"
#include "zoruvu/ole_picture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
using image_encoders::Bytes;

// The test pattern with a little noise, as a photograph has, so neither codec sees only
// flat areas.
image_encoders::Pixels bench_image() {
  image_encoders::Pixels p = image_encoders::pattern(kWidth, kHeight);
  std::mt19937 random(640480);
  for (uint32_t& c : p.argb) c ^= random() & 0x070707u;
  return p;
}

// The files: the picture as a JPEG, an RGB PNG, and a PNG of its colours reduced to a
// palette of 216 (no tRNS), as game art often is.
enum FileKind { kJpeg, kPng, kPalettePng, kFileKinds };

const Bytes& file_bytes(FileKind kind) {
  static const Bytes files[kFileKinds] = {
      image_encoders::encode_jpeg(bench_image(), {85}),
      image_encoders::encode_png(bench_image()),
      image_encoders::encode_png(image_encoders::pattern(kWidth, kHeight, 6),
                                 {image_encoders::PngLayout::kPalette, false, {}, false}),
  };
  return files[kind];
}

const std::string& file_path(FileKind kind) {
  static const auto write = [](FileKind k) {
    const std::string path = std::string(P_tmpdir) + "/zoruvu_ole_bench_" + std::to_string(getpid()) +
                             "_" + std::to_string(k) + (k == kJpeg ? ".jpg" : ".png");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file_bytes(k).data(), 1, file_bytes(k).size(), f);
    std::fclose(f);
    return path;
  };
  static const std::string paths[kFileKinds] = {write(kJpeg), write(kPng), write(kPalettePng)};
  return paths[kind];
}

// Page faults so far: memory taken fresh from the system costs one for each page touched.
long page_faults() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Counts from the start of the benchmark's timed loop, taken at its end.
class Counts {
 public:
  Counts() : faults_(page_faults()) {}
  void report(benchmark::State& state, FileKind kind) const {
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.counters["file_bytes"] = static_cast<double>(file_bytes(kind).size());
    state.counters["faults"] = benchmark::Counter(static_cast<double>(page_faults() - faults_),
                                                  benchmark::Counter::kAvgIterations);
  }

 private:
  long faults_;
};

// A display of the given depth in DxDraw for the length of one benchmark.
class Display {
 public:
  explicit Display(int bits) {
    zp_reset();
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.desktop_depth = static_cast<DWORD>(bits);
    zp_set_display_config(&config);
    DirectDrawCreate(nullptr, &DxDraw, nullptr);
    DxDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  }
  ~Display() {
    DxDraw->Release();
    DxDraw = nullptr;
    zp_reset();
  }
};

void load_picture(benchmark::State& state, FileKind kind) {
  const Display display(static_cast<int>(state.range(0)));
  const std::string& path = file_path(kind);
  const Counts counts;
  for (auto _ : state) {
    tag_vek_Picture* p = vek_LoadPicture(path.c_str(), DDSCAPS_SYSTEMMEMORY);
    if (!p || !p->Surface) {
      state.SkipWithError("the picture did not load");
      break;
    }
    benchmark::DoNotOptimize(p->Surface);
    vek_FreePicture(&p);
  }
  counts.report(state, kind);
}

void BM_LoadPicture_Jpeg(benchmark::State& state) { load_picture(state, kJpeg); }
void BM_LoadPicture_Png(benchmark::State& state) { load_picture(state, kPng); }
void BM_LoadPicture_PalettePng(benchmark::State& state) { load_picture(state, kPalettePng); }
BENCHMARK(BM_LoadPicture_Jpeg)->Arg(16)->Arg(32);
BENCHMARK(BM_LoadPicture_Png)->Arg(16)->Arg(32);
BENCHMARK(BM_LoadPicture_PalettePng)->Arg(16)->Arg(32);

IPicture* decode(const Bytes& file) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, file.size());
  std::memcpy(GlobalLock(block), file.data(), file.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(block, TRUE, &stream);
  IPicture* picture = nullptr;
  OleLoadPicture(stream, static_cast<LONG>(file.size()), FALSE, IID_IPicture,
                 reinterpret_cast<void**>(&picture));
  stream->Release();
  return picture;
}

void ole_load_picture(benchmark::State& state, FileKind kind) {
  const Bytes& file = file_bytes(kind);
  const Counts counts;
  for (auto _ : state) {
    IPicture* picture = decode(file);
    if (!picture) {
      state.SkipWithError("OleLoadPicture failed");
      break;
    }
    picture->Release();
  }
  counts.report(state, kind);
}

void BM_OleLoadPicture_Jpeg(benchmark::State& state) { ole_load_picture(state, kJpeg); }
void BM_OleLoadPicture_Png(benchmark::State& state) { ole_load_picture(state, kPng); }
BENCHMARK(BM_OleLoadPicture_Jpeg);
BENCHMARK(BM_OleLoadPicture_Png);

// The whole opaque picture drawn upright at its size into a surface of the display's format
// one pixel wider (arg 2 = 0), which copies the picture's rows, as the picture loader's
// surface would without taking them; or (1) into a surface of the picture's size after the
// first Render took the rows, which draws from the image decoded again.
void BM_PictureRender(benchmark::State& state) {
  const Display display(static_cast<int>(state.range(0)));
  IPicture* picture = decode(file_bytes(kJpeg));
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = kWidth + (state.range(1) == 0 ? 1 : 0);
  desc.dwHeight = kHeight;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface* surface = nullptr;
  DxDraw->CreateSurface(&desc, &surface, nullptr);
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  picture->get_Width(&w);
  picture->get_Height(&h);
  const auto render = [&] {
    HDC dc = nullptr;
    surface->GetDC(&dc);
    picture->Render(dc, 0, 0, kWidth, kHeight, 0, h, w, -h, nullptr);
    surface->ReleaseDC(dc);
  };
  if (state.range(1) == 1) render(), render();  // the rows handed over, the image decoded
  const Counts counts;
  for (auto _ : state) render();
  surface->Release();
  picture->Release();
  counts.report(state, kJpeg);
}
BENCHMARK(BM_PictureRender)->ArgsProduct({{16, 32}, {0, 1}});

// The file's bytes into a movable global block, as the loader reads them: open, size,
// block, read, close.
void BM_ReadFileToGlobal(benchmark::State& state) {
  const std::string& path = file_path(kJpeg);
  const Counts counts;
  for (auto _ : state) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_ARCHIVE, nullptr);
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    DWORD read = 0;
    ReadFile(file, GlobalLock(block), size, &read, nullptr);
    GlobalUnlock(block);
    CloseHandle(file);
    GlobalFree(block);
  }
  counts.report(state, kJpeg);
}
BENCHMARK(BM_ReadFileToGlobal);

// A new system-memory surface of the picture's size in the display's format, and its end.
void BM_PictureSurface(benchmark::State& state) {
  const Display display(static_cast<int>(state.range(0)));
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = kWidth;
  desc.dwHeight = kHeight;
  desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
  const Counts counts;
  for (auto _ : state) {
    IDirectDrawSurface* surface = nullptr;
    DxDraw->CreateSurface(&desc, &surface, nullptr);
    benchmark::DoNotOptimize(surface);
    surface->Release();
  }
  counts.report(state, kJpeg);
}
BENCHMARK(BM_PictureSurface)->Arg(16)->Arg(32);

// The peers' output: a new image for every decode, as a loader makes, in one of three kinds
// of buffer. libjpeg-turbo writes rows that start on a 32-byte boundary with non-temporal
// stores, which go past the cache; into memory the last decode left in the cache it is
// faster with ordinary stores (850 against 880 us for the 640 x 480 JPEG), so the speed
// table compares with the misaligned buffer. The zeroed vector took 865 or 970 us as its
// alignment fell.
enum PeerBuffer : int64_t {
  kZeroedVector = 0,  // a std::vector, cleared when made
  kAligned = 1,       // 64-byte aligned, not cleared
  kMisaligned = 2,    // 16 bytes past a 64-byte boundary, not cleared
};

class PeerImage {
 public:
  PeerImage(int64_t kind, size_t bytes) {
    if (kind == kZeroedVector) {
      vector_.assign(bytes, 0);
      data_ = vector_.data();
      return;
    }
    block_.reset(static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 127) / 64 * 64)));
    data_ = block_.get() + (kind == kMisaligned ? 16 : 0);
  }
  uint8_t* data() const { return data_; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::vector<uint8_t> vector_;
  std::unique_ptr<uint8_t, Free> block_;
  uint8_t* data_ = nullptr;
};

// libjpeg-turbo from memory into B, G, R, A bytes (arg 1: into 5-6-5 pixels, libjpeg-turbo's
// 16-bit output, undithered: the same pixels as the loader's at 16 bits).
void BM_Peer_libjpeg_Decode(benchmark::State& state) {
  const Bytes& file = file_bytes(kJpeg);
  const int64_t kind = state.range(0);
  const bool rgb565 = state.range(1) != 0;
  const Counts counts;
  for (auto _ : state) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = rgb565 ? JCS_RGB565 : JCS_EXT_BGRA;
    info.dither_mode = JDITHER_NONE;
    jpeg_start_decompress(&info);
    const size_t pitch = static_cast<size_t>(info.output_width) * (rgb565 ? 2 : 4);
    const PeerImage pixels(kind, pitch * info.output_height);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = pixels.data() + info.output_scanline * pitch;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.data());
  }
  counts.report(state, kJpeg);
}
BENCHMARK(BM_Peer_libjpeg_Decode)->ArgsProduct({{kZeroedVector, kAligned, kMisaligned}, {0}})->Args({kMisaligned, 1});

// libpng's simplified reader from memory into B, G, R, A bytes (arg 2: of the palette PNG).
void BM_Peer_libpng_Decode(benchmark::State& state) {
  const FileKind file_kind = state.range(1) == 0 ? kPng : kPalettePng;
  const Bytes& file = file_bytes(file_kind);
  const int64_t kind = state.range(0);
  const Counts counts;
  for (auto _ : state) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
      state.SkipWithError("libpng could not read the file");
      break;
    }
    image.format = PNG_FORMAT_BGRA;
    const PeerImage pixels(kind, PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
  counts.report(state, file_kind);
}
BENCHMARK(BM_Peer_libpng_Decode)->ArgsProduct({{kZeroedVector, kAligned, kMisaligned}, {0}})->Args({kMisaligned, 1});

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark; it comes after the runs.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }
  void print_ratios() const {
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_LoadPicture_Jpeg/16", "BM_Peer_libjpeg_Decode/2/0"},
        {"BM_LoadPicture_Jpeg/16", "BM_Peer_libjpeg_Decode/2/1"},
        {"BM_LoadPicture_Jpeg/32", "BM_Peer_libjpeg_Decode/2/0"},
        {"BM_OleLoadPicture_Jpeg", "BM_Peer_libjpeg_Decode/2/0"},
        {"BM_LoadPicture_Png/16", "BM_Peer_libpng_Decode/2/0"},
        {"BM_LoadPicture_Png/32", "BM_Peer_libpng_Decode/2/0"},
        {"BM_OleLoadPicture_Png", "BM_Peer_libpng_Decode/2/0"},
        {"BM_LoadPicture_PalettePng/16", "BM_Peer_libpng_Decode/2/1"},
        {"BM_LoadPicture_PalettePng/32", "BM_Peer_libpng_Decode/2/1"},
    };
    std::printf("\nTime as a multiple of the peer's, this run (aim: 1.0x or less):\n");
    for (const auto& [ours, peer] : pairs) {
      const auto a = seconds_.find(ours), b = seconds_.find(peer);
      if (a == seconds_.end() || b == seconds_.end()) continue;
      std::printf("  %-26s / %-28s %5.2fx\n", ours, peer, a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

// Every benchmark on the core this starts on, so the peers and the loader share its caches
// and clock.
void pin_to_one_core() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cpu = sched_getcpu();
  CPU_SET(cpu >= 0 ? cpu : 0, &set);
  sched_setaffinity(0, sizeof set, &set);
}

}  // namespace

int main(int argc, char** argv) {
  pin_to_one_core();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  for (int kind = 0; kind < kFileKinds; ++kind) std::remove(file_path(static_cast<FileKind>(kind)).c_str());
  return 0;
}
