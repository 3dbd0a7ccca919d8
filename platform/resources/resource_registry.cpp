// FindResourceA, FindResourceExA, LoadResource, LockResource, SizeofResource, FreeResource,
// and the registration of compiled resource tables.
#include "resources/resource_registry.h"

#include <strings.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "kernel/program_module.h"

namespace zp {
namespace {

// Keeps the registered resource tables in one process-wide list and answers the Win32 resource
// calls from it. Registration tags each table with the module its address lies in, and lookups
// walk the list under the registry's mutex. The tables are referenced, not copied, so their
// entries must stay in place for as long as lookups can happen. An HRSRC is the address of a table
// entry, and LoadResource and SizeofResource check it against the list before reading through it.
struct ResourceTable {
  HMODULE module;
  const ZpResourceEntry* entries;
  DWORD count;
};

struct Registry {
  std::mutex mutex;
  std::vector<ResourceTable> tables;
};

// Tables register from static initialisers, before main and in any order with this file's
// own: the registry is made on first use and never destroyed.
Registry& registry() {
  static Registry* instance = new Registry;
  return *instance;
}

// An entry with text is known by that text alone, compared without regard to case; its number
// counts only when the text is null.
bool matches(const ResourceKey& key, const char* entry_text, WORD entry_id) {
  if (key.numbered) return entry_text == nullptr && entry_id == key.id;
  return entry_text != nullptr && strcasecmp(entry_text, key.text) == 0;
}

// Whether a handle that has no resources is a module at all.
bool is_module(HMODULE module) {
  // A module handle is looked up as an address here: it is a module when the lookup gives the same
  // handle back.
  return module == program_module() || module_containing(module) == module;
}

}  // namespace

// The key borrows `name`, so it must not outlive the caller's string. Null would come out as
// number 0, which is why find_resource rejects it first.
ResourceKey resource_key(LPCSTR name) {
  ResourceKey key;
  if (IS_INTRESOURCE(name)) {
    key.numbered = true;
    key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    return key;
  }
  if (name[0] == '#') {
    // "#123": the decimal number after the sign; anything else is a name like any other.
    char* end = nullptr;
    const unsigned long id = std::strtoul(name + 1, &end, 10);
    // "#12" becomes number 12, while "#", "#12a" and "#65536" stay text: no digits, a leftover
    // character, and too large for a WORD.
    if (end != name + 1 && *end == '\0' && id <= 0xFFFF) {
      key.numbered = true;
      key.id = static_cast<WORD>(id);
      return key;
    }
  }
  key.text = name;
  return key;
}

const ZpResourceEntry* find_resource(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  if (module == nullptr) module = program_module();
  if (type == nullptr || name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const ResourceKey type_key = resource_key(type);
  const ResourceKey name_key = resource_key(name);
  bool module_has_resources = false;
  bool type_found = false;
  const ZpResourceEntry* found = nullptr;
  std::lock_guard<std::mutex> lock(registry().mutex);
  for (const ResourceTable& table : registry().tables) {
    if (table.module != module) continue;
    module_has_resources = true;
    for (DWORD i = 0; i < table.count; ++i) {
      const ZpResourceEntry& entry = table.entries[i];
      if (!matches(type_key, entry.type_name, entry.type_id)) continue;
      type_found = true;
      if (!matches(name_key, entry.name, entry.name_id)) continue;
      // With entries in languages 1033 and 1031, asking for 1031 returns the second, and asking
      // for 0 falls back to the first listed.
      if (entry.language == language) return &entry;
      if (!found) found = &entry;  // another language: taken unless the asked one is there
    }
  }
  if (found) return found;
  // type_found covers all of the module's tables, so a missing name is reported only if some table
  // has the type.
  if (!module_has_resources)
    SetLastError(is_module(module) ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_MOD_NOT_FOUND);
  else
    SetLastError(type_found ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

bool is_registered_resource(const ZpResourceEntry* resource) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  for (const ResourceTable& table : registry().tables)
    if (resource >= table.entries && resource < table.entries + table.count) return true;
  return false;
}

}  // namespace zp

namespace {

const ZpResourceEntry* entry_of(HRSRC resource) {
  const auto* entry = reinterpret_cast<const ZpResourceEntry*>(resource);
  if (entry && zp::is_registered_resource(entry)) return entry;
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return nullptr;
}

}  // namespace

extern "C" {

ZP_API BOOL zp_register_resources(int version, const ZpResourceEntry* entries, DWORD count) {
  if (version != ZP_RESOURCE_TABLE_VERSION || (entries == nullptr && count > 0)) return FALSE;
  if (count == 0) return TRUE;
  // The owner comes from the table's own address, so the array has to lie inside the module it
  // describes.
  const zp::ResourceTable table{zp::module_containing(entries), entries, count};
  std::lock_guard<std::mutex> lock(zp::registry().mutex);
  // An exception must not leave through the C interface, so a failed allocation becomes FALSE.
  try {
    zp::registry().tables.push_back(table);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

ZP_API HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  // Name and type swap places here: find_resource takes the type first.
  return reinterpret_cast<HRSRC>(
      const_cast<ZpResourceEntry*>(zp::find_resource(module, type, name, 0)));
}

ZP_API HRSRC WINAPI FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  return reinterpret_cast<HRSRC>(
      const_cast<ZpResourceEntry*>(zp::find_resource(module, type, name, language)));
}

ZP_API HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource) {
  const ZpResourceEntry* entry = entry_of(resource);
  // The handle is the data pointer itself, which lets LockResource return it unchanged and leaves
  // FreeResource nothing to release.
  return entry ? const_cast<BYTE*>(entry->data) : nullptr;
}

ZP_API LPVOID WINAPI LockResource(HGLOBAL resource_data) { return resource_data; }

ZP_API DWORD WINAPI SizeofResource(HMODULE, HRSRC resource) {
  const ZpResourceEntry* entry = entry_of(resource);
  return entry ? entry->size : 0;
}

ZP_API BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

}  // extern "C"
