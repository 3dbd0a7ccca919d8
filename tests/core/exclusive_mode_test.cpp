// Full-screen exclusive mode: depths, flipping chains, the automatic back-buffer count,
// BackSurface placement and every result code.
#include "core/exclusive_mode.h"
#include "core/library_state.h"
#include "support/display_fixture.h"

namespace zoruvu_test {
namespace {

// Checks the arithmetic of the automatic back-buffer count on its own, then vek_ModeExclusive as a
// whole on the emulated display. Each mode test first sets the video memory, the accepted depths
// or a planned fault, because the call reads them while it runs, and then compares the result code
// with the globals and the surface descriptions. Tests that set several modes call
// vek_DxDrawCleanup between them so that no case inherits the device or chain of the one before.
constexpr uint64_t kFrame640x480x16 = 640 * 480 * 2;  // 614400

// One call of the automatic count: n is the negative request, and frame and free_memory are in
// bytes.
struct CountCase {
  int n;
  uint64_t frame;
  uint64_t free_memory;
  uint32_t expected;
};

// The reserve is 1 - n frames, and the whole frames left after it are held between 1 and 2. For n
// = -3 the reserve is 4 * 614400 = 2457600; 4194304 less that is 1736704, which holds 2 whole
// frames. For n = -6 the reserve is 4300800, more than is free, so an unsigned subtraction would
// wrap to a huge count if this were not caught first. A frame of 0 bytes must likewise be caught
// before the division.
TEST(AutomaticBackBufferCount, SharesOutWhatIsLeftAfterTheReserve) {
  const CountCase cases[] = {
      {-1, kFrame640x480x16, 4194304, 2},  // (4194304 - 1228800) / 614400 = 4, capped at 2
      {-1, kFrame640x480x16, 1572864, 1},  // room for no whole frame beyond the reserve
      {-1, kFrame640x480x16, 1228800, 1},  // exactly the reserve
      {-1, kFrame640x480x16, 0, 1},        // a driver that reports nothing
      {-1, kFrame640x480x16, 1228800 + 614400, 1},
      {-1, kFrame640x480x16, 1228800 + 2 * 614400, 2},
      {-3, kFrame640x480x16, 4194304, 2},  // reserve of 4 frames leaves 1.x frames
      {-3, kFrame640x480x16, 2457600 + 614400 - 1, 1},
      {-6, kFrame640x480x16, 4194304, 1},  // reserve above the free memory
      {-1, 0, 4194304, 1},                 // an empty mode
      {-1, 1, 0xFFFFFFFFull, 2},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(zoruvu::automatic_back_buffer_count(c.n, c.frame, c.free_memory), c.expected)
        << "n " << c.n << ", frame " << c.frame << ", free " << c.free_memory;
  }
}

class ExclusiveModeTest : public DisplayTest {
 protected:
  // Returns 0 when there is no primary surface, so that the test fails on its checks instead of
  // going through a null pointer.
  DWORD back_buffers() {
    EXPECT_NE(PrimarySurface, nullptr);
    return PrimarySurface ? describe(PrimarySurface).dwBackBufferCount : 0;
  }
};

// The same count, now taken from the memory the display reports. At 1572864 bytes the reserve of
// 1228800 leaves 344064, less than one frame of 614400, so the chain gets the minimum of one back
// buffer.
TEST_F(ExclusiveModeTest, AutomaticCountFromFreeVideoMemory) {
  const struct {
    uint64_t video_memory;
    DWORD expected;
  } cases[] = {{4194304, 2}, {1572864, 1}, {1228800, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.video_memory);
    set_video_memory(c.video_memory);
    ASSERT_EQ(vek_ModeExclusive(window_, 640, 480, -1, FALSE), 0);
    EXPECT_EQ(display_mode().ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(back_buffers(), c.expected);
    EXPECT_EQ(vek_Flip, &vek_Flip_Flip);
    EXPECT_NE(AttachedBackBuffer, nullptr);
    vek_DxDrawCleanup();
  }
}

TEST_F(ExclusiveModeTest, ReadyWithChain) {
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 2, FALSE), 0);
  EXPECT_EQ(GetForegroundWindow(), window_);
  EXPECT_EQ(GetActiveWindow(), window_);
  EXPECT_EQ(GetFocus(), window_);
  EXPECT_EQ(Display.left, 0);
  EXPECT_EQ(Display.top, 0);
  EXPECT_EQ(Display.right, 320);
  EXPECT_EQ(Display.bottom, 240);
  EXPECT_EQ(BackSurfaceRect.right, 320);
  EXPECT_EQ(BackSurfaceRect.bottom, 240);
  EXPECT_EQ(ModeFlags, kModeExclusive);
  EXPECT_EQ(back_buffers(), 2u);
  EXPECT_EQ(vek_Flip, &vek_Flip_Flip);
  ASSERT_NE(AttachedBackBuffer, nullptr);
  EXPECT_TRUE(describe(AttachedBackBuffer).ddsCaps.dwCaps & DDSCAPS_BACKBUFFER);
  ASSERT_NE(BackSurface, nullptr);
  const DDSURFACEDESC back = describe(BackSurface);
  EXPECT_EQ(back.dwWidth, 320u);
  EXPECT_EQ(back.dwHeight, 240u);
  EXPECT_EQ(back.ddpfPixelFormat.dwRGBBitCount, 16u);
  // BackSurface is a surface apart from the chain's AttachedBackBuffer. The last argument FALSE
  // puts it in system memory, and both bits must be set, which is why the masked value is compared
  // as a whole.
  EXPECT_EQ(back.ddsCaps.dwCaps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_OWNDC),
            DDSCAPS_SYSTEMMEMORY | DDSCAPS_OWNDC);
}

