// The edge builders that need no mask file and the editor pictures, through ZORUVU.dll at
// 16 and 32 bits: automatic amendment and muting of a black block, edges from a mask
// picture, imported lists, the editor loaders with their kept bytes, editor edging from a
// mask file's rectangle, both free functions and the editor record's layout.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display_session.h"
#include "harness.h"
#include "support/bmp_builder.h"
#include "support/edge_records.h"
#include "support/gif_builder.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
// The editor fields follow the plain picture in steps of one pointer, SourceSize included, as
// padding fills its slot on 64-bit. At 32 bits ImportAlpha starts 16 bytes after the base and ends
// at 20.
constexpr size_t P = sizeof(void*);
static_assert(offsetof(tag_vek_Picture_Editor, SourceSize) == sizeof(tag_vek_Picture));
static_assert(offsetof(tag_vek_Picture_Editor, SourceData) == sizeof(tag_vek_Picture) + P);
static_assert(offsetof(tag_vek_Picture_Editor, ImportCount) == sizeof(tag_vek_Picture) + 2 * P);
static_assert(offsetof(tag_vek_Picture_Editor, ImportPoints) == sizeof(tag_vek_Picture) + 3 * P);
static_assert(offsetof(tag_vek_Picture_Editor, ImportAlpha) == sizeof(tag_vek_Picture) + 4 * P);
static_assert(P != 4 || sizeof(tag_vek_Picture_Editor) == 80, "the 32-bit editor record");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using zoruvu_test::EdgeRecord;
using zoruvu_test::edge_records;

// A 5 x 4 black block inside a frame of the key colour (white).
Image black_block(const PixelLayout& layout) {
  // layout.rgb() sets all channel bits, which is the white key. The frame is one pixel wide,
  // leaving 5 x 4 = 20 black pixels at x 1 to 5 and y 1 to 4.
  Image image(7, 6, layout.rgb());
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 5; ++x) image.at(x, y) = 0;
  return image;
}

// A file that cannot be opened is passed over silently; the loader checks that read it then fail
// instead.
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Copies the bytes the editor picture kept, so they can be compared with the whole input.
// SourceData must hold SourceSize bytes.
std::vector<uint8_t> source_of(const tag_vek_Picture_Editor* p) {
  return std::vector<uint8_t>(p->SourceData, p->SourceData + p->SourceSize);
}

WIN_GROUP(edge_outline_builders) {
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    // Declared ahead of the pictures, so it is destroyed after them: end_display runs only once
    // they have left scope, at the end of each depth's pass.
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    const Image block = black_block(layout);
    {
      Case c("EdgingAmend");
      HostPicture picture(block);
      REQUIRE(picture.ok());
      picture->EdgingAmend();
      const std::vector<EdgeRecord> records = edge_records(*picture.get());
      // The outline of a 5 x 4 block: 2 * (5 + 4) - 4 = 14, with each corner recorded once though
      // two sides meet there.
      REQUIRE(records.size() == 14u);
      for (const EdgeRecord& r : records) {
        // Each side is a run open at both ends: the corners get 256, the rest 128.
        const bool corner = (r.x == 1 || r.x == 5) && (r.y == 1 || r.y == 4);
        CHECK_EQ(r.alpha, corner ? 256u : 128u);
        CHECK_EQ(r.colour(), 0u);
      }
      // The expected picture is the block with its outline turned to the key, leaving the inner 3
      // x 2 pixels black.
      Image edged = block;
      for (const EdgeRecord& r : records) edged.at(r.x, r.y) = layout.rgb();
      compare_images(read_image(picture->Surface), edged, "edge pixels cleared to the key");
      // Amending a picture that already has edges must not add a second ring, and a single
      // UnEdgingScan must still bring back the original block.
      picture->EdgingAmend();
      CHECK_EQ(picture->EdgeCount, 14u);
      picture->UnEdgingScan();
      compare_images(read_image(picture->Surface), block, "undone");
    }
    {
      Case c("EdgingMute");
      HostPicture picture(block);
      // A band one pixel wide covers the same 14 pixels as the amendment, but with alpha 256
      // throughout, not only at the corners.
      picture->EdgingMute(1);
      const std::vector<EdgeRecord> records = edge_records(*picture.get());
      CHECK_EQ(records.size(), 14u);
      for (const EdgeRecord& r : records) CHECK_EQ(r.alpha, 256u);
      // Called on the picture that already has edges. Two rows from the top and two from the
      // bottom meet in a block four rows high, so all 20 pixels are recorded.
      picture->EdgingMute(2);
      CHECK_EQ(picture->EdgeCount, 20u);  // the band of 2 covers the whole block
    }
  }
}

