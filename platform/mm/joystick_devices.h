// The joysticks plugged in, as the winmm calls see them: up to 16 identifiers, each a game
// controller or a plain joystick with its axes already in winmm's 0..65535 range.
//
// The devices come from SDL2 (sdl_joysticks.cpp); built without it, nothing is plugged in
// (no_sdl_joysticks.cpp).
#pragma once

#include "zoruvu_platform/mmsystem.h"

namespace zp::mm {

constexpr UINT kJoystickIds = 16;
constexpr DWORD kAxisCentre = 32768;

// Axes in winmm's order.
enum JoystickAxis { kAxisX, kAxisY, kAxisZ, kAxisR, kAxisU, kAxisV, kAxisCount };

struct JoystickReading {
  char name[MAXPNAMELEN] = {};
  WORD vendor = 0;
  WORD product = 0;
  bool has_axis[kAxisCount] = {};
  DWORD axis[kAxisCount] = {};  // 0..65535; 0 where the device has no such axis
  UINT button_count = 0;        // at most 32
  DWORD buttons = 0;            // bit n: button n + 1 is down
  bool has_pov = false;
  DWORD pov = JOY_POVCENTERED;  // hundredths of a degree, or JOY_POVCENTERED
};

// Takes in devices plugged in or out since the last call and reads joystick `id` now.
// False when nothing is plugged in under `id`.
bool read_joystick(UINT id, JoystickReading* reading);

// The point of view of a hat or d-pad pressed toward up, right, down and left (any
// combination; opposite directions cancel).
DWORD pov_of_directions(bool up, bool right, bool down, bool left);

}  // namespace zp::mm
