// A failed mode call keeps its result code and leaves the refusal behind it in
// GetLastError, which the platform's description of a mode result reads.
#include <functional>
#include <string>

#include "support/display_fixture.h"

namespace zoruvu_test {
namespace {

// Checks that a mode call which fails returns its own result code and leaves the matching
// DirectDraw error in GetLastError, and that zp_describe_mode_result turns the two into text. One
// table drives the failures, all but the first by a planted fault, and calls vek_ModeExclusive or
// vek_ModeNormal for each row. The description reads the thread's last error, so it has to be
// asked for before anything overwrites that value.
class ModeLastErrorTest : public DisplayTest {};

TEST_F(ModeLastErrorTest, EachCodeLeavesTheRefusalBehindIt) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<int()> call;
    int code;
    HRESULT error;
  };
  const auto exclusive = [this](int width) {
    return [this, width] { return vek_ModeExclusive(window_, width, 480, 1, FALSE); };
  };
  const auto windowed = [this] { return vek_ModeNormal(window_, 320, 240, FALSE); };
  const Case cases[] = {
      {"a mode too wide for the display", [] {}, exclusive(100000), 3, DDERR_INVALIDMODE},
      {"no DirectDraw object", [] { zp_fail_next(ZP_OP_DIRECTDRAW_CREATE, 0, 1); }, windowed, 1,
       DDERR_GENERIC},
      {"the cooperative level refused", [] { zp_fail_next(ZP_OP_SET_COOPERATIVE_LEVEL, 0, 1); },
       windowed, 2, DDERR_GENERIC},
      {"no primary surface (a primary is video memory)",
       [] { zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 1); }, windowed, 4, DDERR_OUTOFVIDEOMEMORY},
      {"no back surface", [] { zp_fail_next(ZP_OP_CREATE_SURFACE, 1, 1); }, windowed, 5,
       DDERR_GENERIC},
      {"no clipper", [] { zp_fail_next(ZP_OP_CREATE_CLIPPER, 0, 1); }, windowed, 6,
       DDERR_GENERIC},
      {"no back buffer of the chain", [] { zp_fail_next(ZP_OP_GET_ATTACHED_SURFACE, 0, 1); },
       exclusive(640), 5, DDERR_GENERIC},
  };
  for (const Case& c : cases) {
    // A device that is still there is reused, so without this cleanup the second row's fault on
    // creating the DirectDraw object would never be reached.
    vek_DxDrawCleanup();
    zp_clear_faults(ZP_OP_CREATE_SURFACE);
    c.arrange();
    // Every expected error is nonzero, so a call that set nothing cannot pass on a value left by
    // the previous row.
    SetLastError(0);
    EXPECT_EQ(c.call(), c.code) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.what;
  }
  vek_DxDrawCleanup();
}

TEST_F(ModeLastErrorTest, DescriptionNamesTheSizeWhenTheSizeFailed) {
  const int code = vek_ModeExclusive(window_, 100000, 480, 1, FALSE);
  ASSERT_EQ(code, 3);
  char text[256];
  EXPECT_STREQ(zp_describe_mode_result(code, text, sizeof text),
               "3: none of the depths of DisplayMode_BPPOrder was accepted (DDERR_INVALIDMODE: "
               "100000 x 480 is wider than the widest mode of this display, 8192 pixels)");
  vek_DxDrawCleanup();

  // With 8 bits as the one accepted depth, all three attempts fail, and the text names 24, the
  // last depth tried.
  set_accepted_depths(ZP_DEPTH_8);  // none of 16, 32 and 24
  ASSERT_EQ(vek_ModeExclusive(window_, 640, 480, 1, FALSE), 3);
  EXPECT_STREQ(zp_describe_mode_result(3, text, sizeof text),
               "3: none of the depths of DisplayMode_BPPOrder was accepted (DDERR_INVALIDMODE: "
               "this display offers no mode of 24 bits per pixel)");
  vek_DxDrawCleanup();
}

TEST_F(ModeLastErrorTest, ReadyModesKeepWorking) {
  SetLastError(0);
  EXPECT_EQ(vek_ModeNormal(window_, 320, 240, FALSE), 0);
  EXPECT_EQ(vek_ModeExclusive(window_, 640, 480, 1, FALSE), 0);
  vek_DxDrawCleanup();
}

}  // namespace
}  // namespace zoruvu_test
