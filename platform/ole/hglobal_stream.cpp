// CreateStreamOnHGlobal, GetHGlobalFromStream and the stream they hand out.
#include "ole/hglobal_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kernel/faults.h"
#include "kernel/trace.h"

namespace zp::ole {
namespace {

// Locks a global block for the length of one stream call; null data for a discarded
// (zero-size) block.
class LockedBlock {
 public:
  // The pointer is good just for this object's lifetime, so each stream method makes its own
  // instead of keeping one.
  explicit LockedBlock(HGLOBAL block) : block_(block), data_(static_cast<BYTE*>(GlobalLock(block))) {}
  ~LockedBlock() {
    if (data_) GlobalUnlock(block_);
  }
  // A copy would unlock the block a second time.
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  BYTE* data() const { return data_; }

 private:
  HGLOBAL block_;
  BYTE* data_;
};

// GlobalSize is 0 both for an empty block and for a handle that is none; the last error
// tells them apart.
bool is_global_block(HGLOBAL memory) {
  // Cleared first, since an ERROR_INVALID_HANDLE left by an earlier call would make an empty block
  // look like a bad handle.
  SetLastError(NO_ERROR);
  return GlobalSize(memory) != 0 || GetLastError() != ERROR_INVALID_HANDLE;
}

// Resizes the block; a moveable block may move, which its handle hides.
bool resize(HGLOBAL block, ULONGLONG bytes) {
  // Where SIZE_T is 32 bits, the cast would otherwise cut a large size down to a small one and
  // report success.
  if (bytes > static_cast<ULONGLONG>(SIZE_MAX)) return false;
  return GlobalReAlloc(block, static_cast<SIZE_T>(bytes), GMEM_MOVEABLE) != nullptr;
}

}  // namespace

HRESULT HGlobalStream::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
    AddRef();
    *object = static_cast<IStream*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG HGlobalStream::AddRef() { return ++refs_; }

ULONG HGlobalStream::Release() {
  // The count is kept in a local because no member may be read after the delete.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// Reading short is a success: at position 8 of a 10-byte block, a request for 5 bytes copies 2 and
// returns S_OK with *read at 2. At or past the end it copies nothing and still returns S_OK.
HRESULT HGlobalStream::Read(void* buffer, ULONG bytes, ULONG* read) {
  if (read) *read = 0;
  if (!buffer && bytes) return STG_E_INVALIDPOINTER;
  const SIZE_T end = size();
  ULONG count = 0;
  // The comparison guards the unsigned subtraction, which would wrap for a position past the end.
  if (position_ < end) count = static_cast<ULONG>(std::min<ULONGLONG>(bytes, end - position_));
  if (count) {
    LockedBlock locked(storage_->block);
    if (!locked.data()) return STG_E_INVALIDFUNCTION;
    std::memcpy(buffer, locked.data() + position_, count);
    position_ += count;
  }
  if (read) *read = count;
  return S_OK;
}

// Writes overwrite in place and grow the block just as far as needed: 4 bytes at position 8 of a
// 10-byte block resize it to 12. On failure the position stays where it was and *written is 0.
HRESULT HGlobalStream::Write(const void* buffer, ULONG bytes, ULONG* written) {
  if (written) *written = 0;
  if (!buffer && bytes) return STG_E_INVALIDPOINTER;
  // Returning here means an empty write past the end does not grow the block.
  if (bytes == 0) return S_OK;
  const ULONGLONG end = position_ + bytes;
  if (end > size() && !resize(storage_->block, end)) return STG_E_MEDIUMFULL;
  // Locked after the resize, because growing may move the block and leave an earlier pointer
  // stale.
  LockedBlock locked(storage_->block);
  if (!locked.data()) return STG_E_MEDIUMFULL;
  std::memcpy(locked.data() + position_, buffer, bytes);
  position_ = end;
  if (written) *written = bytes;
  return S_OK;
}

HRESULT HGlobalStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
  LONGLONG base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position_); break;
    case STREAM_SEEK_END: base = static_cast<LONGLONG>(size()); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  // For a forward move the test below subtracts from INT64_MAX, so the sum cannot overflow. From
  // base 10, an offset of -10 lands on 0 and -11 is refused.
  const LONGLONG offset = move.QuadPart;
  // Before the start is refused; beyond the end is allowed (a later write grows the block).
  if (offset < 0 ? base < -offset : base > INT64_MAX - offset) return STG_E_INVALIDFUNCTION;
  position_ = static_cast<ULONGLONG>(base + offset);
  if (position) position->QuadPart = position_;
  return S_OK;
}

