// The message a key going down or up makes, as Win32 posts it (input_state.cpp): shared by
// the keys of SDL2 windows (sdl_input.cpp) and those of zp_post_key.
#pragma once

#include "zoruvu_platform/user.h"

namespace zp {

struct KeyStroke {
  int virtual_key = 0;  // 0: a key Win32 programs never see
  int state_key = 0;    // the key GetKeyState tells apart (VK_LSHIFT for the left shift, ...)
  int scan_code = 0;
  bool extended = false;
};

struct KeyMessage {
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

// The key went down or up: the input state follows it, and this is the message. Alt counts
// as held while it goes up; keys typed with Alt, and F10, are system keys (WM_SYSKEYDOWN,
// WM_SYSKEYUP) unless Ctrl is held too, as for AltGr. lparam: repeat count 1, the scan
// code, the extended bit, the Alt bit (29), the previous state (30), the transition (31).
KeyMessage key_stroke_message(const KeyStroke& key, bool down);

// The key a virtual key names alone: VK_SHIFT, VK_CONTROL and VK_MENU are their left keys;
// the sides keep their scan codes and extended bits; other keys have scan code 0.
KeyStroke key_stroke_of(int virtual_key);

}  // namespace zp
