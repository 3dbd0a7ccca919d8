// IDirectDrawSurface in software: a block of pixel memory with a format, a lock state, a
// source colour key, an optional clipper and palette, and a place in a flip chain.
//
// Reference counts: a plain surface is deleted when its count reaches zero. The surfaces of
// a flip chain are one object as far as lifetime goes: the front buffer starts with one
// reference and the back buffers with none (GetAttachedSurface adds one); the whole chain
// is deleted when no member has a reference left. A surface keeps its device's state alive,
// so it stays usable after the IDirectDraw object was released.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "ddraw/display.h"
#include "ddraw/opaque_runs.h"
#include "ddraw/run_table_lock.h"
#include "ddraw/surface_format.h"
#include "gdi/surface_dc.h"
#include "zoruvu_platform/ddraw.h"

namespace zp::ddraw {

class Clipper;
class Palette;
class Surface;

// What a DirectDraw object shares with its surfaces. Guarded by display_mutex.
struct DeviceState {
  HWND window = nullptr;
  DWORD cooperative_flags = 0;  // 0 until SetCooperativeLevel succeeded
  Surface* primary = nullptr;   // the device's primary (front buffer), if any
  // While exclusive mode has the window cover the screen: where the window was before.
  bool window_moved = false;
  RECT window_before{0, 0, 0, 0};
  bool exclusive() const;
};

// Pixel memory owned by one surface. Video memory is reserved from the display's budget
// for as long as the buffer exists.
class PixelBuffer {
 public:
  // Null when the memory cannot be had (DDERR_OUTOFVIDEOMEMORY or DDERR_OUTOFMEMORY).
  static std::unique_ptr<PixelBuffer> allocate(size_t bytes, bool video, HRESULT* result);
  ~PixelBuffer();
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  BYTE* bits() const { return bits_; }
  size_t size() const { return bytes_; }
  bool video() const { return video_; }
  // Puts `bits` (a block of the large-block cache of the same size) in place of the buffer's
  // block, which it returns.
  BYTE* exchange(BYTE* bits) {
    BYTE* old = bits_;
    bits_ = bits;
    return old;
  }

 private:
  PixelBuffer(BYTE* bits, size_t bytes, bool video) : bits_(bits), bytes_(bytes), video_(video) {}
  BYTE* bits_;
  size_t bytes_;
  bool video_;
};

struct FlipChain {
  std::vector<Surface*> members;  // front buffer first, then back buffers in flip order
  const BYTE* gdi_bits = nullptr;  // the buffer the front had at creation (FlipToGDISurface)
};

struct SurfaceLayout {
  DWORD caps = 0;  // including DDSCAPS_VIDEOMEMORY or DDSCAPS_SYSTEMMEMORY
  LONG width = 0;
  LONG height = 0;
  SurfaceFormat format;
};

// Not final: while the trace is on, surfaces are made as TracedSurface (traced_objects.h).
class Surface : public IDirectDrawSurface, public SurfaceMemory {
 public:
  // The largest side this DirectDraw makes at all, whatever the display allows.
  static constexpr LONG kMaxSize = 16384;
  // The largest width and height the display makes now (ZpDisplayConfig).
  static LONG max_width();
  static LONG max_height();
  static LONG pitch_for(LONG width, const SurfaceFormat& format);

  // Makes a surface (refcount 1) over freshly allocated memory; null with *result set when
  // the memory cannot be had. Registers it with the display. Call with display_mutex held.
  static Surface* create(std::shared_ptr<DeviceState> device, const SurfaceLayout& layout,
                         HRESULT* result);
  // Links front and back buffers (already created) into a chain.
  static void link_chain(const std::vector<Surface*>& members);

