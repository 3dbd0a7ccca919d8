// Update regions and painting: InvalidateRect and its kin add to a window's update region,
// ValidateRect and BeginPaint take from it, and the queue makes WM_PAINT while it is not
// empty (message_sources.h). Regions are GDI regions in client coordinates, always within
// the client area.
#include "window/painting.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "kernel/machine.h"
#include "zoruvu_platform/gdi.h"
#include "window/message_sources.h"
#include "window/window_dc.h"
#include "window/window_table.h"

namespace zp {
namespace {

// What is known about painting one window. The entry owns its region, so it must go through
// drop_region before it is discarded.
struct PaintState {
  HWND window = nullptr;
  HRGN region = nullptr;  // the update region; null while empty
  bool erase = false;     // to be erased before it is painted
  bool internal = false;  // RDW_INTERNALPAINT: one WM_PAINT even with nothing invalid
  // While false the region still collects invalid areas, but neither WM_PAINT nor WM_ERASEBKGND
  // comes of them.
  bool shown = false;
};

// The mutex guards the list and the regions in it. It is not recursive, so messages are sent only
// after it is released: a window procedure may well call back into these functions.
struct Painting {
  std::mutex mutex;
  std::vector<PaintState> windows;  // oldest first
};

Painting& painting() {
  // Never destroyed, so calls made late in program exit still find a live mutex.
  static auto* instance = new Painting;
  return *instance;
}

void drop_region(PaintState& state) {
  if (state.region) DeleteObject(state.region);
  state.region = nullptr;
}

void forget_all() {
  std::lock_guard<std::mutex> lock(painting().mutex);
  // PaintState has no destructor, so clearing the list alone would leak the GDI regions.
  for (PaintState& state : painting().windows) drop_region(state);
  painting().windows.clear();
}

const bool g_reset_registered = (add_reset_hook(forget_all), true);

// With the lock held: the window's state, made when missing.
PaintState& state_of(HWND window) {
  for (PaintState& state : painting().windows)
    if (state.window == window) return state;
  // A new entry starts as not shown. Adding one can move the others, so references from here or
  // from existing_state hold only while the lock does.
  painting().windows.push_back(PaintState{window});
  return painting().windows.back();
}

PaintState* existing_state(HWND window) {
  for (PaintState& state : painting().windows)
    if (state.window == window) return &state;
  return nullptr;
}

bool needs_paint(const PaintState& state) { return state.shown && (state.region || state.internal); }

// An empty region is kept as none, so that "needs painting" is a pointer test.
void settle(PaintState& state) {
  RECT box;
  // Dropping the empty region is also what ends a pending WM_PAINT, unless an internal one was
  // asked for.
  if (state.region && GetRgnBox(state.region, &box) == NULLREGION) drop_region(state);
  // Erasing applies only to an update region: invalidating an empty area with `erase` set leaves
  // no flag behind.
  if (!state.region) state.erase = false;
}

// The client area, or false when `window` is not a window.
bool client_rect(HWND window, RECT* client) {
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(window);
  if (!record) return false;
  *client = RECT{0, 0, record->width, record->height};
  return true;
}

// The part of the client area an update call names: `region` when given, else `rect`,
// else all of it; cut to the client area. Null when nothing can be made.
HRGN area_named(const RECT& client, const RECT* rect, HRGN region) {
  HRGN area = CreateRectRgnIndirect(&client);
  if (!area) return nullptr;
  if (region) CombineRgn(area, area, region, RGN_AND);
  else if (rect) {
    // A client area of 100 by 80 and a rect of (90, 70, 200, 200) give (90, 70, 100, 80).
    HRGN named = CreateRectRgnIndirect(rect);
    if (named) {
      CombineRgn(area, area, named, RGN_AND);
      DeleteObject(named);
    }
  }
  // The caller owns the region and deletes it.
  return area;
}

void add_to_region(HWND window, HRGN area, bool erase) {
  {
    std::lock_guard<std::mutex> lock(painting().mutex);
    PaintState& state = state_of(window);
    // RGN_OR needs an existing region to add to, so a window with nothing invalid starts from an
    // empty one.
    if (!state.region) state.region = CreateRectRgn(0, 0, 0, 0);
    if (state.region) CombineRgn(state.region, state.region, area, RGN_OR);
    state.erase = state.erase || erase;
    settle(state);
  }
  // Called once the lock is released, so that whatever it sets off can take the lock itself.
  messages_changed();
}

void take_from_region(HWND window, HRGN area) {
  std::lock_guard<std::mutex> lock(painting().mutex);
  PaintState* state = existing_state(window);
  if (!state || !state->region) return;
  // With (0, 0, 100, 80) invalid, taking away (0, 0, 100, 50) leaves (0, 50, 100, 80).
  CombineRgn(state->region, state->region, area, RGN_DIFF);
  settle(*state);
}

// Sends WM_ERASEBKGND now when the window's update region is to be erased, with a window
// DC that erases the update region.
void erase_now(HWND window) {
  HRGN region = nullptr;
  {
    std::lock_guard<std::mutex> lock(painting().mutex);
    PaintState* state = existing_state(window);
    if (!state || !state->region || !state->erase || !state->shown) return;
    // Cleared before the message goes out, so that a handler calling BeginPaint or coming back
    // here does not have the background erased a second time.
    state->erase = false;
    // A copy, because the handler runs without the lock and may change or drop the window's own
    // region.
    region = CreateRectRgn(0, 0, 0, 0);
    if (region) CombineRgn(region, state->region, nullptr, RGN_COPY);
  }
  HDC dc = GetDC(window);
  if (dc) {
    set_paint_region(dc, region);
    SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(window, dc);
  }
  if (region) DeleteObject(region);
}

bool paint_pending(HWND window) {
  std::lock_guard<std::mutex> lock(painting().mutex);
  const PaintState* state = existing_state(window);
  return state && needs_paint(*state);
}

// The windows a RedrawWindow call works on: the window (NULL: every top-level window) and,
// with RDW_ALLCHILDREN, every window under it.
std::vector<HWND> redraw_targets(HWND window, UINT flags) {
  std::lock_guard<std::mutex> lock(window_mutex());
  // Handles are collected rather than records, since the callers go on after window_mutex is
  // released and windows may be destroyed meanwhile.
  std::vector<HWND> targets;
  if (window) targets.push_back(window);
  else {
    for (const WindowRecord* record : all_windows())
      if (!record->parent) targets.push_back(record->handle);
  }
  // RDW_NOCHILDREN wins when both flags are given.
  if ((flags & RDW_ALLCHILDREN) && !(flags & RDW_NOCHILDREN)) {
    // The list grows while it is walked, so children added here have their own children looked up
    // in turn. Indexing stays valid when the vector reallocates, where iterators would not.
    for (size_t i = 0; i < targets.size(); ++i)
      for (HWND child : child_windows(targets[i])) targets.push_back(child);
  }
  return targets;
}

// Where `target`'s client area is in `window`'s client coordinates.
POINT offset_in(HWND window, HWND target) {
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* of = find_window(window);
  const WindowRecord* in = find_window(target);
  if (!of || !in) return POINT{0, 0};
  // With `window`'s client area at (100, 50) on the screen and `target`'s at (130, 90), the result
  // is (30, 40).
  const POINT a = client_origin(*of), b = client_origin(*in);
  return POINT{b.x - a.x, b.y - a.y};
}

// Applies the flags to one target's state without sending any message; RedrawWindow does the
// immediate erasing and painting afterwards.
void redraw(HWND window, HWND target, const RECT* rect, HRGN region, UINT flags) {
  RECT client;
  // A target destroyed since the list was made is passed over.
  if (!client_rect(target, &client)) return;
  // The area is given in `window`'s coordinates; a child takes its own part of it.
  HRGN moved = nullptr;
  RECT moved_rect;
  if (window && target != window && (rect || region)) {
    const POINT offset = offset_in(window, target);
    if (region) {
      // The caller's region must stay as it was, so a copy is moved.
      moved = CreateRectRgn(0, 0, 0, 0);
      if (moved) {
        CombineRgn(moved, region, nullptr, RGN_COPY);
        OffsetRgn(moved, -offset.x, -offset.y);
      }
    } else {
      // With the child at (30, 40), a rect of (30, 40, 60, 70) becomes (0, 0, 30, 30) in the
      // child's coordinates.
      moved_rect = RECT{rect->left - offset.x, rect->top - offset.y, rect->right - offset.x,
                        rect->bottom - offset.y};
      rect = &moved_rect;
    }
  }
  HRGN area = area_named(client, rect, moved ? moved : region);
  if (moved) DeleteObject(moved);
  if (!area) return;
  if (flags & RDW_INVALIDATE) add_to_region(target, area, (flags & RDW_ERASE) != 0);
  if (flags & RDW_VALIDATE) take_from_region(target, area);
  DeleteObject(area);
  {
    std::lock_guard<std::mutex> lock(painting().mutex);
    // Looked up afresh, as the lock was released since the region was changed.
    PaintState& state = state_of(target);
    if (flags & RDW_INTERNALPAINT) state.internal = true;
    if (flags & RDW_NOINTERNALPAINT) state.internal = false;
    // What is still invalid after validating part of the window is then painted without being
    // erased.
    if ((flags & RDW_VALIDATE) && (flags & RDW_NOERASE)) state.erase = false;
  }
  // An internal paint may come without any invalid area, in which case add_to_region has announced
  // nothing.
  if (flags & RDW_INTERNALPAINT) messages_changed();
}

// True means the caller must fail; the last error is then already set. Callers for which NULL has
// a meaning test for it first.
bool invalid_window_handle(HWND window) {
  if (IsWindow(window)) return false;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return true;
}

}  // namespace

void note_window_shown(HWND window, bool shown) {
  RECT client;
  // Read before the painting lock is taken, so that the two mutexes are never nested here.
  if (!client_rect(window, &client)) return;
  {
    std::lock_guard<std::mutex> lock(painting().mutex);
    PaintState& state = state_of(window);
    // Set before the area is added, so that the window already counts as needing paint when
    // add_to_region announces the change.
    state.shown = shown;
    if (!shown) return;
  }
  if (HRGN whole = CreateRectRgnIndirect(&client)) {
    add_to_region(window, whole, true);
    DeleteObject(whole);
  }
}

void note_window_resized(HWND window, SIZE before, SIZE after, UINT class_style) {
  // Each style counts only when its own dimension changed: CS_HREDRAW alone does nothing for a
  // change of height.
  const bool redraw_all = ((class_style & CS_HREDRAW) && before.cx != after.cx) ||
                          ((class_style & CS_VREDRAW) && before.cy != after.cy);
  const RECT client{0, 0, after.cx, after.cy};
  HRGN fresh = CreateRectRgnIndirect(&client);
  if (!fresh) return;
  if (!redraw_all) {
    HRGN kept = CreateRectRgn(0, 0, before.cx, before.cy);
    if (kept) {
      // Growing from 100 by 80 to 120 by 80 leaves (100, 0, 120, 80) as new; shrinking leaves
      // nothing.
      CombineRgn(fresh, fresh, kept, RGN_DIFF);
      DeleteObject(kept);
    }
  }
  {
    // What lay outside the new client area is no longer anything to paint.
    std::lock_guard<std::mutex> lock(painting().mutex);
    if (PaintState* state = existing_state(window); state && state->region) {
      HRGN inside = CreateRectRgnIndirect(&client);
      if (inside) {
        CombineRgn(state->region, state->region, inside, RGN_AND);
        DeleteObject(inside);
      }
      settle(*state);
    }
  }
  RECT box;
  // Without new area nothing is added, so shrinking alone asks for no painting.
  if (GetRgnBox(fresh, &box) != NULLREGION) add_to_region(window, fresh, true);
  DeleteObject(fresh);
}

// States are found by handle alone, so an entry left behind would pass to a later window given the
// same handle. An unknown window is ignored.
void forget_update_region(HWND window) {
  std::lock_guard<std::mutex> lock(painting().mutex);
  auto& windows = painting().windows;
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    if (it->window != window) continue;
    drop_region(*it);
    windows.erase(it);
    return;
  }
}

