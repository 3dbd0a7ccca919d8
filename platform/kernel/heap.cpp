// Private heaps. A heap keeps the address and size of every block it gave out, in address
// order, so that HeapFree and HeapSize can tell its own blocks from anything else, HeapWalk
// can step through them and HeapDestroy can free whatever is still allocated. Each heap has its own lock; the handle is the heap's address,
// looked up in a registry so that a destroyed or foreign handle fails instead of crashing.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "kernel/faults.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/kernel.h"
#include "kernel/trace.h"

namespace zp {
namespace {

// Larger requests fail at once instead of reaching the system allocator.
constexpr SIZE_T kLargestBlock =
    sizeof(SIZE_T) > 4 ? (static_cast<SIZE_T>(1) << 39) : static_cast<SIZE_T>(0x7FFFFFFF);

// Owns every block it hands out: blocks_ maps an address to the size that was asked for, and
// total_ is the sum of those sizes. The public operations each take mutex_ once and call no other
// locking method while holding it, because a std::mutex cannot be taken twice by one thread.
class Heap {
 public:
  explicit Heap(SIZE_T maximum_size) : maximum_size_(maximum_size) {}
  ~Heap() { release_all(); }

  void* allocate(SIZE_T bytes, bool zero);
  void* reallocate(void* block, SIZE_T bytes, DWORD flags);
  bool free(void* block);
  SIZE_T size_of(const void* block);
  // The first block above `after` (the lowest when `after` is null); false when none is.
  bool next_block(const void* after, void** block, SIZE_T* bytes);
  void release_all();

 private:
  // Whether a block of old_bytes may become new_bytes; a new block passes 0 as old_bytes. The
  // caller holds mutex_. The limit is tested by subtraction so that no sum can wrap. With a
  // maximum of 100, a total of 80 and a block of 30, others is 50: growing to 50 passes (50 <=
  // 50), to 51 fails (50 <= 49).
  bool fits(SIZE_T old_bytes, SIZE_T new_bytes) const {
    if (new_bytes > kLargestBlock) return false;
    if (maximum_size_ == 0) return true;
    const SIZE_T others = total_ - old_bytes;
    return new_bytes <= maximum_size_ && others <= maximum_size_ - new_bytes;
  }

  std::mutex mutex_;
  std::map<void*, SIZE_T> blocks_;
  SIZE_T total_ = 0;
  const SIZE_T maximum_size_;  // 0: growable
  bool destroyed_ = false;
};

// A request for 0 bytes still takes one byte from the C library, so it yields a distinct non-null
// address, but it is recorded as 0 and HeapSize reports 0.
void* Heap::allocate(SIZE_T bytes, bool zero) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (destroyed_ || !fits(0, bytes)) return nullptr;
  void* block = zero ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!block) return nullptr;
  blocks_.emplace(block, bytes);
  total_ += bytes;
  return block;
}

void* Heap::reallocate(void* block, SIZE_T bytes, DWORD flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = blocks_.find(block);
  if (destroyed_ || found == blocks_.end()) return nullptr;
  const SIZE_T old_bytes = found->second;
  if (!fits(old_bytes, bytes)) return nullptr;
  if (flags & HEAP_REALLOC_IN_PLACE_ONLY) {
    if (bytes > old_bytes) return nullptr;  // shrinking keeps the block where it is
    found->second = bytes;
    // From a total of 500, shrinking a block of 100 to 40 leaves 440. Only the bookkeeping
    // changes; the memory past the new size stays with the block.
    total_ = total_ - old_bytes + bytes;
    return block;
  }
  void* moved = std::realloc(block, bytes ? bytes : 1);
  // A failed realloc leaves the old block valid, and its record has not been touched yet, so the
  // caller can go on using it.
  if (!moved) return nullptr;
  // Only the growth is cleared: from 10 to 25 bytes, offsets 10 to 24.
  if ((flags & HEAP_ZERO_MEMORY) && bytes > old_bytes) {
    std::memset(static_cast<char*>(moved) + old_bytes, 0, bytes - old_bytes);
  }
  // Erase before emplace: when realloc returns the same address, emplace would find the key taken
  // and keep the old size.
  blocks_.erase(found);
  blocks_.emplace(moved, bytes);
  total_ = total_ - old_bytes + bytes;
  return moved;
}

bool Heap::free(void* block) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = blocks_.find(block);
  if (destroyed_ || found == blocks_.end()) return false;
  total_ -= found->second;
  blocks_.erase(found);
  std::free(block);
  return true;
}

SIZE_T Heap::size_of(const void* block) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = blocks_.find(const_cast<void*>(block));
  if (destroyed_ || found == blocks_.end()) return static_cast<SIZE_T>(-1);
  return found->second;
}

bool Heap::next_block(const void* after, void** block, SIZE_T* bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (destroyed_) return false;
  // upper_bound looks for the first address greater than `after`, so a walk can go on even when
  // the block it reported last has been freed since.
  auto next = after ? blocks_.upper_bound(const_cast<void*>(after)) : blocks_.begin();
  if (next == blocks_.end()) return false;
  *block = next->first;
  *bytes = next->second;
  return true;
}

