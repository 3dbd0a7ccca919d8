// The interface's records and words at the build's pointer width: the parameter block is
// pointer-wide, the picture record keeps its field order with pointer-sized fields, and
// pointers the library receives in the parameter block or as the picture record are used
// whole, also where they lie above 4 GB (64-bit builds).
#include <cstddef>
#include <new>
#include <string>

#include "display_session.h"
#include "harness.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

constexpr size_t P = sizeof(void*);

static_assert(sizeof(Param1) == P && sizeof(Param3) == P && sizeof(Param6) == P);
static_assert(sizeof(DX) == 4 && sizeof(DY) == 4 && sizeof(SleepTime) == 4);
static_assert(sizeof(DescSurface) == P && sizeof(Picture) == P);
static_assert(sizeof(DisplayMode_BPPOrder) == 12);

// The picture record: its fields in their order, pointers and handles one pointer wide,
// counts 32 bits, each field at its natural alignment.
constexpr size_t after(size_t offset, size_t size) { return offset + size; }
constexpr size_t aligned(size_t offset, size_t alignment) {
  return (offset + alignment - 1) / alignment * alignment;
}
static_assert(offsetof(tag_vek_Picture, Surface) == 0);
static_assert(offsetof(tag_vek_Picture, Rect) == P);
static_assert(offsetof(tag_vek_Picture, Region) == aligned(after(P, 16), P));
static_assert(offsetof(tag_vek_Picture, LineCount) == offsetof(tag_vek_Picture, Region) + P);
static_assert(offsetof(tag_vek_Picture, Lines) == aligned(offsetof(tag_vek_Picture, LineCount) + 4, P));
static_assert(offsetof(tag_vek_Picture, PixelRGB) == offsetof(tag_vek_Picture, Lines) + P);
static_assert(offsetof(tag_vek_Picture, PixelCount) == offsetof(tag_vek_Picture, PixelRGB) + P);
static_assert(offsetof(tag_vek_Picture, CrystalTable) ==
              aligned(offsetof(tag_vek_Picture, PixelCount) + 4, P));
static_assert(offsetof(tag_vek_Picture, EdgeCount) == offsetof(tag_vek_Picture, CrystalTable) + P);
static_assert(offsetof(tag_vek_Picture, Edges) == aligned(offsetof(tag_vek_Picture, EdgeCount) + 4, P));
static_assert(offsetof(tag_vek_Picture, BlackScaleTable) == offsetof(tag_vek_Picture, Edges) + P);
static_assert(offsetof(tag_vek_Picture, MultiplyTable) == offsetof(tag_vek_Picture, BlackScaleTable) + P);
static_assert(sizeof(tag_vek_Picture) == offsetof(tag_vek_Picture, MultiplyTable) + P);
#if defined(__i386__)
static_assert(sizeof(tag_vek_Picture) == 60, "the 32-bit record");
static_assert(sizeof(DDSURFACEDESC) == 108 && sizeof(DDPIXELFORMAT) == 32);
#endif

// A page of memory placed as high as the system allows: above 4 GB on 64-bit Windows.
void* high_page() {
  return VirtualAlloc(nullptr, 65536, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
}

WIN_GROUP(pointer_wide_words) {
  void* page = high_page();
  REQUIRE(page != nullptr);
  if (P == 8) CHECK(reinterpret_cast<uintptr_t>(page) > 0xFFFFFFFFu);
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits, memory at " + show(page));
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    const Image image = sprite(10, 6, layout, 31);
    const Image before = pattern(16, 12, layout, 32);
    SurfaceRef dest(new_surface(16, 12));
    REQUIRE(dest.get());

    // The record itself in the high page, made and unmade by the exported constructor and
    // destructor; the rectangles the blits read through Param2 and Param3 beside it.
    tag_vek_Picture* picture = new (page) tag_vek_Picture;
    REQUIRE(vek_CreateSurface(&picture->Surface, 10, 6, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY) ==
            DD_OK);
    write_image(picture->Surface, image);
    picture->Rect = {0, 0, 10, 6};
    picture->SetColorkey(0, 0);
    RECT* clip = reinterpret_cast<RECT*>(static_cast<char*>(page) + 4096);
    RECT* source = clip + 1;
    *clip = {2, 1, 14, 11};
    *source = {1, 1, 9, 5};

    write_image(dest.get(), before);
    DescSurface = dest.get();
    Picture = picture;
    DX = 0;
    DY = 3;
    Param1 = 1;
    Param2 = reinterpret_cast<INT_PTR>(clip);
    Param3 = reinterpret_cast<INT_PTR>(source);
    vek_BltFastEx();
    Image expected = before;
    for (int y = source->top; y < source->bottom; ++y) {
      for (int x = source->left; x < source->right; ++x) {
        const int dx = x - source->left, dy = 3 + y - source->top;
        if (dx >= clip->left && image.at(x, y) != image.at(0, 0)) expected.at(dx, dy) = image.at(x, y);
      }
    }
    compare_images(read_image(dest.get()), expected, "vek_BltFastEx through high pointers");
    CHECK_EQ(DX, 2);

    write_image(dest.get(), before);
    DX = 1;
    DY = 1;
    Param1 = 0;
    Param3 = reinterpret_cast<INT_PTR>(source);
    vek_Transparent_rc();  // T = 0: the rectangle's opaque pixels copied exactly
    expected = before;
    for (int y = source->top; y < source->bottom; ++y) {
      for (int x = source->left; x < source->right; ++x) {
        if (image.at(x, y) != image.at(0, 0)) {
          expected.at(1 + x - source->left, 1 + y - source->top) = image.at(x, y);
        }
      }
    }
    compare_images(read_image(dest.get()), expected, "vek_Transparent_rc through high pointers");
    CHECK(picture->LineCount > 0 && picture->Lines != nullptr);
    picture->~tag_vek_Picture();
  }
  VirtualFree(page, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace wintest
