// The picture record: its layout, what construction and destruction do, vek_FreePicture.
#include <gtest/gtest.h>

#include <cstddef>

#include "core/library_state.h"
#include "support/library_heap.h"
#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

// Hosts and tools read these records, so the offsets are part of the interface.
TEST(PictureLayout, TableRecordsHaveTheirFixedOffsets) {
  // Three adjacent 4-byte values, so a run can be read as plain 32-bit words.
  EXPECT_EQ(offsetof(LineRun, X), 0u);
  EXPECT_EQ(offsetof(LineRun, Y), 4u);
  EXPECT_EQ(offsetof(LineRun, Length), 8u);
  // The 16-bit record packs alpha and the channels 2 bytes apart from offset 8, while the 32-bit
  // record starts at the same place with steps of 4. Code walking an edge table therefore has to
  // use the record type that fits the picture's depth.
  EXPECT_EQ(offsetof(EdgePoint16, Alpha), 8u);
  EXPECT_EQ(offsetof(EdgePoint16, R), 10u);
  EXPECT_EQ(offsetof(EdgePoint16, G), 12u);
  EXPECT_EQ(offsetof(EdgePoint16, B), 14u);
  EXPECT_EQ(offsetof(EdgePoint32, Alpha), 8u);
  EXPECT_EQ(offsetof(EdgePoint32, R), 12u);
  EXPECT_EQ(offsetof(EdgePoint32, G), 16u);
  EXPECT_EQ(offsetof(EdgePoint32, B), 20u);
}

// Apart from Surface at 0, just the order is checked, since the absolute offsets depend on the
// size of a pointer. Moving a field breaks this test; adding one between two others does not.
TEST(PictureLayout, FieldsAreInRecordOrder) {
  EXPECT_EQ(offsetof(tag_vek_Picture, Surface), 0u);
  EXPECT_LT(offsetof(tag_vek_Picture, Surface), offsetof(tag_vek_Picture, Rect));
  EXPECT_LT(offsetof(tag_vek_Picture, Rect), offsetof(tag_vek_Picture, Region));
  EXPECT_LT(offsetof(tag_vek_Picture, Region), offsetof(tag_vek_Picture, LineCount));
  EXPECT_LT(offsetof(tag_vek_Picture, LineCount), offsetof(tag_vek_Picture, Lines));
  EXPECT_LT(offsetof(tag_vek_Picture, Lines), offsetof(tag_vek_Picture, PixelRGB));
  EXPECT_LT(offsetof(tag_vek_Picture, PixelRGB), offsetof(tag_vek_Picture, PixelCount));
  EXPECT_LT(offsetof(tag_vek_Picture, PixelCount), offsetof(tag_vek_Picture, CrystalTable));
  EXPECT_LT(offsetof(tag_vek_Picture, CrystalTable), offsetof(tag_vek_Picture, EdgeCount));
  EXPECT_LT(offsetof(tag_vek_Picture, EdgeCount), offsetof(tag_vek_Picture, Edges));
  EXPECT_LT(offsetof(tag_vek_Picture, Edges), offsetof(tag_vek_Picture, BlackScaleTable));
  EXPECT_LT(offsetof(tag_vek_Picture, BlackScaleTable), offsetof(tag_vek_Picture, MultiplyTable));
}

TEST(PictureRecord, ConstructorZeroesEveryField) {
  // Declared without an initialiser on purpose: the zeroes have to come from the constructor. The
  // destructor frees whatever the fields hold, so an indeterminate pointer here would be released
  // as if it were real.
  tag_vek_Picture picture;
  EXPECT_EQ(picture.Surface, nullptr);
  // The OR of the four edges is 0 exactly when each of them is 0.
  EXPECT_EQ(picture.Rect.left | picture.Rect.top | picture.Rect.right | picture.Rect.bottom, 0);
  EXPECT_EQ(picture.Region, nullptr);
  EXPECT_EQ(picture.LineCount, 0u);
  EXPECT_EQ(picture.Lines, nullptr);
  EXPECT_EQ(picture.PixelRGB, nullptr);
  EXPECT_EQ(picture.PixelCount, 0u);
  EXPECT_EQ(picture.CrystalTable, nullptr);
  EXPECT_EQ(picture.EdgeCount, 0u);
  EXPECT_EQ(picture.Edges, nullptr);
  EXPECT_EQ(picture.BlackScaleTable, nullptr);
  EXPECT_EQ(picture.MultiplyTable, nullptr);
}