TEST_F(ExclusiveModeTest, NoChainWithZeroBackBuffers) {
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 0, FALSE), 0);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  EXPECT_EQ(AttachedBackBuffer, nullptr);
  EXPECT_EQ(describe(PrimarySurface).ddsCaps.dwCaps & DDSCAPS_FLIP, 0u);
}

// One failure: the chain of 2 is refused and the chain of 1 is made. Two failures: both chains are
// refused and the third creation makes a plain primary, so vek_Flip falls back to copying.
TEST_F(ExclusiveModeTest, ShortVideoMemoryShortensTheChain) {
  // Faults stand in for a driver that runs out of video memory once, then twice.
  zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 1);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 2, FALSE), 0);
  EXPECT_EQ(back_buffers(), 1u);
  EXPECT_EQ(vek_Flip, &vek_Flip_Flip);
  vek_DxDrawCleanup();

  zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 2);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 2, FALSE), 0);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  EXPECT_EQ(AttachedBackBuffer, nullptr);
  EXPECT_EQ(describe(PrimarySurface).ddsCaps.dwCaps & DDSCAPS_FLIP, 0u);
  EXPECT_NE(BackSurface, nullptr);
}

// The same fallbacks from a real shortage instead of planned faults. A frame is 320 * 240 * 2 =
// 153600 bytes, so 307200 holds the front buffer and one back buffer. BackSurface still succeeds
// in the second case because it is asked for in system memory.
TEST_F(ExclusiveModeTest, VideoMemoryForOneBackBufferOrNone) {
  constexpr uint64_t kFrame = 320 * 240 * 2;
  set_video_memory(2 * kFrame);  // the front buffer and one back buffer
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 2, FALSE), 0);
  EXPECT_EQ(back_buffers(), 1u);
  vek_DxDrawCleanup();

  set_video_memory(kFrame);  // the front buffer alone
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 2, FALSE), 0);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  EXPECT_EQ(AttachedBackBuffer, nullptr);
  EXPECT_NE(BackSurface, nullptr);
}

// 5 is above the limit of 2 that the automatic count has, so that limit must not touch a positive
// request.
TEST_F(ExclusiveModeTest, PositiveCountIsUsedUnchanged) {
  ASSERT_EQ(vek_ModeExclusive(window_, 64, 48, 5, FALSE), 0);
  EXPECT_EQ(back_buffers(), 5u);
}

TEST_F(ExclusiveModeTest, DepthsTriedInOrder) {
  zp_count_calls(1);
  set_accepted_depths(ZP_DEPTH_24 | ZP_DEPTH_8);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 0, FALSE), 0);
  // Two depths are refused before 24 is taken on the third call. That 8 is accepted too makes no
  // difference to the result.
  EXPECT_EQ(zp_call_count(ZP_OP_SET_DISPLAY_MODE), 3);
  EXPECT_EQ(display_mode().ddpfPixelFormat.dwRGBBitCount, 24u);
  EXPECT_EQ(describe(BackSurface).ddpfPixelFormat.dwRGBBitCount, 24u);
  vek_DxDrawCleanup();

  set_accepted_depths(ZP_DEPTH_ALL);
  // The order is read again at the next mode call, so 32 now wins although 16 would be accepted as
  // well.
  DisplayMode_BPPOrder[0] = 32;
  DisplayMode_BPPOrder[1] = 24;
  DisplayMode_BPPOrder[2] = 16;
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 0, FALSE), 0);
  EXPECT_EQ(display_mode().ddpfPixelFormat.dwRGBBitCount, 32u);
}

