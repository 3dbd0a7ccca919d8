// Multimedia declarations of the platform's Win32 subset: the multimedia timer calls and
// the joystick calls, as a game of the era reaches them through <mmsystem.h>.
//
// Joysticks are SDL2's game controllers and plain joysticks, hot-plugged: a device plugged
// in takes the lowest free joystick identifier (0 to 15) and keeps it until it is
// unplugged. A game controller reports its left stick as X and Y, its triggers together as
// Z (the left trigger toward 65535, the right toward 0), its right stick as U (across) and
// R (up and down), its buttons as 1 A, 2 B, 3 X, 4 Y, 5 left shoulder, 6 right shoulder,
// 7 back, 8 start, 9 left stick, 10 right stick, 11 guide, and its d-pad as the point of
// view. A plain joystick reports its first six axes as X, Y, Z, R, U and V, its first 32
// buttons and its first hat. Axes run from 0 to 65535, centred at 32768 (an axis the device
// lacks reads 0); the point of view is in hundredths of a degree clockwise from forward.
// Built without SDL2, no joystick is ever plugged in.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef UINT MMRESULT;

#define MAXPNAMELEN 32
#define MAX_JOYSTICKOEMVXDNAME 260

#define MMSYSERR_BASE 0
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR (MMSYSERR_BASE + 1)
#define MMSYSERR_BADDEVICEID (MMSYSERR_BASE + 2)
#define MMSYSERR_NOTENABLED (MMSYSERR_BASE + 3)
#define MMSYSERR_ALLOCATED (MMSYSERR_BASE + 4)
#define MMSYSERR_INVALHANDLE (MMSYSERR_BASE + 5)
#define MMSYSERR_NODRIVER (MMSYSERR_BASE + 6)
#define MMSYSERR_NOMEM (MMSYSERR_BASE + 7)
#define MMSYSERR_NOTSUPPORTED (MMSYSERR_BASE + 8)
#define MMSYSERR_BADERRNUM (MMSYSERR_BASE + 9)
#define MMSYSERR_INVALFLAG (MMSYSERR_BASE + 10)
#define MMSYSERR_INVALPARAM (MMSYSERR_BASE + 11)

// ---- Timers --------------------------------------------------------------------------------

#define TIMERR_BASE 96
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO (TIMERR_BASE + 1)
#define TIMERR_STRUCT (TIMERR_BASE + 33)

typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *PTIMECAPS, *NPTIMECAPS, *LPTIMECAPS;

// Milliseconds on the clock of GetTickCount, wrapping at 2^32.
ZP_API DWORD WINAPI timeGetTime(void);
// The periods timeBeginPeriod accepts: 1 to 1000000 ms. TIMERR_NOCANDO for a NULL record or
// a size other than sizeof(TIMECAPS).
ZP_API MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size);
// The clock always ticks every millisecond, so these only check the period (TIMERR_NOCANDO
// outside the range above) and count: timeEndPeriod of a period that was never begun also
// gives TIMERR_NOCANDO.
ZP_API MMRESULT WINAPI timeBeginPeriod(UINT period);
ZP_API MMRESULT WINAPI timeEndPeriod(UINT period);

// Timer events: a callback (or an event set) after `delay` milliseconds, once
// (TIME_ONESHOT) or every `delay` milliseconds (TIME_PERIODIC). Every callback of the
// process runs on one thread of the platform's, never on the caller's, as winmm runs them:
// callback(id, 0, user, 0, 0). A periodic event keeps its rate: one that falls behind is
// made up at once, unless it is more than a second behind, when it starts afresh from now.
// With TIME_CALLBACK_EVENT_SET the callback argument is an event handle, which each time
// is set (SetEvent). No callback of an event is taken after timeKillEvent returns; with
// TIME_KILL_SYNCHRONOUS, timeKillEvent also waits for one that is running to return (unless
// the callback itself calls it), so that a program can free what the callback uses. Without
// it, a running callback is not waited for, so a callback and its killer may share a lock.
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020
#define TIME_KILL_SYNCHRONOUS 0x0100