bool take_paint_message(const MessageFilter& filter, bool remove, HWND* window) {
  std::lock_guard<std::mutex> lock(painting().mutex);
  for (PaintState& state : painting().windows) {
    if (!needs_paint(state) || !filter.takes_window(state.window)) continue;
    *window = state.window;
    // With a region present the window stays pending even when the message is removed, until
    // BeginPaint or validation empties the region; BeginPaint then clears `internal` as well.
    if (remove && !state.region) state.internal = false;  // an internal paint is made once
    return true;
  }
  return false;
}

// The same test as take_paint_message, changing nothing; a null filter takes every window.
bool any_paint_needed(const MessageFilter* filter) {
  std::lock_guard<std::mutex> lock(painting().mutex);
  for (const PaintState& state : painting().windows)
    if (needs_paint(state) && (!filter || filter->takes_window(state.window))) return true;
  return false;
}

}  // namespace zp

extern "C" {

ZP_API BOOL WINAPI RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  if (window && zp::invalid_window_handle(window)) return FALSE;
  const std::vector<HWND> targets = zp::redraw_targets(window, flags);
  // All targets are updated before the first message is sent, so a handler finds the other
  // windows' regions complete.
  for (HWND target : targets) zp::redraw(window, target, rect, region, flags);
  if (flags & (RDW_ERASENOW | RDW_UPDATENOW)) {
    for (HWND target : targets) zp::erase_now(target);
  }
  if (flags & RDW_UPDATENOW) {
    // An earlier handler may have destroyed a later target; UpdateWindow checks the handle again
    // and merely fails.
    for (HWND target : targets) UpdateWindow(target);
  }
  return TRUE;
}

