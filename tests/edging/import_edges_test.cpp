// Imported edge alpha and editor edging: the replay of an import list, the editor picture's
// kept list, edging from a rectangle of a mask file with its list, and every way these can
// fail or be handed positions outside the picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/edge_records.h"
#include "support/gif_builder.h"
#include "support/library_heap.h"
#include "support/surface_fixture.h"
#include "zoruvu/editor_picture.h"
#include "zoruvu/gif.h"

// POINT lives in the global namespace, so its comparison does too.
static bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
// GoogleTest finds this through the namespace of POINT, so it has to be global as well. Without it
// a failed comparison would show the raw bytes of the struct.
static void PrintTo(const POINT& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

namespace zoruvu_test {
namespace {

using gif_test::Bytes;
using gif_test::GifWriter;
using gif_test::green_palette;

// Two parallel arrays in the form the import calls take. `count` looks at the points alone, so
// `coverage` must hold at least as many entries.
struct ImportList {
  std::vector<POINT> points;
  std::vector<unsigned char> coverage;
  DWORD count() const { return static_cast<DWORD>(points.size()); }
};

// Builds editor pictures and mask files, and keeps each editor picture in `editors_` so that it is
// freed at the end of its test.
class ImportEdges : public SurfaceTest {
 protected:
  // The editor's calls return 0 without DirectDraw, so a display is opened before each test.
  void SetUp() override {
    SurfaceTest::SetUp();
    open_display(kXrgb8888);
  }
  // Editor pictures go first, while the base fixture is still up. The loop variable is a reference
  // because the free function takes the address of the pointer.
  void TearDown() override {
    for (tag_vek_Picture_Editor*& p : editors_) vek_FreePicture_Editor(&p);
    SurfaceTest::TearDown();
  }
  // An editor picture over a new surface filled from `at`, keyed on `key`.
  tag_vek_Picture_Editor* editor_picture(int w, int h, const Format& f, const PixelAt& at, DWORD key = 0) {
    auto* p = new tag_vek_Picture_Editor();
    p->Surface = make_surface(w, h, f, at);
    // The picture gets a reference of its own beside the one that make_surface returned.
    p->Surface->AddRef();
    p->Rect = RECT{0, 0, w, h};
    set_source_key(p->Surface, key);
    editors_.push_back(p);
    return p;
  }
  // The values are palette indices, and the tests expect the same numbers back as coverage: index
  // 128 is listed as 128.
  std::string mask_file(int w, int h, const Bytes& values) {
    return files_.write(GifWriter(w, h, green_palette()).image(w, h, values, 8).data(), ".gif");
  }
  // The call takes a writable, zero-terminated name, so the path is copied into a buffer first.
  // `rect` comes by value, which lets callers pass a temporary although its address is needed.
  static int edging_editor(tag_vek_Picture_Editor* p, const std::string& path, RECT rect) {
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    return p->EdgingAlpha_Editor(name.data(), &rect);
  }
  // Copies the list out, so the result stays valid after a later import replaces the picture's
  // arrays. A count of 0 with null arrays gives an empty list.
  static ImportList kept_list(const tag_vek_Picture_Editor* p) {
    return {std::vector<POINT>(p->ImportPoints, p->ImportPoints + p->ImportCount),
            std::vector<unsigned char>(p->ImportAlpha, p->ImportAlpha + p->ImportCount)};
  }

  std::vector<tag_vek_Picture_Editor*> editors_;
};

TEST_F(ImportEdges, ReplayTakesEachEntryAsItStands) {
  // Row 0: 0x1234 with coverage 0, 100 and 255; black with 255; off the surface at (-1, 0)
  // and (4, 0).
  struct Case {
    const Format* format;
    // One step in each channel, the darkest value with no channel at 0: 0x0821 is 1 in red, green
    // and blue at 5-6-5.
    uint32_t raised;
  } cases[] = {{&kRgb565, 0x0821}, {&kRgb555, 0x0421}, {&kRgb888, 0x010101}, {&kXrgb8888, 0x010101}};
  // The last four points lie off the surface. Their coverage of 7 would give a record if they were
  // not skipped, so the two expected records also show the clipping.
  ImportList list{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {-1, 0}, {4, 0}, {0, -5}, {1, 9}}, {0, 100, 255, 255, 7, 7, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format->name);
    // The key equals the colour of the first three pixels, yet they are taken as listed: the
    // replay does not ask whether a pixel is transparent. The key ends as 0.
    tag_vek_Picture* p = make_picture(4, 2, *c.format, [](int x, int) { return x == 3 ? 0u : 0x1234u; }, 0x1234);
    ASSERT_EQ(p->EdgingAlpha_Import(list.points.data(), list.coverage.data(), list.count()), 1);
    const uint32_t r = 0x1234 & c.format->red, g = 0x1234 & c.format->green, b = 0x1234 & c.format->blue;
    // Alpha is 256 less the coverage, so 0 gives 256 and 100 gives 156. Coverage 255 leaves no
    // record.
    EXPECT_EQ(edge_records(*p), (std::vector<EdgeRecord>{{0, 0, 256, r, g, b}, {1, 0, 156, r, g, b}}))
        << "no rounding of the coverage at 16 bits";
    EXPECT_EQ(pixel(p->Surface, 0, 0), 0u);
    EXPECT_EQ(pixel(p->Surface, 1, 0), 0u);
    EXPECT_EQ(pixel(p->Surface, 2, 0), 0x1234u) << "255 over a non-zero pixel changes nothing";
    EXPECT_EQ(pixel(p->Surface, 3, 0), c.raised) << "black is raised";
    EXPECT_EQ(pixel(p->Surface, 0, 1), 0x1234u) << "pixels off the list stay";
    EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0u);
    EXPECT_TRUE(unlocked(p->Surface));
  }
  tag_vek_Picture* palettised = make_picture(4, 2, kIndexed8, [](int, int) { return 5u; });
  // An unsupported depth still counts as success, so a return of 1 does not mean that a table
  // exists.
  EXPECT_EQ(palettised->EdgingAlpha_Import(list.points.data(), list.coverage.data(), list.count()), 1);
  EXPECT_EQ(palettised->EdgeCount, 0u);
  EXPECT_EQ(pixel(palettised->Surface, 0, 0), 5u) << "other depths record nothing";
}

TEST_F(ImportEdges, EditorKeepsItsOwnCopyAndImportingTwiceEqualsOnce) {
  tag_vek_Picture_Editor* p = editor_picture(6, 4, kRgb565, pattern_pixel);
  const auto original = all_pixels(p->Surface);
  ImportList list{{{0, 0}, {5, 0}, {2, 1}, {3, 3}}, {40, 255, 200, 0}};
  ASSERT_EQ(p->EdgingAlpha_Import_Editor(list.points.data(), list.coverage.data(), list.count()), 1);
  const auto table = edge_records(*p);
  const auto edged = all_pixels(p->Surface);
  // Four entries give three records, since the point with coverage 255 is kept in the list but not
  // in the table.
  EXPECT_EQ(table.size(), 3u);
  EXPECT_NE(p->ImportPoints, list.points.data());
  const ImportList given = list;
  // Overwriting the caller's arrays shows that the picture does not read them after the call.
  list.points.assign(list.points.size(), POINT{9, 9});
  list.coverage.assign(list.coverage.size(), 1);
  EXPECT_EQ(kept_list(p).points, given.points);
  EXPECT_EQ(kept_list(p).coverage, given.coverage);

  const long blocks = library_blocks();
  // Replaying its own list: the copy is made before the old list goes.
  ASSERT_EQ(p->EdgingAlpha_Import_Editor(p->ImportPoints, p->ImportAlpha, p->ImportCount), 1);
  EXPECT_EQ(edge_records(*p), table);
  EXPECT_EQ(all_pixels(p->Surface), edged);
  EXPECT_EQ(kept_list(p).points, given.points);
  EXPECT_EQ(library_blocks(), blocks);
  p->UnEdgingScan();
  EXPECT_EQ(all_pixels(p->Surface), original);

  // An empty list is a list: it replaces the kept one and leaves no table.
  ASSERT_EQ(p->EdgingAlpha_Import_Editor(nullptr, nullptr, 0), 1);
  EXPECT_EQ(p->ImportCount, 0u);
  EXPECT_EQ(p->EdgeCount, 0u);
}

TEST_F(ImportEdges, ImportFailures) {
  // Counting has to be on for the zp_call_count differences below to tell whether a fault was
  // reached.
  zp_count_calls(1);
  ImportList list{{{0, 0}, {1, 1}}, {50, 60}};
  tag_vek_Picture empty;
  EXPECT_EQ(empty.EdgingAlpha_Import(list.points.data(), list.coverage.data(), 2), 0);

  for (const bool editor : {false, true}) {
    SCOPED_TRACE(editor ? "EdgingAlpha_Import_Editor" : "EdgingAlpha_Import");
    // An editor picture offers both calls, so one set of failures runs through either path from
    // the same starting state.
    auto import = [&](tag_vek_Picture_Editor* p, POINT* points, unsigned char* coverage, DWORD count) {
      return editor ? p->EdgingAlpha_Import_Editor(points, coverage, count)
                    : p->EdgingAlpha_Import(points, coverage, count);
    };
    // Colours without the unused byte, which an edge record does not keep.
    tag_vek_Picture_Editor* p =
        editor_picture(4, 4, kXrgb8888, [](int x, int y) { return pattern_pixel(x, y) & 0xFFFFFF; }, 0x777);
    const auto original = all_pixels(p->Surface);
    ImportList kept{{{3, 3}}, {9}};
    ASSERT_EQ(p->EdgingAlpha_Import_Editor(kept.points.data(), kept.coverage.data(), 1), 1);
    const auto edged = all_pixels(p->Surface);
    const long blocks = library_blocks();

    // Null arrays are turned down before the old table is undone, unlike the later failures, which
    // lose it.
    EXPECT_EQ(import(p, nullptr, list.coverage.data(), 2), 0) << "no points";
    EXPECT_EQ(import(p, list.points.data(), nullptr, 2), 0) << "no coverage";
    EXPECT_EQ(all_pixels(p->Surface), edged) << "nothing changed";
    EXPECT_EQ(p->EdgeCount, 1u);

    // Each allocation in turn, and the lock: no table, the old one undone, nothing leaked,
    // the kept list as it was.
    for (int skip = 0; skip < 3; ++skip) {
      SCOPED_TRACE(::testing::Message() << "allocation " << skip);
      // Each pass starts again from the one-record table and its list, because the pass before it
      // either dropped or replaced them.
      ASSERT_EQ(p->EdgingAlpha_Import_Editor(kept.points.data(), kept.coverage.data(), 1), 1);
      const long calls = zp_call_count(ZP_OP_HEAP_ALLOC);
      zp_fail_next(ZP_OP_HEAP_ALLOC, skip, 1);
      const int result = import(p, list.points.data(), list.coverage.data(), 2);
      // More calls than `skip` means that the allocation set to fail was asked for, which ties a
      // result of 0 to the injected fault.
      const bool failed_one = zp_call_count(ZP_OP_HEAP_ALLOC) - calls > skip;
      zp_clear_faults(ZP_OP_HEAP_ALLOC);
      EXPECT_TRUE(unlocked(p->Surface));
      if (result == 0) {
        EXPECT_TRUE(failed_one);
        EXPECT_EQ(p->EdgeCount, 0u);
        EXPECT_EQ(p->Edges, nullptr);
        EXPECT_EQ(all_pixels(p->Surface), original);
        EXPECT_EQ(kept_list(p).points, kept.points);
        EXPECT_EQ(library_blocks(), blocks - 1) << "only the old table went";
      } else {
        EXPECT_EQ(p->EdgeCount, 2u);
      }
    }
    ASSERT_EQ(p->EdgingAlpha_Import_Editor(kept.points.data(), kept.coverage.data(), 1), 1);
    // The first lock passes and undoes the old table; the second, for the new import, fails.
    zp_fail_next(ZP_OP_LOCK, 1, 1);
    EXPECT_EQ(import(p, list.points.data(), list.coverage.data(), 2), 0);
    zp_clear_faults(ZP_OP_LOCK);
    EXPECT_EQ(p->EdgeCount, 0u);
    EXPECT_EQ(all_pixels(p->Surface), original) << "the old table was undone";
    EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0u) << "and the key set to 0";
  }
}

