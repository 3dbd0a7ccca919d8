// joyGetNumDevs, joyGetDevCapsA, joyGetPos and joyGetPosEx over the plugged-in devices
// (joystick_devices.h), with the results winmm gives.
#include <bit>
#include <cstring>

#include "mm/joystick_devices.h"

namespace zp::mm {

// Each pair of opposites is reduced to -1, 0 or +1. Up and right give along 1 and across 1, so row
// 2, column 2: 4500. Up, down and left give along 0 and across -1: 27000.
DWORD pov_of_directions(bool up, bool right, bool down, bool left) {
  const int across = (right ? 1 : 0) - (left ? 1 : 0);
  const int along = (up ? 1 : 0) - (down ? 1 : 0);
  if (across == 0 && along == 0) return JOY_POVCENTERED;
  // Clockwise from forward, in eighths of a turn.
  static const DWORD kPov[3][3] = {
      // across -1 (left), 0, +1 (right); rows: along -1 (back), 0, +1 (forward)
      {22500, 18000, 13500},
      {27000, 0, 9000},
      {31500, 0, 4500},
  };
  // The + 1 shifts -1..1 to the indices 0..2. The middle entry is never read, as the centred case
  // has returned already.
  return kPov[along + 1][across + 1];
}

namespace {

constexpr UINT kMaxButtons = 32;
constexpr UINT kAxisMax = 65535;
constexpr UINT kPollMin = 10;  // ms, the polling periods joySetCapture would accept
constexpr UINT kPollMax = 1000;
constexpr char kRegistryKey[] = "SDL2";

void fill_caps(const JoystickReading& reading, JOYCAPSA* caps) {
  // Axes the device lacks keep a range of 0 to 0 from this.
  std::memset(caps, 0, sizeof *caps);
  caps->wMid = reading.vendor;
  caps->wPid = reading.product;
  std::memcpy(caps->szPname, reading.name, sizeof caps->szPname);
  // The copy takes the whole array, so the end of the string is forced here.
  caps->szPname[MAXPNAMELEN - 1] = '\0';
  UINT* const ranges[kAxisCount][2] = {{&caps->wXmin, &caps->wXmax}, {&caps->wYmin, &caps->wYmax},
                                       {&caps->wZmin, &caps->wZmax}, {&caps->wRmin, &caps->wRmax},
                                       {&caps->wUmin, &caps->wUmax}, {&caps->wVmin, &caps->wVmax}};
  // X and Y have no capability bit of their own, hence the zeros.
  static const UINT kHas[kAxisCount] = {0,           0, JOYCAPS_HASZ, JOYCAPS_HASR, JOYCAPS_HASU,
                                        JOYCAPS_HASV};
  for (int a = 0; a < kAxisCount; ++a) {
    // Goes on rather than stopping, as a later axis may exist where an earlier one does not.
    if (!reading.has_axis[a]) continue;
    *ranges[a][1] = kAxisMax;
    caps->wCaps |= kHas[a];
    ++caps->wNumAxes;
  }
  if (reading.has_pov) caps->wCaps |= JOYCAPS_HASPOV | JOYCAPS_POV4DIR;
  caps->wNumButtons = reading.button_count;
  caps->wMaxButtons = kMaxButtons;
  caps->wMaxAxes = kAxisCount;
  caps->wPeriodMin = kPollMin;
  caps->wPeriodMax = kPollMax;
  std::memcpy(caps->szRegKey, kRegistryKey, sizeof kRegistryKey);
}

}  // namespace
}  // namespace zp::mm

using namespace zp::mm;

extern "C" {

// The number of identifiers, however many devices are plugged in.
ZP_API UINT WINAPI joyGetNumDevs(void) { return kJoystickIds; }

ZP_API MMRESULT WINAPI joyGetDevCapsA(UINT_PTR joystick, LPJOYCAPSA caps, UINT size) {
  if (!caps || size != sizeof(JOYCAPSA)) return MMSYSERR_INVALPARAM;
  // An identifier of -1 may arrive at full pointer width or as a 32-bit value widened with zeros.
  // It must be caught before the range check, which would refuse it; only the registry key is
  // filled in.
  if (joystick == static_cast<UINT_PTR>(-1) || joystick == 0xFFFFFFFFu) {
    std::memset(caps, 0, sizeof *caps);
    std::memcpy(caps->szRegKey, zp::mm::kRegistryKey, sizeof zp::mm::kRegistryKey);
    return JOYERR_NOERROR;
  }
  if (joystick >= kJoystickIds) return MMSYSERR_NODRIVER;
  JoystickReading reading;
  // An empty identifier is JOYERR_PARMS here but JOYERR_UNPLUGGED in the two position calls.
  if (!read_joystick(static_cast<UINT>(joystick), &reading)) return JOYERR_PARMS;
  zp::mm::fill_caps(reading, caps);
  return JOYERR_NOERROR;
}

ZP_API MMRESULT WINAPI joyGetPos(UINT joystick, LPJOYINFO info) {
  if (!info) return MMSYSERR_INVALPARAM;
  if (joystick >= kJoystickIds) return JOYERR_PARMS;
  JoystickReading reading;
  if (!read_joystick(joystick, &reading)) return JOYERR_UNPLUGGED;
  info->wXpos = reading.axis[kAxisX];
  info->wYpos = reading.axis[kAxisY];
  info->wZpos = reading.axis[kAxisZ];
  // JOYINFO reports four buttons; the others are seen only through joyGetPosEx.
  info->wButtons = reading.buttons & (JOY_BUTTON1 | JOY_BUTTON2 | JOY_BUTTON3 | JOY_BUTTON4);
  return JOYERR_NOERROR;
}

ZP_API MMRESULT WINAPI joyGetPosEx(UINT joystick, LPJOYINFOEX info) {
  if (!info || info->dwSize != sizeof(JOYINFOEX)) return MMSYSERR_INVALPARAM;
  if (joystick >= kJoystickIds) return JOYERR_PARMS;
  JoystickReading reading;
  if (!read_joystick(joystick, &reading)) return JOYERR_UNPLUGGED;
  const DWORD flags = info->dwFlags;
  // Clears all but the leading dwSize and dwFlags, so fields the caller did not ask for come back
  // as 0.
  std::memset(reinterpret_cast<BYTE*>(info) + 2 * sizeof(DWORD), 0,
              sizeof *info - 2 * sizeof(DWORD));
  DWORD* const axes[kAxisCount] = {&info->dwXpos, &info->dwYpos, &info->dwZpos,
                                   &info->dwRpos, &info->dwUpos, &info->dwVpos};
  for (int a = 0; a < kAxisCount; ++a) {
    // The JOY_RETURN flags of the axes are consecutive bits in the order of JoystickAxis: a = 3
    // tests JOY_RETURNR.
    if (flags & (JOY_RETURNX << a)) *axes[a] = reading.axis[a];
  }
  if (flags & JOY_RETURNBUTTONS) {
    info->dwButtons = reading.buttons;
    // How many buttons are down, not which: buttons 1 and 3 (binary 101) give 2.
    info->dwButtonNumber = static_cast<DWORD>(std::popcount(reading.buttons));
  }
  if (flags & (JOY_RETURNPOV | JOY_RETURNPOVCTS)) info->dwPOV = reading.pov;
  return JOYERR_NOERROR;
}

}  // extern "C"