class PictureLife : public SurfaceTest {};

// The destructor gives back every table, deletes the region and releases the surface.
// (Under AddressSanitizer a table left behind would show as a leak of LibraryHeap only at
// unload, so the surface's reference count and the region are checked directly.)
TEST_F(PictureLife, FreeReleasesSurfaceRegionAndTables) {
  DDSURFACEDESC desc = offscreen_desc(4, 4, kRgb565);
  IDirectDrawSurface* s = nullptr;
  // Created directly on the DirectDraw object, so the test accounts for the references itself: one
  // from here, which the picture takes over, and one from AddRef.
  ASSERT_EQ(dd_->CreateSurface(&desc, &s, nullptr), DD_OK);
  s->AddRef();  // keep one reference of our own to watch the picture's go
  auto* picture = new tag_vek_Picture();
  picture->Surface = s;
  picture->Region = CreateRectRgn(0, 0, 4, 4);
  // The handle is copied because the picture that holds it is gone by the time it is checked.
  HRGN region = picture->Region;
  // Counted once the picture exists, so that the difference covers the six tables and nothing from
  // building the picture.
  const size_t blocks_before = library_heap_blocks();
  // The tables must come from the library's own heap, since that is where the destructor returns
  // them. Their contents do not matter here, just that each is a live block.
  picture->Lines = static_cast<LineRun*>(zoruvu::library_alloc(sizeof(LineRun)));
  picture->PixelRGB = zoruvu::library_alloc(6);
  picture->CrystalTable = static_cast<uint32_t*>(zoruvu::library_alloc(4));
  picture->Edges = zoruvu::library_alloc(16);
  picture->BlackScaleTable = static_cast<uint32_t*>(zoruvu::library_alloc(12));
  picture->MultiplyTable = static_cast<uint32_t*>(zoruvu::library_alloc(12));
  const struct {
    const char* name;
    const void* block;
  } tables[] = {{"Lines", picture->Lines},           {"PixelRGB", picture->PixelRGB},
                {"CrystalTable", picture->CrystalTable}, {"Edges", picture->Edges},
                {"BlackScaleTable", picture->BlackScaleTable},
                {"MultiplyTable", picture->MultiplyTable}};
  // Checked before freeing: a failed allocation would otherwise look like a table that had been
  // freed correctly.
  for (const auto& t : tables) ASSERT_NE(t.block, nullptr) << t.name;
  ASSERT_EQ(library_heap_blocks(), blocks_before + 6);
  // A second pointer, because vek_FreePicture sets the one it is given to null.
  tag_vek_Picture* holder = picture;
  vek_FreePicture(&holder);
  EXPECT_EQ(holder, nullptr);
  // DeleteObject returns FALSE for a handle that is no longer valid.
  EXPECT_FALSE(DeleteObject(region)) << "the region was already deleted";
  // Release returns the remaining count: 2 references, less the picture's and this one, leaves 0.
  EXPECT_EQ(s->Release(), 0u) << "the picture released its reference";
  for (const auto& t : tables) {
    // HeapSize answers (SIZE_T)-1 on failure, so that value means the heap no longer knows the
    // block.
    EXPECT_EQ(HeapSize(LibraryHeap, 0, t.block), static_cast<SIZE_T>(-1)) << t.name << " was freed";
  }
  EXPECT_EQ(library_heap_blocks(), blocks_before);
}

TEST_F(PictureLife, FreeOfAHolderHoldingNullDoesNothing) {
  // Two different nulls are tried: a valid holder whose picture is null, then no holder at all.
  tag_vek_Picture* holder = nullptr;
  const size_t blocks = library_heap_blocks();
  vek_FreePicture(&holder);
  vek_FreePicture(nullptr);  // not allowed by the interface; must not crash
  EXPECT_EQ(library_heap_blocks(), blocks);
}

TEST_F(PictureLife, EmptyPictureFreesWithoutTouchingAnything) {
  // With each field zero the destructor has no surface to release, no region to delete and no
  // table to free, and must skip them all.
  tag_vek_Picture* holder = new tag_vek_Picture();
  vek_FreePicture(&holder);
  EXPECT_EQ(holder, nullptr);
}

}  // namespace
}  // namespace zoruvu_test