// The position is left alone, so after shrinking below it Read returns no bytes until a Seek or a
// resize brings it back inside.
HRESULT HGlobalStream::SetSize(ULARGE_INTEGER size) {
  return resize(storage_->block, size.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT HGlobalStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) {
  return STG_E_INVALIDFUNCTION;
}

// Write stores straight into the block, so there is nothing held back to commit.
HRESULT HGlobalStream::Commit(DWORD) { return S_OK; }

HRESULT HGlobalStream::Revert() { return S_OK; }

HRESULT HGlobalStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT HGlobalStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

// A stream over a block has no name, so both flags give the same record.
HRESULT HGlobalStream::Stat(STATSTG* stat, DWORD) {
  if (!stat) return STG_E_INVALIDPOINTER;
  std::memset(stat, 0, sizeof *stat);
  stat->type = STGTY_STREAM;
  // The size is asked for on each call, so it follows growth by Write and SetSize.
  stat->cbSize.QuadPart = size();
  return S_OK;
}

// The copy shares the storage, so bytes written through either stream are seen by both. It starts
// at this stream's position, and each then moves its own.
HRESULT HGlobalStream::Clone(IStream** copy) {
  if (!copy) return STG_E_INVALIDPOINTER;
  *copy = new (std::nothrow) HGlobalStream(storage_, position_);
  return *copy ? S_OK : E_OUTOFMEMORY;
}

// Gives null for a stream of another class, which is how GetHGlobalFromStream refuses streams that
// were not made here.
HGlobalStream* as_hglobal_stream(IStream* stream) { return dynamic_cast<HGlobalStream*>(stream); }

}  // namespace zp::ole

namespace {

// Arguments are checked before anything is allocated, and *stream is null on each failure after
// the first check.
HRESULT create_stream(HGLOBAL memory, BOOL delete_on_release, LPSTREAM* stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  if (memory && !zp::ole::is_global_block(memory)) return E_INVALIDARG;
  if (zp::should_fail(ZP_OP_CREATE_STREAM_ON_HGLOBAL)) return E_OUTOFMEMORY;
  // Remembered because memory is overwritten below, and the failure paths may free just a block
  // allocated here.
  const bool made_here = memory == nullptr;
  if (made_here) {
    // A zero-byte block is enough to start with: the first Write grows it, and being moveable it
    // keeps its handle.
    memory = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!memory) return E_OUTOFMEMORY;
  }
  auto storage = std::shared_ptr<zp::ole::GlobalStorage>(new (std::nothrow) zp::ole::GlobalStorage);
  if (!storage) {
    if (made_here) GlobalFree(memory);
    return E_OUTOFMEMORY;
  }
  storage->block = memory;
  // A plain pointer is kept because the shared one is moved into the stream, which then keeps the
  // storage alive.
  zp::ole::GlobalStorage* shared = storage.get();
  *stream = new (std::nothrow) zp::ole::HGlobalStream(std::move(storage), 0);
  if (!*stream) {
    // The caller's block stays the caller's when no stream took it over.
    if (made_here) GlobalFree(memory);
    return E_OUTOFMEMORY;
  }
  // Set last, once a stream exists, so that the failure paths above never ask for the caller's
  // block to be deleted.
  shared->delete_on_release = delete_on_release != FALSE;
  return S_OK;
}

}  // namespace

extern "C" {

ZP_API HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL memory, BOOL delete_on_release,
                                            LPSTREAM* stream) {
  // Read before the call, so traced_hresult gets the value from before any refusal made inside it.
  const uint64_t refusals_before = zp::refusal_serial();
  const HRESULT result = create_stream(memory, delete_on_release, stream);
  return zp::traced_hresult("CreateStreamOnHGlobal", result, refusals_before, [&] {
    return zp::trace_format("%p, %d, %p", memory, delete_on_release, static_cast<void*>(stream));
  });
}

ZP_API HRESULT WINAPI GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory) {
  if (!memory) return E_INVALIDARG;
  *memory = nullptr;
  // Null and foreign streams both end up as null here and share one error.
  zp::ole::HGlobalStream* own = stream ? zp::ole::as_hglobal_stream(stream) : nullptr;
  if (!own) return E_INVALIDARG;
  *memory = own->block();
  return S_OK;
}

}  // extern "C"
