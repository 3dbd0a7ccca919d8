// Loading on several threads at once: every loader (bitmaps, GIF files and data, OLE
// pictures, editor pictures, GDI bitmaps) runs on four threads while a fifth frees what
// they made and a sixth draws and presents frames of a windowed display. Every picture
// must come out as it does on one thread, in the display's format, and nothing may stay
// allocated afterwards. Built also with ThreadSanitizer (build/threads), which reports any
// data race on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/bmp_builder.h"
#include "support/display_fixture.h"
#include "support/formats.h"
#include "support/gif_builder.h"
#include "support/image_encoders.h"
#include "support/library_heap.h"
#include "support/surface_pixels.h"
#include "support/temp_files.h"
#include "zoruvu/zoruvu.h"

namespace zoruvu_test {
namespace {

constexpr int kWidth = 13, kHeight = 7;
constexpr int kLoaderThreads = 4;
constexpr int kRounds = 24;

// The test image: a pattern of four colours, so that BMP, GIF, PNG and JPEG hold it alike.
uint32_t colour_at(int x, int y) {
  static constexpr uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  return kColours[(x / 3 + y) % 4];
}

struct Files {
  TempFiles temp;
  std::vector<uint8_t> bmp, gif;
  std::string bmp_path, qex_bmp_path, gif_path, qex_gif_path, png_path, jpeg_path;

  Files() {
    std::vector<std::vector<uint32_t>> rows(kHeight, std::vector<uint32_t>(kWidth));
    gif_test::Bytes indices;
    image_encoders::Pixels pixels(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        rows[y][x] = colour_at(x, y);
        indices.push_back(static_cast<uint8_t>((x / 3 + y) % 4));
        pixels.at(x, y) = 0xFF000000u | colour_at(x, y);
      }
    bmp = bmp_test::make_bmp(kWidth, kHeight, 24, rows);
    const gif_test::Bytes palette{0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    gif = gif_test::GifWriter(kWidth, kHeight, palette).image(kWidth, kHeight, indices, 2).trailer().data();
    bmp_path = temp.write(bmp, ".bmp");
    qex_bmp_path = temp.write(bmp, ".qex", "QEX");
    gif_path = temp.write(gif, ".gif");
    qex_gif_path = temp.write(gif, ".qex", "QEX");
    png_path = temp.write(image_encoders::encode_png(pixels), ".png");
    jpeg_path = temp.write(image_encoders::encode_jpeg(pixels, {100}), ".jpg");
  }
};

HANDLE open_file(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// A picture from an open file through one of the loaders that read from a handle.
template <class Picture>
tag_vek_Picture* from_handle(const std::string& path, Picture* (VEKAPI* load)(HANDLE, DWORD, DWORD)) {
  HANDLE file = open_file(path);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  tag_vek_Picture* picture = load(file, GetFileSize(file, nullptr), 0);
  CloseHandle(file);
  return picture;
}

// A GDI bitmap of the test image, one per thread (a bitmap is selected into one DC at a
// time), for vek_LoadFromHBitmap.
HBITMAP test_bitmap() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) static_cast<uint32_t*>(bits)[y * kWidth + x] = colour_at(x, y);
  return bitmap;
}

struct Loader {
  const char* name;
  std::function<tag_vek_Picture*(const Files&, HBITMAP)> load;
};

std::vector<Loader> every_loader() {
  return {
      {"vek_LoadBitmap", [](const Files& f, HBITMAP) { return vek_LoadBitmap(f.bmp_path.c_str(), 0); }},
      {"vek_BitmapDataToPicture", [](const Files& f, HBITMAP) { return vek_BitmapDataToPicture(f.bmp.data(), 0); }},
      {"vek_BitmapDataToPicture_Editor",
       [](const Files& f, HBITMAP) -> tag_vek_Picture* {
         return vek_BitmapDataToPicture_Editor(f.bmp.data(), static_cast<DWORD>(f.bmp.size()), 0);
       }},
      {"vek_LoadGif", [](const Files& f, HBITMAP) { return vek_LoadGif(f.gif_path.c_str(), 0); }},
      {"vek_LoadQEXGif", [](const Files& f, HBITMAP) { return vek_LoadQEXGif(f.qex_gif_path.c_str(), 0); }},
      {"GifDataToPicture",
       [](const Files& f, HBITMAP) { return GifDataToPicture(f.gif.data(), static_cast<DWORD>(f.gif.size()), 0); }},
      {"GifFileDataToPicture", [](const Files& f, HBITMAP) { return from_handle(f.gif_path, GifFileDataToPicture); }},
      {"vek_LoadGif_Editor",
       [](const Files& f, HBITMAP) -> tag_vek_Picture* { return vek_LoadGif_Editor(f.gif_path.c_str(), 0); }},
      {"GifDataToPicture_Editor",
       [](const Files& f, HBITMAP) -> tag_vek_Picture* {
         return GifDataToPicture_Editor(f.gif.data(), static_cast<DWORD>(f.gif.size()), 0);
       }},
      {"GifFileDataToPicture_Editor",
       [](const Files& f, HBITMAP) { return from_handle(f.gif_path, GifFileDataToPicture_Editor); }},
      {"vek_LoadPicture (PNG)", [](const Files& f, HBITMAP) { return vek_LoadPicture(f.png_path.c_str(), 0); }},
      {"vek_LoadPicture (JPEG)", [](const Files& f, HBITMAP) { return vek_LoadPicture(f.jpeg_path.c_str(), 0); }},
      {"vek_LoadPicture (QEX bitmap)",
       [](const Files& f, HBITMAP) { return vek_LoadPicture(f.qex_bmp_path.c_str(), 0); }},
      {"FileDataToPicture (GIF)", [](const Files& f, HBITMAP) { return from_handle(f.gif_path, FileDataToPicture); }},
      {"vek_LoadPicture_Editor",
       [](const Files& f, HBITMAP) -> tag_vek_Picture* { return vek_LoadPicture_Editor(f.png_path.c_str(), 0); }},
      {"FileDataToPicture_Editor",
       [](const Files& f, HBITMAP) { return from_handle(f.bmp_path, FileDataToPicture_Editor); }},
      {"vek_LoadFromHBitmap",
       [](const Files&, HBITMAP bitmap) { return vek_LoadFromHBitmap(bitmap, kWidth, kHeight, 0, 0); }},
  };
}

// Pictures handed from the threads that load to the one that frees.
class FreeQueue {
 public:
  void push(tag_vek_Picture* picture) {
    std::lock_guard lock(mutex_);
    pictures_.push_back(picture);
    ready_.notify_one();
  }
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ready_.notify_one();
  }
  // Frees pictures as they come until the queue is closed and empty.
  void free_all() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [&] { return closed_ || !pictures_.empty(); });
      if (pictures_.empty()) return;
      tag_vek_Picture* picture = pictures_.front();
      pictures_.pop_front();
      lock.unlock();
      vek_FreePicture(&picture);
      lock.lock();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<tag_vek_Picture*> pictures_;
  bool closed_ = false;
};

