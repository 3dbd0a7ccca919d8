// Linkage and calling conventions of the library's interface.
//
// On 32-bit Windows the interface uses three conventions, each through its own macro:
//   VEKAPI        exported functions and methods: stdcall (the callee pops its arguments);
//   VEK_THISCALL  constructors and destructors: thiscall (the object in ECX, the callee
//                 pops the stack arguments);
//   VEK_CALLBACK  functions the host hands to the library: cdecl (the caller pops).
// On every other target all three expand to nothing and the platform's one convention
// applies.
#pragma once

#if defined(_WIN32)
#  if defined(ZORUVU_BUILDING_LIBRARY)
#    define ZORUVU_API __declspec(dllexport)
#  else
#    define ZORUVU_API __declspec(dllimport)
#  endif
#else
#  define ZORUVU_API __attribute__((visibility("default")))
#endif

#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
#  define VEKAPI __stdcall
#  define VEK_THISCALL __thiscall
#  define VEK_CALLBACK __cdecl
#else
#  define VEKAPI
#  define VEK_THISCALL
#  define VEK_CALLBACK
#endif
