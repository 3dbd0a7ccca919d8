// Blt, BltFast and Flip.
//
// Blits are synchronous: DDBLT_WAIT and DDBLTFAST_WAIT change nothing. Source and
// destination must have the same pixel format. A blit or flip that reaches the primary
// surface presents it: the part of the screen under the window goes to the host window.
#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

#include "ddraw/clipper.h"
#include "ddraw/span_copy.h"
#include "ddraw/span_fill.h"
#include "ddraw/surface.h"
#include "kernel/faults.h"
#include "window/host_window.h"

namespace zp::ddraw {
namespace {

constexpr DWORD kBltDoNotWait = 0x08000000u;
constexpr DWORD kBltFastDoNotWait = 0x00000020u;

// A rectangle may be wider or taller than a LONG holds (left near -2^31, right near 2^31),
// so its size is taken in 64 bits; rectangles inside a surface fit a LONG.
int64_t rect_width(const RECT& r) { return int64_t{r.right} - r.left; }
int64_t rect_height(const RECT& r) { return int64_t{r.bottom} - r.top; }
LONG inside_width(const RECT& r) { return static_cast<LONG>(rect_width(r)); }
LONG inside_height(const RECT& r) { return static_cast<LONG>(rect_height(r)); }

bool intersect(const RECT& a, const RECT& b, RECT* out) {
  out->left = std::max(a.left, b.left);
  out->top = std::max(a.top, b.top);
  out->right = std::min(a.right, b.right);
  out->bottom = std::min(a.bottom, b.bottom);
  return out->left < out->right && out->top < out->bottom;
}

// A non-empty rectangle that lies inside width x height.
bool rect_inside(const RECT& r, LONG width, LONG height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
         r.right <= width && r.bottom <= height;
}

bool overlaps(const RECT& a, const RECT& b) {
  RECT common;
  return intersect(a, b, &common);
}

void copy_rows(const PixelView& dst, LONG dx, LONG dy, const PixelView& src, LONG sx, LONG sy,
               LONG width, LONG height) {
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(src.bytes_per_pixel);
  for (LONG row = 0; row < height; ++row)
    std::memcpy(dst.at(dx, dy + row), src.at(sx, sy + row), bytes);
}

// A copy of a rectangle of pixels, for blits whose source and destination overlap.
class PixelsCopy {
 public:
  bool take(const PixelView& src, const RECT& from) {
    view_.bytes_per_pixel = src.bytes_per_pixel;
    view_.width = inside_width(from);
    view_.height = inside_height(from);
    view_.pitch = view_.width * src.bytes_per_pixel;
    memory_.reset(new (std::nothrow)
                      BYTE[static_cast<size_t>(view_.pitch) * static_cast<size_t>(view_.height)]);
    if (!memory_) return false;
    view_.bits = memory_.get();
    copy_rows(view_, 0, 0, src, from.left, from.top, view_.width, view_.height);
    return true;
  }
  const PixelView& view() const { return view_; }
  RECT rect() const { return RECT{0, 0, view_.width, view_.height}; }