// Runs from HeapDestroy and again from the destructor, where the second pass finds the map empty.
// destroyed_ stays set, so a call that still holds the heap's shared_ptr fails instead of
// allocating from a dead heap.
void Heap::release_all() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [block, bytes] : blocks_) std::free(block);
  blocks_.clear();
  total_ = 0;
  destroyed_ = true;
}

struct Registry {
  std::mutex mutex;
  std::unordered_map<HANDLE, std::shared_ptr<Heap>> heaps;
  HANDLE process_heap = nullptr;
};

// Never destroyed: heaps may still be in use while static objects go away at exit.
Registry& registry() {
  static auto* instance = new Registry;
  return *instance;
}

HANDLE register_heap(std::shared_ptr<Heap> heap) {
  // The raw address is read first because the move below empties `heap`.
  HANDLE handle = heap.get();
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().heaps.emplace(handle, std::move(heap));
  return handle;
}

// The returned shared_ptr keeps the Heap object alive through the caller's operation even if
// HeapDestroy unregisters it meanwhile, and the registry lock is not held while the heap works.
std::shared_ptr<Heap> find_heap(HANDLE handle) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  auto found = registry().heaps.find(handle);
  if (found == registry().heaps.end()) return nullptr;
  return found->second;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API HANDLE WINAPI HeapCreate(DWORD options, SIZE_T initial_size, SIZE_T maximum_size) {
  ZP_TRACE_CALL("HeapCreate", "0x%x, %zu, %zu", options, initial_size, maximum_size);
  (void)options;
  if (zp::should_fail(ZP_OP_HEAP_CREATE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // initial_size is only checked against the maximum; nothing is reserved for it.
  if (maximum_size != 0 && initial_size > maximum_size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return zp::register_heap(std::make_shared<zp::Heap>(maximum_size));
}

ZP_API BOOL WINAPI HeapDestroy(HANDLE heap) {
  std::shared_ptr<zp::Heap> removed;
  {
    zp::Registry& registry = zp::registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.heaps.find(heap);
    // The process heap stays registered, and an attempt to destroy it ends as an invalid handle.
    if (found != registry.heaps.end() && heap != registry.process_heap) {
      removed = std::move(found->second);
      registry.heaps.erase(found);
    }
  }
  if (!removed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  removed->release_all();  // also stops calls that looked the heap up just before
  return TRUE;
}

ZP_API LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  ZP_TRACE_CALL("HeapAlloc", "%p, 0x%x, %zu", heap, flags, bytes);
  if (zp::should_fail(ZP_OP_HEAP_ALLOC)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::shared_ptr<zp::Heap> found = zp::find_heap(heap);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* block = found->allocate(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

ZP_API LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes) {
  ZP_TRACE_CALL("HeapReAlloc", "%p, 0x%x, %p, %zu", heap, flags, block, bytes);
  std::shared_ptr<zp::Heap> found = zp::find_heap(heap);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // reallocate returns null both for an unknown block and for lack of room, so this lookup tells
  // the errors apart. A null block is not in the map and fails here too.
  if (found->size_of(block) == static_cast<SIZE_T>(-1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* moved = found->reallocate(block, bytes, flags);
  if (!moved) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return moved;
}

ZP_API BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID block) {
  ZP_TRACE_CALL("HeapFree", "%p, 0x%x, %p", heap, flags, block);
  (void)flags;
  std::shared_ptr<zp::Heap> found = zp::find_heap(heap);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!block) return TRUE;
  if (!found->free(block)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

ZP_API SIZE_T WINAPI HeapSize(HANDLE heap, DWORD flags, LPCVOID block) {
  (void)flags;
  std::shared_ptr<zp::Heap> found = zp::find_heap(heap);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<SIZE_T>(-1);
  }
  const SIZE_T bytes = found->size_of(block);
  if (bytes == static_cast<SIZE_T>(-1)) SetLastError(ERROR_INVALID_PARAMETER);
  return bytes;
}

ZP_API BOOL WINAPI HeapWalk(HANDLE heap, LPPROCESS_HEAP_ENTRY entry) {
  std::shared_ptr<zp::Heap> found = zp::find_heap(heap);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!entry) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  void* block = nullptr;
  SIZE_T bytes = 0;
  // The entry carries the walk's position: a null lpData starts at the lowest block, and passing
  // the filled entry back moves on to the next. At the end the entry is left as it was.
  if (!found->next_block(entry->lpData, &block, &bytes)) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  std::memset(entry, 0, sizeof *entry);
  entry->lpData = block;
  entry->cbData = static_cast<DWORD>(bytes);
  entry->wFlags = PROCESS_HEAP_ENTRY_BUSY;
  return TRUE;
}

ZP_API HANDLE WINAPI GetProcessHeap(void) {
  // The static initialiser runs once, even with concurrent first calls. register_heap has released
  // the registry lock when it returns, so taking it again here does not deadlock.
  static HANDLE process_heap = [] {
    HANDLE handle = zp::register_heap(std::make_shared<zp::Heap>(0));
    std::lock_guard<std::mutex> lock(zp::registry().mutex);
    zp::registry().process_heap = handle;
    return handle;
  }();
  return process_heap;
}

}  // extern "C"
