// A window's text: what DefWindowProcA does with WM_SETTEXT, WM_GETTEXT and
// WM_GETTEXTLENGTH (window_text.cpp).
#pragma once

#include "zoruvu_platform/user.h"

namespace zp {

// Answers the three text messages for DefWindowProcA: true with *result set when
// `message` is one of them, false for any other message.
bool default_text_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

}  // namespace zp
