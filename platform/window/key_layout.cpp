// The US keyboard layout, and MapVirtualKeyA over it.
#include "window/key_layout.h"

namespace zp {
namespace {

// Every key a Win32 game can see, by its place on the keyboard.
constexpr KeyPlace kKeys[] = {
    {0x01, false, VK_ESCAPE, 0, '\x1B'},
    {0x02, false, '1', 0, '1'},
    {0x03, false, '2', 0, '2'},
    {0x04, false, '3', 0, '3'},
    {0x05, false, '4', 0, '4'},
    {0x06, false, '5', 0, '5'},
    {0x07, false, '6', 0, '6'},
    {0x08, false, '7', 0, '7'},
    {0x09, false, '8', 0, '8'},
    {0x0A, false, '9', 0, '9'},
    {0x0B, false, '0', 0, '0'},
    {0x0C, false, VK_OEM_MINUS, 0, '-'},
    {0x0D, false, VK_OEM_PLUS, 0, '='},
    {0x0E, false, VK_BACK, 0, '\b'},
    {0x0F, false, VK_TAB, 0, '\t'},
    {0x10, false, 'Q', 0, 'Q'},
    {0x11, false, 'W', 0, 'W'},
    {0x12, false, 'E', 0, 'E'},
    {0x13, false, 'R', 0, 'R'},
    {0x14, false, 'T', 0, 'T'},
    {0x15, false, 'Y', 0, 'Y'},
    {0x16, false, 'U', 0, 'U'},
    {0x17, false, 'I', 0, 'I'},
    {0x18, false, 'O', 0, 'O'},
    {0x19, false, 'P', 0, 'P'},
    {0x1A, false, VK_OEM_4, 0, '['},
    {0x1B, false, VK_OEM_6, 0, ']'},
    {0x1C, false, VK_RETURN, 0, '\r'},
    {0x1D, false, VK_CONTROL, VK_LCONTROL, 0},
    {0x1E, false, 'A', 0, 'A'},
    {0x1F, false, 'S', 0, 'S'},
    {0x20, false, 'D', 0, 'D'},
    {0x21, false, 'F', 0, 'F'},
    {0x22, false, 'G', 0, 'G'},
    {0x23, false, 'H', 0, 'H'},
    {0x24, false, 'J', 0, 'J'},
    {0x25, false, 'K', 0, 'K'},
    {0x26, false, 'L', 0, 'L'},
    {0x27, false, VK_OEM_1, 0, ';'},
    {0x28, false, VK_OEM_7, 0, '\''},
    {0x29, false, VK_OEM_3, 0, '`'},
    {0x2A, false, VK_SHIFT, VK_LSHIFT, 0},
    {0x2B, false, VK_OEM_5, 0, '\\'},
    {0x2C, false, 'Z', 0, 'Z'},
    {0x2D, false, 'X', 0, 'X'},
    {0x2E, false, 'C', 0, 'C'},
    {0x2F, false, 'V', 0, 'V'},
    {0x30, false, 'B', 0, 'B'},
    {0x31, false, 'N', 0, 'N'},
    {0x32, false, 'M', 0, 'M'},
    {0x33, false, VK_OEM_COMMA, 0, ','},
    {0x34, false, VK_OEM_PERIOD, 0, '.'},
    {0x35, false, VK_OEM_2, 0, '/'},
    {0x36, false, VK_SHIFT, VK_RSHIFT, 0},
    {0x37, false, VK_MULTIPLY, 0, '*'},
    {0x38, false, VK_MENU, VK_LMENU, 0},
    {0x39, false, VK_SPACE, 0, ' '},
    {0x3A, false, VK_CAPITAL, 0, 0},
    {0x3B, false, VK_F1, 0, 0},
    {0x3C, false, VK_F2, 0, 0},
    {0x3D, false, VK_F3, 0, 0},
    {0x3E, false, VK_F4, 0, 0},
    {0x3F, false, VK_F5, 0, 0},
    {0x40, false, VK_F6, 0, 0},
    {0x41, false, VK_F7, 0, 0},
    {0x42, false, VK_F8, 0, 0},
    {0x43, false, VK_F9, 0, 0},
    {0x44, false, VK_F10, 0, 0},
    {0x45, true, VK_NUMLOCK, 0, 0},
    {0x46, false, VK_SCROLL, 0, 0},
    {0x47, false, VK_NUMPAD7, 0, '7'},
    {0x48, false, VK_NUMPAD8, 0, '8'},
    {0x49, false, VK_NUMPAD9, 0, '9'},
    {0x4A, false, VK_SUBTRACT, 0, '-'},
    {0x4B, false, VK_NUMPAD4, 0, '4'},
    {0x4C, false, VK_NUMPAD5, 0, '5'},
    {0x4D, false, VK_NUMPAD6, 0, '6'},
    {0x4E, false, VK_ADD, 0, '+'},
    {0x4F, false, VK_NUMPAD1, 0, '1'},
    {0x50, false, VK_NUMPAD2, 0, '2'},
    {0x51, false, VK_NUMPAD3, 0, '3'},
    {0x52, false, VK_NUMPAD0, 0, '0'},
    {0x53, false, VK_DECIMAL, 0, '.'},
    {0x56, false, VK_OEM_102, 0, '\\'},
    {0x57, false, VK_F11, 0, 0},
    {0x58, false, VK_F12, 0, 0},
    {0x59, false, VK_OEM_PLUS, 0, '='},  // the keypad's '=' of some keyboards
    {0x64, false, VK_F13, 0, 0},
    {0x65, false, VK_F14, 0, 0},
    {0x66, false, VK_F15, 0, 0},
    {0x67, false, VK_F16, 0, 0},
    {0x68, false, VK_F17, 0, 0},
    {0x69, false, VK_F18, 0, 0},
    {0x6A, false, VK_F19, 0, 0},
    {0x6B, false, VK_F20, 0, 0},
    {0x6C, false, VK_F21, 0, 0},
    {0x6D, false, VK_F22, 0, 0},
    {0x6E, false, VK_F23, 0, 0},
    {0x76, false, VK_F24, 0, 0},
    {0x7E, false, VK_SEPARATOR, 0, 0},
    {0x1C, true, VK_RETURN, 0, '\r'},  // the keypad's Enter
    {0x1D, true, VK_CONTROL, VK_RCONTROL, 0},
    {0x35, true, VK_DIVIDE, 0, '/'},
    {0x37, true, VK_SNAPSHOT, 0, 0},
    {0x38, true, VK_MENU, VK_RMENU, 0},
    {0x45, false, VK_PAUSE, 0, 0},
    {0x47, true, VK_HOME, 0, 0},
    {0x48, true, VK_UP, 0, 0},
    {0x49, true, VK_PRIOR, 0, 0},
    {0x4B, true, VK_LEFT, 0, 0},
    {0x4D, true, VK_RIGHT, 0, 0},
    {0x4F, true, VK_END, 0, 0},
    {0x50, true, VK_DOWN, 0, 0},
    {0x51, true, VK_NEXT, 0, 0},
    {0x52, true, VK_INSERT, 0, 0},
    {0x53, true, VK_DELETE, 0, 0},
    {0x5B, true, VK_LWIN, 0, 0},
    {0x5C, true, VK_RWIN, 0, 0},
    {0x5D, true, VK_APPS, 0, 0},
    {0x5F, true, VK_SLEEP, 0, 0},
    {0x19, true, VK_MEDIA_NEXT_TRACK, 0, 0},
    {0x10, true, VK_MEDIA_PREV_TRACK, 0, 0},
    {0x24, true, VK_MEDIA_STOP, 0, 0},
    {0x22, true, VK_MEDIA_PLAY_PAUSE, 0, 0},
    {0x20, true, VK_VOLUME_MUTE, 0, 0},
    {0x2E, true, VK_VOLUME_DOWN, 0, 0},
    {0x30, true, VK_VOLUME_UP, 0, 0},
};

// MapVirtualKeyA's scan codes of extended keys: 0xE0 in the high byte.
constexpr UINT kExtendedPrefix = 0xE000;

// Looks the key up by its virtual key and gives back the scan code of the place found, so a
// virtual key that sits at two places answers with the earlier table row. A key missing from the
// table gives 0.
UINT scan_code_of(int virtual_key, bool with_prefix) {
  const KeyPlace* key = key_of_virtual_key(virtual_key);
  if (!key) return 0;
  // VK_RCONTROL sits at 0x1D as an extended key: with the prefix it is 0xE000 | 0x1D = 0xE01D,
  // without it 0x1D, the same as VK_LCONTROL.
  return static_cast<UINT>(key->scan_code) | (with_prefix && key->extended ? kExtendedPrefix : 0);
}

// The key a scan code names: a non-extended one, or an extended one with the prefix.
const KeyPlace* key_of_scan_code(UINT code) {
  // 0x1D names the left control key and 0xE01D the right one, since both share the low byte and
  // differ only in the prefix.
  const bool extended = (code & 0xFF00) == kExtendedPrefix;
  // Another high byte, such as 0x011D, must be refused here: the mask below would cut it to 0x1D
  // and name the wrong key.
  if (code > 0xFF && !extended) return nullptr;
  return key_at(static_cast<int>(code & 0xFF), extended);
}

// The virtual key of a scan code: VK_SHIFT, VK_CONTROL and VK_MENU for either side, unless
// the sides are asked for; the keypad's digits as the navigation keys they are labelled
// with, as the layout names them before num lock is applied.
UINT virtual_key_of(UINT code, bool sides) {
  // Goes by place rather than by virtual key, so the keypad's Enter (0xE01C) and the main one
  // (0x1C) are told apart before both become VK_RETURN.
  const KeyPlace* key = key_of_scan_code(code);
  if (!key) return 0;
  // Has to come before the table's own virtual key: 0x47 is VK_NUMPAD7 in the table but must
  // answer VK_HOME. 0xE047 passes through with 0 here and gets VK_HOME from its own row.
  if (const int navigation = keypad_navigation_key(key->scan_code, key->extended))
    return static_cast<UINT>(navigation);
  // 0x36 gives VK_RSHIFT with sides and VK_SHIFT without. Keys that have no sides hold 0 as
  // state_key and fall back to the virtual key either way.
  return static_cast<UINT>(sides && key->state_key ? key->state_key : key->virtual_key);
}

}  // namespace

// Both parts of the place must match: 0x45 is Pause when not extended and Num Lock when extended.
// The pointer leads into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const KeyPlace* key_at(int scan_code, bool extended) {
  for (const KeyPlace& key : kKeys)
    if (key.scan_code == scan_code && key.extended == extended) return &key;
  return nullptr;
}

