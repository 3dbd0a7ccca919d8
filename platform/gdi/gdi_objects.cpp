/*
 * Keeps objects in a vector of slots and hands out numbers that encode a slot and its generation.
 * register_object reuses the most recently freed slot or appends one, find_object returns a shared
 * reference if the generation still matches, and unregister_object empties the slot and advances
 * its generation. One mutex guards the slots and the free list together.
 */
#include "gdi/gdi_objects.h"

#include <mutex>
#include <vector>

namespace zp::gdi {
namespace {

// Handle layout: bits 2..21 hold slot index + 1, the bits above hold the generation. The
// low two bits stay clear so that a handle never looks like HGDI_ERROR or a small integer.
constexpr unsigned kIndexShift = 2;
constexpr unsigned kIndexBits = 20;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;
// Ten bits, so that with 20 index bits and 2 clear bits a handle fits in 32 bits.
constexpr uintptr_t kGenerationMask = 0x3FF;
constexpr size_t kMaxObjects = kIndexMask - 1;

struct Slot {
  std::shared_ptr<GdiObject> object;
  uintptr_t generation = 1;
};

struct HandleTable {
  std::mutex mutex;
  std::vector<Slot> slots;
  std::vector<size_t> free_slots;
};

HandleTable& table() {
  static HandleTable* instance = new HandleTable;  // outlives static destructors
  return *instance;
}

uintptr_t make_handle(size_t index, uintptr_t generation) {
  // Slot 0 at generation 1 gives 0x400004. Adding 1 to the index lets split_handle refuse a zero
  // slot field.
  return ((generation << kIndexBits) | (index + 1)) << kIndexShift;
}

bool split_handle(uintptr_t handle, size_t& index, uintptr_t& generation) {
  if (handle == 0 || (handle & ((uintptr_t{1} << kIndexShift) - 1)) != 0) return false;
  uintptr_t value = handle >> kIndexShift;
  uintptr_t slot_plus_one = value & kIndexMask;
  if (slot_plus_one == 0) return false;
  index = slot_plus_one - 1;
  generation = value >> kIndexBits;
  return true;
}

}  // namespace

uintptr_t register_object(std::shared_ptr<GdiObject> object) {
  if (!object) return 0;
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  size_t index;
  if (!t.free_slots.empty()) {
    index = t.free_slots.back();
    t.free_slots.pop_back();
  } else {
    if (t.slots.size() >= kMaxObjects) return 0;
    index = t.slots.size();
    t.slots.emplace_back();
  }
  Slot& slot = t.slots[index];
  slot.object = std::move(object);
  return make_handle(index, slot.generation);
}

std::shared_ptr<GdiObject> find_object(uintptr_t handle) {
  size_t index;
  uintptr_t generation;
  if (!split_handle(handle, index, generation)) return nullptr;
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  if (index >= t.slots.size() || t.slots[index].generation != generation) return nullptr;
  // A freed slot holds null, so a made-up handle that guesses its next generation still finds
  // nothing.
  return t.slots[index].object;
}

bool unregister_object(uintptr_t handle) {
  size_t index;
  uintptr_t generation;
  if (!split_handle(handle, index, generation)) return false;
  std::shared_ptr<GdiObject> doomed;  // destroyed after the lock is released
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  if (index >= t.slots.size()) return false;
  Slot& slot = t.slots[index];
  if (slot.generation != generation || !slot.object) return false;
  doomed = std::move(slot.object);
  // 1022 becomes 1023 and 1023 becomes 1, so the generation stays within its ten bits and is never
  // 0.
  slot.generation = (slot.generation % kGenerationMask) + 1;
  t.free_slots.push_back(index);
  return true;
}

}  // namespace zp::gdi
