// The process's kernel handle table: files, events and mutexes share it, and CloseHandle
// closes any of them. An object lives while a handle (or a call using it) holds it.
#pragma once

#include <memory>

#include "zoruvu_platform/kernel.h"

namespace zp {

enum class ObjectKind { kFile, kEvent, kMutex, kThread, kFileSearch };

class KernelObject {
 public:
  explicit KernelObject(ObjectKind kind) : kind_(kind) {}
  virtual ~KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  ObjectKind kind() const { return kind_; }

 private:
  const ObjectKind kind_;
};

// A new handle for `object`, or null (ERROR_NOT_ENOUGH_MEMORY) when the table is full.
HANDLE open_handle(std::shared_ptr<KernelObject> object);
// The object behind `handle`, or null.
std::shared_ptr<KernelObject> find_object(HANDLE handle);
// Removes the handle; returns its object, or null when there was none.
std::shared_ptr<KernelObject> close_handle(HANDLE handle);

// The object behind `handle` when it is of `kind`; otherwise null with ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> find_object_as(HANDLE handle, ObjectKind kind) {
  std::shared_ptr<KernelObject> object = find_object(handle);
  if (!object || object->kind() != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return std::static_pointer_cast<T>(object);
}

}  // namespace zp
