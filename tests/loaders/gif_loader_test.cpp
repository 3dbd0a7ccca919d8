// The GIF picture loaders: palettes, stride, extensions, first image only, the prefix
// reader, every failure row, bounded reads of damaged data and the per-thread tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "support/gif_builder.h"
#include "support/library_heap.h"
#include "support/surface_fixture.h"
#include "zoruvu/gif.h"

namespace {

using gif_test::Bytes;
using gif_test::GifWriter;
using namespace zoruvu_test;

// Builds GIF streams in memory, decodes them straight from the bytes or through a file, and checks
// pixels, size and colour key. The two ways report failure differently: GifDataToPicture gives
// null, while vek_LoadGif gives a record without a surface and null only when there is no
// DirectDraw. Faults, call counts and display limits are set through the zp_ functions and outlast
// the call that sets them, so their order within a case matters. Cases about the decoder's
// per-thread block decode in threads of their own, where that block does not exist yet.
const Bytes kFourColours = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

class GifLoaderTest : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    // With 32-bit pixels the colours can be compared as plain RRGGBB values.
    open_display(kXrgb8888);
  }

  // The fixture frees the picture, so cases must not. Null from a failed decode is handed back
  // unchanged.
  tag_vek_Picture* from_data(const Bytes& data) {
    return keep(GifDataToPicture(data.data(), static_cast<DWORD>(data.size()), 0));
  }
  // The prefix goes in front of the GIF bytes, as vek_LoadQEXGif expects it.
  std::string write_file(const Bytes& data, const char* prefix = "") {
    return files_.write(data, ".gif", prefix);
  }
  // The top byte of a 32-bit pixel carries no colour here and is masked off. The picture must have
  // a surface.
  static uint32_t rgb(const tag_vek_Picture* p, int x, int y) {
    return pixel(p->Surface, x, y) & 0xFFFFFF;
  }
  static uint32_t key_of(const tag_vek_Picture* p) { return source_key(p->Surface).dwColorSpaceLowValue; }
};

// Red and green on the top row, blue and white below, so each pixel tells its position.
Bytes two_by_two() { return GifWriter(2, 2, kFourColours).image(2, 2, {0, 1, 2, 3}, 2).trailer().data(); }

TEST_F(GifLoaderTest, GlobalTableColoursAndTopLeftKey) {
  tag_vek_Picture* p = from_data(two_by_two());
  ASSERT_TRUE(p && p->Surface);
  EXPECT_EQ(p->Rect.right, 2);
  EXPECT_EQ(p->Rect.bottom, 2);
  EXPECT_EQ(rgb(p, 0, 0), 0xFF0000u);
  EXPECT_EQ(rgb(p, 1, 0), 0x00FF00u);
  EXPECT_EQ(rgb(p, 0, 1), 0x0000FFu);
  EXPECT_EQ(rgb(p, 1, 1), 0xFFFFFFu);
  EXPECT_EQ(key_of(p), 0xFF0000u);
}

TEST_F(GifLoaderTest, SixteenBitDisplayGetsConvertedColours) {
  // Takes the place of the 32-bit display opened in SetUp.
  open_display(kRgb565);
  tag_vek_Picture* p = from_data(two_by_two());
  ASSERT_TRUE(p && p->Surface);
  // Full red is 31 in the top five bits: 31 << 11 is 0xF800. The key below is in the same 16-bit
  // form.
  EXPECT_EQ(pixel(p->Surface, 0, 0) & 0xFFFF, 0xF800u);
  EXPECT_EQ(pixel(p->Surface, 1, 1) & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(key_of(p), 0xF800u);
}

TEST_F(GifLoaderTest, LocalTableReplacesGlobalAndLeavesTheRestBlack) {
  const Bytes local = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};  // 2 entries
  // Entry 3 of the global table is white, so black in the third pixel shows that the local table
  // replaces the global one whole and does not fall back on it. The stream has no trailer and
  // still loads.
  tag_vek_Picture* p =
      from_data(GifWriter(3, 1, kFourColours).image(3, 1, {0, 1, 3}, 2, false, local).data());
  ASSERT_TRUE(p && p->Surface);
  EXPECT_EQ(rgb(p, 0, 0), 0x102030u);
  EXPECT_EQ(rgb(p, 1, 0), 0x405060u);
  EXPECT_EQ(rgb(p, 2, 0), 0u);  // index 3 lies beyond the local table
}

