// The loaders on the conformance files and on files the checks write: bitmap files that
// hold the same picture in different forms load alike, GIF first images match the suite's
// expected frames at 16 and 32 bits, and every way into a loader gives the same picture.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display_session.h"
#include "harness.h"
#include "support/bmp_suite.h"
#include "support/file_bytes.h"
#include "support/gif_builder.h"
#include "support/gif_suite.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr DWORD kCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;

using zoruvu_test::read_file;
using zoruvu_test::write_file;

// Gives bare file names, so callers put dir in front again. A missing directory or a pattern
// without a match gives an empty list, which both conformance groups refuse with REQUIRE;
// otherwise they would pass without loading a file.
std::vector<std::string> files_in(const std::string& dir, const char* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// Where the first image of a GIF lies on its canvas.
struct ImageBox {
  bool found = false;
  int left = 0, top = 0, width = 0, height = 0;
};

// Walks the GIF's blocks without decoding: the 6-byte header and 7-byte screen descriptor, an
// optional global colour table, then extensions until the first image descriptor. Data that ends
// early leaves found false.
ImageBox first_image_box(const Bytes& gif) {
  ImageBox box;
  if (gif.size() < 13) return box;
  size_t at = 13;
  // Bit 7 of the flags says a global colour table follows, and the low three bits n give it
  // 2^(n+1) entries of three bytes. With n = 1 that is 3 << 2 = 12 bytes, with n = 7 it is 768.
  if (gif[10] & 0x80) at += size_t{3} << ((gif[10] & 7) + 1);
  // Little-endian, so bytes 0x2C 0x01 read as 300. It does no bounds check of its own; the check
  // on the descriptor's length has to come before it.
  auto u16 = [&](size_t i) { return gif[i] | gif[i + 1] << 8; };
  while (at < gif.size()) {
    const uint8_t introducer = gif[at++];
    // An extension is a label byte and then sub-blocks, each led by its length, up to a zero
    // length. For 21 FE 03 a b c 00 the walk jumps from the 03 by four bytes to the 00, then steps
    // past it.
    if (introducer == 0x21) {
      ++at;  // label
      while (at < gif.size() && gif[at] != 0) at += gif[at] + size_t{1};
      ++at;
    } else if (introducer == 0x2C) {
      // The descriptor has nine bytes after its introducer: four 16-bit fields and a flags byte.
      // All nine must be there, though the flags are not read.
      if (at + 9 > gif.size()) return box;
      box = {true, u16(at), u16(at + 2), u16(at + 4), u16(at + 6)};
      return box;
    } else if (introducer != 0x3B) {
      // The length of an unknown block can't be told, so the walk gives up with found still false.
      return box;
    }
  }
  return box;
}

WIN_GROUP(gif_conformance) {
  const std::string dir = testdata_dir() + "\\gif";
  const std::vector<std::string> confs = files_in(dir, "*.conf");
  REQUIRE(!confs.empty());
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    // The channel masks belong to the mode just set, so the layout is read again for each depth.
    const PixelLayout layout = layout_of(BackSurface);
    int compared = 0;
    for (const std::string& conf_name : confs) {
      const auto conf = gif_suite::read_conf(dir + "\\" + conf_name);
      const std::string pixels = gif_suite::first_frame_pixels(conf);
      // Tests whose first frame has no .rgba file are left out and do not count towards compared.
      if (pixels.find(".rgba") == std::string::npos) continue;
      Case c(conf_name);
      const Bytes gif = read_file(dir + "\\" + conf.at("config.input"));
      const Bytes rgba = read_file(dir + "\\" + pixels);
      const int canvas_width = std::stoi(conf.at("config.width"));
      const ImageBox box = first_image_box(gif);
      REQUIRE(box.found);
      LoadedPicture picture(GifDataToPicture(gif.data(), static_cast<DWORD>(gif.size()), kCaps));
      REQUIRE(picture.get() && picture->Surface);
      // The picture has the size of the first image, not of the canvas: a 10 x 10 image placed at
      // (5, 5) on a 20 x 20 canvas must load as 10 x 10.
      CHECK_EQ(picture->Rect.right, box.width);
      CHECK_EQ(picture->Rect.bottom, box.height);
      const Image got = read_image(picture->Surface);
      int mismatches = 0;
      for (int y = 0; y < box.height && y < got.height; ++y) {
        for (int x = 0; x < box.width && x < got.width; ++x) {
          // The expected file covers the whole canvas at four bytes a pixel, so the picture's
          // position is shifted by the image's offset. On a canvas 20 wide with the image at (5,
          // 2), picture pixel (1, 1) is at (3 * 20 + 6) * 4 = 264.
          const size_t i = (static_cast<size_t>(box.top + y) * canvas_width + box.left + x) * 4;
          if (i + 3 >= rgba.size() || rgba[i + 3] == 0) continue;  // transparent in the suite
          const uint32_t expected = pixel_of_rgb(rgba[i], rgba[i + 1], rgba[i + 2], layout);
          // The mask drops bits that belong to no channel. The counter rises on each mismatch but
          // only the first three are reported one by one; the total is checked after the loops.
          if ((got.at(x, y) & layout.rgb()) != expected && mismatches++ < 3) {
            CHECK_EQ(got.at(x, y) & layout.rgb(), expected);
          }
        }
      }
      CHECK_EQ(mismatches, 0);
      ++compared;
    }
    // Keeps the group from passing when nearly all tests were skipped for want of an .rgba file.
    CHECK(compared > 20);
  }
}

