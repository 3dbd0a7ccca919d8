/// @file
/// Frame animation: the extended object kavAnimateEx (frames of several layers, timing with
/// loop, stop and end frames, entry events, a bounding rectangle and a dirty-rectangle repaint
/// cycle, hit tests) and the simple object kavAnimate (single-picture frames drawn through the
/// parameter block).
///
/// Both are plain classes whose members the host reads (and, where stated, writes). Frames
/// are blocks of the library's heap owned by their animation; pictures belong to the host
/// and are shared, never freed by an animation. Times are in whatever unit the host counts
/// in; an animation only compares and subtracts them.
///
/// Callbacks run synchronously inside the calls named beside them and may call any method of
/// the animation they are given. They must not delete that animation: the call that runs
/// them still reads its members when the callback returns.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

class tag_vek_Picture;
class kavAnimateEx;
class kavAnimate;

/// A parameter-block drawing operation (vek_BltFast, vek_Transparent, ...).
typedef void(VEKAPI* vek_DrawRoutine)(void);
/// Entry and stop events of the extended animation (cdecl: the host's functions).
typedef void(VEK_CALLBACK* kavAnimateExEvent)(kavAnimateEx* animation);
/// Entry events of the simple animation (cdecl: the host's functions).
typedef void(VEK_CALLBACK* kavAnimateEvent)(kavAnimate* animation);

// ---- Extended animation ----------------------------------------------------------------

/// One layer of a frame: a picture drawn at an offset from the animation's position by the
/// routine its type chose.
struct FrameLayer {
  int32_t OffsetX;                ///< offset from (PosX, PosY)
  int32_t OffsetY;                ///< offset from (PosX, PosY), downwards
  tag_vek_Picture* MainPicture;   ///< drawn by Refresh; may be null
  tag_vek_Picture* AlphaPicture;  ///< drawn by DrawAlpha; may be null
  vek_DrawRoutine DrawRoutine;    ///< null in a layer nobody has set
  DWORD DrawParam;                ///< put into Param1 when the layer is drawn
};

/// A frame: one block of the library heap holding this header and then LayerCount layers,
/// zero-filled when made.
struct FrameNode {
  DWORD LayerCount;             ///< at least 1
  int32_t Duration;             ///< time the frame stays current
  kavAnimateExEvent OnEnter;    ///< optional, run when the frame becomes current
  DWORD Number;                 ///< 1 for the first frame added, then one more each
  FrameNode* Prev;              ///< the previous frame, null before the first
  FrameNode* Next;              ///< the next frame, null after the last

  /// The layers that follow the header in the same block.
  FrameLayer* Layers() { return reinterpret_cast<FrameLayer*>(this + 1); }
  /// The same, read only.
  const FrameLayer* Layers() const { return reinterpret_cast<const FrameLayer*>(this + 1); }
};

/// Bits of kavAnimateEx::StateFlags; the other bits belong to the host.
constexpr DWORD kAnimateRedraw = 1u << 0;      ///< StateFlags: look changed since the last Refresh
constexpr DWORD kAnimateStopped = 1u << 1;     ///< StateFlags: holding on the stop frame

/// The extended animation. Create it with `new`, add frames with AddFrame (and their
/// further layers with SetFramePicture), optionally set loop, stop and end frames and entry
/// events, then on every tick call TimeCount and the repaint cycle:
///
///   RECT area = empty (or the host's own dirty area);
///   every animation: SetUpdateRect(&area);   // each marked one adds its old and new place
///   repaint the background inside area;
///   every animation: Refresh(&area);         // marked ones draw, others where they overlap
///
/// The empty rectangle is {0x7FFFFFFF, 0x7FFFFFFF, -0x80000000, -0x80000000}: widening a
/// rectangle by it changes nothing. Members are in the interface's order; UpdateFlag and
/// OnStop are set by the host directly.
class ZORUVU_API kavAnimateEx {
 public:
  int Enabled;                    ///< non-zero: TimeCount runs, entry events fire, hit tests answer
  int Shown;                      ///< non-zero: the animation is drawn
  int PosX;                       ///< position on the surface; layer offsets are relative to it
  int PosY;                       ///< vertical position on the surface
  IDirectDrawSurface* TargetSurface;  ///< where Refresh draws
  FrameNode* CurrentFrame;        ///< null while there are no frames
  DWORD FrameNumber;              ///< Number of the current frame
  DWORD LoopStartNumber;          ///< start number last given to SetLoopFrame; 0 until then
  DWORD LoopEndNumber;            ///< end number last given to SetLoopFrame; 0 until then
  DWORD StopNumber;               ///< number last given to SetStopFrame; 0 until then
  DWORD EndNumber;                ///< number last given to SetEndFrame; 0 until then
  DWORD* UpdateFlag;              ///< optional host word; 1 is ORed into it when the look changes
  kavAnimateExEvent OnStop;       ///< optional; run when the stop frame's time runs out
  DWORD StateFlags;               ///< kAnimateRedraw, kAnimateStopped; other bits untouched
  RECT Bounds;                    ///< what the current frame covers, or the empty rectangle
  RECT DrawnRect;                 ///< where Refresh last drew, or the empty rectangle
  int TimeLeft;                   ///< time left on the current frame
  FrameNode* FirstFrame;          ///< the first frame of the list, null while empty
  FrameNode* LastFrame;           ///< the frame added last
  FrameNode* LoopStart;           ///< the loop runs from LoopStart ...
  FrameNode* LoopEnd;             ///< ... to LoopEnd, then back to LoopStart
  FrameNode* StopFrame;           ///< null for none
  FrameNode* EndFrame;            ///< null for none

