/*
 * Keeps the window classes a program registers and answers what a class name or atom stands for
 * when a window is created. Both registration calls end in register_class, which adds an entry
 * with a fresh atom; resolve_window_class copies an entry's values out. Both work under the
 * registry's lock, so no pointer into the vector is used after the lock is released. Classes are
 * found by name or atom alone, whatever instance registered them. SetCursor stands apart from the
 * registry and just swaps the current cursor handle for the new one.
 */
#include "window/window_classes.h"
#include "kernel/trace.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zp {
namespace {

struct WindowClass {
  std::string name;
  HINSTANCE instance = nullptr;
  WNDPROC procedure = nullptr;
  UINT style = 0;
  HBRUSH background = nullptr;
  ATOM atom = 0;
};

struct Registry {
  std::mutex mutex;
  std::vector<WindowClass> classes;
  ATOM next_atom = 0xC000;  // string atoms live at 0xC000 and above
};

Registry& registry() {
  // Never deleted, so the registry stays usable while static objects are destroyed at exit.
  static auto* instance = new Registry;
  return *instance;
}

// An atom is passed as a pointer whose value fits in 16 bits, such as 0xC001. Null passes this
// test too, so callers check for it first.
bool is_atom(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

ATOM atom_of(LPCSTR name) { return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)); }

// Ignores case for ASCII letters only: "Button" matches "BUTTON".
bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// With the registry lock: the class `name` stands for, or null.
WindowClass* find_class(LPCSTR name) {
  for (WindowClass& entry : registry().classes) {
    // The atom test must come first, since comparing names would read memory through the atom's
    // value.
    if (is_atom(name) ? entry.atom == atom_of(name) : same_name(entry.name, name)) return &entry;
  }
  return nullptr;
}

ATOM register_class(LPCSTR name, HINSTANCE instance, WNDPROC procedure, UINT style,
                    HBRUSH background) {
  if (!name || (is_atom(name) ? true : *name == '\0')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Held over both the search and the insertion, so two threads cannot register the same name.
  std::lock_guard<std::mutex> lock(registry().mutex);
  if (find_class(name)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  WindowClass entry{name, instance, procedure, style, background, registry().next_atom++};
  registry().classes.push_back(entry);
  return entry.atom;
}

}  // namespace

bool resolve_window_class(LPCSTR class_name, ClassTraits* traits) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  WindowClass* entry = class_name ? find_class(class_name) : nullptr;
  if (entry) {
    *traits = ClassTraits{entry->name, entry->procedure, entry->style, entry->background};
    return true;
  }
  if (!class_name || is_atom(class_name)) return false;
  *traits = ClassTraits{class_name, nullptr, 0, nullptr};
  return true;
}

}  // namespace zp

extern "C" {

ZP_API ATOM WINAPI RegisterClassA(const WNDCLASSA* window_class) {
  ZP_TRACE_CALL("RegisterClassA", "%p", static_cast<const void*>(window_class));
  if (!window_class) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return zp::register_class(window_class->lpszClassName, window_class->hInstance,
                            window_class->lpfnWndProc, window_class->style,
                            window_class->hbrBackground);
}

ZP_API ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* window_class) {
  ZP_TRACE_CALL("RegisterClassExA", "%p", static_cast<const void*>(window_class));
  if (!window_class || window_class->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return zp::register_class(window_class->lpszClassName, window_class->hInstance,
                            window_class->lpfnWndProc, window_class->style,
                            window_class->hbrBackground);
}

ZP_API BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE instance) {
  (void)instance;
  std::lock_guard<std::mutex> lock(zp::registry().mutex);
  zp::WindowClass* entry = class_name ? zp::find_class(class_name) : nullptr;
  if (!entry) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  auto& classes = zp::registry().classes;
  // The entry's distance from the start of the vector is its index; `entry` must not be used after
  // the erase.
  classes.erase(classes.begin() + (entry - classes.data()));
  return TRUE;
}

ZP_API HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  static std::atomic<HCURSOR> current{nullptr};
  return current.exchange(cursor);
}

}  // extern "C"