typedef void(CALLBACK TIMECALLBACK)(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                     DWORD_PTR reserved2);
typedef TIMECALLBACK* LPTIMECALLBACK;

// The new event's identifier (never 0); 0 for a delay outside 1 .. 1000000 ms (the periods
// of timeGetDevCaps), a NULL callback, or TIME_CALLBACK_EVENT_PULSE, which the platform does
// not provide. The resolution is not used: the events keep to the millisecond.
ZP_API MMRESULT WINAPI timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback,
                                    DWORD_PTR user, UINT flags);
// Ends the event; MMSYSERR_INVALPARAM when there is none of that identifier (a one-shot
// event that has run is gone).
ZP_API MMRESULT WINAPI timeKillEvent(UINT id);

// ---- Joysticks ------------------------------------------------------------------------------

#define JOYERR_BASE 160
#define JOYERR_NOERROR 0
#define JOYERR_PARMS (JOYERR_BASE + 5)
#define JOYERR_NOCANDO (JOYERR_BASE + 6)
#define JOYERR_UNPLUGGED (JOYERR_BASE + 7)

#define JOYSTICKID1 0
#define JOYSTICKID2 1

#define JOY_BUTTON1 0x0001
#define JOY_BUTTON2 0x0002
#define JOY_BUTTON3 0x0004
#define JOY_BUTTON4 0x0008
#define JOY_BUTTON1CHG 0x0100
#define JOY_BUTTON2CHG 0x0200
#define JOY_BUTTON3CHG 0x0400
#define JOY_BUTTON4CHG 0x0800
#define JOY_BUTTON5 0x00000010l
#define JOY_BUTTON6 0x00000020l
#define JOY_BUTTON7 0x00000040l
#define JOY_BUTTON8 0x00000080l
#define JOY_BUTTON9 0x00000100l
#define JOY_BUTTON10 0x00000200l
#define JOY_BUTTON11 0x00000400l
#define JOY_BUTTON12 0x00000800l
#define JOY_BUTTON13 0x00001000l
#define JOY_BUTTON14 0x00002000l
#define JOY_BUTTON15 0x00004000l
#define JOY_BUTTON16 0x00008000l
#define JOY_BUTTON17 0x00010000l
#define JOY_BUTTON18 0x00020000l
#define JOY_BUTTON19 0x00040000l
#define JOY_BUTTON20 0x00080000l
#define JOY_BUTTON21 0x00100000l
#define JOY_BUTTON22 0x00200000l
#define JOY_BUTTON23 0x00400000l
#define JOY_BUTTON24 0x00800000l
#define JOY_BUTTON25 0x01000000l
#define JOY_BUTTON26 0x02000000l
#define JOY_BUTTON27 0x04000000l
#define JOY_BUTTON28 0x08000000l
#define JOY_BUTTON29 0x10000000l
#define JOY_BUTTON30 0x20000000l
#define JOY_BUTTON31 0x40000000l
#define JOY_BUTTON32 0x80000000l

#define JOY_POVCENTERED (WORD)-1
#define JOY_POVFORWARD 0
#define JOY_POVRIGHT 9000
#define JOY_POVBACKWARD 18000
#define JOY_POVLEFT 27000

#define JOY_RETURNX 0x00000001l
#define JOY_RETURNY 0x00000002l
#define JOY_RETURNZ 0x00000004l
#define JOY_RETURNR 0x00000008l
#define JOY_RETURNU 0x00000010l
#define JOY_RETURNV 0x00000020l
#define JOY_RETURNPOV 0x00000040l
#define JOY_RETURNBUTTONS 0x00000080l
#define JOY_RETURNRAWDATA 0x00000100l
#define JOY_RETURNPOVCTS 0x00000200l
#define JOY_RETURNCENTERED 0x00000400l
#define JOY_USEDEADZONE 0x00000800l
#define JOY_RETURNALL \
  (JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNR | JOY_RETURNU | JOY_RETURNV | \
   JOY_RETURNPOV | JOY_RETURNBUTTONS)