 private:
  std::unique_ptr<BYTE[]> memory_;
  PixelView view_;
};

// Nearest sampling at the centre of each destination pixel: destination offset i of n maps
// to source offset ((2i + 1) * m) / (2n) of m. With i < n < 2^32 and m below 2^31 (a
// rectangle of the source surface) every term fits 64 bits.
LONG sample(int64_t i, int64_t n, int64_t m) { return static_cast<LONG>((2 * i + 1) * m / (2 * n)); }

void stretch_rows(const PixelView& dst, const RECT& dest, const RECT& clip,
                  const PixelView& src, const RECT& from, const KeyTest* key) {
  std::vector<int32_t> columns(static_cast<size_t>(inside_width(clip)));
  for (LONG x = clip.left; x < clip.right; ++x) {
    columns[static_cast<size_t>(x - clip.left)] =
        from.left + sample(int64_t{x} - dest.left, rect_width(dest), rect_width(from));
  }
  const int n = inside_width(clip);
  dispatch_pixel_bytes(src.bytes_per_pixel, [&]<int Bytes>() {
    for (LONG y = clip.top; y < clip.bottom; ++y) {
      const LONG sy =
          from.top + sample(int64_t{y} - dest.top, rect_height(dest), rect_height(from));
      BYTE* out = dst.at(clip.left, y);
      if (key) keyed_stretch_row<Bytes>(out, src.row(sy), columns.data(), n, *key);
      else stretch_row<Bytes>(out, src.row(sy), columns.data(), n);
    }
  });
}

void fill_rect(const PixelView& dst, const RECT& r, DWORD colour) {
  if (dst.bytes_per_pixel < 1 || dst.bytes_per_pixel > 4) return;
  const FillRow fill = chosen_fill_row(dst.bytes_per_pixel);
  for (LONG y = r.top; y < r.bottom; ++y) fill(dst.at(r.left, y), inside_width(r), colour);
}

}  // namespace

KeyTest Surface::key_test(const DDCOLORKEY& key) const {
  return make_key_test(format_.colour_mask(), key.dwColorSpaceLowValue,
                       key.dwColorSpaceHighValue);
}

HRESULT Surface::check_blit_source(Surface* source) const {
  if (!source) return DDERR_INVALIDPARAMS;
  if (source->lost()) return DDERR_SURFACELOST;
  if (source->busy()) return DDERR_SURFACEBUSY;
  if (!(source->format_ == format_)) return DDERR_INVALIDPIXELFORMAT;
  return DD_OK;
}

// Without a clipper the rectangle must lie inside the surface. With one, the blit is cut
// to the clipper's rectangles and to the surface.
HRESULT Surface::blit_clip_rects(const RECT& dest, std::vector<RECT>* rects) const {
  rects->clear();
  if (!clipper_) {
    if (!rect_inside(dest, width_, height_)) return DDERR_INVALIDRECT;
    rects->push_back(dest);
    return DD_OK;
  }
  std::vector<RECT> list;
  if (const HRESULT result = clipper_->current_rects(&list); result != DD_OK) return result;
  const RECT bounds{0, 0, width_, height_};
  for (const RECT& r : list) {
    RECT inside, part;
    if (intersect(r, bounds, &inside) && intersect(inside, dest, &part)) rects->push_back(part);
  }
  return DD_OK;
}

// Keyed copy from this surface through its opaque-run table, rebuilt when the pixels or the
// key changed since it was made.
void Surface::keyed_copy_to(const PixelView& dst, LONG dx, LONG dy, const RECT& from,
                            const KeyTest& key) {
  const RunPolicy policy = run_policy();
  const PixelView src = read_view();
  if (policy == RunPolicy::kPerPixel) {
    keyed_copy_per_pixel(dst, dx, dy, src, from.left, from.top, inside_width(from),
                         inside_height(from), key);
    return;
  }
  std::lock_guard<RunTableLock> lock(runs_lock_);
  const uint64_t generation = generation_.load(std::memory_order_relaxed);
  if (!runs_.matches(generation, key, policy)) runs_.build(src, key, generation, policy);
  keyed_copy_with_runs(dst, dx, dy, src, runs_, from.left, from.top, inside_width(from),
                       inside_height(from), key);
}

HRESULT Surface::copy_rect(const PixelView& dst, LONG dx, LONG dy, Surface& source,
                           const RECT& from, const KeyTest* key) {
  const LONG w = inside_width(from);
  const LONG h = inside_height(from);
  if (&source == this && overlaps(from, RECT{dx, dy, dx + w, dy + h})) {
    PixelsCopy copy;
    if (!copy.take(source.read_view(), from)) return DDERR_OUTOFMEMORY;
    if (key) keyed_copy_per_pixel(dst, dx, dy, copy.view(), 0, 0, w, h, *key);
    else copy_rows(dst, dx, dy, copy.view(), 0, 0, w, h);
    return DD_OK;
  }
  if (key) source.keyed_copy_to(dst, dx, dy, from, *key);
  else copy_rows(dst, dx, dy, source.read_view(), from.left, from.top, w, h);
  return DD_OK;
}

HRESULT Surface::stretch_rect(const PixelView& dst, const RECT& dest,
                              const std::vector<RECT>& clips, Surface& source, const RECT& from,
                              const KeyTest* key) {
  PixelsCopy copy;
  PixelView src = source.read_view();
  RECT src_rect = from;
  if (&source == this && overlaps(from, dest)) {
    if (!copy.take(src, from)) return DDERR_OUTOFMEMORY;
    src = copy.view();
    src_rect = copy.rect();
  }
  for (const RECT& clip : clips) stretch_rows(dst, dest, clip, src, src_rect, key);
  return DD_OK;
}

// The call a game makes most, in one pass: a keyed copy of a whole source whose run table
// is up to date, to a place where it fits, on a surface that is not locked, lost, clipped or
// shown. Every condition is one that BltFast checks or one under which its general path
// copies through the same run table (another surface as the source, the run policy kAuto),
// so the result is the general path's. Anything else returns false before writing a pixel,
// and the general path runs: it reports the errors and builds the table.
bool Surface::keyed_blt_fast(DWORD x, DWORD y, Surface* source, DWORD flags) {
  constexpr DWORD kKeyedFlags = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT | kBltFastDoNotWait;
  if ((flags & ~kKeyedFlags) != 0 || !(flags & DDBLTFAST_SRCCOLORKEY)) return false;
  if (!source || source == this || clipper_ || busy() || lost() || is_front_buffer())
    return false;
  if (source->busy() || source->lost() || !source->has_key_ || !(source->format_ == format_))
    return false;
  const LONG w = source->width_, h = source->height_;
  if (x > static_cast<DWORD>(width_ - w) || y > static_cast<DWORD>(height_ - h) || w > width_ ||
      h > height_ || w <= 0 || h <= 0)
    return false;
  const RunPolicy policy = run_policy();
  if (policy != RunPolicy::kAuto) return false;
  const KeyTest key = source->key_test(source->key_);
  std::lock_guard<RunTableLock> lock(source->runs_lock_);
  if (!source->runs_.matches(source->generation_.load(std::memory_order_relaxed), key, policy))
    return false;
  PixelWrite write(*this);
  keyed_copy_with_runs(write.view(), static_cast<LONG>(x), static_cast<LONG>(y),
                       source->read_view(), source->runs_, 0, 0, w, h, key);
  return true;
}

// Copies the source rectangle (null: the whole source) to (x, y) unscaled. The rectangle
// must fit at (x, y), else DDERR_INVALIDRECT and nothing is copied. BltFast does not clip:
// a destination with a clipper refuses it (DDERR_UNSUPPORTED), as it does on Windows.
HRESULT Surface::BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE source_surface,
                         LPRECT source_rect, DWORD flags) {
  if (should_fail(ZP_OP_BLT_FAST)) return DDERR_GENERIC;
  if (!source_rect && keyed_blt_fast(x, y, surface_from(source_surface), flags)) return DD_OK;
  constexpr DWORD kKnown =
      DDBLTFAST_SRCCOLORKEY | DDBLTFAST_DESTCOLORKEY | DDBLTFAST_WAIT | kBltFastDoNotWait;
  if (flags & ~kKnown) return DDERR_INVALIDPARAMS;
  if ((flags & DDBLTFAST_SRCCOLORKEY) && (flags & DDBLTFAST_DESTCOLORKEY))
    return DDERR_INVALIDPARAMS;
  if (flags & DDBLTFAST_DESTCOLORKEY) return DDERR_UNSUPPORTED;
  if (lost()) return DDERR_SURFACELOST;
  if (busy()) return DDERR_SURFACEBUSY;
  Surface* source = surface_from(source_surface);
  if (const HRESULT result = check_blit_source(source); result != DD_OK) return result;
  if (clipper_) return DDERR_UNSUPPORTED;
  const RECT from = source_rect ? *source_rect : RECT{0, 0, source->width_, source->height_};
  if (!rect_inside(from, source->width_, source->height_)) return DDERR_INVALIDRECT;
  if (x > static_cast<DWORD>(width_) || y > static_cast<DWORD>(height_) ||
      rect_width(from) > width_ - static_cast<LONG>(x) ||
      rect_height(from) > height_ - static_cast<LONG>(y))
    return DDERR_INVALIDRECT;
  KeyTest key;
  if (flags & DDBLTFAST_SRCCOLORKEY) {
    if (!source->has_key_) return DDERR_NOCOLORKEY;
    key = key_test(source->key_);
  }
  HRESULT result;
  {
    PixelWrite write(*this);
    result = copy_rect(write.view(), static_cast<LONG>(x), static_cast<LONG>(y), *source, from,
                       (flags & DDBLTFAST_SRCCOLORKEY) ? &key : nullptr);
  }
  if (result == DD_OK && is_front_buffer()) {
    const LONG left = static_cast<LONG>(x), top = static_cast<LONG>(y);
    present(RECT{left, top, left + inside_width(from), top + inside_height(from)});
  }
  return result;
}