ZP_API BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    // Without a window, `rect` and `erase` are ignored: every top-level window and its children
    // are invalidated whole and erased at once.
    return RedrawWindow(nullptr, nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_ALLCHILDREN);
  }
  return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

ZP_API BOOL WINAPI InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  if (!window) return InvalidateRect(nullptr, nullptr, erase);
  return RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

ZP_API BOOL WINAPI ValidateRect(HWND window, const RECT* rect) {
  if (!window) return InvalidateRect(nullptr, nullptr, TRUE);  // as Win32 documents it
  return RedrawWindow(window, rect, nullptr, RDW_VALIDATE);
}

ZP_API BOOL WINAPI ValidateRgn(HWND window, HRGN region) {
  if (!window) return InvalidateRect(nullptr, nullptr, TRUE);
  // A null region validates the whole client area.
  return RedrawWindow(window, nullptr, region, RDW_VALIDATE);
}

ZP_API BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  if (zp::invalid_window_handle(window)) return FALSE;
  RECT box{0, 0, 0, 0};
  {
    std::lock_guard<std::mutex> lock(zp::painting().mutex);
    const zp::PaintState* state = zp::existing_state(window);
    if (state && state->region) GetRgnBox(state->region, &box);
  }
  if (rect) *rect = box;
  const bool any = box.left < box.right && box.top < box.bottom;
  // Erasing leaves the update region in place. The box was stored before, so the answer does not
  // depend on what the handler does.
  if (any && erase) zp::erase_now(window);
  return any ? TRUE : FALSE;
}

