// Names and texts of the error codes the platform gives: Win32 error codes (GetLastError)
// and the HRESULTs of DirectDraw, COM and OLE.
#pragma once

#include "zoruvu_platform/wintypes.h"

namespace zp {

struct ErrorText {
  uint32_t code;
  const char* name;  // ERROR_FILE_NOT_FOUND, DDERR_INVALIDRECT, ...
  const char* text;  // one sentence, without a line break
};

// The Win32 error code's entry, or null for a code the platform never gives.
const ErrorText* win32_error(DWORD code);

// The HRESULT's entry, or null. An HRESULT made from a Win32 code (facility 7) has the
// Win32 code's text under its own name where it has one (E_OUTOFMEMORY, E_INVALIDARG).
const ErrorText* hresult_error(HRESULT result);

}  // namespace zp