TEST_F(GifLoaderTest, NoColourTableGivesGreyLevels) {
  // Without a table an index stands for its own grey: 0x80 becomes 0x808080.
  tag_vek_Picture* p = from_data(GifWriter(3, 1, {}, 8).image(3, 1, {0, 0x80, 0xFF}, 8).data());
  ASSERT_TRUE(p && p->Surface);
  EXPECT_EQ(rgb(p, 0, 0), 0u);
  EXPECT_EQ(rgb(p, 1, 0), 0x808080u);
  EXPECT_EQ(rgb(p, 2, 0), 0xFFFFFFu);
}

TEST_F(GifLoaderTest, ExtensionsAreSkippedAndTransparencyIndexIgnored) {
  // The top-left pixel has index 1, the very index the graphic control names as transparent, and
  // must still come out green. A trailer before the image does not end the search; one with
  // nothing after it fails, as DataWithoutImageFails shows.
  tag_vek_Picture* p = from_data(GifWriter(2, 2, kFourColours)
                                     .comment("made by hand")
                                     .graphic_control(1)
                                     .trailer()  // stepped over
                                     .image(2, 2, {1, 0, 2, 3}, 2)
                                     .trailer()
                                     .data());
  ASSERT_TRUE(p && p->Surface);
  EXPECT_EQ(rgb(p, 0, 0), 0x00FF00u);
  EXPECT_EQ(key_of(p), 0x00FF00u);  // the top-left colour, not the GIF's index 1 as such
}

TEST_F(GifLoaderTest, FirstImageOnlyAndWidthFiveUsesStrideEight) {
  // Pixel (x, y) is entry y * 5 + x of the list: (1, 1) is entry 6, index 2, blue. The bitmap's
  // rows are padded from 5 to 8 bytes, so a wrong stride would shift the second row. The second
  // image is all white and would show at (4, 0), where red is expected.
  tag_vek_Picture* p = from_data(GifWriter(5, 2, kFourColours)
                                     .image(5, 2, {0, 1, 2, 3, 0, 3, 2, 1, 0, 3}, 2)
                                     .image(5, 2, Bytes(10, 3), 2)
                                     .trailer()
                                     .data());
  ASSERT_TRUE(p && p->Surface);
  EXPECT_EQ(describe(p->Surface).dwWidth, 5u);
  EXPECT_EQ(rgb(p, 4, 0), 0xFF0000u);
  EXPECT_EQ(rgb(p, 0, 1), 0xFFFFFFu);
  EXPECT_EQ(rgb(p, 4, 1), 0xFFFFFFu);
  EXPECT_EQ(rgb(p, 3, 1), 0xFF0000u);
  EXPECT_EQ(rgb(p, 1, 1), 0x0000FFu);
}

TEST_F(GifLoaderTest, InterlacedImageMatchesPlainOne) {
  Bytes rows;
  // Every row has one index and neighbouring rows differ. Eleven rows reach all four interlace
  // passes: 0 8, then 4, then 2 6 10, then the odd rows. Left in stored order, row 1 would show
  // row 8's red instead of green.
  for (int y = 0; y < 11; ++y) rows.insert(rows.end(), 3, static_cast<uint8_t>(y % 4));
  tag_vek_Picture* plain = from_data(GifWriter(3, 11, kFourColours).image(3, 11, rows, 2).data());
  tag_vek_Picture* laced = from_data(GifWriter(3, 11, kFourColours)
                                         .image(3, 11, gif_test::interlace_rows(rows, 3, 11), 2, true)
                                         .data());
  ASSERT_TRUE(plain && plain->Surface && laced && laced->Surface);
  for (int y = 0; y < 11; ++y) EXPECT_EQ(rgb(laced, 1, y), rgb(plain, 1, y)) << "row " << y;
}

