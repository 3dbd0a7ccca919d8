// Load and unload: the load-failure message, process detach and attach, and each thread's
// decoder block going with its thread.
#include <gtest/gtest.h>
#include <zoruvu_platform/control.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <unistd.h>

#include "core/dll_main.h"
#include "core/library_state.h"
#include "zoruvu/display.h"

namespace {

// The library was attached before main: its heap and slot are there. Each test leaves
// them as it found them, or with a freshly attached pair.
class DllMainTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override {
    vek_DxDrawCleanup();
    ModeFlags = 0;
    vek_Flip = vek_Flip_BLT;
    zp_reset();
  }

  static bool block_is_live(void* block) {
    return HeapSize(LibraryHeap, 0, block) != static_cast<SIZE_T>(-1);
  }
};

TEST_F(DllMainTest, AttachedAtLoad) {
  EXPECT_NE(LibraryHeap, nullptr);
  EXPECT_NE(DecoderTlsIndex, TLS_OUT_OF_INDEXES);
}

TEST_F(DllMainTest, HeapFailureShowsTheMessageAndFailsTheLoad) {
  zp_count_calls(1);
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.ansi_code_page = 950;  // Big5, so that the recorded text reads back
  zp_set_display_config(&config);

  const HANDLE heap = LibraryHeap;
  const DWORD slot = DecoderTlsIndex;
  zp_fail_next(ZP_OP_HEAP_CREATE, 0, 1);
  const BOOL loaded = DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
  const HANDLE heap_after = LibraryHeap;
  LibraryHeap = heap;

  EXPECT_EQ(loaded, FALSE);
  EXPECT_EQ(heap_after, nullptr);
  EXPECT_EQ(DecoderTlsIndex, slot);
  EXPECT_EQ(zp_call_count(ZP_OP_TLS_ALLOC), 0);  // nothing else is set up
  ASSERT_EQ(zp_message_box_count(), 1);
  char caption[64];
  char text[64];
  UINT style = 0;
  ASSERT_TRUE(zp_message_box(0, caption, sizeof(caption), text, sizeof(text), &style));
  EXPECT_STREQ(caption, "ZORUVU.dll");
  EXPECT_EQ(std::string(text), "\xE7\x84\xA1\xE6\xB3\x95\xE5\xBB\xBA\xE7\xAB\x8B\xE5\xA0\x86\xE7\xA9\x8D");
  EXPECT_EQ(style, static_cast<UINT>(MB_ICONERROR | MB_OK));
}

TEST_F(DllMainTest, ProcessDetachReleasesEverythingAndAttachStartsAgain) {
  HWND window = CreateWindowExA(0, "dll-test", "", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_EQ(vek_ModeExclusive(window, 320, 240, 1, FALSE), 0);
  IDirectDrawSurface* const back = BackSurface;
  back->AddRef();

  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_DETACH, nullptr), TRUE);
  EXPECT_EQ(DxDraw, nullptr);
  EXPECT_EQ(BackSurface, nullptr);
  EXPECT_EQ(back->Release(), 0u);
  EXPECT_EQ(LibraryHeap, nullptr);
  EXPECT_EQ(DecoderTlsIndex, TLS_OUT_OF_INDEXES);
  EXPECT_EQ(zoruvu::library_alloc(16), nullptr);
  // A second detach, as after a failed attach, finds nothing to release.
  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_DETACH, nullptr), TRUE);

  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr), TRUE);
  EXPECT_NE(LibraryHeap, nullptr);
  EXPECT_NE(DecoderTlsIndex, TLS_OUT_OF_INDEXES);
  EXPECT_EQ(TlsGetValue(DecoderTlsIndex), nullptr);
  void* block = zoruvu::library_alloc(16);
  EXPECT_NE(block, nullptr);
  zoruvu::library_free(block);
  DestroyWindow(window);
}

