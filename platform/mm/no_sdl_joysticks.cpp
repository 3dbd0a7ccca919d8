// Without SDL2 no joystick is ever plugged in, and none can be plugged in virtually.
#include "mm/joystick_devices.h"
#include "zoruvu_platform/control.h"

namespace zp::mm {

bool read_joystick(UINT, JoystickReading*) { return false; }

}  // namespace zp::mm

extern "C" {

ZP_API int zp_attach_virtual_joystick(const ZpVirtualJoystick*) { return 0; }
ZP_API BOOL zp_set_virtual_joystick_axis(int, int, SHORT) { return FALSE; }
ZP_API BOOL zp_set_virtual_joystick_button(int, int, BOOL) { return FALSE; }
ZP_API BOOL zp_set_virtual_joystick_hat(int, int, BYTE) { return FALSE; }
ZP_API BOOL zp_detach_virtual_joystick(int) { return FALSE; }

}  // extern "C"
