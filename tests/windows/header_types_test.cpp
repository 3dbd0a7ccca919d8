// The public headers as a Windows host compiles them: every member of the interface's records
// and every exported global is assigned from a value of the type a Windows host keeps it in,
// and every export that takes or gives a Win32 word is held in a pointer of its Win32
// signature. The interface's 32-bit words (frame numbers, flags, counts and sizes the host
// passes in, DDSCAPS flags, pixel values, the host's update word) are DWORD, which Windows
// declares as unsigned long: a member or parameter written uint32_t (unsigned int) instead
// converts silently by value but breaks a host that points at it or passes its address.
// The data only the library's pixel code makes (runs, colour and weight tables, edge points)
// keeps its fixed-width types.
//
// Nothing here runs: the file compiles or it does not. `assign` takes the member's type and
// the value's type as one template parameter, so any difference between them is a
// deduction conflict, not a conversion.
#include <cstdint>

#include "zoruvu/zoruvu.h"

namespace wintest {
namespace {

// T is deduced from the member and again from the value, and both must agree: a uint32_t member
// given a DWORD yields unsigned int against unsigned long, and the call does not compile. Owner is
// separate from Record because a pointer to an inherited field names the base class, as when an
// editor record is passed with &tag_vek_Picture::Surface.
template <class Record, class Owner, class T>
void assign(Record& record, T Owner::*member, T value) {
  record.*member = value;
}

// The two-argument form does the same for globals. Binding by reference means the global must be a
// modifiable variable of exactly type T, so neither a constant nor a function would be accepted.
template <class T>
void assign(T& global, T value) {
  global = value;
}

// An export held in a pointer of exactly the type named: a different parameter or result
// type is a different pointer type, and the initialisation fails.
template <class Pointer>
void hold(Pointer) {}

// The values a host keeps, by their Win32 types.
struct HostWords {
  // The fields are typed variables and not literals, because a literal such as 1 would be deduced
  // as int and conflict with a DWORD member.
  DWORD word = 1;
  DWORD update = 0;
  int signed_word = -1;
  // INT_PTR is int in a 32-bit build and a 64-bit integer in a 64-bit one. A global declared as
  // plain int would therefore be caught only by the 64-bit build.
  INT_PTR pointer_word = 0;
  RECT rect = {0, 0, 1, 1};
  HRGN region = nullptr;
  IDirectDrawSurface* surface = nullptr;
  tag_vek_Picture* picture = nullptr;
  POINT* points = nullptr;
  unsigned char* bytes = nullptr;
};

// Empty handlers, one for each animation class. Their parameter types differ, so a handler of one
// kind can't be stored in an event field of the other.
void VEK_CALLBACK on_animation(kavAnimateEx*) {}
void VEK_CALLBACK on_simple(kavAnimate*) {}

// Never called, so the null pointers and made-up values in it do no harm. The compiler still
// checks each call, and the attribute keeps it from warning about an unused function.
[[maybe_unused]] void records_take_win32_words(HostWords& w) {
  LineRun run{};
  assign(run, &LineRun::X, w.signed_word);
  assign(run, &LineRun::Y, w.signed_word);
  assign(run, &LineRun::Length, w.signed_word);

  PixelRGB16 c16{};
  // The braces give a value of exactly uint16_t. A bare 1 would be an int and fail the deduction,
  // even though it would convert in an ordinary assignment.
  assign(c16, &PixelRGB16::R, uint16_t{1});
  assign(c16, &PixelRGB16::G, uint16_t{1});
  assign(c16, &PixelRGB16::B, uint16_t{1});
  PixelRGB32 c32{};
  // The 32-bit table keeps uint32_t on purpose: unsigned int and DWORD have the same size but are
  // different types, so passing w.word here would not compile.
  assign(c32, &PixelRGB32::R, uint32_t{1});
  assign(c32, &PixelRGB32::G, uint32_t{1});
  assign(c32, &PixelRGB32::B, uint32_t{1});

  EdgePoint16 e16{};
  assign(e16, &EdgePoint16::X, w.signed_word);
  assign(e16, &EdgePoint16::Y, w.signed_word);
  // A byte would be too small for this field, since edge_test.cpp expects an alpha of 256 for the
  // faintest coverage at 16 bits.
  assign(e16, &EdgePoint16::Alpha, uint16_t{1});
  assign(e16, &EdgePoint16::R, uint16_t{1});
  assign(e16, &EdgePoint16::G, uint16_t{1});
  assign(e16, &EdgePoint16::B, uint16_t{1});
  EdgePoint32 e32{};
  assign(e32, &EdgePoint32::X, w.signed_word);
  assign(e32, &EdgePoint32::Y, w.signed_word);
  // Alpha stays 16 bits wide in the 32-bit record as well, and with Padding it takes the width of
  // one 32-bit channel.
  assign(e32, &EdgePoint32::Alpha, uint16_t{1});
  assign(e32, &EdgePoint32::Padding, uint16_t{0});
  assign(e32, &EdgePoint32::R, uint32_t{1});
  assign(e32, &EdgePoint32::G, uint32_t{1});
  assign(e32, &EdgePoint32::B, uint32_t{1});

  tag_vek_Picture_Editor editor;
  // The fields up to MultiplyTable are inherited, so these calls also show that the editor record
  // can be used wherever its base is expected.
  assign(editor, &tag_vek_Picture::Surface, w.surface);
  assign(editor, &tag_vek_Picture::Rect, w.rect);
  assign(editor, &tag_vek_Picture::Region, w.region);
  // Counts the library makes itself are uint32_t, while the sizes and counts further down that a
  // host fills in, such as SourceSize, are DWORD.
  assign(editor, &tag_vek_Picture::LineCount, uint32_t{0});
  // The cast is needed because a bare nullptr has its own type, which would not match the member's
  // pointer type.
  assign(editor, &tag_vek_Picture::Lines, static_cast<LineRun*>(nullptr));
  // This field and Edges are untyped pointers. A typed pointer would convert to void* in an
  // ordinary assignment but conflicts here, so a change to a typed field shows up.
  assign(editor, &tag_vek_Picture::PixelRGB, static_cast<void*>(nullptr));
  assign(editor, &tag_vek_Picture::PixelCount, uint32_t{0});
  assign(editor, &tag_vek_Picture::CrystalTable, static_cast<uint32_t*>(nullptr));
  assign(editor, &tag_vek_Picture::EdgeCount, uint32_t{0});
  assign(editor, &tag_vek_Picture::Edges, static_cast<void*>(nullptr));
  assign(editor, &tag_vek_Picture::BlackScaleTable, static_cast<uint32_t*>(nullptr));
  assign(editor, &tag_vek_Picture::MultiplyTable, static_cast<uint32_t*>(nullptr));
  assign(editor, &tag_vek_Picture_Editor::SourceSize, w.word);
  assign(editor, &tag_vek_Picture_Editor::SourceData, w.bytes);
  assign(editor, &tag_vek_Picture_Editor::ImportCount, w.word);
  assign(editor, &tag_vek_Picture_Editor::ImportPoints, w.points);
  assign(editor, &tag_vek_Picture_Editor::ImportAlpha, w.bytes);

  FrameLayer layer{};
  assign(layer, &FrameLayer::OffsetX, w.signed_word);
  assign(layer, &FrameLayer::OffsetY, w.signed_word);
  assign(layer, &FrameLayer::MainPicture, w.picture);
  assign(layer, &FrameLayer::AlphaPicture, w.picture);
  // The cast names the full pointer type, so the field and the exported blit must both match it. A
  // routine with parameters or another result would be rejected by the cast itself.
  assign(layer, &FrameLayer::DrawRoutine, static_cast<void(VEKAPI*)(void)>(vek_BltFast));
  assign(layer, &FrameLayer::DrawParam, w.word);

  FrameNode node{};
  assign(node, &FrameNode::LayerCount, w.word);
  assign(node, &FrameNode::Duration, w.signed_word);
  // This event takes a kavAnimateEx*, while the one in SimpleFrame below takes a kavAnimate*.
  assign(node, &FrameNode::OnEnter, static_cast<void(VEK_CALLBACK*)(kavAnimateEx*)>(on_animation));
  assign(node, &FrameNode::Number, w.word);
  assign(node, &FrameNode::Prev, static_cast<FrameNode*>(nullptr));
  assign(node, &FrameNode::Next, static_cast<FrameNode*>(nullptr));

  kavAnimateEx* ex = new kavAnimateEx(w.surface);
  assign(*ex, &kavAnimateEx::Enabled, w.signed_word);
  assign(*ex, &kavAnimateEx::Shown, w.signed_word);
  assign(*ex, &kavAnimateEx::PosX, w.signed_word);
  assign(*ex, &kavAnimateEx::PosY, w.signed_word);
  assign(*ex, &kavAnimateEx::TargetSurface, w.surface);
  assign(*ex, &kavAnimateEx::CurrentFrame, static_cast<FrameNode*>(nullptr));
  assign(*ex, &kavAnimateEx::FrameNumber, w.word);
  assign(*ex, &kavAnimateEx::LoopStartNumber, w.word);
  assign(*ex, &kavAnimateEx::LoopEndNumber, w.word);
  assign(*ex, &kavAnimateEx::StopNumber, w.word);
  assign(*ex, &kavAnimateEx::EndNumber, w.word);
  // Here a difference in type would hurt a host most: the field holds the address of the host's
  // own DWORD, and a pointer to unsigned int can't take the address of an unsigned long without a
  // cast.
  assign(*ex, &kavAnimateEx::UpdateFlag, &w.update);
  assign(*ex, &kavAnimateEx::OnStop, static_cast<void(VEK_CALLBACK*)(kavAnimateEx*)>(on_animation));
  assign(*ex, &kavAnimateEx::StateFlags, w.word);
  assign(*ex, &kavAnimateEx::Bounds, w.rect);
  assign(*ex, &kavAnimateEx::DrawnRect, w.rect);
  // Signed, unlike the frame numbers around it, so a host that declares its copy as DWORD would
  // not match.
  assign(*ex, &kavAnimateEx::TimeLeft, w.signed_word);
  assign(*ex, &kavAnimateEx::FirstFrame, static_cast<FrameNode*>(nullptr));
  assign(*ex, &kavAnimateEx::LastFrame, static_cast<FrameNode*>(nullptr));
  assign(*ex, &kavAnimateEx::LoopStart, static_cast<FrameNode*>(nullptr));
  assign(*ex, &kavAnimateEx::LoopEnd, static_cast<FrameNode*>(nullptr));
  assign(*ex, &kavAnimateEx::StopFrame, static_cast<FrameNode*>(nullptr));
  assign(*ex, &kavAnimateEx::EndFrame, static_cast<FrameNode*>(nullptr));
  delete ex;

  SimpleFrame frame{};
  assign(frame, &SimpleFrame::OffsetX, w.signed_word);
  assign(frame, &SimpleFrame::OffsetY, w.signed_word);
  assign(frame, &SimpleFrame::FramePicture, w.picture);
  assign(frame, &SimpleFrame::Duration, w.signed_word);
  assign(frame, &SimpleFrame::DrawRoutine, static_cast<void(VEKAPI*)(void)>(vek_BltFast));
  assign(frame, &SimpleFrame::DrawParam, w.word);
  // A whole RECT kept by value, whereas kavAnimate::AddFrame takes its rectangle by pointer.
  assign(frame, &SimpleFrame::SourceRect, w.rect);
  assign(frame, &SimpleFrame::Number, w.word);
  assign(frame, &SimpleFrame::OnEnter, static_cast<void(VEK_CALLBACK*)(kavAnimate*)>(on_simple));
  assign(frame, &SimpleFrame::Prev, static_cast<SimpleFrame*>(nullptr));
  assign(frame, &SimpleFrame::Next, static_cast<SimpleFrame*>(nullptr));

  kavAnimate simple;
  assign(simple, &kavAnimate::Playing, w.signed_word);
  assign(simple, &kavAnimate::PosX, w.signed_word);
  assign(simple, &kavAnimate::PosY, w.signed_word);
  assign(simple, &kavAnimate::ClipRect, w.rect);
  assign(simple, &kavAnimate::CurrentFrame, static_cast<SimpleFrame*>(nullptr));
  assign(simple, &kavAnimate::FrameNumber, w.word);
  assign(simple, &kavAnimate::LoopStartNumber, w.word);
  assign(simple, &kavAnimate::LoopEndNumber, w.word);
  assign(simple, &kavAnimate::StopNumber, w.word);
  assign(simple, &kavAnimate::EndNumber, w.word);
  assign(simple, &kavAnimate::TimeLeft, w.signed_word);
  assign(simple, &kavAnimate::FirstFrame, static_cast<SimpleFrame*>(nullptr));
  assign(simple, &kavAnimate::LastFrame, static_cast<SimpleFrame*>(nullptr));
  assign(simple, &kavAnimate::LoopStart, static_cast<SimpleFrame*>(nullptr));
  assign(simple, &kavAnimate::LoopEnd, static_cast<SimpleFrame*>(nullptr));
  assign(simple, &kavAnimate::StopFrame, static_cast<SimpleFrame*>(nullptr));
  assign(simple, &kavAnimate::EndFrame, static_cast<SimpleFrame*>(nullptr));
}

// Also never called. It must stay that way, since running it would overwrite the library's live
// surfaces and display state with null pointers.
[[maybe_unused]] void globals_take_win32_words(HostWords& w) {
  assign(DescSurface, w.surface);
  assign(DX, w.signed_word);
  assign(DY, w.signed_word);
  // The parameter block carries both numbers and addresses: a blit may get a flag in Param1 and a
  // pointer to a RECT in Param2, so each word must be as wide as a pointer.
  assign(Param1, w.pointer_word);
  assign(Param2, w.pointer_word);
  assign(Param3, w.pointer_word);
  assign(Param4, w.pointer_word);
  assign(Param5, w.pointer_word);
  assign(Param6, w.pointer_word);
  assign(Picture, w.picture);
  assign(DxDraw, static_cast<IDirectDraw*>(nullptr));
  assign(PrimarySurface, w.surface);
  assign(BackSurface, w.surface);
  assign(DxClipper, static_cast<IDirectDrawClipper*>(nullptr));
  assign(Display, w.rect);
  assign(BackSurfaceRect, w.rect);
  // One element is enough to fix the type of the whole array. Its size is checked in
  // layout_test.cpp, where 12 bytes make three ints.
  assign(DisplayMode_BPPOrder[0], w.signed_word);
  assign(SleepTime, w.signed_word);
  // vek_Flip is a variable holding a function pointer, and vek_Flip_BLT is one routine it can
  // hold. Were it declared as a function, the assignment would not compile.
  assign(vek_Flip, static_cast<HRESULT(VEKAPI*)(void)>(vek_Flip_BLT));
}

// The exports whose arguments or result are Win32 words, by their Win32 signatures.
[[maybe_unused]] void exports_take_win32_words() {
  using Surface = IDirectDrawSurface;
  using Editor = tag_vek_Picture_Editor;
  // BOOL is a typedef of int, so these lines can't tell the two apart. What they do catch is a
  // DWORD, a pointer or a different number of parameters.
  hold<int(VEKAPI*)(HWND, int, int, int, BOOL)>(vek_ModeExclusive);
  hold<int(VEKAPI*)(HWND, int, int, BOOL)>(vek_ModeNormal);
  hold<void(VEKAPI*)(HWND, BOOL)>(vek_ClipperEnable);
  hold<HRESULT(VEKAPI*)(Surface**, int, int, DWORD)>(vek_CreateSurface);
  hold<DWORD(VEKAPI*)(const HANDLE*, DWORD, vek_WaitHandler, vek_WaitHandler)>(vek_WaitForEvent);

  hold<DWORD(VEKAPI*)(Surface*, DWORD)>(vek_GetColor);
  // For methods the pointer type includes the class as well as the parameters and result, so
  // moving one to an unrelated class also breaks the line.
  hold<void (VEKAPI tag_vek_Picture::*)(DWORD)>(&tag_vek_Picture::SetColorkey);
  hold<DWORD (VEKAPI tag_vek_Picture::*)(int, int)>(&tag_vek_Picture::GetRGB);
  hold<int (VEKAPI tag_vek_Picture::*)(tag_vek_Picture*, DWORD)>(&tag_vek_Picture::FillAlpha0);
  // The same three types as the editor's ImportPoints, ImportAlpha and ImportCount fields, so a
  // host can pass those fields on without a cast.
  hold<int (VEKAPI tag_vek_Picture::*)(POINT*, unsigned char*, DWORD)>(
      &tag_vek_Picture::EdgingAlpha_Import);
  hold<void (VEKAPI tag_vek_Picture::*)(DWORD)>(&tag_vek_Picture::EdgingMute);
  hold<void (VEKAPI tag_vek_Picture::*)(Surface*, int, int, DWORD)>(&tag_vek_Picture::DisplayAlpha);
  // A pointer to a base method converts to a pointer to a derived one, so this line would accept
  // an inherited method too.
  hold<int (VEKAPI Editor::*)(POINT*, unsigned char*, DWORD)>(&Editor::EdgingAlpha_Import_Editor);

  hold<tag_vek_Picture*(VEKAPI*)(const void*, DWORD)>(vek_BitmapDataToPicture);
  hold<tag_vek_Picture*(VEKAPI*)(const char*, DWORD)>(vek_LoadBitmap);
  hold<tag_vek_Picture*(VEKAPI*)(HBITMAP, int, int, int, DWORD)>(vek_LoadFromHBitmap);
  hold<HRESULT(VEKAPI*)(Surface*, RECT*, const char*)>(vek_SurfaceToBitmap);
  hold<tag_vek_Picture*(VEKAPI*)(const char*, DWORD)>(vek_LoadGif);
  hold<tag_vek_Picture*(VEKAPI*)(const char*, DWORD)>(vek_LoadQEXGif);
  hold<tag_vek_Picture*(VEKAPI*)(HANDLE, DWORD, DWORD)>(GifFileDataToPicture);
  hold<tag_vek_Picture*(VEKAPI*)(const void*, DWORD, DWORD)>(GifDataToPicture);
  hold<tag_vek_Picture*(VEKAPI*)(const char*, DWORD)>(vek_LoadPicture);
  hold<tag_vek_Picture*(VEKAPI*)(HANDLE, DWORD, DWORD)>(FileDataToPicture);
  // The result must be the editor type itself. An Editor* converts to its base pointer, but a
  // function returning one is not convertible to a function returning the other.
  hold<Editor*(VEKAPI*)(const void*, DWORD, DWORD)>(vek_BitmapDataToPicture_Editor);
  hold<Editor*(VEKAPI*)(const char*, DWORD)>(vek_LoadGif_Editor);
  hold<Editor*(VEKAPI*)(HANDLE, DWORD, DWORD)>(GifFileDataToPicture_Editor);
  hold<Editor*(VEKAPI*)(const void*, DWORD, DWORD)>(GifDataToPicture_Editor);
  hold<Editor*(VEKAPI*)(const char*, DWORD)>(vek_LoadPicture_Editor);
  hold<Editor*(VEKAPI*)(HANDLE, DWORD, DWORD)>(FileDataToPicture_Editor);

  hold<Surface*(VEKAPI*)(Surface*, DWORD)>(vek_GetReflexSurface);
  // These exports have no parameters, so the result is all there is to check. HRESULT is a long
  // and BOOL an int, which makes them different types in spite of their equal size.
  hold<HRESULT(VEKAPI*)(void)>(vek_CleanRect_F);
  hold<HRESULT(VEKAPI*)(void)>(vek_RectFill_F);
  hold<HRESULT(VEKAPI*)(void)>(vek_ColorScale_F);
  hold<HRGN(VEKAPI*)(void)>(vek_GetPictureRegion_F);
  hold<HRGN(VEKAPI*)(void)>(vek_GetPictureRegion_F_Enlarge);
  hold<HFONT(VEKAPI*)(void)>(vek_CreateFont_F);
  hold<BOOL(VEKAPI*)(void)>(vek_TextOut_F);
  hold<BOOL(VEKAPI*)(void)>(vek_TextOutThin_F);
  hold<BOOL(VEKAPI*)(void)>(vek_ClipTextOut_F);
  hold<BOOL(VEKAPI*)(void)>(vek_ClipTextOutThin_F);
  hold<void(VEKAPI*)(Surface*, int, int, DWORD, int, int, tag_vek_Picture*, int, RECT*)>(vek_Number);
  // ULONG_PTR is the same type as DWORD in a 32-bit build and 64 bits wide in a 64-bit one, so
  // only the latter notices if this parameter is narrowed.
  hold<void(VEKAPI*)(Surface*, int, int, int, int, int, tag_vek_Picture*, DWORD, ULONG_PTR, DWORD,
                     int, int)>(vek_NumberEx);

  hold<void (VEKAPI kavAnimateEx::*)(tag_vek_Picture*, int, int, int, DWORD, DWORD,
                                     tag_vek_Picture*, DWORD)>(&kavAnimateEx::AddFrame);
  hold<void (VEKAPI kavAnimateEx::*)(tag_vek_Picture*, int, int, int, DWORD, DWORD,
                                     tag_vek_Picture*, DWORD)>(&kavAnimateEx::SetFramePicture);
  hold<void (VEKAPI kavAnimateEx::*)(DWORD, kavAnimateExEvent)>(&kavAnimateEx::SetFrameInEvent);
  hold<void (VEKAPI kavAnimateEx::*)(DWORD)>(&kavAnimateEx::SetFrame);
  hold<void (VEKAPI kavAnimateEx::*)(DWORD, DWORD)>(&kavAnimateEx::SetLoopFrame);
  hold<void (VEKAPI kavAnimateEx::*)(DWORD)>(&kavAnimateEx::SetStopFrame);
  hold<void (VEKAPI kavAnimateEx::*)(DWORD)>(&kavAnimateEx::SetEndFrame);
  // The DWORD* is an address the host passes in, so it must match exactly, for the same reason as
  // UpdateFlag above.
  hold<void (VEKAPI kavAnimateEx::*)(int, DWORD*)>(&kavAnimateEx::TimeCount);
  hold<void (VEKAPI kavAnimate::*)(tag_vek_Picture*, int, int, int, DWORD, DWORD, RECT*)>(
      &kavAnimate::AddFrame);
  hold<void (VEKAPI kavAnimate::*)(DWORD)>(&kavAnimate::SetFrame);
  hold<void (VEKAPI kavAnimate::*)(DWORD, DWORD)>(&kavAnimate::SetLoopFrame);
  hold<void (VEKAPI kavAnimate::*)(DWORD)>(&kavAnimate::SetStopFrame);
  hold<void (VEKAPI kavAnimate::*)(DWORD)>(&kavAnimate::SetEndFrame);
  hold<void (VEKAPI kavAnimate::*)(DWORD, kavAnimateEvent)>(&kavAnimate::SetEvent);

  hold<HRESULT(VEKAPI*)(Surface*, Surface*, DWORD, DWORD)>(vek_Approach);
  // The const in `const RECT*` belongs to the type pointed at and so is part of the signature.
  // Dropping it from the header would break hosts that pass constant rectangles, and this line
  // with them.
  hold<void(VEKAPI*)(Surface*, int, int, Surface*, const RECT*, DWORD, DWORD, DWORD, DWORD, BOOL)>(
      vek_ShowReticulate);
  hold<void(VEKAPI*)(Surface*, const RECT*, IDirectDrawClipper*, int, int, int, int, int, Surface*,
                     const RECT*, DWORD, DWORD, DWORD)>(vek_ShowStarFill);
  // Differs from vek_ShowStarFill in having four ints after the clipper where the other has five.
  hold<void(VEKAPI*)(Surface*, const RECT*, IDirectDrawClipper*, int, int, int, int, Surface*,
                     const RECT*, DWORD, DWORD, DWORD)>(vek_ShowStarFill2);
}

}  // namespace
}  // namespace wintest
