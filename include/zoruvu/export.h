/// @file
/// Linkage and calling conventions of the library's interface.
///
/// On 32-bit Windows the interface uses three conventions, each through its own macro:
/// - VEKAPI: exported functions and methods, stdcall (the callee pops its arguments);
/// - VEK_THISCALL: constructors and destructors, thiscall (the object in ECX, the callee
///   pops the stack arguments);
/// - VEK_CALLBACK: functions the host hands to the library, cdecl (the caller pops).
///
/// On every other target all three expand to nothing and the platform's one convention
/// applies.
#pragma once

/// @def ZORUVU_API
/// Marks a function, global or class the library exports: dllexport while the library
/// itself is built and dllimport in a host on Windows, default visibility elsewhere.
/// @def VEKAPI
/// The convention of exported functions and methods: stdcall on 32-bit Windows.
/// @def VEK_THISCALL
/// The convention of exported constructors and destructors: thiscall on 32-bit Windows.
/// @def VEK_CALLBACK
/// The convention of the functions a host hands to the library (animation events, wait
/// handlers): cdecl on 32-bit Windows.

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