// Copies, stretches (nearest sampling) or fills. Null rectangles mean the whole surface.
HRESULT Surface::Blt(LPRECT dest_rect, LPDIRECTDRAWSURFACE source_surface, LPRECT source_rect,
                     DWORD flags, LPDDBLTFX fx) {
  if (should_fail(ZP_OP_BLT)) return DDERR_GENERIC;
  constexpr DWORD kSupported = DDBLT_WAIT | DDBLT_ASYNC | kBltDoNotWait | DDBLT_COLORFILL |
                               DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE;
  if (flags & ~kSupported) return DDERR_UNSUPPORTED;
  const bool fill = (flags & DDBLT_COLORFILL) != 0;
  const bool keyed = (flags & (DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE)) != 0;
  if ((flags & DDBLT_KEYSRC) && (flags & DDBLT_KEYSRCOVERRIDE)) return DDERR_INVALIDPARAMS;
  if (fill && keyed) return DDERR_INVALIDPARAMS;
  if ((fill || (flags & DDBLT_KEYSRCOVERRIDE)) && (!fx || fx->dwSize != sizeof(DDBLTFX)))
    return DDERR_INVALIDPARAMS;
  if (lost()) return DDERR_SURFACELOST;
  if (busy()) return DDERR_SURFACEBUSY;
  const RECT dest = dest_rect ? *dest_rect : RECT{0, 0, width_, height_};
  if (dest.left >= dest.right || dest.top >= dest.bottom) return DDERR_INVALIDRECT;
  std::vector<RECT> clips;
  if (const HRESULT result = blit_clip_rects(dest, &clips); result != DD_OK) return result;

  HRESULT result = DD_OK;
  if (fill) {
    PixelWrite write(*this);
    for (const RECT& clip : clips) fill_rect(write.view(), clip, fx->dwFillColor);
  } else {
    Surface* source = surface_from(source_surface);
    if (const HRESULT check = check_blit_source(source); check != DD_OK) return check;
    const RECT from = source_rect ? *source_rect : RECT{0, 0, source->width_, source->height_};
    if (!rect_inside(from, source->width_, source->height_)) return DDERR_INVALIDRECT;
    KeyTest key;
    if (flags & DDBLT_KEYSRC) {
      if (!source->has_key_) return DDERR_NOCOLORKEY;
      key = key_test(source->key_);
    } else if (flags & DDBLT_KEYSRCOVERRIDE) {
      key = key_test(fx->ddckSrcColorkey);
    }
    const KeyTest* key_used = keyed ? &key : nullptr;
    PixelWrite write(*this);
    if (rect_width(from) == rect_width(dest) && rect_height(from) == rect_height(dest)) {
      for (const RECT& clip : clips) {
        const RECT part{from.left + (clip.left - dest.left), from.top + (clip.top - dest.top),
                        from.left + (clip.right - dest.left),
                        from.top + (clip.bottom - dest.top)};
        result = copy_rect(write.view(), clip.left, clip.top, *source, part, key_used);
        if (result != DD_OK) break;
      }
    } else {
      result = stretch_rect(write.view(), dest, clips, *source, from, key_used);
    }
  }
  if (result == DD_OK && is_front_buffer()) present(dest);
  return result;
}