ZP_API int WINAPI GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  if (zp::invalid_window_handle(window)) return ERROR;
  int kind = NULLREGION;
  {
    std::lock_guard<std::mutex> lock(zp::painting().mutex);
    const zp::PaintState* state = zp::existing_state(window);
    // CombineRgn's result doubles as the answer: the kind of region copied, or ERROR.
    if (state && state->region) kind = CombineRgn(region, state->region, nullptr, RGN_COPY);
    else if (!SetRectRgn(region, 0, 0, 0, 0)) kind = ERROR;
  }
  if (kind != NULLREGION && kind != ERROR && erase) zp::erase_now(window);
  return kind;
}

ZP_API BOOL WINAPI UpdateWindow(HWND window) {
  if (zp::invalid_window_handle(window)) return FALSE;
  // Sent straight to the window procedure, past the queue. With nothing pending, or the window
  // hidden, the call still succeeds.
  if (zp::paint_pending(window)) SendMessageA(window, WM_PAINT, 0, 0);
  return TRUE;
}

ZP_API HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (zp::invalid_window_handle(window)) return nullptr;
  if (!paint) {
    SetLastError(ERROR_NOACCESS);
    return nullptr;
  }
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  bool erase = false;
  {
    std::lock_guard<std::mutex> lock(zp::painting().mutex);
    zp::PaintState& state = zp::state_of(window);
    if (state.region && region) CombineRgn(region, state.region, nullptr, RGN_COPY);
    erase = state.erase;
    // The update region is emptied before the erase message and the program's drawing, so that
    // anything invalidated meanwhile is kept for the next WM_PAINT.
    zp::drop_region(state);
    state.erase = state.internal = false;
  }
  *paint = PAINTSTRUCT{};
  if (region) GetRgnBox(region, &paint->rcPaint);
  HDC dc = GetDC(window);
  if (dc) {
    zp::set_paint_region(dc, region);
    // WM_ERASEBKGND answered with 0 means the background was not erased, so fErase tells the
    // program to do it.
    if (erase) paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  }
  if (region) DeleteObject(region);
  paint->hdc = dc;
  return dc;
}

// Only the DC is closed here; BeginPaint has already validated the window.
ZP_API BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) zp::close_window_dc(window, paint->hdc);
  return TRUE;
}

}  // extern "C"