// Every file loads, keyed on its top-left pixel, with the header's size; files that hold
// the same picture (RLE, top-down, OS/2, V4 or V5 headers, palettes or bit fields) give the
// same pixels.
WIN_GROUP(bitmap_conformance) {
  const std::string good = testdata_dir() + "\\bmp\\good";
  const std::map<std::string, std::string> reference_of =
      bmp_suite::read_reference_map(testdata_dir() + "\\bmp\\reference\\MAP.tsv");
  const std::vector<std::string> names = files_in(good, "*.bmp");
  REQUIRE(names.size() > 20 && !reference_of.empty());
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    // Maps a reference picture to the first file that showed it and that file's pixels. It starts
    // empty at each depth, because pixels of different layouts can't be compared.
    std::map<std::string, std::pair<std::string, Image>> first_of_reference;
    for (const std::string& name : names) {
      Case c(name);
      const std::string path = good + "\\" + name;
      LoadedPicture picture(vek_LoadBitmap(path.c_str(), kCaps));
      REQUIRE(picture.get() && picture->Surface);
      const Bytes file = read_file(path);
      int32_t width = 0, height = 0;
      REQUIRE(bmp_suite::header_size(file, &width, &height));
      CHECK_EQ(picture->Rect.right, width);
      // A negative height in the header marks a top-down bitmap; the picture's size is its
      // absolute value.
      CHECK_EQ(picture->Rect.bottom, height < 0 ? -height : height);
      const Image image = read_image(picture->Surface);
      DDCOLORKEY key = {};
      CHECK_EQ(picture->Surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
      // Only the pixel is masked, so the key itself must hold no bits outside the three channels.
      CHECK_EQ(key.dwColorSpaceLowValue, image.at(0, 0) & layout.rgb());

      LoadedPicture from_memory(vek_BitmapDataToPicture(file.data(), kCaps));
      REQUIRE(from_memory.get() && from_memory->Surface);
      compare_images(read_image(from_memory->Surface), image, "picture from the file's bytes");

      const auto reference = reference_of.find(name);
      // This comes after the size, key and memory checks, so a file without a reference still gets
      // those.
      if (reference == reference_of.end()) continue;
      // try_emplace leaves an entry that is already there untouched and returns it, so later files
      // are compared with the first one loaded. A file of another width than that first one is
      // passed over.
      auto [seen, inserted] = first_of_reference.try_emplace(reference->second, name, image);
      if (!inserted && seen->second.second.width == image.width) {
        compare_images(image, seen->second.second, ("same picture as " + seen->second.first).c_str());
      }
    }
  }
}

