// Load and unload: the private heap and the decoder's thread-local slot live from process
// attach to process detach; a thread's decoder block goes when the thread ends.
#include "core/dll_main.h"

#include "blit/span_plan.h"
#include "core/library_state.h"
#include "edging/edge_spans.h"
#include "zoruvu/display.h"

namespace {

// "無法建立堆積" ("cannot create the heap") in Big5, shown through the ANSI message box.
constexpr char kHeapFailureText[] = "\xB5\x4C\xAA\x6B\xAB\xD8\xA5\xDF\xB0\xEF\xBF\x6E";
constexpr char kHeapFailureCaption[] = "ZORUVU.dll";

BOOL attach_process() {
  LibraryHeap = HeapCreate(0, 0, 0);
  if (!LibraryHeap) {
    MessageBoxA(nullptr, kHeapFailureText, kHeapFailureCaption, MB_ICONERROR | MB_OK);
    return FALSE;
  }
  // Without a slot (TLS_OUT_OF_INDEXES) the library goes on; the decoder then works
  // without a per-thread block.
  DecoderTlsIndex = TlsAlloc();
  return TRUE;
}

void detach_thread() {
  if (DecoderTlsIndex == TLS_OUT_OF_INDEXES) return;
  void* block = TlsGetValue(DecoderTlsIndex);
  if (!block) return;
  zoruvu::library_free(block);
  TlsSetValue(DecoderTlsIndex, nullptr);
}

void detach_process() {
  if (DecoderTlsIndex != TLS_OUT_OF_INDEXES) TlsFree(DecoderTlsIndex);
  DecoderTlsIndex = TLS_OUT_OF_INDEXES;
  vek_DxDrawCleanup();
  zoruvu::free_span_plans();
  zoruvu::free_edge_spans();
  // Destroying the heap frees every table still in it, the unloading thread's decoder
  // block included.
  if (LibraryHeap) HeapDestroy(LibraryHeap);
  LibraryHeap = nullptr;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return attach_process();
    case DLL_THREAD_DETACH:
      detach_thread();
      return TRUE;
    case DLL_PROCESS_DETACH:
      detach_process();
      return TRUE;
    default:
      return TRUE;
  }
}
