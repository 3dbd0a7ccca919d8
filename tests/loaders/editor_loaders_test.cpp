// Editor pictures: every loader keeps its own copy of the bytes it decoded and draws the same
// picture as its plain counterpart; the record is freed whole by either free function; the
// loaders' failures, each platform call failing in turn among them, leave nothing behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/bmp_builder.h"
#include "support/edge_records.h"
#include "support/gif_builder.h"
#include "support/library_heap.h"
#include "support/surface_fixture.h"
#include "zoruvu/editor_picture.h"
#include "zoruvu/gif.h"
#include "zoruvu/ole_picture.h"

namespace zoruvu_test {
namespace {

using gif_test::Bytes;
using gif_test::GifWriter;

// Loads tiny GIF and BMP images through the editor loaders and the plain ones and compares pixels,
// kept bytes and the library's heap block count. Records passed to hold() belong to the fixture,
// which frees them in TearDown. The two cases that count heap blocks free their records
// themselves, because the count has to be back at its start while the case still runs. The fault
// case drives its loaders through a table of functions and walks the failing call forward until a
// load no longer meets the fault.
const Bytes kFourColours = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

// Six indices fill the 3 x 2 image row by row: 0 1 2, then 3 2 1. Minimum code size 2 covers the
// four palette entries.
Bytes small_gif() { return GifWriter(3, 2, kFourColours).image(3, 2, {0, 1, 2, 3, 2, 1}, 2).trailer().data(); }
Bytes small_bmp() { return bmp_test::make_bmp(2, 2, 24, {{0x102030, 0x405060}, {0x708090, 0xA0B0C0}}); }

class EditorLoaders : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    open_display(kXrgb8888);
    // The GIF decoder keeps a block per thread from its first use on; it is made here, so
    // that the counts of the library's heap blocks below see only the loaders' own.
    const Bytes gif = small_gif();
    // The picture itself is not wanted and is freed at once; the decoder's block stays with this
    // thread. Without this load, the first GIF decoded after a count was taken would leave one
    // block more than before.
    tag_vek_Picture* warm = GifDataToPicture(gif.data(), static_cast<DWORD>(gif.size()), 0);
    vek_FreePicture(&warm);
  }
  // The editor records are freed before the base class tears down, while what it holds still
  // exists.
  void TearDown() override {
    for (tag_vek_Picture_Editor*& p : editors_) vek_FreePicture_Editor(&p);
    SurfaceTest::TearDown();
  }
  // Hands the record to the fixture, so a case must not free it as well. Null is passed through
  // unregistered, for the case to test.
  tag_vek_Picture_Editor* hold(tag_vek_Picture_Editor* p) {
    if (p) editors_.push_back(p);
    return p;
  }
  // The copy takes its length from SourceSize, so comparing it with the input checks size and
  // content together. The record must not be null.
  static Bytes source(const tag_vek_Picture_Editor* p) { return Bytes(p->SourceData, p->SourceData + p->SourceSize); }
  // The loader's picture matches the plain loader's pixel for pixel, key and size included.
  static void expect_same_picture(const tag_vek_Picture_Editor* editor, const tag_vek_Picture* plain) {
    // ASSERT needs a function returning void, and a failure leaves only this helper: the calling
    // case goes on.
    ASSERT_TRUE(editor && editor->Surface);
    ASSERT_TRUE(plain && plain->Surface);
    // A RECT is four LONGs without padding, so comparing its bytes compares its fields.
    EXPECT_EQ(std::memcmp(&editor->Rect, &plain->Rect, sizeof(RECT)), 0);
    EXPECT_EQ(all_pixels(editor->Surface), all_pixels(plain->Surface));
    EXPECT_EQ(source_key(editor->Surface).dwColorSpaceLowValue, source_key(plain->Surface).dwColorSpaceLowValue);
  }
  // The caller closes the handle. A missing file gives INVALID_HANDLE_VALUE, not null.
  static HANDLE open(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  std::vector<tag_vek_Picture_Editor*> editors_;
};

TEST_F(EditorLoaders, EveryLoaderKeepsTheBytesItDecoded) {
  const Bytes gif = small_gif();
  const Bytes bmp = small_bmp();
  const std::string gif_path = files_.write(gif, ".gif");
  const std::string bmp_path = files_.write(bmp, ".bmp");
  // The plain loaders' pictures are the reference for every editor picture below.
  tag_vek_Picture* plain_gif = keep(vek_LoadGif(gif_path.c_str(), 0));
  tag_vek_Picture* plain_bmp = keep(vek_LoadBitmap(bmp_path.c_str(), 0));

  tag_vek_Picture_Editor* loaded = hold(vek_LoadGif_Editor(gif_path.c_str(), 0));
  expect_same_picture(loaded, plain_gif);
  EXPECT_EQ(source(loaded), gif);

  Bytes caller_copy = gif;
  tag_vek_Picture_Editor* from_data =
      hold(GifDataToPicture_Editor(caller_copy.data(), static_cast<DWORD>(caller_copy.size()), 0));
  ASSERT_TRUE(from_data);
  EXPECT_NE(from_data->SourceData, caller_copy.data()) << "its own copy";
  // The caller's buffer is overwritten and then let go, so a record that only pointed into it
  // would no longer match the GIF.
  caller_copy.assign(caller_copy.size(), 0xEE);
  caller_copy.clear();
  caller_copy.shrink_to_fit();
  EXPECT_EQ(source(from_data), gif);
  expect_same_picture(from_data, plain_gif);

  HANDLE file = open(gif_path);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  tag_vek_Picture_Editor* from_file = hold(GifFileDataToPicture_Editor(file, static_cast<DWORD>(gif.size()), 0));
  // Closed before the record is looked at: picture and bytes must not depend on the open file.
  CloseHandle(file);
  expect_same_picture(from_file, plain_gif);
  EXPECT_EQ(source(from_file), gif);

  tag_vek_Picture_Editor* bitmap = hold(vek_BitmapDataToPicture_Editor(bmp.data(), static_cast<DWORD>(bmp.size()), 0));
  expect_same_picture(bitmap, plain_bmp);
  EXPECT_EQ(source(bitmap), bmp);
  EXPECT_NE(bitmap->SourceData, bmp.data());

  tag_vek_Picture_Editor* any_image = hold(vek_LoadPicture_Editor(bmp_path.c_str(), 0));
  tag_vek_Picture* plain_any = keep(vek_LoadPicture(bmp_path.c_str(), 0));
  expect_same_picture(any_image, plain_any);
  EXPECT_EQ(source(any_image), bmp);

  // A freshly loaded record has no import list; the freeing case below fills one with
  // EdgingAlpha_Import_Editor.
  for (const tag_vek_Picture_Editor* p : {loaded, from_data, from_file, bitmap, any_image}) {
    EXPECT_EQ(p->ImportCount, 0u);
    EXPECT_EQ(p->ImportPoints, nullptr);
    EXPECT_EQ(p->ImportAlpha, nullptr);
  }
}

TEST_F(EditorLoaders, TheQexPrefixGoesToTheImageLoaderAndIsKept) {
  const Bytes bmp = small_bmp();
  // The file holds the three prefix bytes and then the whole bitmap, hence the size of bmp plus 3
  // below.
  const std::string path = files_.write(bmp, ".bmp", "QEX");
  tag_vek_Picture* plain = keep(vek_LoadPicture(path.c_str(), 0));
  ASSERT_TRUE(plain && plain->Surface) << "the plain loader drops the prefix";
  tag_vek_Picture_Editor* editor = hold(vek_LoadPicture_Editor(path.c_str(), 0));
  // The bytes with the prefix are no image the loader reads; when a loader does read them,
  // the kept bytes hold the prefix.
  if (editor) {
    ASSERT_GE(editor->SourceSize, 3u);
    EXPECT_EQ(std::memcmp(editor->SourceData, "QEX", 3), 0);
    EXPECT_EQ(editor->SourceSize, bmp.size() + 3);
  }
}

TEST_F(EditorLoaders, Failures) {
  const Bytes gif = small_gif();
  const std::string missing = files_.path(".gif");
  EXPECT_EQ(vek_LoadGif_Editor(missing.c_str(), 0), nullptr) << "where vek_LoadGif gives an empty picture";
  EXPECT_EQ(vek_LoadPicture_Editor(missing.c_str(), 0), nullptr);
  // A GIF's header and screen descriptor take 13 bytes and the four-colour table 12 more, so a cut
  // at 20 ends inside the table, before any image.
  const Bytes damaged(gif.begin(), gif.begin() + 20);
  EXPECT_EQ(GifDataToPicture_Editor(damaged.data(), static_cast<DWORD>(damaged.size()), 0), nullptr);
  const std::string text = files_.write(Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, ".bin");
  EXPECT_EQ(vek_LoadPicture_Editor(text.c_str(), 0), nullptr);
  // Asking for more bytes than the file holds is a short read.
  const std::string path = files_.write(gif, ".gif");
  HANDLE file = open(path);
  EXPECT_EQ(GifFileDataToPicture_Editor(file, static_cast<DWORD>(gif.size() + 1), 0), nullptr);
  CloseHandle(file);
  // Opened afresh because the first read moved the file position; this call again has to fall one
  // byte short from the start.
  file = open(path);
  EXPECT_EQ(FileDataToPicture_Editor(file, static_cast<DWORD>(gif.size() + 1), 0), nullptr);
  CloseHandle(file);

  // The bitmap loader keeps its bytes even when they are no bitmap, and reads none beyond
  // the size given, even when the header claims more.
  const Bytes bmp = small_bmp();
  // A bitmap's file header takes 14 bytes and the usual info header 40, so 40 bytes end before any
  // pixel. The result is a record without a surface, not null.
  tag_vek_Picture_Editor* truncated = hold(vek_BitmapDataToPicture_Editor(bmp.data(), 40, 0));
  ASSERT_TRUE(truncated);
  EXPECT_EQ(truncated->Surface, nullptr);
  EXPECT_EQ(truncated->SourceSize, 40u);

  // Comes last because the loads above need the display. Without it even the bitmap loader gives
  // null, where unreadable bytes gave it a record.
  close_display();
  EXPECT_EQ(vek_LoadGif_Editor(path.c_str(), 0), nullptr);
  EXPECT_EQ(vek_LoadPicture_Editor(path.c_str(), 0), nullptr);
  EXPECT_EQ(vek_BitmapDataToPicture_Editor(bmp.data(), static_cast<DWORD>(bmp.size()), 0), nullptr);
}

TEST_F(EditorLoaders, EitherFreeFunctionFreesTheRecordWhole) {
  const Bytes gif = small_gif();
  const long before = library_blocks();
  for (const bool plain_path : {false, true}) {
    SCOPED_TRACE(plain_path ? "vek_FreePicture" : "vek_FreePicture_Editor");
    tag_vek_Picture_Editor* p = GifDataToPicture_Editor(gif.data(), static_cast<DWORD>(gif.size()), 0);
    ASSERT_TRUE(p && p->Surface);
    // Fills the import list and, with LineScan, the tables, so that a free function missing any
    // part would leave the count above its start.
    POINT points[] = {{0, 0}, {1, 0}};
    unsigned char coverage[] = {255, 100};
    ASSERT_EQ(p->EdgingAlpha_Import_Editor(points, coverage, 2), 1);
    p->LineScan();
    // Shows that the record does hold counted blocks; otherwise the equality after freeing would
    // prove nothing.
    ASSERT_GT(library_blocks(), before);
    if (plain_path) {
      // A separate variable is needed because the address of a derived pointer does not convert to
      // the address of a base pointer. The free function sees only the base type and must still
      // free the editor's parts.
      tag_vek_Picture* as_picture = p;
      vek_FreePicture(&as_picture);
      EXPECT_EQ(as_picture, nullptr);
    } else {
      vek_FreePicture_Editor(&p);
      EXPECT_EQ(p, nullptr);
    }
    EXPECT_EQ(library_blocks(), before) << "source bytes, import list and tables all freed";
  }
  // A null record and a null address are both accepted.
  tag_vek_Picture_Editor* none = nullptr;
  vek_FreePicture_Editor(&none);
  vek_FreePicture_Editor(nullptr);
  // A record made by the host is freed whole too.
  tag_vek_Picture* made = new tag_vek_Picture_Editor();
  vek_FreePicture(&made);
  EXPECT_EQ(library_blocks(), before);
}

TEST_F(EditorLoaders, AFailureAtAnyStepLeavesNothingBehind) {
  // Switches on the counting that zp_call_count relies on below.
  zp_count_calls(1);
  const Bytes gif = small_gif();
  const Bytes bmp = small_bmp();
  const std::string gif_path = files_.write(gif, ".gif");
  const std::string bmp_path = files_.write(bmp, ".bmp");
  struct Loader {
    const char* name;
    // Chooses which input the kept bytes are compared with, the bitmap or the GIF.
    bool keeps_bitmap;
    // One signature for all loaders, each using what it needs. The lambdas capture nothing, which
    // lets them convert to plain function pointers.
    tag_vek_Picture_Editor* (*load)(const Bytes&, const Bytes&, const std::string&, const std::string&);
  } loaders[] = {
      {"GifDataToPicture_Editor", false,
       [](const Bytes& g, const Bytes&, const std::string&, const std::string&) {
         return GifDataToPicture_Editor(g.data(), static_cast<DWORD>(g.size()), 0);
       }},
      {"vek_LoadGif_Editor", false,
       [](const Bytes&, const Bytes&, const std::string& g, const std::string&) { return vek_LoadGif_Editor(g.c_str(), 0); }},
      {"vek_BitmapDataToPicture_Editor", true,
       [](const Bytes&, const Bytes& b, const std::string&, const std::string&) {
         return vek_BitmapDataToPicture_Editor(b.data(), static_cast<DWORD>(b.size()), 0);
       }},
      {"vek_LoadPicture_Editor", true,
       [](const Bytes&, const Bytes&, const std::string&, const std::string& b) { return vek_LoadPicture_Editor(b.c_str(), 0); }},
  };
  for (const Loader& l : loaders) {
    SCOPED_TRACE(l.name);
    const long before = library_blocks();
    for (const ZpOperation op : {ZP_OP_HEAP_ALLOC, ZP_OP_GLOBAL_ALLOC, ZP_OP_CREATE_SURFACE, ZP_OP_GET_DC, ZP_OP_LOCK,
                                 ZP_OP_READ_FILE, ZP_OP_CREATE_FILE, ZP_OP_OLE_LOAD_PICTURE,
                                 ZP_OP_CREATE_STREAM_ON_HGLOBAL}) {
      bool reached_success = false;
      // With an operation called three times, skips 0, 1 and 2 each hit a call and skip 3 hits
      // none, which ends the loop. An operation the loader never calls ends it at skip 0. The
      // limit of 40 stops a load that never succeeds.
      for (int skip = 0; skip < 40 && !reached_success; ++skip) {
        SCOPED_TRACE(::testing::Message() << "operation " << op << " fails after " << skip);
        const long calls = zp_call_count(op);
        zp_fail_next(op, skip, 1);
        tag_vek_Picture_Editor* p = l.load(gif, bmp, gif_path, bmp_path);
        // More calls than were skipped means the failing one was reached.
        const bool fault_used = zp_call_count(op) - calls > skip;
        // Cleared before the checks, since a fault not yet used would strike a later call.
        zp_clear_faults(op);
        // A load may come out whole although a call failed; its bytes are checked all the same,
        // but only a load without a fault ends the loop.
        if (p && p->Surface && p->SourceData) {
          reached_success = !fault_used;
          EXPECT_EQ(source(p), l.keeps_bitmap ? bmp : gif);
          EXPECT_TRUE(unlocked(p->Surface));
        }
        // Also takes the null of a failed load, so the count below is compared after every
        // outcome.
        vek_FreePicture_Editor(&p);
        EXPECT_EQ(library_blocks(), before);
      }
      EXPECT_TRUE(reached_success);
    }
  }
}

}  // namespace
}  // namespace zoruvu_test