class LoaderThreads : public DisplayTest {};

TEST_F(LoaderThreads, EveryLoaderOnSeveralThreadsWhileFramesArePresented) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.desktop_depth = kRgb565.bits;
  config.rgb555 = FALSE;
  zp_set_display_config(&config);
  ASSERT_EQ(vek_ModeNormal(window_, 160, 120, FALSE), 0);
  const Files files;
  const std::vector<Loader> loaders = every_loader();

  // What each loader makes on one thread.
  std::vector<std::vector<uint32_t>> expected;
  HBITMAP main_bitmap = test_bitmap();
  for (const Loader& loader : loaders) {
    tag_vek_Picture* p = loader.load(files, main_bitmap);
    ASSERT_TRUE(p && p->Surface) << loader.name;
    const DDSURFACEDESC desc = describe(p->Surface);
    ASSERT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, kRgb565.bits) << loader.name;
    ASSERT_EQ(desc.ddpfPixelFormat.dwGBitMask, kRgb565.green) << loader.name;
    ASSERT_EQ(desc.dwWidth, static_cast<DWORD>(kWidth)) << loader.name;
    expected.push_back(all_pixels(p->Surface));
    vek_FreePicture(&p);
  }
  DeleteObject(main_bitmap);
  const size_t blocks = library_heap_blocks();

  FreeQueue queue;
  std::atomic<bool> loading{true};
  std::atomic<int> wrong{0}, missing{0};
  std::atomic<long> frames{0};
  std::thread freer([&] { queue.free_all(); });
  // The presenting thread alone uses the parameter block and the display globals.
  std::thread presenter([&] {
    RECT band{0, 0, 160, 8};
    while (loading) {
      DescSurface = BackSurface;
      Param1 = reinterpret_cast<INT_PTR>(&band);
      Param2 = static_cast<INT_PTR>(0x00FF00 * (frames % 2));
      vek_RectFill_F();
      if (vek_Flip() == DD_OK) ++frames;
    }
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < kLoaderThreads; ++t) {
    workers.emplace_back([&, t] {
      HBITMAP bitmap = test_bitmap();
      for (int round = 0; round < kRounds; ++round)
        for (size_t k = 0; k < loaders.size(); ++k) {
          const size_t i = (k + static_cast<size_t>(t) * 5) % loaders.size();  // threads out of step
          tag_vek_Picture* p = loaders[i].load(files, bitmap);
          if (!p || !p->Surface) ++missing;
          else if (all_pixels(p->Surface) != expected[i]) ++wrong;
          queue.push(p);
        }
      DeleteObject(bitmap);
    });
  }
  for (std::thread& w : workers) w.join();
  queue.close();
  freer.join();
  loading = false;
  presenter.join();

  EXPECT_EQ(missing, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(frames, 0);
  EXPECT_GT(zp_presented_frames(window_), 0);
  EXPECT_EQ(library_heap_blocks(), blocks);
}

}  // namespace
}  // namespace zoruvu_test
