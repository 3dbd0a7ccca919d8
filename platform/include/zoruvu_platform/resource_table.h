// How a program's compiled resources reach the platform. zoruvu-rc writes a C++ file with
// one table of entries and a call that registers it when the program starts; FindResourceA
// and the calls built on it look in the tables of the module that holds them. Not Win32:
// only generated code uses this header.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Raised when the entry layout changes, so that code generated for another layout is
// refused instead of misread.
#define ZP_RESOURCE_TABLE_VERSION 1

/// One resource. A type or name is a string (upper case, as the script compiler stores
/// it) or, when the string is null, a number.
typedef struct ZpResourceEntry {
  const char* type_name;  ///< null for a numbered type
  WORD type_id;           ///< the type's number (RT_BITMAP is 2, ...)
  const char* name;       ///< null for a numbered name
  WORD name_id;           ///< the name's number
  WORD language;          ///< the script's LANGUAGE, as MAKELANGID(primary, sub)
  const BYTE* data;       ///< the resource's bytes, aligned to 4 at least
  DWORD size;             ///< how many
} ZpResourceEntry;

/// Adds `count` entries, which stay in place for the life of the process, to the resources
/// of the module holding them. FALSE, and nothing added, for another table version, a null
/// table or when the platform cannot record it.
ZP_API BOOL zp_register_resources(int version, const ZpResourceEntry* entries, DWORD count);

#ifdef __cplusplus
}
#endif