// The first match wins, so the order of the table's rows is part of the result: VK_SHIFT finds
// 0x2A before 0x36, and VK_OEM_PLUS finds 0x0D before 0x59. Moving rows changes what
// MapVirtualKeyA answers. VK_RSHIFT matches through state_key instead and finds 0x36.
const KeyPlace* key_of_virtual_key(int virtual_key) {
  for (const KeyPlace& key : kKeys)
    if (key.virtual_key == virtual_key || key.state_key == virtual_key) return &key;
  return nullptr;
}

int keypad_navigation_key(int scan_code, bool extended) {
  // The extended keys with these scan codes are the separate arrows and their neighbours, whose
  // rows already carry the navigation key.
  if (extended) return 0;
  switch (scan_code) {
    case 0x52: return VK_INSERT;
    case 0x4F: return VK_END;
    case 0x50: return VK_DOWN;
    case 0x51: return VK_NEXT;
    case 0x4B: return VK_LEFT;
    case 0x4C: return VK_CLEAR;
    case 0x4D: return VK_RIGHT;
    case 0x47: return VK_HOME;
    case 0x48: return VK_UP;
    case 0x49: return VK_PRIOR;
    case 0x53: return VK_DELETE;
    // The keypad's minus (0x4A) and plus (0x4E) lie among these codes but have no navigation
    // meaning, so the caller keeps their table entry.
    default: return 0;
  }
}

}  // namespace zp

