/*
 * Keeps the keyboard, mouse button and cursor state behind Win32's input calls. There are two key
 * tables: `now` changes as soon as input is noted and answers GetAsyncKeyState, while `queued`
 * changes when an input message is taken from the queue and answers GetKeyState and
 * GetKeyboardState. A key stroke therefore goes through key_stroke_message, which updates `now`
 * and builds the message, and reaches `queued` later through note_input_message_taken. One mutex
 * guards the tables, the cursor position and the display count; the helpers take it themselves, so
 * a caller must not hold it, and no function here holds it together with window_mutex.
 */
#include "window/input_state.h"

#include "window/key_layout.h"
#include "window/key_message.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "kernel/machine.h"
#include "window/capture.h"
#include "window/sdl_window.h"
#include "window/window_table.h"

namespace zp {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

// One key table in Win32's layout: the high bit while down, the low bit toggling at every
// press.
struct KeyTable {
  std::array<BYTE, 256> keys{};

  // Changes `key`; returns whether it was down.
  bool set(int key, bool down) {
    // A repeated press leaves the toggle alone. From 0x00, press, release, press, release gives
    // 0x81, 0x01, 0x80, 0x00.
    BYTE& entry = keys[static_cast<size_t>(key)];
    const bool was_down = (entry & kDown) != 0;
    if (down && !was_down) entry ^= kToggled;
    entry = static_cast<BYTE>(down ? entry | kDown : entry & ~kDown);
    return was_down;
  }

  // Shift, control and alt are kept by side; the plain keys stand for either side.
  BYTE get(int key) const {
    switch (key) {
      case VK_SHIFT: return either(VK_LSHIFT, VK_RSHIFT, key);
      case VK_CONTROL: return either(VK_LCONTROL, VK_RCONTROL, key);
      case VK_MENU: return either(VK_LMENU, VK_RMENU, key);
      default: return keys[static_cast<size_t>(key)];
    }
  }

  // The plain key's toggle moves with each press of either side (set() on the plain key).
  BYTE either(int left, int right, int plain) const {
    // The down bit comes from the two sides and the toggle from the plain entry, whose own down
    // bit is ignored.
    const BYTE down = (keys[static_cast<size_t>(left)] | keys[static_cast<size_t>(right)]) & kDown;
    return static_cast<BYTE>(down | (keys[static_cast<size_t>(plain)] & kToggled));
  }
};

struct InputState {
  std::mutex mutex;
  KeyTable now;     // as input arrives
  KeyTable queued;  // as of the last input message taken from the queue
  POINT cursor{0, 0};
  int cursor_count = 0;
};

InputState& state() {
  static auto* instance = new InputState;
  return *instance;
}

bool valid_key(int key) { return key > 0 && key < 256; }

// Expects the side key for shift, control and alt. A plain key given here changes just its own
// entry, and get() would not report it as down.
void set_with_plain(KeyTable& table, int key, bool down) {
  table.set(key, down);
  int plain = 0;
  if (key == VK_LSHIFT || key == VK_RSHIFT) plain = VK_SHIFT;
  if (key == VK_LCONTROL || key == VK_RCONTROL) plain = VK_CONTROL;
  if (key == VK_LMENU || key == VK_RMENU) plain = VK_MENU;
  // The side is stored first, so get() already sees it: letting go of left shift with right shift
  // held keeps the plain entry down. For the same reason pressing the second side while the first
  // is held does not flip the plain toggle.
  if (plain) table.set(plain, (table.get(plain) & kDown) != 0 || down);
}

// The side-specific key of a key message: the scan code tells the shifts apart, the
// extended bit the right control and alt.
int state_key_of_message(WPARAM virtual_key, LPARAM data) {
  // The scan code is in bits 16 to 23 and the extended bit is bit 24: VK_SHIFT with 0x00360001
  // gives scan code 0x36, so VK_RSHIFT.
  const int scan = static_cast<int>((data >> 16) & 0xFF);
  const bool extended = ((data >> 24) & 1) != 0;
  switch (virtual_key) {
    case VK_SHIFT: return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
    default: return static_cast<int>(virtual_key);
  }
}

// Returns 0, with `down` untouched, for a message that is no button's. A double click counts as a
// press, because it arrives in place of the second button-down message.
int button_key_of_message(const MSG& message, bool* down) {
  switch (message.message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: *down = true; return VK_LBUTTON;
    case WM_LBUTTONUP: *down = false; return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: *down = true; return VK_RBUTTON;
    case WM_RBUTTONUP: *down = false; return VK_RBUTTON;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: *down = true; return VK_MBUTTON;
    case WM_MBUTTONUP: *down = false; return VK_MBUTTON;
    // Both extra buttons share these messages; the high word of wParam tells which one it was.
    case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK: case WM_XBUTTONUP:
      *down = message.message != WM_XBUTTONUP;
      return HIWORD(message.wParam) == XBUTTON2 ? VK_XBUTTON2 : VK_XBUTTON1;
    default: return 0;
  }
}

void reset_input_state() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().now = KeyTable{};
  state().queued = KeyTable{};
  state().cursor = POINT{0, 0};
  state().cursor_count = 0;
}

