// IStream over a global memory block, as CreateStreamOnHGlobal makes it.
//
// The block is the storage: its size is the stream's size, writes past the end grow it,
// and every access locks it for the length of one call. Clones share the block and each
// keep their own seek pointer; with delete-on-release the block is freed with the last
// stream over it.
#pragma once

#include <atomic>
#include <memory>

#include "zoruvu_platform/ole.h"

namespace zp::ole {

// The block shared by a stream and its clones.
struct GlobalStorage {
  HGLOBAL block = nullptr;
  bool delete_on_release = false;
  ~GlobalStorage() {
    if (delete_on_release) GlobalFree(block);
  }
};

class HGlobalStream final : public IStream {
 public:
  HGlobalStream(std::shared_ptr<GlobalStorage> storage, ULONGLONG position)
      : storage_(std::move(storage)), position_(position) {}

  HGLOBAL block() const { return storage_->block; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* read) override;
  HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG bytes, ULONG* written) override;

  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                 ULARGE_INTEGER* position) override;
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
  HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read,
                                   ULARGE_INTEGER* written) override;
  HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Revert() override;
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes,
                                       DWORD type) override;
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes,
                                         DWORD type) override;
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override;

 private:
  ~HGlobalStream() = default;
  SIZE_T size() const { return GlobalSize(storage_->block); }

  std::atomic<ULONG> refs_{1};
  std::shared_ptr<GlobalStorage> storage_;
  ULONGLONG position_ = 0;
};

// The stream under `stream` when it is one of these, else null.
HGlobalStream* as_hglobal_stream(IStream* stream);

}  // namespace zp::ole
