// What the library leaves in the thread's last error when one of its calls fails, so that
// GetLastError (and FormatMessageA) name the cause, as after a failing Win32 call. The
// results the interface gives do not change: the last error only says why.
//
// A refusal of DirectDraw or OLE leaves its HRESULT; a file that cannot be opened or read
// leaves the file call's own error; a loader leaves ERROR_NOT_READY without a DirectDraw
// object, ERROR_BAD_FORMAT for data that is not of its format, ERROR_INVALID_DATA for data
// of its format it cannot use, and ERROR_NOT_ENOUGH_MEMORY when memory runs out.
#pragma once

#include "zoruvu/win32.h"

namespace zoruvu {

// Passes a DirectDraw or OLE result through; a failure becomes the last error.
inline HRESULT keep_failure(HRESULT result) {
  if (FAILED(result)) SetLastError(static_cast<DWORD>(result));
  return result;
}

// No DirectDraw object: no mode was set up yet.
inline void fail_without_display() { SetLastError(ERROR_NOT_READY); }

// Data a loader cannot read: `of_its_format` tells whether it at least starts as the
// loader's format does.
inline void fail_unreadable(bool of_its_format) {
  SetLastError(of_its_format ? ERROR_INVALID_DATA : ERROR_BAD_FORMAT);
}

inline void fail_out_of_memory() { SetLastError(ERROR_NOT_ENOUGH_MEMORY); }

}  // namespace zoruvu