TEST_F(ImportEdges, EditorImportNeedsDirectDraw) {
  tag_vek_Picture_Editor* p = editor_picture(4, 4, kXrgb8888, pattern_pixel);
  ImportList list{{{0, 0}}, {50}};
  // Closed only after the picture exists, so the refusal comes from the missing display and not
  // from the picture.
  close_display();
  EXPECT_EQ(p->EdgingAlpha_Import_Editor(list.points.data(), list.coverage.data(), 1), 0);
  EXPECT_EQ(edging_editor(p, mask_file(2, 2, {1, 2, 3, 4}), RECT{0, 0, 2, 2}), 0);
  EXPECT_EQ(p->EdgingAlpha_Import(list.points.data(), list.coverage.data(), 1), 1) << "the plain one does not";
}

TEST_F(ImportEdges, EditorEdgingTakesARectangleOfTheMask) {
  // 64 x 64 mask: 128 inside {10, 20, 42, 52}, 200 elsewhere.
  Bytes values(64 * 64, 200);
  for (int y = 20; y < 52; ++y)
    for (int x = 10; x < 42; ++x) values[static_cast<size_t>(y) * 64 + x] = 128;
  const std::string mask = mask_file(64, 64, values);
  tag_vek_Picture_Editor* p = editor_picture(40, 40, kXrgb8888, [](int, int) { return 0x00405060u; }, 0x777);
  // The rectangle selects part of the mask, and its top left corner lands on (0, 0) of the
  // picture: mask pixel (10, 20) goes to (0, 0) and (41, 51) to (31, 31).
  ASSERT_EQ(edging_editor(p, mask, RECT{10, 20, 42, 52}), 1);
  const auto records = edge_records(*p);
  ASSERT_EQ(records.size(), 32u * 32);
  EXPECT_EQ(records.front(), (EdgeRecord{0, 0, 128, 0x400000, 0x5000, 0x60}));
  EXPECT_EQ(records.back(), (EdgeRecord{31, 31, 128, 0x400000, 0x5000, 0x60}));
  EXPECT_EQ(pixel(p->Surface, 31, 31), 0u);
  EXPECT_EQ(pixel(p->Surface, 32, 0), 0x00405060u) << "outside the rectangle's area";
  EXPECT_EQ(pixel(p->Surface, 0, 32), 0x00405060u);
  EXPECT_EQ(p->ImportCount, 32u * 32);
  // The list runs row by row over 32 columns, so entry 33 is row 1, column 1.
  EXPECT_EQ(p->ImportPoints[33], (POINT{1, 1}));
  EXPECT_EQ(p->ImportAlpha[33], 128);
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0u);
}

