// The animation objects through ZORUVU.dll, as a host uses them: objects made with `new` and
// copies made by the library, both deleted by the host; the timing rules with the host's
// cdecl events called from inside the library; the repaint cycle drawing a frame's layers
// pixel for pixel on a windowed display's surface; hit tests against a picture's region;
// the simple animation's ticks and its clipped Render; and, on 32-bit builds, the
// conventions of the exported constructors and methods.
#include <initializer_list>
#include <string>

#include "call_measured.h"
#include "display_session.h"
#include "harness.h"
#include "reference_blends.h"
#include "surface_pixels.h"
#include "support/rects.h"

namespace wintest {
namespace {

using zoruvu_test::describe_rect;
using zoruvu_test::same_rect;

constexpr DWORD kFar = 0xFFFFFFFFu;

// Empty is an inverted rectangle: left and top are the largest int, right and bottom the smallest.
// Joined to another rectangle by minimum and maximum it leaves that one unchanged, which a
// rectangle of zeros would not.
bool is_empty_rect(const RECT& r) {
  return r.left == 0x7FFFFFFF && r.top == 0x7FFFFFFF && r.right == -0x7FFFFFFF - 1 &&
         r.bottom == -0x7FFFFFFF - 1;
}

// Variadic because the commas in a braced rectangle would otherwise split it into several macro
// arguments. `actual` is evaluated again on failure, so it should have no side effects.
#define CHECK_RECT(actual, ...)                                                               \
  do {                                                                                        \
    const RECT zv_want = __VA_ARGS__;                                                         \
    if (!same_rect(actual, zv_want))                                                          \
      wintest::fail(__FILE__, __LINE__,                                                       \
                    #actual " is " + describe_rect(actual) + ", expected " + describe_rect(zv_want)); \
  } while (0)

// The host's events, cdecl, counting what the library called.
int g_entries[8];
int g_stops;
// The mask keeps the index within the eight counters; frame 8 would share slot 0. The slot comes
// from FrameNumber, so a count in slot 2 also shows that the library had moved to frame 2 before
// the call.
void VEK_CALLBACK count_entry(kavAnimateEx* a) { ++g_entries[a->FrameNumber & 7]; }
void VEK_CALLBACK count_stop(kavAnimateEx*) { ++g_stops; }
int g_simple_entries;
void VEK_CALLBACK count_simple_entry(kavAnimate*) { ++g_simple_entries; }

void reset_counts() {
  for (int& n : g_entries) n = 0;
  g_stops = 0;
  g_simple_entries = 0;
}

// Frames are numbered from 1 in the order of the durations. They have no pictures and no target
// surface, so the timing can run without a display. The caller deletes the result.
kavAnimateEx* animation_of(std::initializer_list<int> durations) {
  kavAnimateEx* a = new kavAnimateEx(nullptr);
  for (int d : durations) a->AddFrame(nullptr, 0, 0, d, 0, 0, nullptr, 1);
  return a;
}

WIN_GROUP(animation_timing) {
  reset_counts();
  {
    Case c("durations 100, 50, 80 with ticks of 30");
    kavAnimateEx* a = animation_of({100, 50, 80});
    REQUIRE(a != nullptr);
    a->SetFrameInEvent(2, count_entry);
    DWORD due = kFar;
    for (int left : {70, 40, 10}) {
      a->TimeCount(30, &due);
      CHECK_EQ(a->FrameNumber, 1u);
      CHECK_EQ(a->TimeLeft, left);
    }
    CHECK_EQ(due, 10u);
    // Taking 30 from the 10 left overshoots by 20, which comes off frame 2: 50 - 20 = 30.
    a->TimeCount(30, &due);
    CHECK_EQ(a->FrameNumber, 2u);
    CHECK_EQ(a->TimeLeft, 30);
    CHECK_EQ(g_entries[2], 1);
    due = 5;
    // Once frame 2's 30 are used up, 970 remain, far more than frame 3's 80. The call still ends
    // on frame 3 with the time held at 0, neither negative nor back at frame 1.
    a->TimeCount(1000, &due);
    CHECK_EQ(a->FrameNumber, 3u);
    CHECK_EQ(a->TimeLeft, 0);
    CHECK_EQ(due, 0u);
    delete a;
  }
  {
    Case c("a stop frame calls OnStop once");
    kavAnimateEx* a = animation_of({10, 20, 30});
    a->OnStop = count_stop;
    a->SetStopFrame(2);
    // The ticks add up to 120 against the 60 the three frames last, so some are left over after
    // the stop, and those must not call OnStop again.
    for (int i = 0; i < 6; ++i) a->TimeCount(20, nullptr);
    CHECK_EQ(g_stops, 1);
    CHECK_EQ(a->FrameNumber, 2u);
    CHECK((a->StateFlags & 2u) != 0);
    a->SetFrame(1);
    CHECK((a->StateFlags & 2u) == 0);
    delete a;
  }
  {
    Case c("the end frame hides, disables and rewinds without the entry event");
    reset_counts();
    kavAnimateEx* a = animation_of({10, 10, 10});
    a->SetFrameInEvent(1, count_entry);
    a->SetEndFrame(3);
    DWORD update = 0;
    a->UpdateFlag = &update;
    for (int i = 0; i < 3; ++i) a->TimeCount(10, nullptr);
    CHECK_EQ(a->Shown, 0);
    CHECK_EQ(a->Enabled, 0);
    CHECK_EQ(a->FrameNumber, 1u);
    CHECK(a->CurrentFrame == a->FirstFrame);
    CHECK(is_empty_rect(a->Bounds));
    CHECK_EQ(g_entries[1], 0);
    CHECK_EQ(update, 1u);
    delete a;
  }
  {
    Case c("a copy positioned on frame 3, deleted by the host");
    kavAnimateEx* a = animation_of({10, 20, 30, 40});
    a->SetFrame(3);
    a->Refresh(nullptr);
    kavAnimateEx* copy = CopyEzAnimateEx(a);
    REQUIRE(copy != nullptr);
    CHECK(copy->CurrentFrame != a->CurrentFrame);
    CHECK_EQ(copy->CurrentFrame->Number, 3u);
    CHECK_EQ(copy->FrameNumber, 3u);
    CHECK(is_empty_rect(copy->DrawnRect));
    CHECK(copy->LastFrame->Number == 4u && copy->FirstFrame->Prev == nullptr);
    delete a;
    // With the original gone, a copy that shared its frames would read freed memory here. Frame 3
    // lasts 30, so this tick uses it up exactly and enters frame 4.
    copy->TimeCount(30, nullptr);
    CHECK_EQ(copy->FrameNumber, 4u);
    delete copy;
    CHECK(CopyEzAnimateEx(nullptr) == nullptr);
  }
}

// The destination after a keyed copy of the whole sprite with its corner at (dx, dy).
Image keyed_copy(const Image& before, const Image& sprite, int dx, int dy, RECT from, RECT clip) {
  Image expected = before;
  const uint32_t key = sprite.at(0, 0);
  for (int sy = from.top; sy < from.bottom; ++sy)
    for (int sx = from.left; sx < from.right; ++sx) {
      // The corner of `from` lands on (dx, dy). With `from` {2, 1, 10, 8} at (4, 3), sprite pixel
      // (3, 3) goes to (5, 5), the corner of a clip of {5, 5, 20, 20}.
      const int x = dx + sx - from.left, y = dy + sy - from.top;
      if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom) continue;
      if (expected.contains(x, y) && sprite.at(sx, sy) != key)
        expected.at(x, y) = sprite.at(sx, sy);
    }
  return expected;
}

// The destination after the sprite drawn translucent (destination weight t).
Image translucent_copy(const Image& before, const Image& sprite, int dx, int dy, uint32_t t,
                       const PixelLayout& layout) {
  Image expected = before;
  const uint32_t key = sprite.at(0, 0);
  for (int sy = 0; sy < sprite.height; ++sy)
    for (int sx = 0; sx < sprite.width; ++sx) {
      const int x = dx + sx, y = dy + sy;
      if (!expected.contains(x, y) || sprite.at(sx, sy) == key) continue;
      // Blends with what `expected` holds, so passing in the result of an earlier layer stacks the
      // layers in drawing order.
      expected.at(x, y) = reference::translucent(expected.at(x, y), sprite.at(sx, sy), t, layout);
    }
  return expected;
}

constexpr int kDestWidth = 48, kDestHeight = 32;
constexpr int kSpriteWidth = 12, kSpriteHeight = 10;
constexpr RECT kWholeDest{0, 0, kDestWidth, kDestHeight};
constexpr RECT kWholeSprite{0, 0, kSpriteWidth, kSpriteHeight};

// A windowed display at the desktop's depth for the scope of a group.
class WindowedDisplay {
 public:
  WindowedDisplay() : ready_(vek_ModeNormal(test_window(), 320, 240, FALSE) == 0) {}
  ~WindowedDisplay() { end_display(); }
  WindowedDisplay(const WindowedDisplay&) = delete;
  WindowedDisplay& operator=(const WindowedDisplay&) = delete;
  bool ready() const { return ready_; }

