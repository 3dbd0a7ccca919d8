// The Win32 view of an SDL2 key: its virtual key, the keyboard scan code Win32 reports in
// key messages (set 1, as a PC keyboard sends it) and whether it is an extended key.
#pragma once

#include <SDL.h>

#include "window/key_message.h"

namespace zp {

using KeyInfo = KeyStroke;

// `keysym` as a Win32 key. Letters follow the keyboard layout (the key that types 'a' is
// 'A'); every other key goes by its place on the keyboard, as on a US layout. Keypad digits
// and the keypad point are navigation keys while num lock is off, as on Win32.
KeyInfo key_info_of(const SDL_Keysym& keysym);

}  // namespace zp