TEST_F(ImportEdges, EditorEdgingRulesPerPixel) {
  // Mask row: 0, 255, 255, 255, 100. Picture row: black, 0x00070307, 0x00090000, 0x1234, 0x1234.
  const std::string mask = mask_file(5, 1, {0, 255, 255, 255, 100});
  const uint32_t row[] = {0, 0x00070307, 0x00090000, 0x1234, 0x1234};
  tag_vek_Picture_Editor* p = editor_picture(5, 1, kXrgb8888, [&](int x, int) { return row[x]; });
  ASSERT_EQ(edging_editor(p, mask, RECT{0, 0, 5, 1}), 1);
  // The pixel with coverage 100 is cleared to 0. 0x00090000 stays because its red is above 0x08,
  // and 0x1234 because its green and blue are.
  EXPECT_EQ(all_pixels(p->Surface), (std::vector<uint32_t>{0, 0x010101, 0x00090000, 0x1234, 0}))
      << "a = 0 leaves even black alone; near-black becomes 0x010101";
  // Only pixels that were changed are listed: the raised one with 255 and the cleared one with
  // 100. The raised one has no record in the table.
  EXPECT_EQ(kept_list(p).points, (std::vector<POINT>{{1, 0}, {4, 0}}));
  EXPECT_EQ(kept_list(p).coverage, (std::vector<unsigned char>{255, 100}));
  EXPECT_EQ(edge_records(*p), (std::vector<EdgeRecord>{{4, 0, 156, 0, 0x1200, 0x34}}));

  // At 16 bits black alone is listed and raised, and the table holds the coverage green can
  // hold while the list keeps the mask's.
  tag_vek_Picture_Editor* q = editor_picture(5, 1, kRgb565, [&](int x, int) { return x == 2 ? 0x0001u : row[x] & 0xFFFF; });
  ASSERT_EQ(edging_editor(q, mask, RECT{0, 0, 5, 1}), 1);
  EXPECT_EQ(pixel(q->Surface, 1, 0), 0x0307u) << "0x0307 is not black";
  EXPECT_EQ(kept_list(q).coverage, (std::vector<unsigned char>{100}));
  ASSERT_EQ(edge_records(*q).size(), 1u);
  // In numbers: 100 * 2016 / 255 gives 790, and 790 * 255 / 2016 gives 99, so alpha is 157 where
  // 32 bits gives 156.
  EXPECT_EQ(edge_records(*q)[0].alpha, 256u - 99) << "floor(floor(100 * 0x7E0 / 255) * 255 / 0x7E0)";
}