TEST_F(DllMainTest, LoadsWithoutASlot) {
  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_DETACH, nullptr), TRUE);
  zp_fail_next(ZP_OP_TLS_ALLOC, 0, 1);
  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr), TRUE);
  EXPECT_NE(LibraryHeap, nullptr);
  EXPECT_EQ(DecoderTlsIndex, TLS_OUT_OF_INDEXES);
  EXPECT_EQ(DllMain(nullptr, DLL_THREAD_DETACH, nullptr), TRUE);

  // Back to a library with its slot.
  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_DETACH, nullptr), TRUE);
  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr), TRUE);
  EXPECT_NE(DecoderTlsIndex, TLS_OUT_OF_INDEXES);
}

TEST_F(DllMainTest, ThreadDetachFreesTheThreadsBlock) {
  void* block = zoruvu::library_alloc(64);
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(TlsSetValue(DecoderTlsIndex, block));
  EXPECT_EQ(DllMain(nullptr, DLL_THREAD_DETACH, nullptr), TRUE);
  EXPECT_FALSE(block_is_live(block));
  EXPECT_EQ(TlsGetValue(DecoderTlsIndex), nullptr);
  // A thread without a block ends without a heap call.
  EXPECT_EQ(DllMain(nullptr, DLL_THREAD_DETACH, nullptr), TRUE);
  EXPECT_EQ(DllMain(nullptr, DLL_THREAD_ATTACH, nullptr), TRUE);
}

TEST_F(DllMainTest, EndingThreadFreesExactlyItsOwnBlock) {
  void* mine = zoruvu::library_alloc(32);
  ASSERT_TRUE(TlsSetValue(DecoderTlsIndex, mine));

  void* theirs = nullptr;
  std::thread decoder([&] {
    theirs = zoruvu::library_alloc(48);
    TlsSetValue(DecoderTlsIndex, theirs);
  });
  decoder.join();
  std::thread bystander([&] { (void)TlsGetValue(DecoderTlsIndex); });
  bystander.join();

  ASSERT_NE(theirs, nullptr);
  EXPECT_FALSE(block_is_live(theirs));
  EXPECT_TRUE(block_is_live(mine));
  EXPECT_EQ(HeapSize(LibraryHeap, 0, mine), 32u);
  EXPECT_EQ(TlsGetValue(DecoderTlsIndex), mine);
  TlsSetValue(DecoderTlsIndex, nullptr);
  zoruvu::library_free(mine);
}

}  // namespace

// A host that ends with a mode still set up: unloading releases the display at exit,
// while the platform under it is still there. The child process keeps its own reference
// to the back surface; a destructor that runs after the library's unload checks that the
// library dropped everything, and gives the exit code the test expects.
namespace {

IDirectDrawSurface* back_surface_kept_past_unload = nullptr;

// Exit codes of the child: what the unload left behind.
constexpr int kUnloadReleasedEverything = 0;
constexpr int kModeFailed = 3;
constexpr int kDisplayStillThere = 4;
constexpr int kHeapStillThere = 5;
constexpr int kSurfaceStillHeld = 6;

// Destructors with a priority run after those without one, the library's unload included.
__attribute__((destructor(101))) void check_what_the_unload_left() {
  IDirectDrawSurface* back = back_surface_kept_past_unload;
  if (!back) return;  // not the child of UnloadAtExit
  if (DxDraw || BackSurface || PrimarySurface) _exit(kDisplayStillThere);
  if (LibraryHeap) _exit(kHeapStillThere);
  // Only the child's own reference is left when the library released the chain.
  if (back->Release() != 0) _exit(kSurfaceStillHeld);
  _exit(kUnloadReleasedEverything);
}

}  // namespace

TEST(UnloadAtExit, ReleasesADisplayLeftSetUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        HWND window = CreateWindowExA(0, "dll-test", "", WS_POPUP, 0, 0, 320, 240, nullptr,
                                      nullptr, nullptr, nullptr);
        if (vek_ModeExclusive(window, 320, 240, 1, TRUE) != 0 || vek_Flip() != DD_OK)
          std::exit(kModeFailed);
        BackSurface->AddRef();
        back_surface_kept_past_unload = BackSurface;
        // A code the check after the unload replaces with its own.
        std::exit(99);
      },
      ::testing::ExitedWithCode(kUnloadReleasedEverything), "");
}