// A GIF written by the check reaches the same picture through each way into the decoder.
WIN_GROUP(gif_loaders) {
  gif_test::Bytes palette;
  // All components stay within a byte: entry 15 is (240, 120, 75). Red rises in steps of 16, so
  // the entries stay distinct even with five bits of red.
  for (int i = 0; i < 16; ++i) {
    palette.insert(palette.end(), {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 9),
                                   static_cast<uint8_t>(i * 5)});
  }
  gif_test::Bytes indices;
  for (int y = 0; y < 9; ++y) {
    // This equals x * (y + 1) mod 16: (2, 3) gives 8 and (12, 8) gives 108 mod 16 = 12. Column 0
    // is index 0 throughout, so the top-left pixel, the colour key, is palette entry 0.
    for (int x = 0; x < 13; ++x) indices.push_back(static_cast<uint8_t>((x * y + x) % 16));
  }
  gif_test::GifWriter writer(13, 9, palette);
  writer.comment("made by the check").image(13, 9, indices, 4).trailer();
  const Bytes gif = writer.data();
  const std::string plain = scratch_file("plain.gif");
  const std::string prefixed = scratch_file("prefixed.gif");
  write_file(plain, gif);
  // Three bytes stand before the GIF here. The same file serves vek_LoadQEXGif, which gets its
  // path, and GifFileDataToPicture, which gets a handle already moved past them.
  Bytes with_prefix(3 + gif.size());
  std::memcpy(with_prefix.data(), "QEX", 3);
  std::memcpy(with_prefix.data() + 3, gif.data(), gif.size());
  write_file(prefixed, with_prefix);

  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    // The expectation comes straight from the palette and indices, so it does not depend on a
    // loader being right.
    Image expected(13, 9);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 13; ++x) {
        const uint8_t* rgb = &palette[3 * indices[static_cast<size_t>(y) * 13 + x]];
        expected.at(x, y) = pixel_of_rgb(rgb[0], rgb[1], rgb[2], layout);
      }
    }
    auto check_picture = [&](tag_vek_Picture* made, const char* how) {
      Case c(how);
      LoadedPicture picture(made);
      REQUIRE(picture.get() && picture->Surface);
      Image got = read_image(picture->Surface);
      for (uint32_t& pixel : got.pixels) pixel &= layout.rgb();
      compare_images(got, expected, "picture");
      DDCOLORKEY key = {};
      CHECK_EQ(picture->Surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
      CHECK_EQ(key.dwColorSpaceLowValue, expected.at(0, 0));
    };
    check_picture(GifDataToPicture(gif.data(), static_cast<DWORD>(gif.size()), kCaps), "GifDataToPicture");
    check_picture(vek_LoadGif(plain.c_str(), kCaps), "vek_LoadGif");
    check_picture(vek_LoadQEXGif(prefixed.c_str(), kCaps), "vek_LoadQEXGif");
    HANDLE file = CreateFileA(prefixed.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    // The loader has to read from the handle's current position; starting at the beginning of the
    // file it would meet the prefix instead of the GIF header.
    SetFilePointer(file, 3, nullptr, FILE_BEGIN);
    check_picture(GifFileDataToPicture(file, static_cast<DWORD>(gif.size()), kCaps),
                  "GifFileDataToPicture");
    CloseHandle(file);

    Case missing("missing files give empty pictures");
    const std::string nowhere = scratch_file("missing.gif");
    LoadedPicture no_gif(vek_LoadGif(nowhere.c_str(), kCaps));
    LoadedPicture no_bitmap(vek_LoadBitmap(nowhere.c_str(), kCaps));
    // With a display up, a failed load still returns a picture, so callers must look at Surface
    // and not just at the pointer. Without a display the pointer itself is null, as
    // loader_last_errors checks.
    CHECK(no_gif.get() && !no_gif->Surface);
    CHECK(no_bitmap.get() && !no_bitmap->Surface);
  }
}