TEST_F(GifLoaderTest, DataWithoutImageFails) {
  // Each case extends its own copy of this writer. The cut at 10 bytes ends inside the 13 bytes of
  // header and screen descriptor. Code size 12 is too large because codes start one bit wider and
  // a GIF code has at most 12 bits. The zero byte stops the search, so the good image after it is
  // not used.
  const GifWriter header(2, 2, kFourColours);
  struct Case {
    const char* name;
    Bytes data;
  } cases[] = {
      {"trailer only", GifWriter(header).trailer().data()},
      {"zero block byte", GifWriter(header).byte(0).image(2, 2, {0, 1, 2, 3}, 2).data()},
      {"nothing after the header", header.data()},
      {"header cut short", Bytes(header.data().begin(), header.data().begin() + 10)},
      {"minimum code size 12", GifWriter(header).image_codes(2, 2, 12, {0, 0, 0}).data()},
      {"empty image", GifWriter(header).image(0, 0, {}, 2).data()},
  };
  // The same bytes go both ways: null from memory, a record without a surface from a file.
  for (const Case& c : cases) {
    EXPECT_EQ(from_data(c.data), nullptr) << c.name;
    tag_vek_Picture* loaded = keep(vek_LoadGif(write_file(c.data).c_str(), 0));
    ASSERT_NE(loaded, nullptr) << c.name;
    EXPECT_EQ(loaded->Surface, nullptr) << c.name;
  }
}

// Code data of clear, index 1, end at minimum code size 2: four bytes for any image size.
Bytes early_ended(int width, int height) {
  // At minimum code size 2 the clear code is 1 << 2 = 4 and the end code 5, and codes start 3 bits
  // wide. The three codes make nine bits, which fit in two data bytes.
  gif_test::CodeWriter codes;
  codes.put(4, 3);
  codes.put(1, 3);
  codes.put(5, 3);
  return GifWriter(width, height, kFourColours).image_codes(width, height, 2, codes.bytes()).data();
}

// An end code before the image is full is success with the rest zero, however large the
// image: the size is bounded by the largest surface, not by what the code data holds.
TEST_F(GifLoaderTest, EarlyEndedImagesLoadAtEverySize) {
  const struct {
    int width, height;
  } sizes[] = {{10, 10}, {150, 150}, {200, 200}, {300, 300}, {640, 480}, {2000, 1}, {1, 8192}};
  // At 640 x 480 one decoded pixel stands for 307200, so the first and last pixels show both the
  // decoded part and the zero fill.
  for (const auto& size : sizes) {
    const Bytes gif = early_ended(size.width, size.height);
    for (bool from_file : {false, true}) {
      tag_vek_Picture* p =
          from_file ? keep(vek_LoadGif(write_file(gif).c_str(), 0)) : from_data(gif);
      ASSERT_TRUE(p && p->Surface) << size.width << "x" << size.height;
      EXPECT_EQ(p->Rect.right, size.width);
      EXPECT_EQ(p->Rect.bottom, size.height);
      EXPECT_EQ(rgb(p, 0, 0), 0x00FF00u);                                 // index 1
      EXPECT_EQ(rgb(p, size.width - 1, size.height - 1), 0xFF0000u);      // index 0
    }
  }
}

