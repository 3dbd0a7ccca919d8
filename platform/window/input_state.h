// The keyboard, mouse-button and cursor state that real input (host windows) gives:
// GetAsyncKeyState reads it as the input arrives, GetKeyState as the messages that carry
// it leave the queue, GetCursorPos where the pointer was last.
#pragma once

#include "zoruvu_platform/user.h"

namespace zp {

// Input as it arrives: `key` (a side-specific key for shift, control and alt) went down or
// up. Returns whether it was down before.
bool note_key_input(int key, bool down);
// The cursor went to `point` (screen coordinates).
void note_cursor_input(POINT point);
// Everything goes up, as when the user switched away and the releases went elsewhere.
void release_all_input();

bool key_down_now(int key);
POINT cursor_position();
// MK_* flags of mouse messages: the buttons and the shift and control keys held now.
WORD mouse_key_flags();

// A keyboard or mouse message that came from real input left the queue: GetKeyState now
// answers as of that message.
void note_input_message_taken(const MSG& message);

// The cursor's display count (ShowCursor): the pointer shows while it is 0 or more.
int cursor_display_count();

}  // namespace zp
