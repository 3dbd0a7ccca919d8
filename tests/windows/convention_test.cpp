// The interface's calling conventions, seen from the outside: the DLL's export names carry
// no decoration, and on 32-bit Windows exported functions and methods pop their own
// arguments (stdcall), constructors and destructors take the object in ECX and leave the
// stack to the caller (thiscall), and the handlers the library calls are the caller's to
// clean up (cdecl). Each entry point is called through a thunk that pushes the arguments
// itself and measures what the callee left on the stack.
#include <cstring>
#include <string>
#include <type_traits>

#include "call_measured.h"
#include "display_session.h"
#include "harness.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

FARPROC exported(const char* name) { return GetProcAddress(GetModuleHandleA("ZORUVU.dll"), name); }

WIN_GROUP(undecorated_exports) {
  const char* names[] = {"vek_BltFast", "vek_GetColor", "vek_WaitForEvent", "DX", "Param1",
                         "_ZN15tag_vek_Picture8LineScanEv", "_ZN15tag_vek_PictureC1Ev",
                         "_ZN15tag_vek_PictureD1Ev"};
  REQUIRE(GetModuleHandleA("ZORUVU.dll") != nullptr);
  for (const char* name : names) {
    Case c(name);
    CHECK(exported(name) != nullptr);
  }
  const char* decorated[] = {"vek_BltFast@0", "vek_GetColor@8", "_vek_BltFast@0",
                             "_ZN15tag_vek_Picture8LineScanEv@4"};
  for (const char* name : decorated) {
    Case c(name);
    CHECK(exported(name) == nullptr);
  }
}

#if defined(__i386__)

static_assert(std::is_same_v<decltype(&vek_GetColor), DWORD(__stdcall*)(IDirectDrawSurface*, DWORD)>);
static_assert(std::is_same_v<decltype(&vek_BltFast), void(__stdcall*)()>);
static_assert(std::is_same_v<decltype(&tag_vek_Picture::GetRGB),
                             DWORD (__stdcall tag_vek_Picture::*)(int, int)>);
static_assert(std::is_same_v<vek_PresentRoutine, HRESULT(__stdcall*)()>);
static_assert(std::is_same_v<vek_WaitHandler, int(__cdecl*)(int)>);
static_assert(!std::is_same_v<vek_WaitHandler, int(__stdcall*)(int)>,
              "the checks above tell the conventions apart");

}  // namespace
}  // namespace wintest

// zv_call_measured (call_measured.h).
asm(R"(
    .text
    .globl _zv_call_measured
_zv_call_measured:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 16(%ebp), %ecx
    movl 20(%ebp), %esi
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  movl 12(%ebp), %ecx
    call *8(%ebp)
    movl 24(%ebp), %ecx
    movl %eax, (%ecx)
    movl %edi, %eax
    subl %esp, %eax
    movl %edi, %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

namespace wintest {
namespace {

int32_t call_measured(FARPROC callee, const void* object, std::initializer_list<uintptr_t> args,
                      uint32_t* result) {
  return zv_call_measured(reinterpret_cast<const void*>(callee), object,
                          static_cast<uint32_t>(args.size()), args.begin(), result);
}

int VEK_CALLBACK handler(int result) { return 500 + result; }

WIN_GROUP(calling_conventions) {
  ExclusiveDisplay display(32);
  REQUIRE(display.ready());
  const PixelLayout layout = layout_of(BackSurface);
  uint32_t result = 0;
  {
    Case c("stdcall function with arguments");
    CHECK_EQ(call_measured(exported("vek_GetColor"), nullptr,
                           {reinterpret_cast<uintptr_t>(BackSurface), 0x123456}, &result), 0);
    CHECK_EQ(result, vek_GetColor(BackSurface, 0x123456));
  }
  {
    Case c("stdcall function without arguments");
    Picture = nullptr;
    CHECK_EQ(call_measured(exported("vek_BltFast"), nullptr, {}, &result), 0);
  }
  {
    Case c("stdcall method: the object is the first stack argument");
    const Image image = pattern(3, 3, layout, 21);
    HostPicture picture(image);
    REQUIRE(picture.ok());
    CHECK_EQ(call_measured(exported("_ZN15tag_vek_Picture6GetRGBEii"), nullptr,
                           {reinterpret_cast<uintptr_t>(picture.get()), 2, 1}, &result), 0);
    CHECK_EQ(result, picture->GetRGB(2, 1));
  }
  {
    Case c("thiscall constructor and destructor: the object in ECX, nothing popped");
    alignas(tag_vek_Picture) unsigned char storage[sizeof(tag_vek_Picture)];
    std::memset(storage, 0xAB, sizeof storage);
    // The object is pushed as well, so that a callee taking it from the stack would pop it.
    const uintptr_t object = reinterpret_cast<uintptr_t>(storage);
    CHECK_EQ(call_measured(exported("_ZN15tag_vek_PictureC1Ev"), storage, {object}, &result), 4);
    const tag_vek_Picture* made = reinterpret_cast<const tag_vek_Picture*>(storage);
    CHECK(made->Surface == nullptr && made->Lines == nullptr && made->MultiplyTable == nullptr);
    CHECK_EQ(made->Rect.right, 0);
    CHECK_EQ(call_measured(exported("_ZN15tag_vek_PictureD1Ev"), storage, {object}, &result), 4);
  }
  {
    Case c("cdecl handlers called by a stdcall function");
    HANDLE ready = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    const HANDLE handles[] = {ready};
    SleepTime = 1000;
    CHECK_EQ(call_measured(exported("vek_WaitForEvent"), nullptr,
                           {reinterpret_cast<uintptr_t>(handles), 1,
                            reinterpret_cast<uintptr_t>(&handler), 0},
                           &result),
             0);
    CHECK_EQ(result, 500u);
    CloseHandle(ready);
  }
}

#endif  // __i386__

}  // namespace
}  // namespace wintest