const bool g_reset_registered = (add_reset_hook(reset_input_state), true);

}  // namespace

// Returns whether the key was down before, which key_stroke_message needs for the previous-state
// bit; false for a key out of range.
bool note_key_input(int key, bool down) {
  if (!valid_key(key)) return false;
  std::lock_guard<std::mutex> lock(state().mutex);
  const bool was_down = (state().now.keys[static_cast<size_t>(key)] & kDown) != 0;
  set_with_plain(state().now, key, down);
  return was_down;
}

void note_cursor_input(POINT point) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().cursor = point;
}

void release_all_input() {
  std::lock_guard<std::mutex> lock(state().mutex);
  // Toggles survive, and `queued` is not touched: GetKeyState goes on reporting a held key until a
  // release message is taken.
  for (BYTE& key : state().now.keys) key &= kToggled;
}

bool key_down_now(int key) {
  if (!valid_key(key)) return false;
  std::lock_guard<std::mutex> lock(state().mutex);
  return (state().now.get(key) & kDown) != 0;
}

POINT cursor_position() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().cursor;
}

// Each test takes the lock anew, so the flags are not one snapshot if input arrives meanwhile.
WORD mouse_key_flags() {
  WORD flags = 0;
  if (key_down_now(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (key_down_now(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (key_down_now(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (key_down_now(VK_XBUTTON1)) flags |= MK_XBUTTON1;
  if (key_down_now(VK_XBUTTON2)) flags |= MK_XBUTTON2;
  if (key_down_now(VK_SHIFT)) flags |= MK_SHIFT;
  if (key_down_now(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

void note_input_message_taken(const MSG& message) {
  int key = 0;
  bool down = false;
  switch (message.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP:
      key = state_key_of_message(message.wParam, message.lParam);
      down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
      break;
    default:
      key = button_key_of_message(message, &down);
  }
  // Messages that are neither keys nor buttons leave `key` at 0 and end here.
  if (!valid_key(key)) return;
  std::lock_guard<std::mutex> lock(state().mutex);
  set_with_plain(state().queued, key, down);
}

KeyMessage key_stroke_message(const KeyStroke& key, bool down) {
  // This must come first: the tests below read `now` as it is after the stroke.
  const bool was_down = note_key_input(key.state_key, down);
  // When Alt itself is released, `now` already has it up, so `was_down` stands in and the release
  // is still a system key message.
  const bool alt = key.virtual_key == VK_MENU ? down || was_down : key_down_now(VK_MENU);
  // Control held with Alt makes the stroke an ordinary one again, except for F10, which is a
  // system key either way.
  const bool system = (alt && !key_down_now(VK_CONTROL)) || key.virtual_key == VK_F10;
  KeyMessage made;
  made.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  made.wparam = static_cast<WPARAM>(key.virtual_key);
  made.lparam = 1 | LPARAM{key.scan_code} << 16;
  if (key.extended) made.lparam |= LPARAM{1} << 24;
  if (alt) made.lparam |= LPARAM{1} << 29;
  // The previous-state bit is set for a repeat and for each release. Alt with scan code 0x38 gives
  // 0x20380001 when first pressed and 0xE0380001 when released.
  if (!down || was_down) made.lparam |= LPARAM{1} << 30;
  if (!down) made.lparam |= static_cast<LPARAM>(DWORD{1} << 31);
  return made;
}

// A key missing from the layout stands for itself, with scan code 0 and no extended bit.
KeyStroke key_stroke_of(int virtual_key) {
  if (const KeyPlace* key = key_of_virtual_key(virtual_key))
    return {key->virtual_key, key->state_key ? key->state_key : key->virtual_key, key->scan_code,
            key->extended};
  return {virtual_key, virtual_key, 0, false};
}

int cursor_display_count() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().cursor_count;
}

}  // namespace zp

extern "C" {

// Bit 0 stays clear: it carries no news of presses since the last call.
ZP_API SHORT WINAPI GetAsyncKeyState(int key) {
  return zp::key_down_now(key) ? static_cast<SHORT>(0x8000) : 0;
}

ZP_API SHORT WINAPI GetKeyState(int key) {
  if (!zp::valid_key(key)) return 0;
  std::lock_guard<std::mutex> lock(zp::state().mutex);
  const BYTE entry = zp::state().queued.get(key);
  // 0xFF80 sets the high bit of both bytes, so the result is negative while the key is down; an
  // entry of 0x81 becomes 0xFF81.
  return static_cast<SHORT>(((entry & zp::kDown) ? 0xFF80 : 0) | (entry & zp::kToggled));
}

// The state changes before the message is posted, so GetAsyncKeyState sees the stroke at once and
// GetKeyState when the message is taken.
ZP_API void zp_post_key(HWND window, int virtual_key, BOOL down) {
  if (virtual_key <= 0 || virtual_key >= 255 || (window && !IsWindow(window))) return;
  const zp::KeyMessage made = zp::key_stroke_message(zp::key_stroke_of(virtual_key), down != FALSE);
  zp::post_input_message(window, made.message, made.wparam, made.lparam);
}

ZP_API BOOL WINAPI GetKeyboardState(PBYTE keys) {
  if (!keys) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  // Held over the whole copy, so the 256 bytes the caller must have room for show a single moment.
  std::lock_guard<std::mutex> lock(zp::state().mutex);
  for (int key = 0; key < 256; ++key) keys[key] = zp::state().queued.get(key);
  return TRUE;
}

// The clip is applied on reading, since note_cursor_input stores positions as they come.
ZP_API BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  *point = zp::clip_cursor_point(zp::cursor_position());
  return TRUE;
}

ZP_API BOOL WINAPI SetCursorPos(int x, int y) {
  // The inner max keeps the upper bound from falling below 0, where std::clamp would be undefined.
  // On a screen 640 wide, x = 1000 becomes 639.
  const POINT on_screen{std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - 1)),
                        std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - 1))};
  const POINT point = zp::clip_cursor_point(on_screen);
  zp::note_cursor_input(point);
  // The move as the mouse makes it: to the capture, else to the window under the pointer.
  // A window shown by an SDL2 window gets it from the desktop's pointer moving there.
  const HWND foreground = GetForegroundWindow();
  HWND target = zp::capture_window();
  POINT client{};
  {
    std::lock_guard<std::mutex> lock(zp::window_mutex());
    if (!target) target = zp::window_at(point, foreground);
    // A capture window that has gone since is not found here, and then no message is posted.
    if (const zp::WindowRecord* record = zp::find_window(target)) {
      const POINT origin = zp::client_origin(*record);
      // Under a capture the pointer may be left of or above the client area; MAKELPARAM then keeps
      // the low 16 bits, -5 as 0xFFFB.
      client = POINT{point.x - origin.x, point.y - origin.y};
    } else {
      target = nullptr;
    }
  }
  if (target && !zp::shown_by_host_window(target)) {
    zp::post_input_message(target, WM_MOUSEMOVE, zp::mouse_key_flags(),
                           MAKELPARAM(client.x, client.y));
  }
  zp::warp_host_pointer(point);
  return TRUE;
}

// The count starts at 0 and the cursor shows while it is 0 or more, so two hiding calls need two
// showing ones. The new count is returned.
ZP_API int WINAPI ShowCursor(BOOL show) {
  int count;
  {
    std::lock_guard<std::mutex> lock(zp::state().mutex);
    count = zp::state().cursor_count += show ? 1 : -1;
  }
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  zp::show_host_cursor(count >= 0);
  return count;
}

}  // extern "C"
