// The text state of a DC: colours, background mode, alignment and current position.
#include "gdi/device_context.h"

using namespace zp::gdi;

extern "C" {

// The new colour goes through kept_colour before it is stored, so a later call returns the kept
// form. A handle that is no DC gives CLR_INVALID.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF colour) {
  return exchange_colour<&DeviceContext::text_colour>(hdc, colour);
}

COLORREF WINAPI GetTextColor(HDC hdc) { return read_colour<&DeviceContext::text_colour>(hdc); }

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF colour) {
  return exchange_colour<&DeviceContext::background_colour>(hdc, colour);
}

COLORREF WINAPI GetBkColor(HDC hdc) { return read_colour<&DeviceContext::background_colour>(hdc); }

// Any other mode returns 0 and leaves the current one in place.
int WINAPI SetBkMode(HDC hdc, int mode) {
  return exchange_mode<&DeviceContext::background_mode>(hdc, mode,
                       mode == TRANSPARENT || mode == OPAQUE);
}

int WINAPI GetBkMode(HDC hdc) { return read_mode<&DeviceContext::background_mode>(hdc); }

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  auto dc = find_dc(hdc);
  if (!dc) return GDI_ERROR;
  UINT previous = dc->text_align;
  // Only these flag bits are stored. TA_CENTER (6) contains the TA_RIGHT bit (2), so right
  // alignment survives the mask, while a flag such as 0x100 is dropped.
  dc->text_align = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
  return previous;
}

UINT WINAPI GetTextAlign(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->text_align : GDI_ERROR;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  // The old position must be handed out before the next line overwrites it; a null pointer means
  // the caller does not want it.
  if (previous) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT position) {
  auto dc = find_dc(hdc);
  if (!dc || position == nullptr) return FALSE;
  *position = dc->position;
  return TRUE;
}

}  // extern "C"