// Near-black is every channel at most 0x08: each channel at the bound and one above it, at
// 24 and 32 bits, where the byte above the masks takes no part.
TEST_F(ImportEdges, EditorEdgingNearBlackBoundIsInclusive) {
  struct Case {
    const char* name;
    uint32_t pixel;
    bool near_black;
  } cases[] = {
      {"every channel 0x08", 0x080808, true},      {"red 0x08", 0x080000, true},
      {"green 0x08", 0x000800, true},              {"blue 0x08", 0x000008, true},
      {"red 0x09", 0x090808, false},               {"green 0x09", 0x080908, false},
      {"blue 0x09", 0x080809, false},              {"0x07 and 0x08", 0x070807, true},
      {"the byte above the masks", 0xFF080808, true},
  };
  const int n = static_cast<int>(std::size(cases));
  // Full coverage throughout, so raising near-black is the only change that can happen.
  const std::string mask = mask_file(n, 1, Bytes(static_cast<size_t>(n), 255));
  for (const Format* f : {&kRgb888, &kXrgb8888}) {
    SCOPED_TRACE(f->name);
    // At 24 bits the byte above the masks cannot be stored, so it is cut from both the input and
    // the expectation. At 32 bits it stays, and raising a pixel clears it: 0xFF080808 becomes
    // 0x010101.
    const uint32_t stored_mask = f->bits == 24 ? 0xFFFFFFu : 0xFFFFFFFFu;
    tag_vek_Picture_Editor* p =
        editor_picture(n, 1, *f, [&](int x, int) { return cases[x].pixel & stored_mask; });
    ASSERT_EQ(edging_editor(p, mask, RECT{0, 0, n, 1}), 1);
    std::vector<POINT> listed;
    for (int x = 0; x < n; ++x) {
      SCOPED_TRACE(cases[x].name);
      EXPECT_EQ(pixel(p->Surface, x, 0), cases[x].near_black ? 0x010101u : cases[x].pixel & stored_mask);
      if (cases[x].near_black) listed.push_back(POINT{x, 0});
    }
    EXPECT_EQ(kept_list(p).points, listed);
    EXPECT_EQ(p->EdgeCount, 0u) << "full coverage makes no edge records";
  }
}