WIN_GROUP(edge_mask_pictures_and_imports) {
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    // The coverage channel: green at 16 bits, blue at 32. Full, half, none.
    const uint32_t full = depth == 16 ? layout.green : layout.blue;
    const bool rgb565 = layout.green == 0x07E0;
    // The top bit of green: 0x0400 is level 32 of 63 in 565, and 0x0200 is level 16 of 31 in 555.
    // The expected alpha therefore depends on the layout: 126, 124, or 128 from the 8-bit blue
    // channel.
    const uint32_t half = depth == 16 ? (rgb565 ? 0x0400u : 0x0200u) : 0x80u;
    const uint32_t half_alpha = depth == 16 ? (rgb565 ? 126u : 124u) : 128u;
    Image mask_image(3, 1);
    mask_image.at(0, 0) = full;
    mask_image.at(1, 0) = half;
    mask_image.at(2, 0) = 0;
    HostPicture mask(mask_image);
    const Image colours = pattern(3, 1, layout, 5);
    for (bool normal : {false, true}) {
      Case c(normal ? "EdgingAlpha2_Normal" : "EdgingAlpha2");
      // A fresh copy for each variant, because the builders change the picture's pixels; the mask
      // is shared.
      HostPicture picture(colours);
      REQUIRE(mask.ok() && picture.ok());
      CHECK_EQ(normal ? picture->EdgingAlpha2_Normal(mask.get()) : picture->EdgingAlpha2(mask.get()), 1);
      // Only the half-covered pixel becomes a record, and its place in the surface is cleared to
      // 0. The fully covered pixel stays as it was, and the uncovered one is cleared without a
      // record.
      const std::vector<EdgeRecord> records = edge_records(*picture.get());
      REQUIRE(records.size() == 1u);
      CHECK_EQ(records[0].x, 1);
      CHECK_EQ(records[0].alpha, half_alpha);
      if (!normal) CHECK_EQ(records[0].colour(), colours.at(1, 0));
      const Image after = read_image(picture->Surface);
      CHECK_EQ(after.at(0, 0), colours.at(0, 0));
      CHECK_EQ(after.at(1, 0), 0u);
      CHECK_EQ(after.at(2, 0), 0u);
    }
    {
      Case c("FillAlpha0");
      HostPicture picture(colours);
      // Writes the given pixel value only where the mask has no coverage; half coverage is enough
      // to keep a pixel.
      CHECK_EQ(picture->FillAlpha0(mask.get(), 0x1234), 1);
      const Image after = read_image(picture->Surface);
      CHECK_EQ(after.at(0, 0), colours.at(0, 0));
      CHECK_EQ(after.at(1, 0), colours.at(1, 0));
      CHECK_EQ(after.at(2, 0), 0x1234u);
    }
    {
      Case c("EdgingAlpha_Import");
      HostPicture picture(colours);
      // Here a value of 0 makes a record with alpha 256 and clears the pixel, while 255 leaves the
      // pixel alone and makes no record. The point 7, 7 lies outside the 3 x 1 picture and must be
      // skipped, so three points give one record.
      POINT points[] = {{0, 0}, {1, 0}, {7, 7}};
      unsigned char coverage[] = {0, 255, 10};
      CHECK_EQ(picture->EdgingAlpha_Import(points, coverage, 3), 1);
      const std::vector<EdgeRecord> records = edge_records(*picture.get());
      REQUIRE(records.size() == 1u);
      CHECK_EQ(records[0].alpha, 256u);
      CHECK_EQ(records[0].colour(), colours.at(0, 0));
      const Image after = read_image(picture->Surface);
      CHECK_EQ(after.at(0, 0), 0u);
      CHECK_EQ(after.at(1, 0), colours.at(1, 0));
    }
  }
}