// After a failed load GetLastError names the cause, on Windows as on the platform; the
// Win32 codes have the system's texts.
WIN_GROUP(loader_last_errors) {
  const std::string gif = scratch_file("last_error.gif");
  write_file(gif, gif_test::GifWriter(2, 2, {0, 0, 0, 255, 255, 255})
                      .image(2, 2, {0, 1, 1, 0}, 2)
                      .trailer()
                      .data());
  Bytes cut = read_file(gif);
  // The cut takes the trailer and the end of the image data with it, so the file still opens as a
  // GIF but can't be decoded to its end.
  cut.resize(cut.size() - 6);
  const std::string short_gif = scratch_file("last_error_short.gif");
  write_file(short_gif, cut);
  const std::string missing = scratch_file("last_error_missing.bmp");
  // An earlier run may have left a file of this name, and the case needs it absent.
  DeleteFileA(missing.c_str());
  // The buffer starts zeroed, so a code without a system text comes back as an empty string.
  // Inserts are ignored because no arguments are passed for them.
  const auto text_of = [](DWORD error) {
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    return std::string(text);
  };
  {
    Case before("before a mode is set");
    end_display();
    SetLastError(0);
    // The file exists but is no bitmap. ERROR_NOT_READY here, against ERROR_BAD_FORMAT for the
    // same file below, shows that the missing mode is reported ahead of the format.
    LoadedPicture none(vek_LoadBitmap(gif.c_str(), kCaps));
    CHECK(none.get() == nullptr);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
    CHECK(!text_of(GetLastError()).empty());
  }
  ExclusiveDisplay display(16);
  REQUIRE(display.ready());
  struct Row {
    const char* what;
    std::string file;
    bool bitmap_loader;
    DWORD error;
  };
  const Row rows[] = {
      {"a missing file", missing, true, ERROR_FILE_NOT_FOUND},
      {"a GIF given to the bitmap loader", gif, true, ERROR_BAD_FORMAT},
      {"a GIF cut short", short_gif, false, ERROR_INVALID_DATA},
  };
  for (const Row& row : rows) {
    Case c(row.what);
    // Clears what earlier calls left, so the code checked below comes from this load.
    SetLastError(0);
    LoadedPicture picture(row.bitmap_loader ? vek_LoadBitmap(row.file.c_str(), kCaps)
                                            : vek_LoadGif(row.file.c_str(), kCaps));
    CHECK(picture.get() && !picture->Surface);
    CHECK_EQ(GetLastError(), row.error);
    CHECK(!text_of(GetLastError()).empty());
  }
}

// A GDI bitmap made by the host: its top-left width x height goes into the picture.
WIN_GROUP(hbitmap_loader) {
  // Values are 0x00RRGGBB. The fourth column lies outside the 3 x 2 asked for, so its colours must
  // not reach the picture.
  const uint32_t colours[2][4] = {{0xFF0000, 0x00FF00, 0x0000FF, 0x808080},
                                  {0x123456, 0xFFFFFF, 0x000000, 0xC08040}};
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = -2;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  REQUIRE(bitmap && bits);
  // At 32 bits a row of four pixels takes 16 bytes and needs no padding, so the array has the same
  // shape as the bitmap's memory.
  std::memcpy(bits, colours, sizeof colours);
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    LoadedPicture picture(vek_LoadFromHBitmap(bitmap, 3, 2, 12345, kCaps));
    REQUIRE(picture.get() && picture->Surface);
    CHECK_EQ(picture->Rect.right, 3);
    CHECK_EQ(picture->Rect.bottom, 2);
    Image expected(3, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const uint32_t c = colours[y][x];
        expected.at(x, y) = pixel_of_rgb(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, layout);
      }
    }
    Image got = read_image(picture->Surface);
    for (uint32_t& pixel : got.pixels) pixel &= layout.rgb();
    compare_images(got, expected, "picture");
  }
  // Both depths load from this one bitmap, so it must outlive the loop. The bitmap stays the
  // host's to delete, and bits is gone with it.
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace wintest
