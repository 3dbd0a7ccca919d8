// The multimedia timer calls and the winmm joystick calls, with virtual devices plugged in
// through SDL2 (machine control), against what winmm documents.
#include <gtest/gtest.h>

#include <cstring>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/mmsystem.h"
#include "zoruvu_platform/windows.h"

namespace {

class MultimediaTest : public ::testing::Test {
 protected:
  // VirtualJoystickTest runs this first in its own SetUp, before it looks for SDL2.
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

TEST_F(MultimediaTest, TimeRunsOnTheTickClock) {
  const DWORD ticks = GetTickCount();
  const DWORD time = timeGetTime();
  // Unsigned subtraction stays right when the count wraps. A timeGetTime that lagged behind
  // GetTickCount would give a huge number and fail.
  EXPECT_LE(time - ticks, 50u);
  Sleep(20);
  EXPECT_GE(timeGetTime() - time, 20u);
  // 32-bit milliseconds: the low half of the 64-bit count.
  const ULONGLONG wide = GetTickCount64();
  // The 64-bit count is read first, so the difference is small and positive even if the low half
  // wraps between the two calls.
  EXPECT_LE(static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(wide)), 50u);
  LARGE_INTEGER frequency, before, after;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  Sleep(10);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  // Multiplied before dividing, to keep the fraction of a second: at 10000000 counts a second,
  // 100000 counts give 10 ms, where dividing first would give 0.
  EXPECT_GE((after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart, 10);
}

TEST_F(MultimediaTest, TimerPeriodsAndCapabilities) {
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_GE(caps.wPeriodMax, 1000u);
  struct Case {
    MMRESULT got;
    MMRESULT expected;
    const char* what;
  };
  // The calls run while the table is built, and a braced list is evaluated in order. The last rows
  // rely on that: 1 is begun twice, so two ends succeed and the third has nothing left to end.
  const Case cases[] = {
      {timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO, "no record"},
      {timeGetDevCaps(&caps, sizeof caps - 1), TIMERR_NOCANDO, "a record of another size"},
      {timeBeginPeriod(0), TIMERR_NOCANDO, "period 0"},
      {timeBeginPeriod(caps.wPeriodMax + 1), TIMERR_NOCANDO, "beyond the longest"},
      {timeEndPeriod(5), TIMERR_NOCANDO, "ending a period never begun"},
      {timeBeginPeriod(1), TIMERR_NOERROR, "begin 1"},
      {timeBeginPeriod(1), TIMERR_NOERROR, "begin 1 again"},
      {timeEndPeriod(1), TIMERR_NOERROR, "end 1"},
      {timeEndPeriod(1), TIMERR_NOERROR, "end 1 again"},
      {timeEndPeriod(1), TIMERR_NOCANDO, "one end too many"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(MultimediaTest, NothingPluggedInAnswersAsWinmm) {
  // The number of identifiers winmm offers, not of devices present: 0 to 15 can be asked about,
  // and 16 is the first beyond them.
  EXPECT_EQ(joyGetNumDevs(), 16u);
  JOYINFO info{};
  JOYINFOEX ex{};
  // The calls tell the version of the record by its size, so it has to be filled in before the
  // record is passed.
  ex.dwSize = sizeof ex;
  ex.dwFlags = JOY_RETURNALL;
  JOYCAPSA caps{};
  // Differs from the good record in its size alone, so nothing else can be the reason for the
  // refusal.
  JOYINFOEX wrong_size = ex;
  wrong_size.dwSize = sizeof ex - 4;
  struct Case {
    MMRESULT got;
    MMRESULT expected;
    const char* what;
  };
  // An empty identifier is JOYERR_UNPLUGGED to the position calls but JOYERR_PARMS to the
  // capabilities call. One beyond the last is JOYERR_PARMS to the former and MMSYSERR_NODRIVER to
  // the latter.
  const Case cases[] = {
      {joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED, "joyGetPos, nothing plugged in"},
      {joyGetPosEx(JOYSTICKID2, &ex), JOYERR_UNPLUGGED, "joyGetPosEx, nothing plugged in"},
      {joyGetPosEx(15, &ex), JOYERR_UNPLUGGED, "the last identifier"},
      {joyGetPosEx(16, &ex), JOYERR_PARMS, "an identifier beyond the last"},
      {joyGetPos(16, &info), JOYERR_PARMS, "joyGetPos beyond the last"},
      {joyGetPos(0, nullptr), MMSYSERR_INVALPARAM, "joyGetPos without a record"},
      {joyGetPosEx(0, nullptr), MMSYSERR_INVALPARAM, "joyGetPosEx without a record"},
      {joyGetPosEx(0, &wrong_size), MMSYSERR_INVALPARAM, "a record of another size"},
      {joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_PARMS, "caps, nothing plugged in"},
      {joyGetDevCaps(16, &caps, sizeof caps), MMSYSERR_NODRIVER, "caps beyond the last"},
      {joyGetDevCapsA(0, &caps, sizeof caps - 1), MMSYSERR_INVALPARAM, "caps of another size"},
      {joyGetDevCapsA(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM, "caps without a record"},
      {joyGetDevCapsA(static_cast<UINT_PTR>(-1), &caps, sizeof caps), JOYERR_NOERROR,
       "identifier -1: the registry key only"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // The record began as zeros and identifier -1 is the only capabilities call above that succeeds,
  // so the key's name comes from there.
  EXPECT_NE(caps.szRegKey[0], '\0');
}

// Without SDL2 no device can be plugged in, virtual or not.
bool sdl_built_in() {
  const bool built_in = zp_set_window_backend(ZP_WINDOW_SDL2) != FALSE;
  // Choosing SDL2 was only a probe; the headless backend is selected again whatever the answer.
  zp_set_window_backend(ZP_WINDOW_HEADLESS);
  return built_in;
}

class VirtualJoystickTest : public MultimediaTest {
 protected:
  void SetUp() override {
    MultimediaTest::SetUp();
    // A skip in SetUp keeps the test's body from running, while TearDown still resets.
    if (!sdl_built_in()) GTEST_SKIP() << "built without SDL2";
  }

  // Gives the handle the zp_ calls take, which is not the winmm identifier. It is 0 on failure,
  // and since ASSERT cannot be used in a function that returns a value, the callers check for that
  // themselves.
  int plug(BOOL controller, int axes = 0, int buttons = 0, int hats = 0,
           const char* name = nullptr) {
    ZpVirtualJoystick joystick{};
    joystick.game_controller = controller;
    joystick.axes = axes;
    joystick.buttons = buttons;
    joystick.hats = hats;
    // The capabilities must give these two back as wMid and wPid.
    joystick.vendor = 0x1234;
    joystick.product = 0x5678;
    joystick.name = name;
    const int handle = zp_attach_virtual_joystick(&joystick);
    EXPECT_NE(handle, 0) << "SDL2 has no virtual joysticks";
    return handle;
  }

  static JOYINFOEX read(UINT id, DWORD flags, MMRESULT* result = nullptr) {
    JOYINFOEX info;
    // Filled with a pattern, so that a field the call leaves alone reads 0xABABABAB and cannot
    // pass for a zero that was written.
    std::memset(&info, 0xAB, sizeof info);
    info.dwSize = sizeof info;
    info.dwFlags = flags;
    const MMRESULT r = joyGetPosEx(id, &info);
    if (result) *result = r;
    // Expects success even when the caller takes the result, so tests for an unplugged device call
    // joyGetPosEx directly.
    EXPECT_EQ(r, static_cast<MMRESULT>(JOYERR_NOERROR));
    return info;
  }
};

TEST_F(VirtualJoystickTest, ControllerReportsSticksTriggersButtonsAndPad) {
  const int pad = plug(TRUE, 0, 0, 0, "Test pad");
  ASSERT_NE(pad, 0);
  // A stick's signed range is shifted up by 32768 into 0 to 65535: -32768 becomes 0, the centre
  // 32768, and 16384 becomes 49152.
  JOYINFOEX rest = read(JOYSTICKID1, JOY_RETURNALL);
  EXPECT_EQ(rest.dwXpos, 32768u);
  EXPECT_EQ(rest.dwYpos, 32768u);
  EXPECT_EQ(rest.dwZpos, 32768u);  // both triggers released
  EXPECT_EQ(rest.dwRpos, 32768u);
  EXPECT_EQ(rest.dwUpos, 32768u);
  EXPECT_EQ(rest.dwVpos, 0u);  // a controller has no V axis
  EXPECT_EQ(rest.dwButtons, 0u);
  EXPECT_EQ(rest.dwPOV, static_cast<DWORD>(JOY_POVCENTERED));

  struct Input {
    bool axis;
    int which;
    int value;
  };
  struct Case {
    Input input;
    // A pointer to a member, so that each row names the field its input should change.
    DWORD JOYINFOEX::*field;
    DWORD expected;
  };
  // The order of the rows matters, because the device keeps its state between them. Button Y
  // expects JOY_BUTTON1 too, since A is still down. The left trigger goes back to 0 before the
  // right one is pulled, since both move Z, in opposite directions. Up and right together read
  // 4500, hundredths of a degree.
  const Case cases[] = {
      {{true, ZP_PAD_AXIS_LEFTX, -32768}, &JOYINFOEX::dwXpos, 0},
      {{true, ZP_PAD_AXIS_LEFTX, 32767}, &JOYINFOEX::dwXpos, 65535},
      {{true, ZP_PAD_AXIS_LEFTY, -32768}, &JOYINFOEX::dwYpos, 0},  // pushed forward
      {{true, ZP_PAD_AXIS_RIGHTX, 16384}, &JOYINFOEX::dwUpos, 49152},
      {{true, ZP_PAD_AXIS_RIGHTY, 32767}, &JOYINFOEX::dwRpos, 65535},
      {{true, ZP_PAD_AXIS_TRIGGERLEFT, 32767}, &JOYINFOEX::dwZpos, 65535},
      {{true, ZP_PAD_AXIS_TRIGGERLEFT, 0}, &JOYINFOEX::dwZpos, 32768},
      {{true, ZP_PAD_AXIS_TRIGGERRIGHT, 32767}, &JOYINFOEX::dwZpos, 0},
      {{false, ZP_PAD_BUTTON_A, 1}, &JOYINFOEX::dwButtons, JOY_BUTTON1},
      {{false, ZP_PAD_BUTTON_Y, 1}, &JOYINFOEX::dwButtons, JOY_BUTTON1 | JOY_BUTTON4},
      {{false, ZP_PAD_BUTTON_START, 1}, &JOYINFOEX::dwButtons, JOY_BUTTON1 | JOY_BUTTON4 | JOY_BUTTON8},
      {{false, ZP_PAD_BUTTON_A, 0}, &JOYINFOEX::dwButtons, JOY_BUTTON4 | JOY_BUTTON8},
      {{false, ZP_PAD_BUTTON_DPAD_UP, 1}, &JOYINFOEX::dwPOV, JOY_POVFORWARD},
      {{false, ZP_PAD_BUTTON_DPAD_RIGHT, 1}, &JOYINFOEX::dwPOV, 4500},
      {{false, ZP_PAD_BUTTON_DPAD_UP, 0}, &JOYINFOEX::dwPOV, JOY_POVRIGHT},
      {{false, ZP_PAD_BUTTON_DPAD_RIGHT, 0}, &JOYINFOEX::dwPOV, static_cast<DWORD>(JOY_POVCENTERED)},
  };
  for (const Case& c : cases) {
    const BOOL set = c.input.axis
                         ? zp_set_virtual_joystick_axis(pad, c.input.which, static_cast<SHORT>(c.input.value))
                         : zp_set_virtual_joystick_button(pad, c.input.which, c.input.value);
    ASSERT_TRUE(set) << c.input.which;
    const JOYINFOEX info = read(JOYSTICKID1, JOY_RETURNALL);
    EXPECT_EQ(info.*c.field, c.expected) << (c.input.axis ? "axis " : "button ") << c.input.which
                                         << " = " << c.input.value;
  }
  const JOYINFOEX buttons = read(JOYSTICKID1, JOY_RETURNBUTTONS);
  // Buttons 4 and 8 are still held after the table, so this is how many are down, not the number
  // of one of them.
  EXPECT_EQ(buttons.dwButtonNumber, 2u);

  JOYCAPSA caps{};
  ASSERT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof caps), static_cast<MMRESULT>(JOYERR_NOERROR));
  EXPECT_STREQ(caps.szPname, "Test pad");
  EXPECT_EQ(caps.wMid, 0x1234);
  EXPECT_EQ(caps.wPid, 0x5678);
  EXPECT_EQ(caps.wXmin, 0u);
  EXPECT_EQ(caps.wXmax, 65535u);
  // The direction pad is not among them; it is reported as the point of view.
  EXPECT_EQ(caps.wNumButtons, 11u);
  // The two triggers share Z, so the six axes of the pad become X, Y, Z, R and U.
  EXPECT_EQ(caps.wNumAxes, 5u);
  // Compared as a whole, so a flag too many, such as one for a V axis, fails as well.
  EXPECT_EQ(caps.wCaps, static_cast<UINT>(JOYCAPS_HASZ | JOYCAPS_HASR | JOYCAPS_HASU |
                                          JOYCAPS_HASPOV | JOYCAPS_POV4DIR));
}

TEST_F(VirtualJoystickTest, FieldsNotAskedForReadZero) {
  const int pad = plug(TRUE);
  ASSERT_NE(pad, 0);
  zp_set_virtual_joystick_axis(pad, ZP_PAD_AXIS_LEFTX, 32767);
  zp_set_virtual_joystick_button(pad, ZP_PAD_BUTTON_B, TRUE);
  const JOYINFOEX only_x = read(JOYSTICKID1, JOY_RETURNX);
  EXPECT_EQ(only_x.dwXpos, 65535u);
  // At rest Y would read 32768 and the point of view JOY_POVCENTERED, so zeros here show that the
  // fields were left out and not merely idle.
  EXPECT_EQ(only_x.dwYpos, 0u);
  EXPECT_EQ(only_x.dwButtons, 0u);
  EXPECT_EQ(only_x.dwPOV, 0u);
  EXPECT_EQ(only_x.dwFlags, static_cast<DWORD>(JOY_RETURNX));
  // joyGetPos takes no flags, so the untouched Y axis does show its centre.
  JOYINFO info{};
  ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), static_cast<MMRESULT>(JOYERR_NOERROR));
  EXPECT_EQ(info.wXpos, 65535u);
  EXPECT_EQ(info.wYpos, 32768u);
  EXPECT_EQ(info.wButtons, static_cast<UINT>(JOY_BUTTON2));
}

TEST_F(VirtualJoystickTest, PlainJoystickAxesButtonsAndHat) {
  const int stick = plug(FALSE, 3, 12, 1, "Flight stick");
  ASSERT_NE(stick, 0);
  // Axes count from 0, so 2 is the third one, Z, and its lowest value must read 0.
  ASSERT_TRUE(zp_set_virtual_joystick_axis(stick, 2, -32768));
  // Buttons count from 0 as well: 11 is JOY_BUTTON12, the last of the twelve.
  ASSERT_TRUE(zp_set_virtual_joystick_button(stick, 11, TRUE));
  EXPECT_FALSE(zp_set_virtual_joystick_button(stick, 12, TRUE));  // it has 12
  struct Case {
    BYTE hat;
    DWORD pov;
  };
  // Angles run clockwise from forward in hundredths of a degree, and two neighbouring directions
  // give the one halfway: right is 9000 and down 18000, so both together are 13500.
  const Case hats[] = {
      {ZP_HAT_UP, JOY_POVFORWARD},        {ZP_HAT_UP | ZP_HAT_RIGHT, 4500},
      {ZP_HAT_RIGHT, JOY_POVRIGHT},       {ZP_HAT_DOWN | ZP_HAT_RIGHT, 13500},
      {ZP_HAT_DOWN, JOY_POVBACKWARD},     {ZP_HAT_DOWN | ZP_HAT_LEFT, 22500},
      {ZP_HAT_LEFT, JOY_POVLEFT},         {ZP_HAT_UP | ZP_HAT_LEFT, 31500},
      {ZP_HAT_CENTERED, static_cast<DWORD>(JOY_POVCENTERED)},
  };
  for (const Case& c : hats) {
    ASSERT_TRUE(zp_set_virtual_joystick_hat(stick, 0, c.hat));
    // The hat is a BYTE, which a stream would print as a character, so it is widened to int for
    // the message.
    EXPECT_EQ(read(JOYSTICKID1, JOY_RETURNPOVCTS).dwPOV, c.pov) << int{c.hat};
  }
  const JOYINFOEX info = read(JOYSTICKID1, JOY_RETURNALL);
  EXPECT_EQ(info.dwXpos, 32768u);
  EXPECT_EQ(info.dwZpos, 0u);
  EXPECT_EQ(info.dwRpos, 0u);  // only three axes
  EXPECT_EQ(info.dwButtons, static_cast<DWORD>(JOY_BUTTON12));
  JOYCAPSA caps{};
  ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), static_cast<MMRESULT>(JOYERR_NOERROR));
  EXPECT_STREQ(caps.szPname, "Flight stick");
  EXPECT_EQ(caps.wNumAxes, 3u);
  EXPECT_EQ(caps.wNumButtons, 12u);
  // With three axes there is no flag for R or U.
  EXPECT_EQ(caps.wCaps, static_cast<UINT>(JOYCAPS_HASZ | JOYCAPS_HASPOV | JOYCAPS_POV4DIR));
}

TEST_F(VirtualJoystickTest, HotPlugKeepsIdentifiersAndReusesTheLowest) {
  const int first = plug(TRUE, 0, 0, 0, "first");
  const int second = plug(FALSE, 2, 2, 0, "second");
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  JOYCAPSA caps{};
  // Identifiers are handed out in the order of plugging in: the first device has 0 and this one 1.
  ASSERT_EQ(joyGetDevCapsA(1, &caps, sizeof caps), static_cast<MMRESULT>(JOYERR_NOERROR));
  EXPECT_STREQ(caps.szPname, "second");

  ASSERT_TRUE(zp_detach_virtual_joystick(first));
  // The handle is used up by the first detach.
  EXPECT_FALSE(zp_detach_virtual_joystick(first));
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  EXPECT_EQ(joyGetPosEx(0, &info), static_cast<MMRESULT>(JOYERR_UNPLUGGED));
  ASSERT_EQ(joyGetDevCapsA(1, &caps, sizeof caps), static_cast<MMRESULT>(JOYERR_NOERROR));
  EXPECT_STREQ(caps.szPname, "second") << "the other device keeps its identifier";

  const int third = plug(FALSE, 1, 1, 0, "third");
  ASSERT_NE(third, 0);
  // The first device left 0 free, so the new one gets that and not 2, which would be next in line.
  ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), static_cast<MMRESULT>(JOYERR_NOERROR));
  EXPECT_STREQ(caps.szPname, "third") << "a new device takes the lowest free identifier";

  zp_reset();  // unplugs every virtual joystick
  EXPECT_EQ(joyGetPosEx(0, &info), static_cast<MMRESULT>(JOYERR_UNPLUGGED));
  EXPECT_EQ(joyGetPosEx(1, &info), static_cast<MMRESULT>(JOYERR_UNPLUGGED));
}

}  // namespace