// An image larger than the largest surface the display makes is refused before anything
// is allocated for it, at the default 8192 x 8192 and at any other setting.
TEST_F(GifLoaderTest, ImagesBeyondTheLargestSurfaceAreRefusedBeforeAllocating) {
  // Needed for the allocation counts compared below.
  zp_count_calls(1);
  const struct {
    const char* name;
    DWORD max_width, max_height;  // 0: the default
    int width, height;
    bool loads;
  } cases[] = {
      {"a 17 KB file claiming 15116 x 15181", 0, 0, 15116, 15181, false},
      {"default, widest", 0, 0, 8192, 1, true},
      {"default, one column too wide", 0, 0, 8193, 1, false},
      {"default, one row too high", 0, 0, 1, 8193, false},
      {"small display, largest", 100, 50, 100, 50, true},
      {"small display, too wide", 100, 50, 101, 50, false},
      {"small display, too high", 100, 50, 100, 51, false},
  };
  for (const auto& c : cases) {
    // The limits are read back and only those a row names are changed, so they carry over to the
    // rows after it. The rows for the default limits therefore have to come before the small
    // display.
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    if (c.max_width) config.max_surface_width = c.max_width;
    if (c.max_height) config.max_surface_height = c.max_height;
    zp_set_display_config(&config);
    const Bytes gif = early_ended(c.width, c.height);
    // Written before the count is taken, so that only the decode lies between the two readings.
    const std::string file = write_file(gif);
    const long allocations = zp_call_count(ZP_OP_HEAP_ALLOC);
    tag_vek_Picture* p = from_data(gif);
    if (!c.loads) EXPECT_EQ(zp_call_count(ZP_OP_HEAP_ALLOC), allocations) << c.name;
    EXPECT_EQ(p != nullptr, c.loads) << c.name;
    tag_vek_Picture* loaded = keep(vek_LoadGif(file.c_str(), 0));
    ASSERT_NE(loaded, nullptr) << c.name;
    EXPECT_EQ(loaded->Surface != nullptr, c.loads) << c.name;
  }
}

TEST_F(GifLoaderTest, EveryTruncationIsRefusedWithoutReadingOn) {
  // Each prefix is copied into a block of exactly its size, so a read past it is caught.
  Bytes image(40 * 30);
  // Gives the repeating indices 0, 3, 2, 1.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>((i * 7) % 4);
  // No trailer is added, so the stream ends with the image's own data and even the longest prefix
  // lacks something the decoder needs.
  const Bytes full = GifWriter(40, 30, kFourColours).comment("x").image(40, 30, image, 2).data();
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + n);
    // An empty vector may return any pointer, so the empty prefix is passed as a definite null
    // with size 0.
    tag_vek_Picture* p = GifDataToPicture(cut.empty() ? nullptr : cut.data(), static_cast<DWORD>(n), 0);
    EXPECT_EQ(p, nullptr) << "cut at " << n;
    vek_FreePicture(&p);
  }
  // The uncut stream loads, so the refusals above come from the cuts.
  EXPECT_NE(from_data(full), nullptr);
}

TEST_F(GifLoaderTest, CorruptedBytesNeverCrash) {
  // A fixed seed makes every run damage the same bytes, so a crash can be repeated.
  const unsigned seed = 7;
  std::mt19937 random(seed);
  Bytes image(24 * 24);
  for (auto& b : image) b = static_cast<uint8_t>(random() % 16);
  const Bytes full = GifWriter(24, 24).image(24, 24, image, 4, true).data();
  for (int round = 0; round < 2000; ++round) {
    Bytes bad = full;
    const int flips = 1 + static_cast<int>(random() % 4);
    // Positions may repeat and a new byte may equal the old one, so a round changes at most four
    // bytes and sometimes none.
    for (int i = 0; i < flips; ++i) bad[random() % bad.size()] = static_cast<uint8_t>(random());
    // The result is not checked, since damaged data may still decode to a picture; only getting
    // through the call and the free counts.
    tag_vek_Picture* p = GifDataToPicture(bad.data(), static_cast<DWORD>(bad.size()), 0);
    vek_FreePicture(&p);
  }
  SUCCEED() << "seed " << seed;
}