 private:
  bool ready_;
};

WIN_GROUP(animation_repaint) {
  // Declared first, hence destroyed last: the pictures and surfaces below are released before the
  // display ends.
  WindowedDisplay display;
  REQUIRE(display.ready());
  const PixelLayout layout = layout_of(BackSurface);
  const Image body_image = sprite(kSpriteWidth, kSpriteHeight, layout, 3);
  const Image glass_image = sprite(kSpriteWidth, kSpriteHeight, layout, 4);
  const Image before = pattern(kDestWidth, kDestHeight, layout, 5);
  HostPicture body(body_image), glass(glass_image);
  SurfaceRef dest(new_surface(kDestWidth, kDestHeight)), mask(new_surface(kDestWidth, kDestHeight));
  REQUIRE(body.ok() && glass.ok() && dest.get() && mask.get());

  kavAnimateEx* a = new kavAnimateEx(dest.get());
  REQUIRE(a != nullptr);
  a->AddFrame(body.get(), 2, 3, 100, 0, 1, glass.get(), 2);     // keyed copy
  a->SetFramePicture(glass.get(), 8, 6, 0, 1, 96, nullptr, 1);  // translucent
  // Puts layer 0 at (12, 11) to (24, 21) and layer 1 at (18, 14) to (30, 24); Bounds is the union
  // of the two.
  a->MovePos(10, 8);
  CHECK_RECT(a->Bounds, {12, 11, 30, 24});
  const Image drawn =
      translucent_copy(keyed_copy(before, body_image, 12, 11, kWholeSprite, kWholeDest),
                       glass_image, 18, 14, 96, layout);
  {
    Case c("a marked animation draws its layers in order");
    write_image(dest.get(), before);
    a->Refresh(nullptr);
    compare_images(read_image(dest.get()), drawn, "destination");
    CHECK_RECT(a->DrawnRect, {12, 11, 30, 24});
    // Drawing clears the mark, and the next case relies on that to start from an unmarked
    // animation.
    CHECK_EQ(a->StateFlags & 1u, 0u);
  }
  {
    Case c("an unmarked animation is drawn where it overlaps the area, not where it touches");
    write_image(dest.get(), before);
    // Bounds ends before column 30, so an area from 30 shares no pixel with it; one from 29 shares
    // a single column, and the whole frame is drawn.
    RECT touching{30, 0, kDestWidth, kDestHeight};
    a->Refresh(&touching);
    compare_images(read_image(dest.get()), before, "destination");
    RECT overlapping{29, 0, kDestWidth, kDestHeight};
    a->Refresh(&overlapping);
    compare_images(read_image(dest.get()), drawn, "destination");
  }
  {
    Case c("MovePos then SetUpdateRect: the old and the new place");
    a->MovePos(15, 8);
    // Starts inverted, so the result is just the union of DrawnRect {12, 11, 30, 24} and the new
    // Bounds {17, 11, 35, 24}.
    RECT area{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1};
    a->SetUpdateRect(&area);
    CHECK_RECT(area, {12, 11, 35, 24});
  }
  {
    Case c("DrawAlpha draws the layers' second pictures");
    write_image(mask.get(), before);
    const uint32_t flags = a->StateFlags;
    // The expected mask holds only layer 0's second picture, the glass, at (15 + 2, 8 + 3).
    // Drawing a mask must not count as drawing the animation, so the flags stay as they were.
    a->DrawAlpha(mask.get());
    compare_images(read_image(mask.get()),
                   keyed_copy(before, glass_image, 17, 11, kWholeSprite, kWholeDest), "mask");
    CHECK_EQ(a->StateFlags, flags);
  }
  {
    Case c("hit tests");
    // vek_GetPictureRegion_F has no parameters and takes its surface from DescSurface, so this has
    // to be set first.
    DescSurface = body->Surface;
    body->Region = vek_GetPictureRegion_F();
    REQUIRE(body->Region != nullptr);
    const uint32_t key = body_image.at(0, 0);
    // Finds one opaque and one key pixel to aim at. A -1 left by a failed search would aim outside
    // the sprite, hence the REQUIRE below.
    int covered_x = -1, covered_y = -1, clear_x = -1, clear_y = -1;
    for (int y = 1; y < kSpriteHeight; ++y)
      for (int x = 1; x < kSpriteWidth; ++x) {
        if (body_image.at(x, y) == key)
          clear_x = x, clear_y = y;
        else
          covered_x = x, covered_y = y;
      }
    REQUIRE(covered_x >= 0 && clear_x >= 0);
    // The point is relative to the position; the layer's offset is taken off.
    CHECK_EQ(a->PtInAnimate(POINT{covered_x + 2, covered_y + 3}), 1);
    CHECK_EQ(a->PtInAnimate(POINT{clear_x + 2, clear_y + 3}), 0);
    // The box test takes surface coordinates, unlike PtInAnimate. Right and bottom are exclusive:
    // with Bounds {17, 11, 35, 24}, (34, 23) hits and (35, 24) misses.
    CHECK_EQ(a->PtInAnimateBox(POINT{a->Bounds.left, a->Bounds.top}), 1);
    CHECK_EQ(a->PtInAnimateBox(POINT{a->Bounds.right - 1, a->Bounds.bottom - 1}), 1);
    CHECK_EQ(a->PtInAnimateBox(POINT{a->Bounds.right, a->Bounds.bottom}), 0);
    a->Enable(0);
    CHECK_EQ(a->PtInAnimate(POINT{covered_x + 2, covered_y + 3}), 0);
    CHECK_EQ(a->PtInAnimateBox(POINT{a->Bounds.left, a->Bounds.top}), 0);
  }
  delete a;
}

WIN_GROUP(simple_animation) {
  reset_counts();
  {
    Case c("durations 40, 40, 40 and UpdateTime(100)");
    kavAnimate s;
    for (int i = 0; i < 3; ++i) s.AddFrame(nullptr, 0, 0, 40, 0, 0, nullptr);
    s.SetEvent(3, count_simple_entry);
    CHECK_EQ(s.Playing, 1);
    // 40 - 100 leaves -60, and frame 2's 40 brings it to -20: the call enters one frame and keeps
    // the debt. The next call, though given no time, moves on to frame 3 with -20 + 40 = 20.
    s.UpdateTime(100);
    CHECK_EQ(s.FrameNumber, 2u);
    CHECK_EQ(s.TimeLeft, -20);
    s.UpdateTime(0);
    CHECK_EQ(s.FrameNumber, 3u);
    CHECK_EQ(s.TimeLeft, 20);
    CHECK_EQ(g_simple_entries, 1);
  }
  WindowedDisplay display;
  REQUIRE(display.ready());
  const PixelLayout layout = layout_of(BackSurface);
  const Image image = sprite(kSpriteWidth, kSpriteHeight, layout, 6);
  const Image before = pattern(kDestWidth, kDestHeight, layout, 7);
  HostPicture picture(image);
  SurfaceRef dest(new_surface(kDestWidth, kDestHeight));
  REQUIRE(picture.ok() && dest.get());
  kavAnimate s;
  RECT source{2, 1, 10, 8};
  s.AddFrame(picture.get(), 1, 1, 10, 3, 1, &source);  // vek_BltFastEx over ClipRect
  s.AddFrame(picture.get(), 4, 0, 10, 3, 1, nullptr);  // vek_BltFast
  s.SetEndFrame(2);
  s.PosX = 3;
  s.PosY = 2;
  s.ClipRect = RECT{5, 5, 20, 20};
  DescSurface = dest.get();
  {
    Case c("type 3 with a source rectangle, clipped by ClipRect");
    write_image(dest.get(), before);
    // The 8 by 7 source lands on {4, 3, 12, 10}, of which ClipRect leaves {5, 5, 12, 10}.
    s.Render();
    compare_images(read_image(dest.get()), keyed_copy(before, image, 4, 3, source, s.ClipRect),
                   "destination");
  }
  {
    Case c("type 3 without one: the whole picture, unclipped");
    // Uses up frame 1. Frame 2 goes to (7, 2), above ClipRect's top of 5, so rows 2 to 4 would be
    // missing if the clip still applied.
    s.UpdateTime(10);
    write_image(dest.get(), before);
    s.Render();
    compare_images(read_image(dest.get()),
                   keyed_copy(before, image, 7, 2, kWholeSprite, kWholeDest), "destination");
  }
  {
    Case c("Render after the end draws nothing");
    // Frame 2 is the end frame: once its 10 are used up, the animation goes back to frame 1 and
    // stops playing.
    s.UpdateTime(10);
    CHECK_EQ(s.Playing, 0);
    CHECK_EQ(s.FrameNumber, 1u);
    write_image(dest.get(), before);
    s.Render();
    compare_images(read_image(dest.get()), before, "destination");
  }
}

}  // namespace
}  // namespace wintest

