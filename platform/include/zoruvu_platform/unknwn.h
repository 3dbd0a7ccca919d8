// IUnknown, the root of every COM-style interface the platform provides (DirectDraw now,
// OLE pictures and streams later). Declared as a C++ abstract class whose virtual methods
// sit in the documented vtable order, so that code written against the Windows headers
// calls the same methods here.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
};

typedef IUnknown* LPUNKNOWN;

extern "C" {
// {00000000-0000-0000-C000-000000000046}; defined with the DirectDraw interface ids.
ZP_API extern const IID IID_IUnknown;
}

// GUIDs compare field by field (the Windows headers provide the same operators).
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b ? TRUE : FALSE; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)

#endif  // __cplusplus
