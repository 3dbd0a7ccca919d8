// Linkage of the library's interface.
#pragma once

#if defined(_WIN32)
#  if defined(ZORUVU_BUILDING_LIBRARY)
#    define ZORUVU_API __declspec(dllexport)
#  else
#    define ZORUVU_API __declspec(dllimport)
#  endif
#  if defined(_M_IX86) || defined(__i386__)
#    define VEKAPI __stdcall
#  else
#    define VEKAPI
#  endif
#else
#  define ZORUVU_API __attribute__((visibility("default")))
#  define VEKAPI
#endif

// Callbacks (wait handlers, animation events) use the caller-cleans convention.
#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
#  define VEK_CALLBACK __cdecl
#else
#  define VEK_CALLBACK
#endif
