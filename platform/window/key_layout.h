// The keyboard as Win32 sees it on a US layout: each key's place (its set-1 scan code and
// whether it is an extended key), its virtual key and the character it types unshifted.
// Shared by the keys of SDL2 windows (sdl_key_map.cpp) and MapVirtualKeyA.
#pragma once

#include "zoruvu_platform/user.h"

namespace zp {

struct KeyPlace {
  int scan_code;
  bool extended;
  int virtual_key;    // VK_SHIFT, VK_CONTROL and VK_MENU for either side
  int state_key;      // the side's own key (VK_LSHIFT, ...) where GetKeyState tells it; else 0
  char character;     // what the key types without shift, or 0
};

// The key at a place; null for a place no key of the layout has.
const KeyPlace* key_at(int scan_code, bool extended);
// The first key (left before right, the main keys before the extended ones) with the
// virtual key, or the side's key (VK_LSHIFT, ...); null for none.
const KeyPlace* key_of_virtual_key(int virtual_key);
// What the keypad's non-extended keys mean while num lock is off (VK_HOME for the 7, ...),
// or 0 for another key.
int keypad_navigation_key(int scan_code, bool extended);

}  // namespace zp