extern "C" {

// The types without _EX lose the side of a key: mapping VK_RSHIFT to a scan code and back gives
// 0x36, then VK_SHIFT. The _EX types keep it, through the prefix in one direction and state_key in
// the other.
ZP_API UINT WINAPI MapVirtualKeyA(UINT code, UINT map_type) {
  switch (map_type) {
    case MAPVK_VK_TO_VSC: return zp::scan_code_of(static_cast<int>(code), false);
    case MAPVK_VK_TO_VSC_EX: return zp::scan_code_of(static_cast<int>(code), true);
    case MAPVK_VSC_TO_VK: return zp::virtual_key_of(code, false);
    case MAPVK_VSC_TO_VK_EX: return zp::virtual_key_of(code, true);
    case MAPVK_VK_TO_CHAR: {
      const zp::KeyPlace* key = zp::key_of_virtual_key(static_cast<int>(code));
      // The step through unsigned char keeps a character above 0x7F from being sign-extended into
      // a huge UINT. Letters come back as capitals, as the table holds them, and a key that types
      // nothing, such as VK_F1, gives 0.
      return key ? static_cast<UINT>(static_cast<unsigned char>(key->character)) : 0;
    }
    // An unknown map type answers 0, the same as a key that was not found, and sets no error.
    default: return 0;
  }
}

}  // extern "C"