  // ---- IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // ---- IDirectDrawSurface
  HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE surface) override;
  HRESULT STDMETHODCALLTYPE AddOverlayDirtyRect(LPRECT rect) override;
  HRESULT STDMETHODCALLTYPE Blt(LPRECT dest_rect, LPDIRECTDRAWSURFACE source,
                                LPRECT source_rect, DWORD flags, LPDDBLTFX fx) override;
  HRESULT STDMETHODCALLTYPE BltBatch(LPDDBLTBATCH batch, DWORD count, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE source,
                                    LPRECT source_rect, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD flags,
                                                  LPDIRECTDRAWSURFACE surface) override;
  HRESULT STDMETHODCALLTYPE EnumAttachedSurfaces(LPVOID context,
                                                 LPDDENUMSURFACESCALLBACK callback) override;
  HRESULT STDMETHODCALLTYPE EnumOverlayZOrders(DWORD flags, LPVOID context,
                                               LPDDENUMSURFACESCALLBACK callback) override;
  HRESULT STDMETHODCALLTYPE Flip(LPDIRECTDRAWSURFACE target, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS caps,
                                               LPDIRECTDRAWSURFACE* surface) override;
  HRESULT STDMETHODCALLTYPE GetBltStatus(DWORD flags) override;
  HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS caps) override;
  HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER* clipper) override;
  HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) override;
  HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override;
  HRESULT STDMETHODCALLTYPE GetFlipStatus(DWORD flags) override;
  HRESULT STDMETHODCALLTYPE GetOverlayPosition(LPLONG x, LPLONG y) override;
  HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE* palette) override;
  HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) override;
  HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC desc) override;
  HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW dd, LPDDSURFACEDESC desc) override;
  HRESULT STDMETHODCALLTYPE IsLost() override;
  HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags,
                                 HANDLE event) override;
  HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override;
  HRESULT STDMETHODCALLTYPE Restore() override;
  HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
  HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
  HRESULT STDMETHODCALLTYPE SetOverlayPosition(LONG x, LONG y) override;
  HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE palette) override;
  HRESULT STDMETHODCALLTYPE Unlock(LPVOID surface_data) override;
  HRESULT STDMETHODCALLTYPE UpdateOverlay(LPRECT source_rect, LPDIRECTDRAWSURFACE dest_surface,
                                          LPRECT dest_rect, DWORD flags,
                                          LPDDOVERLAYFX fx) override;
  HRESULT STDMETHODCALLTYPE UpdateOverlayDisplay(DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UpdateOverlayZOrder(DWORD flags,
                                                LPDIRECTDRAWSURFACE reference) override;

  // ---- For the rest of the platform
  bool in_video_memory() const { return (caps_ & DDSCAPS_VIDEOMEMORY) != 0; }
  bool is_front_buffer() const { return (caps_ & DDSCAPS_PRIMARYSURFACE) != 0; }
  void mark_lost() { lost_.store(true, std::memory_order_relaxed); }
  bool lost() const { return lost_.load(std::memory_order_relaxed); }
  const SurfaceFormat& format() const { return format_; }

  // The pixels, for reading.
  PixelView read_view() const {
    return PixelView{buffer_->bits(), pitch_, width_, height_, format_.bytes_per_pixel()};
  }
  // Write access. Every path that may change the pixels (Lock, GetDC, a Blt or BltFast into
  // the surface) takes them with begin_write and gives them back with end_write, or holds a
  // PixelWrite for one call. Both ends bump the content generation, so the opaque-run
  // table, which keeps copies of the pixels, is rebuilt by the next keyed copy from this
  // surface, also when the write was a keyed copy of the surface onto itself.
  PixelView begin_write() {
    bump_generation();
    return read_view();
  }
  void end_write() { bump_generation(); }
  // SurfaceMemory, for its DC: a plain surface takes another block as its memory (an
  // opaque picture drawn whole, which hands over the block it was decoded into instead of a
  // copy of it). The content changes as by any write.
  BYTE* exchange_memory(BYTE* bits) override;
  // Flips a chain until the front shows the buffer it had at creation, which is the one
  // GDI draws on (IDirectDraw::FlipToGDISurface). Call with display_mutex held.
  void flip_to_gdi_buffer();
  // A front buffer shows `changed` (surface coordinates) anew: after a blit, a flip, the end
  // of a lock or DC, and a palette change (surface_blt.cpp).
  void present(const RECT& changed);
  void present_whole() { present(RECT{0, 0, width_, height_}); }
  bool shows_palette(const Palette* palette) const {
    return is_front_buffer() && palette_ == palette && !lost();
  }

  // ---- The screen window DCs draw on (window_screen.cpp). Call with display_mutex held.
  // For a front buffer: the member of its chain whose buffer GDI draws on (the buffer the
  // front had at creation, wherever flips moved it), or the surface itself without a chain.
  Surface* gdi_surface();
  const void* buffer_identity() const { return buffer_.get(); }
  PixelMemory screen_pixels() { return pixel_memory(); }
  // GDI wrote the pixels from outside the surface's own calls.
  void note_outside_write() { bump_generation(); }
  const DeviceState& device() const { return *device_; }

 protected:
  friend Surface* new_surface(std::shared_ptr<DeviceState> device, const SurfaceLayout& layout,
                              std::unique_ptr<PixelBuffer> buffer);
  Surface(std::shared_ptr<DeviceState> device, const SurfaceLayout& layout,
          std::unique_ptr<PixelBuffer> buffer);
  virtual ~Surface();

 private:

  enum class Access { kFree, kLocked, kDc };

  bool busy() const { return access_ != Access::kFree; }
  // Content changed, or may have: the next keyed copy rebuilds its run table. A plain load
  // and store, not a locked add: write access to one surface is handed out to one holder at
  // a time (its lock and DC state are not shared between threads either), so no two bumps
  // of one surface race, and a reader on another thread still sees a whole new value.
  void bump_generation() {
    generation_.store(generation_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  PixelMemory pixel_memory();
  void fill_desc(DDSURFACEDESC* desc) const;
  const DWORD* dc_palette();
  Surface* attached_surface() const;  // the next buffer of the chain, or null
  void destroy_chain();

  // Blitting helpers (surface_blt.cpp).
  HRESULT check_blit_source(Surface* source) const;
  HRESULT blit_clip_rects(const RECT& dest, std::vector<RECT>* rects) const;
  HRESULT copy_rect(const PixelView& dst, LONG dx, LONG dy, Surface& source, const RECT& from,
                    const KeyTest* key);
  HRESULT stretch_rect(const PixelView& dst, const RECT& dest, const std::vector<RECT>& clips,
                       Surface& source, const RECT& from, const KeyTest* key);
  void keyed_copy_to(const PixelView& dst, LONG dx, LONG dy, const RECT& from,
                     const KeyTest& key);
  bool keyed_blt_fast(DWORD x, DWORD y, Surface* source, DWORD flags);
  KeyTest key_test(const DDCOLORKEY& key) const;
  void rotate_chain();

  std::atomic<ULONG> refs_{1};
  std::shared_ptr<DeviceState> device_;
  std::shared_ptr<FlipChain> chain_;
  DWORD caps_;
  SurfaceFormat format_;
  LONG width_;
  LONG height_;
  LONG pitch_;
  DisplayMode created_mode_;  // the display mode at creation (primary surfaces only)
  std::unique_ptr<PixelBuffer> buffer_;

  Access access_ = Access::kFree;
  BYTE* lock_bits_ = nullptr;
  RECT lock_rect_{0, 0, 0, 0};
  bool lock_read_only_ = false;  // DDLOCK_READONLY: the holder promised not to write
  HDC dc_ = nullptr;

  bool has_key_ = false;
  DDCOLORKEY key_{};

  Clipper* clipper_ = nullptr;
  Palette* palette_ = nullptr;
  std::array<DWORD, 256> dc_palette_{};

  std::atomic<bool> lost_{false};
  std::atomic<uint64_t> generation_{0};
  RunTableLock runs_lock_;
  OpaqueRunTable runs_;
};

// Write access to a surface for the length of one call.
class PixelWrite {
 public:
  explicit PixelWrite(Surface& surface) : surface_(surface), view_(surface.begin_write()) {}
  ~PixelWrite() { surface_.end_write(); }
  PixelWrite(const PixelWrite&) = delete;
  PixelWrite& operator=(const PixelWrite&) = delete;
  const PixelView& view() const { return view_; }

 private:
  Surface& surface_;
  PixelView view_;
};

Surface* surface_from(IDirectDrawSurface* surface);

}  // namespace zp::ddraw