#define JOYCAPS_HASZ 0x0001
#define JOYCAPS_HASR 0x0002
#define JOYCAPS_HASU 0x0004
#define JOYCAPS_HASV 0x0008
#define JOYCAPS_HASPOV 0x0010
#define JOYCAPS_POV4DIR 0x0020
#define JOYCAPS_POVCTS 0x0040

typedef struct tagJOYCAPSA {
  WORD wMid;
  WORD wPid;
  CHAR szPname[MAXPNAMELEN];
  UINT wXmin;
  UINT wXmax;
  UINT wYmin;
  UINT wYmax;
  UINT wZmin;
  UINT wZmax;
  UINT wNumButtons;
  UINT wPeriodMin;
  UINT wPeriodMax;
  UINT wRmin;
  UINT wRmax;
  UINT wUmin;
  UINT wUmax;
  UINT wVmin;
  UINT wVmax;
  UINT wCaps;
  UINT wMaxAxes;
  UINT wNumAxes;
  UINT wMaxButtons;
  CHAR szRegKey[MAXPNAMELEN];
  CHAR szOEMVxD[MAX_JOYSTICKOEMVXDNAME];
} JOYCAPSA, *PJOYCAPSA, *NPJOYCAPSA, *LPJOYCAPSA;

typedef struct joyinfo_tag {
  UINT wXpos;
  UINT wYpos;
  UINT wZpos;
  UINT wButtons;
} JOYINFO, *PJOYINFO, *NPJOYINFO, *LPJOYINFO;

typedef struct joyinfoex_tag {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwXpos;
  DWORD dwYpos;
  DWORD dwZpos;
  DWORD dwRpos;
  DWORD dwUpos;
  DWORD dwVpos;
  DWORD dwButtons;
  DWORD dwButtonNumber;
  DWORD dwPOV;
  DWORD dwReserved1;
  DWORD dwReserved2;
} JOYINFOEX, *PJOYINFOEX, *NPJOYINFOEX, *LPJOYINFOEX;

// The joysticks the driver supports: 16 identifiers, plugged in or not.
ZP_API UINT WINAPI joyGetNumDevs(void);
// The device's name, axis ranges (0 to 65535), buttons and JOYCAPS_* flags. An identifier
// of 16 or more gives MMSYSERR_NODRIVER, a size other than sizeof(JOYCAPSA) or a NULL record
// MMSYSERR_INVALPARAM, an identifier with nothing plugged in JOYERR_PARMS. Identifier -1
// fills only szRegKey, plugged in or not.
ZP_API MMRESULT WINAPI joyGetDevCapsA(UINT_PTR joystick, LPJOYCAPSA caps, UINT size);
// X, Y and Z and the first four buttons (JOY_BUTTON1..4). JOYERR_UNPLUGGED with nothing
// plugged in, JOYERR_PARMS for an identifier of 16 or more, MMSYSERR_INVALPARAM for NULL.
ZP_API MMRESULT WINAPI joyGetPos(UINT joystick, LPJOYINFO info);
// What dwFlags asks for (JOY_RETURN*); fields not asked for are set to 0. dwButtons holds
// up to 32 buttons, dwButtonNumber how many are down. JOY_RETURNPOV gives the point of view
// rounded to the four directions, JOY_RETURNPOVCTS also the diagonals (every 4500).
// JOY_RETURNCENTERED, JOY_USEDEADZONE and JOY_RETURNRAWDATA are accepted; the axes are
// reported as they are. Errors as joyGetPos, and MMSYSERR_INVALPARAM when dwSize is not
// sizeof(JOYINFOEX).
ZP_API MMRESULT WINAPI joyGetPosEx(UINT joystick, LPJOYINFOEX info);
#ifndef UNICODE
#define joyGetDevCaps joyGetDevCapsA
typedef JOYCAPSA JOYCAPS;
typedef PJOYCAPSA PJOYCAPS;
typedef NPJOYCAPSA NPJOYCAPS;
typedef LPJOYCAPSA LPJOYCAPS;
#endif

#ifdef __cplusplus
}
#endif
