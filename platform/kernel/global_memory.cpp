// Global memory blocks. A GMEM_FIXED block's handle is its address; a GMEM_MOVEABLE
// block gets a handle of its own (never a valid block address: its low bits are 4) and its
// address only through GlobalLock.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "kernel/faults.h"
#include "zoruvu_platform/kernel.h"
#include "kernel/trace.h"

namespace zp {
namespace {

// Keeps every global block in one table, keyed by handle and guarded by one mutex. GlobalAlloc
// enters a block, GlobalReAlloc may move its memory, and GlobalFree removes it; the other calls
// look it up. A second map leads from a moveable block's address back to its handle, so each
// change of such an address must update both maps under the lock. A fixed block has its address as
// its key, so moving it means entering it again under a new handle.
constexpr SIZE_T kLargestBlock =
    sizeof(SIZE_T) > 4 ? (static_cast<SIZE_T>(1) << 39) : static_cast<SIZE_T>(0x7FFFFFFF);
constexpr DWORD kMaxLocks = GMEM_LOCKCOUNT;

struct Block {
  void* data = nullptr;  // null: a discarded (zero-size) moveable block
  // The size asked for, which can be less than the memory behind it: a fixed block of size 0 still
  // owns one byte.
  SIZE_T size = 0;
  bool moveable = false;
  DWORD locks = 0;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<HGLOBAL, Block> blocks;
  std::unordered_map<void*, HGLOBAL> by_address;  // moveable blocks' addresses
  uintptr_t next_moveable = 1;
};

// The table is never destroyed, so calls made from destructors at process exit still find it.
Table& table() {
  static auto* instance = new Table;
  return *instance;
}

void* allocate(SIZE_T bytes, bool zero) {
  if (bytes > kLargestBlock) return nullptr;
  // malloc(0) may return null, which callers would take for lack of memory.
  const SIZE_T size = bytes ? bytes : 1;
  return zero ? std::calloc(1, size) : std::malloc(size);
}

// The pointer is good only under the table lock and until the entry is erased; other insertions do
// not invalidate it.
Block* find_block(Table& t, HGLOBAL handle) {
  auto found = t.blocks.find(handle);
  if (found == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &found->second;
}

// With the table lock: moves the block's memory to `bytes`; false when out of memory.
bool resize_block(Table& t, HGLOBAL handle, Block& block, SIZE_T bytes, bool zero) {
  // When realloc fails, the old memory stays valid, and block and table are still unchanged.
  void* moved = bytes > kLargestBlock ? nullptr : std::realloc(block.data, bytes ? bytes : 1);
  if (!moved) return false;
  // realloc leaves the added bytes undefined. Growing from 16 to 48 clears bytes 16 to 47.
  if (zero && bytes > block.size) {
    std::memset(static_cast<char*>(moved) + block.size, 0, bytes - block.size);
  }
  if (block.moveable) {
    // The old address goes before the new one is entered; if realloc grew the block in place both
    // are the same, and the reverse order would lose the entry.
    if (block.data) t.by_address.erase(block.data);
    t.by_address[moved] = handle;
  }
  block.data = moved;
  block.size = bytes;
  return true;
}

HGLOBAL reallocate_fixed(Table& t, HGLOBAL handle, SIZE_T bytes, UINT flags) {
  // A copy, because the entry itself is erased below when the block gets a new handle.
  Block block = t.blocks[handle];
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  if (bytes <= block.size) {  // shrinking never moves
    t.blocks[handle].size = bytes;
    return handle;
  }
  // Growing may change the address and with it the handle, so the caller has to permit it with
  // GMEM_MOVEABLE and go on with the returned handle.
  if (!(flags & GMEM_MOVEABLE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (!resize_block(t, handle, block, bytes, zero)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Erased before the new entry is made, since the address may not have changed.
  t.blocks.erase(handle);
  HGLOBAL moved = static_cast<HGLOBAL>(block.data);
  t.blocks[moved] = block;
  return moved;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  ZP_TRACE_CALL("GlobalAlloc", "0x%x, %zu", flags, bytes);
  if (zp::should_fail(ZP_OP_GLOBAL_ALLOC)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  zp::Block block;
  block.moveable = (flags & GMEM_MOVEABLE) != 0;
  block.size = bytes;
  // A fixed block needs memory even for size 0, because its address serves as its handle.
  if (!block.moveable || bytes > 0) {
    block.data = zp::allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!block.data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  zp::Table& t = zp::table();
  std::lock_guard<std::mutex> lock(t.mutex);
  HGLOBAL handle;
  if (block.moveable) {
    // The counter starts at 1, so the first handles are 0x14, 0x24 and 0x34.
    handle = reinterpret_cast<HGLOBAL>((t.next_moveable++ << 4) | 4);
    if (block.data) t.by_address[block.data] = handle;
  } else {
    handle = static_cast<HGLOBAL>(block.data);
  }
  t.blocks[handle] = block;
  return handle;
}

ZP_API HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  ZP_TRACE_CALL("GlobalReAlloc", "%p, %zu, 0x%x", memory, bytes, flags);
  zp::Table& t = zp::table();
  std::lock_guard<std::mutex> lock(t.mutex);
  zp::Block* block = zp::find_block(t, memory);
  if (!block) return nullptr;
  if (flags & GMEM_MODIFY) return memory;  // only flags change, and none is kept
  if (!block->moveable) return zp::reallocate_fixed(t, memory, bytes, flags);
  // The holder of a lock may be using the address, so growing the block needs leave to move it.
  if (block->locks > 0 && !(flags & GMEM_MOVEABLE) && bytes > block->size) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (bytes == 0) {  // a moveable block of size 0 is discarded
    if (block->data) t.by_address.erase(block->data);
    std::free(block->data);
    block->data = nullptr;
    block->size = 0;
    return memory;
  }
  // A discarded block gets new memory under its old handle.
  if (!block->data) {
    block->data = zp::allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!block->data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    block->size = bytes;
    t.by_address[block->data] = memory;
    return memory;
  }
  if (!zp::resize_block(t, memory, *block, bytes, (flags & GMEM_ZEROINIT) != 0)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return memory;
}

ZP_API LPVOID WINAPI GlobalLock(HGLOBAL memory) {
  zp::Table& t = zp::table();
  std::lock_guard<std::mutex> lock(t.mutex);
  zp::Block* block = zp::find_block(t, memory);
  if (!block) return nullptr;
  if (!block->moveable) return block->data;
  if (!block->data) {
    SetLastError(ERROR_DISCARDED);
    return nullptr;
  }
  if (block->locks < zp::kMaxLocks) ++block->locks;
  return block->data;
}

ZP_API BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
  zp::Table& t = zp::table();
  std::lock_guard<std::mutex> lock(t.mutex);
  zp::Block* block = zp::find_block(t, memory);
  if (!block) return FALSE;
  if (!block->moveable || block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // FALSE with NO_ERROR means the last lock is gone. After two locks, the first unlock returns
  // TRUE, the second FALSE with NO_ERROR, and a third FALSE with ERROR_NOT_LOCKED.
  if (--block->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

ZP_API HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
  ZP_TRACE_CALL("GlobalFree", "%p", memory);
  zp::Table& t = zp::table();
  std::lock_guard<std::mutex> lock(t.mutex);
  zp::Block* block = zp::find_block(t, memory);
  // GlobalFree returns the handle on failure and null on success.
  if (!block) return memory;
  if (block->moveable && block->data) t.by_address.erase(block->data);
  std::free(block->data);
  t.blocks.erase(memory);
  return nullptr;
}

ZP_API SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
  zp::Table& t = zp::table();
  std::lock_guard<std::mutex> lock(t.mutex);
  zp::Block* block = zp::find_block(t, memory);
  // 0 stands for an unknown handle, with the last error set, as well as for an empty or discarded
  // block.
  return block ? block->size : 0;
}

ZP_API HGLOBAL WINAPI GlobalHandle(LPCVOID pointer) {
  zp::Table& t = zp::table();
  std::lock_guard<std::mutex> lock(t.mutex);
  void* address = const_cast<void*>(pointer);
  auto moveable = t.by_address.find(address);
  if (moveable != t.by_address.end()) return moveable->second;
  auto fixed = t.blocks.find(static_cast<HGLOBAL>(address));
  // Keeps a moveable block's handle, passed by mistake as an address, from being accepted. Only
  // the start of a block is found, not an address inside it.
  if (fixed != t.blocks.end() && !fixed->second.moveable) return fixed->first;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

}  // extern "C"