  /// Makes an animation without frames that draws on `target`: enabled, shown, at (0, 0),
  /// Bounds and DrawnRect empty, every other member zero.
  explicit VEK_THISCALL kavAnimateEx(IDirectDrawSurface* target);
  /// Frees every frame. The pictures stay the host's.
  VEK_THISCALL ~kavAnimateEx();
  /// `new kavAnimateEx` takes the object's memory from the library, so that a host may
  /// `delete` the copies CopyEzAnimateEx makes, and the library the objects a host made,
  /// whatever runtime each was built with. No exception: a failed allocation makes the
  /// `new` expression give null (the constructor does not run).
  static void* VEKAPI operator new(size_t size) noexcept;
  /// Gives the memory of an object made with `new` back to the library; null is ignored.
  static void VEKAPI operator delete(void* object) noexcept;
  kavAnimateEx(const kavAnimateEx&) = delete;             // copies are made by CopyEzAnimateEx
  kavAnimateEx& operator=(const kavAnimateEx&) = delete;

  // ---- Frames and timing ----

  /// Enabled = enabled; nothing else changes.
  void VEKAPI Enable(int enabled);
  /// Shows (non-zero) or hides the animation. Showing a hidden one recomputes Bounds (when
  /// the current frame's first layer has a picture, then also ORing 1 into *UpdateFlag);
  /// hiding a shown one ORs 1 into *UpdateFlag. Either change sets kAnimateRedraw. Asking
  /// for the state it is already in changes nothing.
  void VEKAPI Visible(int shown);
  /// Appends a frame of `layer_count` layers, zeroed, whose layer 0 is {offset_x, offset_y,
  /// picture, alpha_picture, routine of `type`, draw_param}. Types: 1 vek_Transparent and 2
  /// vek_Crystal (both run LineScan on the picture now), 3 vek_BltFastEx, any other
  /// vek_BltFast. The new frame becomes LastFrame and LoopEnd (LoopEndNumber is kept); the
  /// first frame also becomes FirstFrame, CurrentFrame and LoopStart with FrameNumber 1,
  /// TimeLeft = duration, kAnimateRedraw set and Bounds = layer 0's rectangle. A layer count
  /// of 0, or a frame that cannot be allocated, adds nothing.
  void VEKAPI AddFrame(tag_vek_Picture* picture, int offset_x, int offset_y, int duration,
                       DWORD type, DWORD draw_param, tag_vek_Picture* alpha_picture,
                       DWORD layer_count);
  /// Fills layer `index` (0-based) of the frame added last as AddFrame fills layer 0 and,
  /// when picture is not null, recomputes Bounds. `ignored` is not read. Nothing happens
  /// without frames or when index is not below that frame's LayerCount.
  void VEKAPI SetFramePicture(tag_vek_Picture* picture, int offset_x, int offset_y, int ignored,
                              DWORD type, DWORD draw_param, tag_vek_Picture* alpha_picture,
                              DWORD index);
  /// The first frame numbered `number` gets the entry event (null removes it).
  void VEKAPI SetFrameInEvent(DWORD number, kavAnimateExEvent event);
  /// Makes the first frame numbered `number` current with its full Duration and recomputes
  /// Bounds; ORs 1 into *UpdateFlag when that is another frame, sets kAnimateRedraw when
  /// shown, runs the frame's entry event when enabled, and then clears kAnimateStopped.
  /// A number no frame has changes nothing.
  void VEKAPI SetFrame(DWORD number);
  /// Frames numbered `start` and `end` become LoopStart and LoopEnd (with their numbers
  /// stored); each end that matches no frame stays as it was.
  void VEKAPI SetLoopFrame(DWORD start, DWORD end);
  /// The first frame numbered `number` becomes StopFrame (StopNumber = number); when it is
  /// not the current frame, kAnimateStopped is cleared. No such frame: nothing changes.
  void VEKAPI SetStopFrame(DWORD number);
  /// The first frame numbered `number` becomes EndFrame (EndNumber = number).
  void VEKAPI SetEndFrame(DWORD number);
  /// Advances the animation by `elapsed` (signed; ignored while disabled, stopped or without
  /// frames). While time is left it lowers *next_due to TimeLeft (unsigned comparison). When
  /// the current frame's time is over it sets kAnimateRedraw and either ends (the end frame:
  /// hides, disables, rewinds to LoopStart without its entry event, Bounds empty), stops
  /// (the stop frame: kAnimateStopped, then OnStop) or moves to the next frame (LoopStart
  /// after LoopEnd, and after the last frame of the list) with the overshoot carried into
  /// TimeLeft but not below 0, runs its entry event and lowers *next_due. The end and the
  /// change of frame OR 1 into *UpdateFlag. One call changes the frame at most once.
  /// `next_due` may be null.
  void VEKAPI TimeCount(int elapsed, DWORD* next_due);