TEST_F(GifLoaderTest, FilesAndPrefix) {
  const Bytes gif = two_by_two();
  tag_vek_Picture* plain = keep(vek_LoadGif(write_file(gif).c_str(), 0));
  ASSERT_TRUE(plain && plain->Surface);
  EXPECT_EQ(rgb(plain, 1, 0), 0x00FF00u);

  tag_vek_Picture* prefixed = keep(vek_LoadQEXGif(write_file(gif, "QEX").c_str(), 0));
  ASSERT_TRUE(prefixed && prefixed->Surface);
  EXPECT_EQ(rgb(prefixed, 1, 1), 0xFFFFFFu);

  // Without a prefix every field is read three bytes on: the same as decoding from byte 3.
  tag_vek_Picture* shifted = keep(vek_LoadQEXGif(write_file(gif).c_str(), 0));
  ASSERT_NE(shifted, nullptr);
  const Bytes from_fourth(gif.begin() + 3, gif.end());
  // Only success or failure is compared, with the memory loader given the same bytes from the
  // fourth on.
  EXPECT_EQ(shifted->Surface != nullptr, from_data(from_fourth) != nullptr);

  // The file is two bytes long, shorter than the prefix itself: the result is a record without a
  // surface, not null.
  tag_vek_Picture* tiny = keep(vek_LoadQEXGif(write_file({}, "QE").c_str(), 0));
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->Surface, nullptr);
}

TEST_F(GifLoaderTest, MissingFileAndMissingDirectDraw) {
  const std::string missing = ::testing::TempDir() + "no_such_file.gif";
  // For a missing file the two loaders differ: vek_LoadGif gives an empty record, vek_LoadQEXGif
  // null.
  tag_vek_Picture* empty = keep(vek_LoadGif(missing.c_str(), 0));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Surface, nullptr);
  EXPECT_EQ(vek_LoadQEXGif(missing.c_str(), 0), nullptr);

  // The file exists and is a good GIF, so null after the display is closed can only come from the
  // missing DirectDraw.
  const std::string present = write_file(two_by_two());
  close_display();
  EXPECT_EQ(vek_LoadGif(present.c_str(), 0), nullptr);
  EXPECT_EQ(vek_LoadQEXGif(present.c_str(), 0), nullptr);
}

TEST_F(GifLoaderTest, PlatformFailures) {
  const Bytes gif = two_by_two();
  const std::string file = write_file(gif);
  struct Case {
    const char* name;
    ZpOperation op;
    int skip;
  } cases[] = {
      {"CreateSurface", ZP_OP_CREATE_SURFACE, 0},
      {"GetDC", ZP_OP_GET_DC, 0},
      {"short read", ZP_OP_READ_FILE, 0},
  };
  for (const Case& c : cases) {
    // Decoding from memory reads no file, so a read fault would go unused there.
    if (c.op != ZP_OP_READ_FILE) {
      zp_fail_next(c.op, 0, 1);
      EXPECT_EQ(from_data(gif), nullptr) << c.name;
      zp_clear_faults(c.op);
    }
    // Set again because the fault is for one call only and was meant for the load from memory.
    zp_fail_next(c.op, 0, 1);
    tag_vek_Picture* p = keep(vek_LoadGif(file.c_str(), 0));
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Surface, nullptr) << c.name;
    zp_clear_faults(c.op);
  }
  // A failed lock while keying leaves the picture with its surface and no key.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  // The lock is needed to read the top-left colour for the key, not to draw the image, so the
  // decode still succeeds.
  tag_vek_Picture* unkeyed = from_data(gif);
  ASSERT_TRUE(unkeyed && unkeyed->Surface);
  DDCOLORKEY key;
  EXPECT_NE(unkeyed->Surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
}

