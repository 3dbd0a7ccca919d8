// The handle table behind every GDI object and device context.
//
// Handles are opaque numbers, never pointers: a handle is looked up in the table, so a
// stale, deleted or made-up handle is refused instead of being dereferenced. A handle
// carries a slot index and the slot's generation; deleting an object bumps the generation,
// so an old handle to a reused slot does not reach the new object. Objects are shared
// pointers, so an object still in use by one call survives another thread deleting it.
#pragma once

#include <memory>

#include "zoruvu_platform/gdi.h"

namespace zp::gdi {

enum class ObjectKind { Bitmap, Font, Region, Brush, Pen, Palette, DeviceContext };

class GdiObject {
 public:
  explicit GdiObject(ObjectKind kind) : kind_(kind) {}
  virtual ~GdiObject() = default;
  ObjectKind kind() const { return kind_; }

 private:
  ObjectKind kind_;
};

// Stores `object` and returns its handle, or 0 when the table is full.
uintptr_t register_object(std::shared_ptr<GdiObject> object);
// The object behind `handle`, or null.
std::shared_ptr<GdiObject> find_object(uintptr_t handle);
// Removes the handle from the table; false when it names nothing.
bool unregister_object(uintptr_t handle);

template <class T>
std::shared_ptr<T> find(uintptr_t handle) {
  std::shared_ptr<GdiObject> object = find_object(handle);
  if (!object || object->kind() != T::kKind) return nullptr;
  return std::static_pointer_cast<T>(object);
}

template <class T>
std::shared_ptr<T> find(const void* handle) {
  return find<T>(reinterpret_cast<uintptr_t>(handle));
}

// A handle of the kind the caller returns (HGDIOBJ, HBITMAP, HFONT, HRGN, …).
struct HandleValue {
  uintptr_t value;
  template <class Handle>
  operator Handle*() const {
    return reinterpret_cast<Handle*>(value);
  }
};
inline HandleValue to_handle(uintptr_t value) { return HandleValue{value}; }
inline uintptr_t handle_value(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace zp::gdi
