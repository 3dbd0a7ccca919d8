#include "kernel/handle_table.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace zp {
namespace {

// Handle values are multiples of 4 from 4 on, as on Win32, so they are never NULL or
// INVALID_HANDLE_VALUE. Closed slots are used again oldest first, so that a handle closed
// twice by mistake rarely meets a newer object.
constexpr size_t kMaxHandles = 1u << 20;

struct Table {
  std::mutex mutex;
  std::vector<std::shared_ptr<KernelObject>> slots;
  std::deque<size_t> free_slots;
};

Table& table() {
  static auto* instance = new Table;
  return *instance;
}

HANDLE handle_of(size_t slot) { return reinterpret_cast<HANDLE>((slot + 1) * 4); }

bool slot_of(HANDLE handle, size_t* slot) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  if (value == 0 || (value & 3) != 0) return false;
  *slot = value / 4 - 1;
  return true;
}

}  // namespace

HANDLE open_handle(std::shared_ptr<KernelObject> object) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  size_t slot;
  if (!t.free_slots.empty()) {
    slot = t.free_slots.front();
    t.free_slots.pop_front();
  } else if (t.slots.size() < kMaxHandles) {
    slot = t.slots.size();
    t.slots.emplace_back();
  } else {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  t.slots[slot] = std::move(object);
  return handle_of(slot);
}

std::shared_ptr<KernelObject> find_object(HANDLE handle) {
  size_t slot;
  if (!slot_of(handle, &slot)) return nullptr;
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (slot >= t.slots.size()) return nullptr;
  return t.slots[slot];
}

std::shared_ptr<KernelObject> close_handle(HANDLE handle) {
  size_t slot;
  if (!slot_of(handle, &slot)) return nullptr;
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (slot >= t.slots.size() || !t.slots[slot]) return nullptr;
  std::shared_ptr<KernelObject> object = std::move(t.slots[slot]);
  t.slots[slot].reset();
  t.free_slots.push_back(slot);
  return object;
}

}  // namespace zp

extern "C" {

ZP_API BOOL WINAPI CloseHandle(HANDLE object) {
  // The object may be destroyed here (a file closes), outside the table's lock.
  std::shared_ptr<zp::KernelObject> closed = zp::close_handle(object);
  if (!closed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