#if defined(__i386__)

namespace wintest {
namespace {

// The host provides the memory and the library's constructors fill it, so both must agree on these
// sizes, which hold for 4-byte pointers.
static_assert(sizeof(FrameLayer) == 24 && sizeof(FrameNode) == 24 && sizeof(SimpleFrame) == 56);
static_assert(sizeof(kavAnimateEx) == 116 && sizeof(kavAnimate) == 80);

uintptr_t word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

WIN_GROUP(animation_conventions) {
  uint32_t result = 0;
  // Raw storage, since the exported constructor and destructor are called on it through
  // `measured`; `a` must not be used before the first or after the second, nor deleted.
  alignas(kavAnimateEx) unsigned char storage[sizeof(kavAnimateEx)];
  auto* a = reinterpret_cast<kavAnimateEx*>(storage);
  IDirectDrawSurface* const target = reinterpret_cast<IDirectDrawSurface*>(0x1234560);
  {
    Case c("thiscall constructor: the object in ECX, its argument popped");
    // `measured` yields the bytes of pushed arguments still on the stack after the call, so 0
    // means that the callee popped them all.
    CHECK_EQ(
        measured("_ZN12kavAnimateExC1EP18IDirectDrawSurface", storage, {word(target)}, &result), 0);
    CHECK(a->TargetSurface == target && a->Enabled == 1 && a->FirstFrame == nullptr);
  }
  reset_counts();
  a->AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 1);
  a->AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 1);
  {
    Case c("stdcall methods: the object first on the stack, all popped");
    CHECK_EQ(measured("_ZN12kavAnimateEx15SetFrameInEventEmPU5cdeclFvPS_E", nullptr,
                      {word(a), 2, word(reinterpret_cast<void*>(&count_entry))}, &result),
             0);
    DWORD due = kFar;
    // The entry event is the host's cdecl function, called from inside TimeCount.
    CHECK_EQ(
        measured("_ZN12kavAnimateEx9TimeCountEiPm", nullptr, {word(a), 10, word(&due)}, &result),
        0);
    CHECK_EQ(a->FrameNumber, 2u);
    CHECK_EQ(g_entries[2], 1);
    CHECK_EQ(due, 10u);
    a->Bounds = RECT{0, 0, 4, 4};
    // The box test only needs a pointer that is not null. This one leads to no picture, so it is
    // set back to null before the copy and the destructor.
    a->CurrentFrame->Layers()[0].MainPicture = reinterpret_cast<tag_vek_Picture*>(storage);
    CHECK_EQ(
        measured("_ZN12kavAnimateEx14PtInAnimateBoxE8tagPOINT", nullptr, {word(a), 3, 3}, &result),
        0);
    CHECK_EQ(result, 1u);
    CHECK_EQ(
        measured("_ZN12kavAnimateEx14PtInAnimateBoxE8tagPOINT", nullptr, {word(a), 4, 3}, &result),
        0);
    CHECK_EQ(result, 0u);
    a->CurrentFrame->Layers()[0].MainPicture = nullptr;
  }
  {
    Case c("stdcall CopyEzAnimateEx");
    CHECK_EQ(measured("CopyEzAnimateEx", nullptr, {word(a)}, &result), 0);
    auto* copy = reinterpret_cast<kavAnimateEx*>(static_cast<uintptr_t>(result));
    CHECK(copy != nullptr && copy->FrameNumber == 2u);
    delete copy;
  }
  {
    Case c("thiscall destructor: nothing popped");
    // The destructor takes its object in ECX alone. The extra word is pushed to be left there: 4
    // bytes remaining mean that nothing was popped, while a stdcall destructor would leave 0.
    CHECK_EQ(measured("_ZN12kavAnimateExD1Ev", storage, {word(storage)}, &result), 4);
  }
  alignas(kavAnimate) unsigned char simple_storage[sizeof(kavAnimate)];
  auto* s = reinterpret_cast<kavAnimate*>(simple_storage);
  {
    Case c("the simple animation's constructor, a method and its destructor");
    CHECK_EQ(measured("_ZN10kavAnimateC1Ev", simple_storage, {word(simple_storage)}, &result), 4);
    CHECK(s->Playing == 0 && s->FirstFrame == nullptr);
    s->AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr);
    s->AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr);
    CHECK_EQ(measured("_ZN10kavAnimate10UpdateTimeEi", nullptr, {word(s), 10}, &result), 0);
    CHECK_EQ(s->FrameNumber, 2u);
    CHECK_EQ(measured("_ZN10kavAnimateD1Ev", simple_storage, {word(simple_storage)}, &result), 4);
  }
}

}  // namespace
}  // namespace wintest

#endif  // __i386__