// Every heap allocation a load makes fails in turn, each in a thread of its own so that
// the thread's decoder block is made (and can fail) every time. Each block is one the load
// needs, so a failure gives no picture, and nothing is left in the library's heap once the
// thread has ended.
TEST_F(GifLoaderTest, EveryHeapFailureIsHandled) {
  // Lets the trials below count their heap allocations.
  zp_count_calls(1);
  // Pixel i has index i % 4, and the width of 5 brings in padded rows.
  const Bytes gif = GifWriter(5, 3, kFourColours).image(5, 3, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}, 2).data();
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  struct Trial {
    long allocations = 0;
    bool loaded = false;
    bool exact = false;  // loaded with every pixel right
  };
  auto load_in_a_thread = [&](int failing) {
    Trial trial;
    // The thread is joined before the trial is returned, so the results it writes by reference are
    // complete.
    std::thread([&] {
      // A negative number stands for a run without a fault.
      if (failing >= 0) zp_fail_next(ZP_OP_HEAP_ALLOC, failing, 1);
      const long before = zp_call_count(ZP_OP_HEAP_ALLOC);
      tag_vek_Picture* p = GifDataToPicture(gif.data(), static_cast<DWORD>(gif.size()), 0);
      trial.allocations = zp_call_count(ZP_OP_HEAP_ALLOC) - before;
      // The count is already taken and the fault is cleared here, so that checking and freeing the
      // picture cannot meet it.
      zp_clear_faults(ZP_OP_HEAP_ALLOC);
      trial.loaded = p != nullptr;
      if (p && p->Surface) {
        trial.exact = true;
        // Pixel 6, for example, lies at (1, 1) and has index 2, blue.
        for (int i = 0; i < 15; ++i) trial.exact &= rgb(p, i % 5, i / 5) == colours[i % 4];
      }
      // Freed inside the thread; after the join its decoder block is gone too, and the heap can be
      // compared with the start.
      vek_FreePicture(&p);
    }).join();
    return trial;
  };
  const size_t blocks = library_heap_blocks();
  // The undisturbed load tells how many allocations there are, and the loop below fails each of
  // them once.
  const Trial normal = load_in_a_thread(-1);
  ASSERT_TRUE(normal.loaded && normal.exact);
  ASSERT_GE(normal.allocations, 4) << "palette, bitmap header, pixels, code data, decoder block";
  EXPECT_EQ(library_heap_blocks(), blocks);
  for (int failing = 0; failing < normal.allocations; ++failing) {
    const Trial trial = load_in_a_thread(failing);
    // The failing call was reached: the load made at least that many allocations.
    EXPECT_GT(trial.allocations, failing) << "allocation " << failing;
    EXPECT_FALSE(trial.loaded) << "allocation " << failing;
    EXPECT_EQ(library_heap_blocks(), blocks) << "allocation " << failing;
  }
}

TEST_F(GifLoaderTest, DecoderTablesAreMadeOncePerThread) {
  zp_count_calls(1);
  const Bytes gif = two_by_two();
  // Both decodes run in the calling thread, and the pictures are freed only after both counts are
  // taken.
  auto allocations_of_two_decodes = [&](long* first, long* second) {
    long before = zp_call_count(ZP_OP_HEAP_ALLOC);
    tag_vek_Picture* a = GifDataToPicture(gif.data(), static_cast<DWORD>(gif.size()), 0);
    *first = zp_call_count(ZP_OP_HEAP_ALLOC) - before;
    before = zp_call_count(ZP_OP_HEAP_ALLOC);
    tag_vek_Picture* b = GifDataToPicture(gif.data(), static_cast<DWORD>(gif.size()), 0);
    *second = zp_call_count(ZP_OP_HEAP_ALLOC) - before;
    EXPECT_TRUE(a && b);
    vek_FreePicture(&a);
    vek_FreePicture(&b);
  };
  long first = 0, second = 0;
  // The test's own thread may already have a decoder block from an earlier case; a new thread has
  // none.
  std::thread worker([&] { allocations_of_two_decodes(&first, &second); });
  worker.join();
  // If a decode needs n allocations of its own, the first makes n + 1 with the block and the
  // second n.
  EXPECT_EQ(first, second + 1);  // the second decode reuses the thread's block
  // A new thread makes its own block again.
  std::thread another([&] { allocations_of_two_decodes(&first, &second); });
  another.join();
  EXPECT_EQ(first, second + 1);
}

}  // namespace
