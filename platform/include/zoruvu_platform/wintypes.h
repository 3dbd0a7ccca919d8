// Win32 base types, as the Win32 documentation defines them, for non-Windows hosts.
// DWORD, LONG, UINT and COLORREF are 32 bits on every host; handles and the
// pointer-sized integers follow the host's pointer width.
#pragma once

// A resource script (zoruvu-rc defines RC_INVOKED) takes only this header's macros.
#ifndef RC_INVOKED
#include <stddef.h>
#include <stdint.h>
#endif

#if defined(ZORUVU_BUILDING_PLATFORM) || defined(ZORUVU_BUILDING_LIBRARY)
#define ZP_API __attribute__((visibility("default")))
#else
#define ZP_API
#endif

#define WINAPI
#define WINAPIV
#define APIENTRY
#define CALLBACK
#define PASCAL
#define STDMETHODCALLTYPE
#define __stdcall
#define __cdecl

// The qualifiers of segmented 16-bit pointers, empty in Win32 and here. Only the upper-case
// forms are given: the lower-case `far` and `near` are common identifiers in C++ code.
#define FAR
#define NEAR
#define CONST const

// Source annotations of later Win32 headers, read by code analysis only.
#define _In_
#define _In_opt_
#define _In_z_
#define _Out_
#define _Out_opt_
#define _Inout_
#define _Inout_opt_

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef NULL
#define NULL nullptr
#endif

// The buffer size Win32 programs give paths: the longest path of the ANSI file calls, its
// NUL included.
#define MAX_PATH 260

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Spelled int32_t because `long` is 64 bits on LP64 hosts, which would change the layout of RECT,
// POINT and every other struct with a LONG in it.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t BOOL;
// One byte, while BOOL is four, so a pointer to one must not be passed as a pointer to the other.
typedef uint8_t BOOLEAN;
typedef char CHAR;
typedef unsigned char UCHAR;
// Always 16 bits, unlike wchar_t, which is 32 bits on most Unix hosts. There an L"..." literal is
// not an LPCWSTR.
typedef uint16_t WCHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORD64;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef float FLOAT;
typedef int32_t HRESULT;
typedef DWORD COLORREF;
typedef WORD ATOM;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
typedef INT* LPINT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* PCWSTR;
typedef COLORREF* LPCOLORREF;

// Text types as a program writes them: ANSI characters, since only the ANSI (...A) calls
// are provided. TEXT("...") is the literal as it stands.
#ifndef UNICODE
typedef char TCHAR;
typedef unsigned char TBYTE;
typedef TCHAR* PTCHAR;
typedef TCHAR* LPTCH;
typedef TCHAR* PTCH;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;
typedef LPSTR PTSTR;
typedef LPCSTR PCTSTR;
#define __TEXT(quote) quote
#define TEXT(quote) __TEXT(quote)
#endif

typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef HANDLE* PHANDLE;
// The struct is only declared, which makes each handle kind a distinct pointer type: passing an
// HWND where an HDC is wanted does not compile.
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HWND__* HWND;
typedef struct HDC__* HDC;
// As with STRICT Win32 headers: every kind of GDI object is a type of its own, and HGDIOBJ,
// which any of them (and an HDC) converts to, is a plain pointer.
typedef void* HGDIOBJ;
typedef struct HBITMAP__* HBITMAP;
typedef struct HFONT__* HFONT;
typedef struct HRGN__* HRGN;
typedef struct HBRUSH__* HBRUSH;
typedef struct HPEN__* HPEN;
typedef struct HPALETTE__* HPALETTE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef struct HMENU__* HMENU;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HMONITOR__* HMONITOR;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID, IID, CLSID;
typedef GUID* LPGUID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

// Both views share the same eight bytes. LowPart comes first, so the halves match QuadPart on a
// little-endian host: QuadPart 0x100000002 reads as HighPart 1, LowPart 2.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER;

typedef union _ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
} ULARGE_INTEGER;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

#ifdef __cplusplus
}
#endif

#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | ((WORD)((BYTE)(b))) << 8))
// The high half is widened to DWORD before the shift, so no bit is shifted into a signed int:
// MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | ((DWORD)((WORD)(b))) << 16))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// Takes bits 16 to 31 even of a 64-bit value. The result is unsigned, so a packed -5 comes back as
// 65531 until it is cast to SHORT.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// Red is the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211. Each part is cut to a byte, so 256
// becomes 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Only the sign bit decides, so S_FALSE counts as success too.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define MAKE_HRESULT(sev, fac, code) \
  ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) | ((unsigned long)(code))))
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
// Where long is 64 bits the literal is positive; the cast to 32 bits makes it negative, so it
// compares equal to a returned HRESULT.
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