  // ---- Placement, drawing and hit tests ----

  /// SetPos to the current position changes nothing. Otherwise DrawnRect is emptied (the
  /// old place is forgotten) and the animation moves as with MovePos.
  void VEKAPI SetPos(int x, int y);
  /// Moves the animation; when the current frame's first layer has a picture Bounds is
  /// recomputed, and when shown kAnimateRedraw is set. DrawnRect is kept, so the next
  /// update area also covers the old place. The same position changes nothing.
  void VEKAPI MovePos(int x, int y);
  /// When kAnimateRedraw is set, widens *area by DrawnRect and, when shown with a current
  /// frame, by Bounds. A null area is left alone.
  void VEKAPI SetUpdateRect(RECT* area);
  /// Draws the current frame on TargetSurface when marked (kAnimateRedraw) or when Bounds
  /// overlap *area (a null area: always), clears kAnimateRedraw and sets DrawnRect to Bounds
  /// (or empties it when hidden or nothing is drawn). Each layer is drawn through the
  /// parameter block: DescSurface = TargetSurface, DX, DY = position + offset, Picture =
  /// MainPicture, Param1 = DrawParam, Param2 = area, Param3 = &MainPicture->Rect (0 for a
  /// layer without a picture). Overwrites DescSurface, DX, DY, Param1..Param3 and Picture.
  void VEKAPI Refresh(RECT* area);
  /// Draws every layer's AlphaPicture on `surface` with vek_BltFast (Param1 = 1) when shown
  /// and the current frame's first layer has both pictures. Overwrites DescSurface, DX, DY,
  /// Param1 and Picture; leaves StateFlags and DrawnRect alone.
  void VEKAPI DrawAlpha(IDirectDrawSurface* surface);
  /// 1 when (p.x - OffsetX, p.y - OffsetY) of the current frame's first layer lies in that
  /// layer's picture Region (p is relative to the animation's position), else 0; also 0
  /// when disabled, without a frame, or when that layer has no picture or no Region.
  int VEKAPI PtInAnimate(POINT p);
  /// 1 when p (surface coordinates) lies in Bounds, right and bottom edges excluded; 0 under
  /// the same conditions as PtInAnimate.
  int VEKAPI PtInAnimateBox(POINT p);
};

extern "C" {

/// A new animation with every member of `source`, its own copies of the frames (layers,
/// pictures shared, routines, parameters, entry events and numbers kept) and its current,
/// loop, stop and end frames on the copies of the source's, and an empty DrawnRect. Null
/// when source is null or when the object or any frame cannot be allocated (nothing is
/// left allocated then). The caller deletes the copy with `delete`, which gives it back to
/// the library (kavAnimateEx::operator delete).
ZORUVU_API kavAnimateEx* VEKAPI CopyEzAnimateEx(kavAnimateEx* source);

}  // extern "C"

// ---- Simple animation ------------------------------------------------------------------