TEST_F(ImportEdges, ReplayingTheEditorsListGivesTheSameTable) {
  Bytes values(12 * 9);
  // 37 is odd, so the 108 values are all different. They include both ends of the range: 0 at i =
  // 0 and 255 at i = 83.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>((i * 37) % 256);
  const std::string mask = mask_file(12, 9, values);
  const PixelAt colours = [](int x, int y) { return (x * 0x1F3u + y * 0x30507u) & 0xFFFFFF; };
  tag_vek_Picture_Editor* p = editor_picture(12, 9, kXrgb8888, colours);
  ASSERT_EQ(edging_editor(p, mask, RECT{0, 0, 12, 9}), 1);
  const ImportList list = kept_list(p);
  tag_vek_Picture* replayed = make_picture(12, 9, kXrgb8888, colours);
  // The import takes pointers to writable data, which the const `list` cannot give.
  ImportList copy = list;
  // The list leaves out pixels the editor did not touch, so replaying it over the same colours has
  // to reach the same records in the same order.
  ASSERT_EQ(replayed->EdgingAlpha_Import(copy.points.data(), copy.coverage.data(), copy.count()), 1);
  EXPECT_EQ(edge_records(*replayed), edge_records(*p));
}

TEST_F(ImportEdges, EditorEdgingClipsTheRectangle) {
  // One coverage below 255 everywhere, so each pixel reached gives one record and one list entry,
  // and both counts equal the clipped area.
  Bytes values(8 * 6, 128);
  const std::string mask = mask_file(8, 6, values);
  struct Case {
    const char* name;
    RECT rect;
    size_t records;
  } cases[] = {
      {"larger than the picture and the mask", {-3, -2, 100, 100}, 2 * 2},  // picture 5 x 4
      {"beyond the mask", {6, 4, 20, 20}, 2 * 2},
      {"inside out", {4, 4, 2, 2}, 0},
      {"off the mask", {50, 50, 60, 60}, 0},
      {"extreme", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_vek_Picture_Editor* p = editor_picture(5, 4, kXrgb8888, pattern_pixel);
    // A rectangle that meets nothing is still a success, with an empty list and no records.
    ASSERT_EQ(edging_editor(p, mask, c.rect), 1);
    const auto records = edge_records(*p);
    EXPECT_EQ(records.size(), c.records);
    for (const EdgeRecord& e : records) {
      EXPECT_TRUE(e.x >= 0 && e.x < 5 && e.y >= 0 && e.y < 4) << e.x << "," << e.y;
    }
    EXPECT_EQ(p->ImportCount, c.records);
  }
}

// Editor masks are bounded by the largest surface, not by their code data: an early end
// code leaves the rest of a large mask transparent, and a mask claiming more than the
// largest surface fails before its pixels are allocated.
TEST_F(ImportEdges, EditorMasksAreBoundedByTheLargestSurface) {
  zp_count_calls(1);
  const struct {
    int width, height;
    int result;
  } cases[] = {{640, 480, 1}, {8193, 1, 0}, {15116, 15181, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    gif_test::CodeWriter codes;  // clear, 128, end at 8-bit codes
    // Codes are 9 bits wide from the start, because clear (256) and end (257) do not fit in 8.
    codes.put(256, 9);
    codes.put(128, 9);
    codes.put(257, 9);
    const std::string path = files_.write(
        GifWriter(c.width, c.height, green_palette()).image_codes(c.width, c.height, 8, codes.bytes()).data(),
        ".gif");
    tag_vek_Picture_Editor* p = editor_picture(4, 4, kXrgb8888, [](int, int) { return 0x102030u; });
    const std::vector<uint32_t> original = all_pixels(p->Surface);
    // Taken after the picture is made, so that only the allocations of the edging call are
    // counted.
    const long allocations = zp_call_count(ZP_OP_HEAP_ALLOC);
    EXPECT_EQ(edging_editor(p, path, RECT{0, 0, 1, 1}), c.result);
    if (c.result == 0) {
      EXPECT_EQ(all_pixels(p->Surface), original);
      EXPECT_LE(zp_call_count(ZP_OP_HEAP_ALLOC) - allocations, 2) << "the file alone is read";
    }
  }
}

TEST_F(ImportEdges, EditorEdgingFailures) {
  const Bytes good = GifWriter(4, 4, green_palette()).image(4, 4, Bytes(16, 100), 8).data();
  Bytes aspect = good;
  // Byte 12 is the pixel aspect ratio, the last byte of the GIF screen descriptor. The editor's
  // reader refuses this value.
  aspect[12] = 49;
  Bytes signature = good;
  signature[2] = 'X';
  const std::string aspect_path = files_.write(aspect, ".gif");
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"aspect byte", aspect_path},
      {"signature", files_.write(signature, ".gif")},
      {"too short", files_.write(Bytes(good.begin(), good.begin() + 12), ".gif")},
      {"no image", files_.write(Bytes(good.begin(), good.begin() + 40), ".gif")},
      {"missing", files_.path(".gif")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tag_vek_Picture_Editor* p = editor_picture(4, 4, kXrgb8888, pattern_pixel, 0x777);
    ImportList kept{{{3, 3}}, {9}};
    ASSERT_EQ(p->EdgingAlpha_Import_Editor(kept.points.data(), kept.coverage.data(), 1), 1);
    EXPECT_EQ(edging_editor(p, c.path, RECT{0, 0, 4, 4}), 0);
    // The old table is gone even though the mask could not be used, while the kept list survives.
    EXPECT_EQ(p->EdgeCount, 0u);
    EXPECT_EQ(kept_list(p).points, kept.points) << "failed before the list was replaced";
  }
  tag_vek_Picture* plain = make_picture(4, 4, kXrgb8888, pattern_pixel);
  std::vector<char> name(aspect_path.begin(), aspect_path.end());
  name.push_back(0);
  EXPECT_EQ(plain->EdgingAlpha(name.data()), 1) << "the plain mask reader takes any aspect byte";

  // After the decode: the lock and each allocation in turn.
  const std::string path = files_.write(good, ".gif");
  tag_vek_Picture_Editor* p = editor_picture(4, 4, kXrgb8888, pattern_pixel);
  const auto original = all_pixels(p->Surface);
  const long blocks = library_blocks();
  // This picture has no table to undo, so the first lock is already the one for edging.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  EXPECT_EQ(edging_editor(p, path, RECT{0, 0, 4, 4}), 0);
  zp_clear_faults(ZP_OP_LOCK);
  EXPECT_EQ(p->ImportCount, 0u);
  EXPECT_EQ(p->ImportPoints, nullptr);
  EXPECT_EQ(library_blocks(), blocks);
  bool succeeded = false;
  // Fails the first allocation, then the second and so on, until the call finishes before reaching
  // the fault. The bound of 20 only stops a call that keeps failing, and the check after the loop
  // catches that.
  for (int skip = 0; skip < 20 && !succeeded; ++skip) {
    SCOPED_TRACE(::testing::Message() << "allocation " << skip);
    zp_fail_next(ZP_OP_HEAP_ALLOC, skip, 1);
    succeeded = edging_editor(p, path, RECT{0, 0, 4, 4}) == 1;
    zp_clear_faults(ZP_OP_HEAP_ALLOC);
    EXPECT_TRUE(unlocked(p->Surface));
    if (!succeeded) {
      EXPECT_EQ(p->EdgeCount, 0u);
      // Each failed pass has to leave the picture as it began, since the next pass reuses it
      // without setting it up again.
      EXPECT_EQ(all_pixels(p->Surface), original);
      EXPECT_EQ(library_blocks(), blocks) << "the list is empty, nothing leaked";
      EXPECT_EQ(p->ImportCount, 0u);
    }
  }
  EXPECT_TRUE(succeeded);
  // The state left by the pass that succeeded: a 4 x 4 mask with coverage 100 gives one record and
  // one list entry per pixel.
  EXPECT_EQ(p->EdgeCount, 16u);
  EXPECT_EQ(p->ImportCount, 16u);
  RECT rect{0, 0, 4, 4};
  // A null name or a null rectangle is refused with 0, each tried with the other argument valid.
  EXPECT_EQ(p->EdgingAlpha_Editor(nullptr, &rect), 0);
  std::vector<char> good_name(path.begin(), path.end());
  good_name.push_back(0);
  EXPECT_EQ(p->EdgingAlpha_Editor(good_name.data(), nullptr), 0);
}

}  // namespace
}  // namespace zoruvu_test