TEST_F(ExclusiveModeTest, BackSurfaceInVideoMemoryWhenItFits) {
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, TRUE), 0);
  EXPECT_TRUE(describe(BackSurface).ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY);
  vek_DxDrawCleanup();

  constexpr uint64_t kFrame = 320 * 240 * 2;
  // The front buffer and the back buffer use up both frames before BackSurface is made. It then
  // goes to system memory, and the mode call still reports success.
  set_video_memory(2 * kFrame);  // taken by the chain
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, TRUE), 0);
  EXPECT_EQ(back_buffers(), 1u);
  EXPECT_TRUE(describe(BackSurface).ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
}

// Every code of the mode call, with what the call leaves behind.
struct CodeCase {
  const char* name;
  // ZP_OP_COUNT means that no fault is planned.
  ZpOperation fault;
  // Calls of the operation that pass before the failures begin; count is how many then fail in a
  // row.
  int skip;
  int count;
  DWORD depths;
  int back_buffers;
  int expected;
};

// The position of the failing call decides the code. With one back buffer, two failed creations
// take away the chain and then the plain primary, giving 4. Skipping one creation lets the chain
// through, so the failures hit BackSurface and give 5.
TEST_F(ExclusiveModeTest, ResultCodes) {
  const CodeCase cases[] = {
      {"ready", ZP_OP_COUNT, 0, 0, ZP_DEPTH_ALL, 1, 0},
      {"no DirectDraw", ZP_OP_DIRECTDRAW_CREATE, 0, 1, ZP_DEPTH_ALL, 1, 1},
      {"cooperative level refused", ZP_OP_SET_COOPERATIVE_LEVEL, 0, 1, ZP_DEPTH_ALL, 1, 2},
      {"no depth accepted", ZP_OP_COUNT, 0, 0, ZP_DEPTH_8, 1, 3},
      {"every depth fails", ZP_OP_SET_DISPLAY_MODE, 0, 3, ZP_DEPTH_ALL, 1, 3},
      {"no plain primary", ZP_OP_CREATE_SURFACE, 0, 1, ZP_DEPTH_ALL, 0, 4},
      {"no primary after the chain ran out", ZP_OP_CREATE_SURFACE, 0, 2, ZP_DEPTH_ALL, 1, 4},
      {"no chain back buffer", ZP_OP_GET_ATTACHED_SURFACE, 0, 1, ZP_DEPTH_ALL, 1, 5},
      {"no BackSurface", ZP_OP_CREATE_SURFACE, 1, 2, ZP_DEPTH_ALL, 1, 5},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes before the depths and the fault are set, since it would wipe them out.
    zp_reset();
    set_accepted_depths(c.depths);
    if (c.fault != ZP_OP_COUNT) zp_fail_next(c.fault, c.skip, c.count);
    EXPECT_EQ(vek_ModeExclusive(window_, 320, 240, c.back_buffers, FALSE), c.expected);
    EXPECT_EQ(DxDraw == nullptr, c.expected == 1);
    // Codes 3 to 5 keep the flag although the call failed, because the cooperative level was
    // already granted; codes 1 and 2 stop before that.
    EXPECT_EQ(ModeFlags, c.expected >= 3 || c.expected == 0 ? kModeExclusive : 0u);
    // Only success and code 5 get as far as having a primary surface.
    EXPECT_EQ(PrimarySurface == nullptr, c.expected >= 1 && c.expected <= 4);
    EXPECT_EQ(BackSurface == nullptr, c.expected != 0);
    // vek_Flip already points to the flipping routine when fetching the back buffer fails, so the
    // result code, not vek_Flip, tells whether the mode is ready.
    if (c.expected == 5 && c.fault == ZP_OP_GET_ATTACHED_SURFACE) {
      EXPECT_EQ(AttachedBackBuffer, nullptr);
      EXPECT_EQ(vek_Flip, &vek_Flip_Flip);
    }
    vek_DxDrawCleanup();
    // Put back by hand so that the next case's checks cannot pass or fail on values left by this
    // one.
    vek_Flip = vek_Flip_BLT;
    ModeFlags = 0;
  }
}

// A call that ended with code 3 leaves its device and its flag behind. The next call clears up
// after it and goes on with the same device, so DirectDrawCreate is counted once.
TEST_F(ExclusiveModeTest, FailedCallIsResetByTheNext) {
  zp_count_calls(1);
  set_accepted_depths(ZP_DEPTH_8);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, FALSE), 3);
  IDirectDraw* const device = DxDraw;
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(ModeFlags, kModeExclusive);

  set_accepted_depths(ZP_DEPTH_ALL);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, FALSE), 0);
  EXPECT_EQ(DxDraw, device);
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 1);
}

}  // namespace
}  // namespace zoruvu_test