/// A frame of the simple animation: one block of the library heap.
struct SimpleFrame {
  int32_t OffsetX;                ///< offset from (PosX, PosY)
  int32_t OffsetY;                ///< offset from (PosX, PosY), downwards
  tag_vek_Picture* FramePicture;  ///< may be null: the frame draws nothing
  int32_t Duration;               ///< time the frame stays current
  vek_DrawRoutine DrawRoutine;    ///< chosen by the type and the source rectangle
  DWORD DrawParam;                ///< put into Param1
  RECT SourceRect;                ///< the source rectangle given to AddFrame, else zero
  DWORD Number;                   ///< 1 for the first frame, then one more each
  kavAnimateEvent OnEnter;        ///< optional entry event
  SimpleFrame* Prev;              ///< the previous frame, null before the first
  SimpleFrame* Next;              ///< the next frame, null after the last
};

/// The simple animation: single-picture frames with durations, loop, stop and end frames
/// and entry events, advanced by UpdateTime and drawn by Render on DescSurface. The host
/// sets ClipRect and Playing directly; members are in the interface's order.
class ZORUVU_API kavAnimate {
 public:
  int Playing;               ///< non-zero: UpdateTime and Render work
  int PosX;                  ///< position; frame offsets are relative to it
  int PosY;                  ///< vertical position
  RECT ClipRect;             ///< Param2 of Render: the destination clip of vek_BltFastEx frames
  SimpleFrame* CurrentFrame; ///< null while there are no frames
  DWORD FrameNumber;         ///< Number of the current frame
  DWORD LoopStartNumber;     ///< start number last given to SetLoopFrame; 0 until then
  DWORD LoopEndNumber;       ///< end number last given to SetLoopFrame; 0 until then
  DWORD StopNumber;          ///< number last given to SetStopFrame; 0 until then
  DWORD EndNumber;           ///< number last given to SetEndFrame; 0 until then
  int TimeLeft;              ///< time left on the current frame; may be negative
  SimpleFrame* FirstFrame;   ///< the first frame of the list, null while empty
  SimpleFrame* LastFrame;    ///< the frame added last
  SimpleFrame* LoopStart;    ///< the loop runs from LoopStart ...
  SimpleFrame* LoopEnd;      ///< ... to LoopEnd, then back to LoopStart
  SimpleFrame* StopFrame;    ///< null for none
  SimpleFrame* EndFrame;     ///< null for none

  /// Every member zero: not playing, no frames.
  VEK_THISCALL kavAnimate();
  /// Frees every frame. The pictures stay the host's.
  VEK_THISCALL ~kavAnimate();
  kavAnimate(const kavAnimate&) = delete;
  kavAnimate& operator=(const kavAnimate&) = delete;

  /// Appends a frame {offset_x, offset_y, picture, duration, draw_param}, with *source_rect
  /// copied when given. Its routine: type 1 vek_Transparent, 2 vek_Crystal (both run
  /// LineScan on the picture now), any other vek_BltFast; the _rc forms (vek_BltFastEx for
  /// the other types) when source_rect is given. The first frame becomes current with
  /// FrameNumber 1 and TimeLeft = duration, and sets Playing. A frame that cannot be
  /// allocated is not added.
  void VEKAPI AddFrame(tag_vek_Picture* picture, int offset_x, int offset_y, int duration,
                       DWORD type, DWORD draw_param, RECT* source_rect);
  /// Makes the first frame numbered `number` current with its full Duration; runs no entry
  /// event and leaves Playing alone. A number no frame has changes nothing.
  void VEKAPI SetFrame(DWORD number);
  /// As kavAnimateEx::SetLoopFrame.
  void VEKAPI SetLoopFrame(DWORD start, DWORD end);
  /// The first frame numbered `number` becomes StopFrame: the animation holds as soon as it
  /// is current.
  void VEKAPI SetStopFrame(DWORD number);
  /// The first frame numbered `number` becomes EndFrame.
  void VEKAPI SetEndFrame(DWORD number);
  /// The first frame numbered `number` gets the entry event (null removes it).
  void VEKAPI SetEvent(DWORD number, kavAnimateEvent event);
  /// Advances by `elapsed` while playing and not on the stop frame. When the frame's time is
  /// over: on the end frame Playing becomes 0 and the animation rewinds to LoopStart (no
  /// event); otherwise the next frame (LoopStart after LoopEnd, and after the last frame of
  /// the list) becomes current with the overshoot carried into TimeLeft (which may stay
  /// negative) and its entry event runs. One call changes the frame at most once.
  void VEKAPI UpdateTime(int elapsed);
  /// While playing, draws the current frame's picture with its routine on DescSurface: DX,
  /// DY = position + offset, Param1 = DrawParam, Param2 = &ClipRect, Param3 =
  /// &SourceRect, Picture = FramePicture. Overwrites DX, DY, Param1..Param3 and Picture.
  void VEKAPI Render();
};