// ---- Flipping and presentation --------------------------------------------------------------

void Surface::rotate_chain() {
  auto& members = chain_->members;
  std::unique_ptr<PixelBuffer> first = std::move(members.front()->buffer_);
  for (size_t i = 0; i + 1 < members.size(); ++i)
    members[i]->buffer_ = std::move(members[i + 1]->buffer_);
  members.back()->buffer_ = std::move(first);
  for (Surface* member : members) member->bump_generation();
}

// Shows the next back buffer: the buffers move one place along the chain, so the front
// surface shows what the first back buffer held and the first back buffer gets the next
// one's memory (the last gets the old front's). With a target, the front and the target
// swap their buffers instead.
HRESULT Surface::Flip(LPDIRECTDRAWSURFACE target_surface, DWORD) {
  if (should_fail(ZP_OP_FLIP)) return DDERR_GENERIC;
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  if (!chain_ || !is_front_buffer()) return DDERR_NOTFLIPPABLE;
  for (Surface* member : chain_->members) {
    if (member->lost()) return DDERR_SURFACELOST;
    if (member->busy()) return DDERR_SURFACEBUSY;
  }
  if (target_surface) {
    Surface* target = surface_from(target_surface);
    const auto& members = chain_->members;
    if (target == this || std::find(members.begin(), members.end(), target) == members.end())
      return DDERR_INVALIDPARAMS;
    std::swap(buffer_, target->buffer_);
    bump_generation();
    target->bump_generation();
  } else {
    rotate_chain();
  }
  present(RECT{0, 0, width_, height_});
  return DD_OK;
}

void Surface::flip_to_gdi_buffer() {
  if (!chain_ || !is_front_buffer()) return;
  for (size_t i = 0; i < chain_->members.size() && buffer_->bits() != chain_->gdi_bits; ++i)
    rotate_chain();
}

// Exclusive mode shows the whole screen in the device's window; windowed, the window shows
// the part of the screen under its client area. `changed` is where the pixels are new.
void Surface::present(const RECT& changed) {
  HWND window = nullptr;
  if (clipper_) clipper_->GetHWnd(&window);
  bool exclusive;
  {
    std::lock_guard<std::recursive_mutex> lock(display_mutex());
    if (!window) window = device_->window;
    exclusive = device_->exclusive();
  }
  RECT area{0, 0, width_, height_};
  RECT client;
  if (window && !exclusive && window_screen_rect(window, &client)) area = client;
  if (!present_to_window(window, pixel_memory(), area, &changed) && window)
    present_to_window(nullptr, pixel_memory(), RECT{0, 0, width_, height_});
}

}  // namespace zp::ddraw