WIN_GROUP(editor_pictures) {
  ExclusiveDisplay display(32);
  REQUIRE(display.ready());
  const gif_test::Bytes palette = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  const gif_test::Bytes gif = gif_test::GifWriter(3, 2, palette).image(3, 2, {0, 1, 2, 3, 2, 1}, 2).trailer().data();
  const std::vector<uint8_t> bmp = bmp_test::make_bmp(2, 2, 24, {{0x102030, 0x405060}, {0x708090, 0xA0B0C0}});
  const std::string gif_path = scratch_file("editor.gif");
  const std::string bmp_path = scratch_file("editor.bmp");
  write_bytes(gif_path, gif);
  write_bytes(bmp_path, bmp);

  // Takes over the loaded picture: it checks the size, that the kept bytes equal the whole input
  // and that no import is recorded yet, then frees it. The free function must also null the
  // pointer it is given.
  auto check_loaded = [](tag_vek_Picture_Editor* p, const std::vector<uint8_t>& bytes, int w, int h, const char* name) {
    Case c(name);
    CHECK(p != nullptr);
    if (!p) return;
    CHECK(p->Surface != nullptr);
    CHECK_EQ(p->Rect.right, w);
    CHECK_EQ(p->Rect.bottom, h);
    CHECK(source_of(p) == bytes);
    CHECK_EQ(p->ImportCount, 0u);
    vek_FreePicture_Editor(&p);
    CHECK(p == nullptr);
  };
  check_loaded(GifDataToPicture_Editor(gif.data(), static_cast<DWORD>(gif.size()), 0), gif, 3, 2, "GifDataToPicture_Editor");
  check_loaded(vek_LoadGif_Editor(gif_path.c_str(), 0), gif, 3, 2, "vek_LoadGif_Editor");
  check_loaded(vek_BitmapDataToPicture_Editor(bmp.data(), static_cast<DWORD>(bmp.size()), 0), bmp, 2, 2,
               "vek_BitmapDataToPicture_Editor");
  check_loaded(vek_LoadPicture_Editor(bmp_path.c_str(), 0), bmp, 2, 2, "vek_LoadPicture_Editor");
  // The handle loaders get an open file and a byte count. Each file is opened anew, so reading
  // starts at offset 0, and the handle is closed here after the load.
  HANDLE file = CreateFileA(gif_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  check_loaded(GifFileDataToPicture_Editor(file, static_cast<DWORD>(gif.size()), 0), gif, 3, 2,
               "GifFileDataToPicture_Editor");
  CloseHandle(file);
  file = CreateFileA(bmp_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  check_loaded(FileDataToPicture_Editor(file, static_cast<DWORD>(bmp.size()), 0), bmp, 2, 2, "FileDataToPicture_Editor");
  CloseHandle(file);
  CHECK(vek_LoadGif_Editor(scratch_file("missing.gif").c_str(), 0) == nullptr);

  {
    Case c("EdgingAlpha_Import_Editor, then freed as a plain picture");
    tag_vek_Picture_Editor* p = GifDataToPicture_Editor(gif.data(), static_cast<DWORD>(gif.size()), 0);
    REQUIRE(p && p->Surface);
    POINT points[] = {{1, 0}, {2, 1}};
    unsigned char coverage[] = {100, 200};
    CHECK_EQ(p->EdgingAlpha_Import_Editor(points, coverage, 2), 1);
    CHECK_EQ(p->EdgeCount, 2u);
    CHECK_EQ(p->ImportCount, 2u);
    // The import must keep its own copies, since the caller's arrays are locals that may go away
    // before the picture does.
    CHECK(p->ImportPoints != points && p->ImportPoints[1].x == 2 && p->ImportAlpha[0] == 100);
    // Passes the picture's own lists back in, so the old arrays must stay readable until the new
    // copies are made. The counts stay at 2 and do not grow to 4.
    CHECK_EQ(p->EdgingAlpha_Import_Editor(p->ImportPoints, p->ImportAlpha, p->ImportCount), 1);
    CHECK_EQ(p->EdgeCount, 2u);
    // The plain free function gets an editor record through a base pointer. It nulls only `plain`;
    // `p` still holds the old address and must not be used afterwards.
    tag_vek_Picture* plain = p;
    vek_FreePicture(&plain);
    CHECK(plain == nullptr);
  }
  {
    Case c("EdgingAlpha_Editor");
    // A 6 x 6 mask without a colour table (index i is grey i): 128 inside {2, 1, 5, 4}.
    gif_test::Bytes values(36, 0);
    // The rectangle's right and bottom are exclusive: x runs 2 to 4 and y 1 to 3. Everything
    // outside stays 0, so a mask read from the wrong origin shows up in the alpha of the first
    // record.
    for (int y = 1; y < 4; ++y)
      for (int x = 2; x < 5; ++x) values[y * 6 + x] = 128;
    const std::string mask_path = scratch_file("editor_mask.gif");
    write_bytes(mask_path, gif_test::GifWriter(6, 6, {}, 8).image(6, 6, values).trailer().data());
    tag_vek_Picture_Editor* p = vek_LoadGif_Editor(gif_path.c_str(), 0);
    REQUIRE(p && p->Surface);
    RECT rect = {2, 1, 5, 4};
    // The method takes a writable path, so it gets a copy of the constant string.
    std::string path = mask_path;
    CHECK_EQ(p->EdgingAlpha_Editor(&path[0], &rect), 1);
    CHECK_EQ(p->EdgeCount, 6u);  // the 3 x 2 picture takes 3 x 2 of the 3 x 3 rectangle
    CHECK_EQ(p->ImportCount, 6u);
    const std::vector<EdgeRecord> records = edge_records(*p);
    // Records are in picture coordinates: mask pixel 2, 1 lands at 0, 0.
    REQUIRE(!records.empty());
    CHECK_EQ(records[0].x, 0);
    CHECK_EQ(records[0].y, 0);
    CHECK_EQ(records[0].alpha, 128u);
    vek_FreePicture_Editor(&p);
  }
  // Freeing through a pointer that is already null must be accepted.
  tag_vek_Picture_Editor* none = nullptr;
  vek_FreePicture_Editor(&none);
}

}  // namespace
}  // namespace wintest