// The interface fixes the order of every record; on 32-bit Windows also their sizes.
static_assert(offsetof(FrameLayer, DrawParam) > offsetof(FrameLayer, DrawRoutine) &&
                  offsetof(FrameLayer, DrawRoutine) > offsetof(FrameLayer, AlphaPicture) &&
                  offsetof(FrameLayer, AlphaPicture) > offsetof(FrameLayer, MainPicture) &&
                  offsetof(FrameLayer, MainPicture) > offsetof(FrameLayer, OffsetY),
              "FrameLayer order");
static_assert(offsetof(FrameNode, Next) > offsetof(FrameNode, Prev) &&
                  offsetof(FrameNode, Prev) > offsetof(FrameNode, Number) &&
                  offsetof(FrameNode, Number) > offsetof(FrameNode, OnEnter) &&
                  offsetof(FrameNode, OnEnter) > offsetof(FrameNode, Duration),
              "FrameNode order");
static_assert(sizeof(FrameNode) % alignof(FrameLayer) == 0, "layers follow the header");
static_assert(offsetof(kavAnimateEx, EndFrame) > offsetof(kavAnimateEx, TimeLeft) &&
                  offsetof(kavAnimateEx, TimeLeft) > offsetof(kavAnimateEx, DrawnRect) &&
                  offsetof(kavAnimateEx, DrawnRect) > offsetof(kavAnimateEx, Bounds) &&
                  offsetof(kavAnimateEx, Bounds) > offsetof(kavAnimateEx, StateFlags) &&
                  offsetof(kavAnimateEx, StateFlags) > offsetof(kavAnimateEx, OnStop) &&
                  offsetof(kavAnimateEx, OnStop) > offsetof(kavAnimateEx, UpdateFlag) &&
                  offsetof(kavAnimateEx, UpdateFlag) > offsetof(kavAnimateEx, EndNumber) &&
                  offsetof(kavAnimateEx, FrameNumber) > offsetof(kavAnimateEx, CurrentFrame) &&
                  offsetof(kavAnimateEx, CurrentFrame) > offsetof(kavAnimateEx, TargetSurface),
              "kavAnimateEx order");
static_assert(offsetof(SimpleFrame, Next) > offsetof(SimpleFrame, OnEnter) &&
                  offsetof(SimpleFrame, OnEnter) > offsetof(SimpleFrame, Number) &&
                  offsetof(SimpleFrame, Number) > offsetof(SimpleFrame, SourceRect) &&
                  offsetof(SimpleFrame, SourceRect) > offsetof(SimpleFrame, DrawParam) &&
                  offsetof(SimpleFrame, DrawParam) > offsetof(SimpleFrame, DrawRoutine) &&
                  offsetof(SimpleFrame, DrawRoutine) > offsetof(SimpleFrame, Duration) &&
                  offsetof(SimpleFrame, Duration) > offsetof(SimpleFrame, FramePicture),
              "SimpleFrame order");
static_assert(offsetof(kavAnimate, EndFrame) > offsetof(kavAnimate, FirstFrame) &&
                  offsetof(kavAnimate, FirstFrame) > offsetof(kavAnimate, TimeLeft) &&
                  offsetof(kavAnimate, TimeLeft) > offsetof(kavAnimate, EndNumber) &&
                  offsetof(kavAnimate, FrameNumber) > offsetof(kavAnimate, CurrentFrame) &&
                  offsetof(kavAnimate, CurrentFrame) > offsetof(kavAnimate, ClipRect) &&
                  offsetof(kavAnimate, ClipRect) > offsetof(kavAnimate, PosY),
              "kavAnimate order");
#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
static_assert(sizeof(FrameLayer) == 24 && sizeof(FrameNode) == 24, "frame records");
static_assert(sizeof(SimpleFrame) == 56, "simple frame record");
static_assert(sizeof(kavAnimateEx) == 116 && offsetof(kavAnimateEx, Bounds) == 56,
              "extended animation record");
static_assert(sizeof(kavAnimate) == 80 && offsetof(kavAnimate, TimeLeft) == 52,
              "simple animation record");
#endif
