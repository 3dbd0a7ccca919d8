#include "ddraw/surface.h"

#include <cstring>
#include <new>

#include "ddraw/clipper.h"
#include "ddraw/palette.h"
#include "ddraw/traced_objects.h"
#include "kernel/faults.h"
#include "kernel/large_blocks.h"
#include "kernel/machine.h"
#include "window/window_screen.h"

namespace zp::ddraw {

bool DeviceState::exclusive() const { return exclusive_owner() == this; }

// ---- Pixel memory -------------------------------------------------------------------------

// From the large-block cache: a program that loads pictures one after another frees and
// makes surfaces of the same sizes, and a block fresh from the system costs a page fault per
// page. A new surface starts black whichever block it gets.
std::unique_ptr<PixelBuffer> PixelBuffer::allocate(size_t bytes, bool video, HRESULT* result) {
  if (video && !reserve_video_memory(bytes)) {
    *result = DDERR_OUTOFVIDEOMEMORY;
    return nullptr;
  }
  auto* bits = static_cast<BYTE*>(take_large_block(bytes));
  if (!bits) {
    if (video) release_video_memory(bytes);
    *result = DDERR_OUTOFMEMORY;
    return nullptr;
  }
  std::memset(bits, 0, bytes);
  *result = DD_OK;
  return std::unique_ptr<PixelBuffer>(new PixelBuffer(bits, bytes, video));
}

PixelBuffer::~PixelBuffer() {
  screen_pixels_going(this);  // a window DC may be drawing on these pixels
  give_large_block(bits_, bytes_);
  if (video_) release_video_memory(bytes_);
}

// ---- Creation and lifetime ----------------------------------------------------------------

namespace {
LONG configured_side(DWORD side) {
  // The comparison is made unsigned, before the cast, so a huge DWORD is capped instead of turning
  // into a negative LONG. 20000 gives 16384, 1024 stays 1024, and 0 stays 0.
  return side < static_cast<DWORD>(Surface::kMaxSize) ? static_cast<LONG>(side) : Surface::kMaxSize;
}
}  // namespace

LONG Surface::max_width() { return configured_side(machine_config().max_surface_width); }
LONG Surface::max_height() { return configured_side(machine_config().max_surface_height); }

// Rows start on 4-byte boundaries, as display memory and DIBs do.
LONG Surface::pitch_for(LONG width, const SurfaceFormat& format) {
  // Adding 3 and clearing the low two bits rounds up to a multiple of 4. A row of 5 pixels at 3
  // bytes is 15 bytes, 15 + 3 = 18, which becomes 16; a row of 16 bytes gives 19 and stays 16.
  return (width * format.bytes_per_pixel() + 3) & ~3;
}

Surface* Surface::create(std::shared_ptr<DeviceState> device, const SurfaceLayout& layout,
                         HRESULT* result) {
  const size_t bytes =
      static_cast<size_t>(pitch_for(layout.width, layout.format)) * static_cast<size_t>(layout.height);
  auto buffer = PixelBuffer::allocate(bytes, (layout.caps & DDSCAPS_VIDEOMEMORY) != 0, result);
  if (!buffer) return nullptr;
  Surface* surface = new_surface(std::move(device), layout, std::move(buffer));
  if (!surface) {
    *result = DDERR_OUTOFMEMORY;
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  register_surface(surface);
  return surface;
}

Surface::Surface(std::shared_ptr<DeviceState> device, const SurfaceLayout& layout,
                 std::unique_ptr<PixelBuffer> buffer)
    : device_(std::move(device)),
      caps_(layout.caps),
      format_(layout.format),
      width_(layout.width),
      height_(layout.height),
      pitch_(pitch_for(layout.width, layout.format)),
      buffer_(std::move(buffer)) {
  {
    std::lock_guard<std::recursive_mutex> lock(display_mutex());
    created_mode_ = current_display_mode();
  }
  for (int i = 0; i < 256; ++i) dc_palette_[static_cast<size_t>(i)] = default_palette_rgb(i);
}

// Runs under the display mutex so that the display's register and the device's primary pointer
// stop naming this surface before its members are destroyed. A DC still handed out is released
// here too.
Surface::~Surface() {
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  unregister_surface(this);
  if (device_->primary == this) device_->primary = nullptr;
  if (access_ == Access::kDc) release_surface_dc(dc_);
  if (clipper_) clipper_->Release();
  if (palette_) palette_->Release();
}

void Surface::link_chain(const std::vector<Surface*>& members) {
  auto chain = std::make_shared<FlipChain>();
  chain->members = members;
  // Remembers the front's buffer by address, because flips change which member holds it while the
  // address continues to identify it.
  chain->gdi_bits = members.front()->buffer_->bits();
  for (size_t i = 0; i < members.size(); ++i) {
    members[i]->chain_ = chain;
    if (i > 0) members[i]->refs_ = 0;  // held by the chain until someone asks for it
  }
}

Surface* surface_from(IDirectDrawSurface* surface) { return static_cast<Surface*>(surface); }

HRESULT Surface::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDirectDrawSurface) {
    AddRef();
    *object = static_cast<IDirectDrawSurface*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Surface::AddRef() { return ++refs_; }

ULONG Surface::Release() {
  std::unique_lock<std::recursive_mutex> lock(display_mutex());
  // Without this test the unsigned count would wrap from 0 to its largest value and the chain
  // would never be freed.
  if (refs_ == 0) return 0;  // a back buffer nobody asked for: the chain holds it
  const ULONG left = --refs_;
  if (left != 0) return left;
  if (!chain_) {
    // The destructor takes the mutex for itself, so the lock can be dropped before the object goes
    // away.
    lock.unlock();
    delete this;
    return 0;
  }
  for (Surface* member : chain_->members) {
    // One member with a reference keeps all of them alive: a released front buffer survives while
    // the program still holds a back buffer.
    if (member->refs_ != 0) return 0;
  }
  destroy_chain();
  return 0;
}

void Surface::destroy_chain() {
  // This local reference keeps the member list alive through the loop, which also deletes the
  // surface whose chain_ was read.
  const std::shared_ptr<FlipChain> chain = chain_;
  for (Surface* member : chain->members) delete member;
}

Surface* Surface::attached_surface() const {
  if (!chain_) return nullptr;
  const auto& members = chain_->members;
  for (size_t i = 0; i < members.size(); ++i) {
    // The modulo closes the ring: with three members, index 0 leads to 1, 1 to 2, and 2 back to 0.
    // A chain of one yields the surface itself, which the callers treat as nothing attached.
    if (members[i] == this) return members[(i + 1) % members.size()];
  }
  return nullptr;
}

// ---- Descriptions -------------------------------------------------------------------------

// An 8-bit surface without a palette of its own draws GDI's colours as the screen shows its
// indices: through the primary surface's palette, as Windows does; without either, the
// default palette.
const DWORD* Surface::dc_palette() {
  if (!format_.palettised()) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  const Palette* palette = palette_;
  if (!palette && device_->primary && device_->primary != this) palette = device_->primary->palette_;
  for (int i = 0; i < 256; ++i) {
    dc_palette_[static_cast<size_t>(i)] = palette ? palette->rgb(i) : default_palette_rgb(i);
  }
  return dc_palette_.data();
}

PixelMemory Surface::pixel_memory() {
  PixelMemory memory;
  memory.bits = buffer_->bits();
  memory.pitch = pitch_;
  memory.width = width_;
  memory.height = height_;
  memory.bits_per_pixel = format_.bits_per_pixel;
  memory.red_mask = format_.red_mask;
  memory.green_mask = format_.green_mask;
  memory.blue_mask = format_.blue_mask;
  memory.palette = dc_palette();
  memory.surface = this;
  return memory;
}

BYTE* Surface::exchange_memory(BYTE* bits) {
  if (chain_ || is_front_buffer() || lost()) return nullptr;
  bump_generation();
  return buffer_->exchange(bits);
}

void Surface::fill_desc(DDSURFACEDESC* desc) const {
  // This clears the caller's dwSize as well, so it is written again below.
  std::memset(desc, 0, sizeof(*desc));
  desc->dwSize = sizeof(DDSURFACEDESC);
  desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->dwHeight = static_cast<DWORD>(height_);
  desc->dwWidth = static_cast<DWORD>(width_);
  desc->lPitch = pitch_;
  desc->ddpfPixelFormat = ddpf_from_format(format_);
  desc->ddsCaps.dwCaps = caps_;
  if (chain_ && is_front_buffer()) {
    desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
    // The front itself is not counted: a chain of three reports two back buffers.
    desc->dwBackBufferCount = static_cast<DWORD>(chain_->members.size() - 1);
  }
  if (has_key_) {
    desc->dwFlags |= DDSD_CKSRCBLT;
    desc->ddckCKSrcBlt = key_;
  }
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC desc) {
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
  fill_desc(desc);
  return DD_OK;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT format) {
  if (!format || format->dwSize != sizeof(DDPIXELFORMAT)) return DDERR_INVALIDPARAMS;
  *format = ddpf_from_format(format_);
  return DD_OK;
}

HRESULT Surface::GetCaps(LPDDSCAPS caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  caps->dwCaps = caps_;
  return DD_OK;
}

// ---- Colour keys --------------------------------------------------------------------------

// Only source keys exist here. Without DDCKEY_COLORSPACE the key is the single colour in
// dwColorSpaceLowValue; a null key removes it.
HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY key) {
  // The colour-space bit only says how to read the key, so it is masked off before the kind is
  // compared. Combining two kinds matches none of them and is an invalid parameter.
  const DWORD kind = flags & ~DDCKEY_COLORSPACE;
  if (kind != DDCKEY_SRCBLT) {
    return (kind == DDCKEY_DESTBLT || kind == DDCKEY_DESTOVERLAY || kind == DDCKEY_SRCOVERLAY)
               ? DDERR_UNSUPPORTED
               : DDERR_INVALIDPARAMS;
  }
  if (!key) {
    has_key_ = false;
  } else {
    key_.dwColorSpaceLowValue = key->dwColorSpaceLowValue;
    // The key is stored as a range in both cases: low 5 and high 9 without the colour-space flag
    // become 5 to 5, with it 5 to 9.
    key_.dwColorSpaceHighValue =
        (flags & DDCKEY_COLORSPACE) ? key->dwColorSpaceHighValue : key->dwColorSpaceLowValue;
    has_key_ = true;
  }
  // Which pixels are opaque depends on the key, so a run table built under the old one must not be
  // reused.
  bump_generation();
  return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, LPDDCOLORKEY key) {
  if (!key) return DDERR_INVALIDPARAMS;
  // The flags must match exactly; unlike in SetColorKey, adding DDCKEY_COLORSPACE is refused as
  // invalid.
  if (flags != DDCKEY_SRCBLT) {
    return (flags == DDCKEY_DESTBLT || flags == DDCKEY_DESTOVERLAY ||
            flags == DDCKEY_SRCOVERLAY)
               ? DDERR_NOCOLORKEY
               : DDERR_INVALIDPARAMS;
  }
  if (!has_key_) return DDERR_NOCOLORKEY;
  *key = key_;
  return DD_OK;
}

// ---- Loss -----------------------------------------------------------------------------------

HRESULT Surface::IsLost() { return lost() ? DDERR_SURFACELOST : DD_OK; }

// Gives a lost surface its memory back; the pixels are whatever the memory holds. A flip
// chain is restored as a whole. A primary surface made for another display mode cannot be
// restored (DDERR_WRONGMODE): it has to be made again. While the user has switched away
// from the exclusive-mode program, video memory belongs to the desktop
// (DDERR_NOEXCLUSIVEMODE until the program is switched back to).
HRESULT Surface::Restore() {
  if (should_fail(ZP_OP_RESTORE)) return DDERR_GENERIC;
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  // Comes before the exclusive-mode and display-mode tests, so a surface that was not lost
  // succeeds whatever the display is doing.
  if (!lost()) return DD_OK;
  if (in_video_memory() && exclusive_display_mode_suspended()) return DDERR_NOEXCLUSIVEMODE;
  if (caps_ & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP)) {
    const DisplayMode mode = current_display_mode();
    if (mode.width != created_mode_.width || mode.height != created_mode_.height ||
        !(mode.format == created_mode_.format))
      return DDERR_WRONGMODE;
  }
  if (chain_) {
    for (Surface* member : chain_->members) {
      member->lost_ = false;
      // Each member has its own generation, so each needs its own bump.
      member->bump_generation();
    }
  } else {
    lost_ = false;
    bump_generation();
  }
  return DD_OK;
}

// ---- Attached surfaces ----------------------------------------------------------------------

// The surface attached to a chain member is the next buffer in flip order (the front
// buffer's is the first back buffer); it is returned when it has every cap asked for.
HRESULT Surface::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) {
  if (should_fail(ZP_OP_GET_ATTACHED_SURFACE)) return DDERR_GENERIC;
  if (!caps || !surface) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  Surface* next = attached_surface();
  // Every requested bit must be present, so asking for no caps at all matches any neighbour.
  if (!next || next == this || (next->caps_ & caps->dwCaps) != caps->dwCaps) {
    *surface = nullptr;
    return DDERR_NOTFOUND;
  }
  next->AddRef();
  *surface = next;
  return DD_OK;
}

HRESULT Surface::EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  Surface* next = attached_surface();
  if (!next || next == this) return DD_OK;
  DDSURFACEDESC desc;
  next->fill_desc(&desc);
  // The callback receives a reference of its own to release. Only the next buffer is reported, so
  // its return value has nothing to stop.
  next->AddRef();
  callback(next, &desc, context);
  return DD_OK;
}

// Chains are put together by link_chain, so these two calls refuse whatever they are given.
HRESULT Surface::AddAttachedSurface(LPDIRECTDRAWSURFACE) { return DDERR_CANNOTATTACHSURFACE; }
HRESULT Surface::DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE) {
  return DDERR_CANNOTDETACHSURFACE;
}

// ---- Clipper and palette --------------------------------------------------------------------

HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER clipper) {
  if (should_fail(ZP_OP_SET_CLIPPER)) return DDERR_GENERIC;
  auto* next = static_cast<Clipper*>(clipper);
  // The new clipper is referenced before the old one is released, so setting the same clipper
  // again cannot drop its last reference. Null detaches.
  if (next) next->AddRef();
  if (clipper_) clipper_->Release();
  clipper_ = next;
  return DD_OK;
}

HRESULT Surface::GetClipper(LPDIRECTDRAWCLIPPER* clipper) {
  if (!clipper) return DDERR_INVALIDPARAMS;
  if (!clipper_) {
    *clipper = nullptr;
    return DDERR_NOCLIPPERATTACHED;
  }
  clipper_->AddRef();
  *clipper = clipper_;
  return DD_OK;
}

HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE palette) {
  if (!format_.palettised()) return DDERR_NOTPALETTIZED;
  auto* next = static_cast<Palette*>(palette);
  if (next) next->AddRef();
  if (palette_) palette_->Release();
  palette_ = next;
  if (!palette_) {
    // The array still holds the colours of the palette just detached, so the defaults are put
    // back.
    for (int i = 0; i < 256; ++i) dc_palette_[static_cast<size_t>(i)] = default_palette_rgb(i);
  }
  bump_generation();
  // A palette change alters what the screen shows without touching a pixel, so a visible front
  // buffer is presented in full.
  if (is_front_buffer() && !lost()) present_whole();
  return DD_OK;
}

HRESULT Surface::GetPalette(LPDIRECTDRAWPALETTE* palette) {
  if (!palette) return DDERR_INVALIDPARAMS;
  if (!palette_) {
    *palette = nullptr;
    return DDERR_NOPALETTEATTACHED;
  }
  palette_->AddRef();
  *palette = palette_;
  return DD_OK;
}

// ---- What this DirectDraw does not emulate --------------------------------------------------

HRESULT Surface::AddOverlayDirtyRect(LPRECT) { return DDERR_NOTAOVERLAYSURFACE; }
HRESULT Surface::BltBatch(LPDDBLTBATCH, DWORD, DWORD) { return DDERR_UNSUPPORTED; }
HRESULT Surface::EnumOverlayZOrders(DWORD, LPVOID, LPDDENUMSURFACESCALLBACK) {
  return DDERR_NOTAOVERLAYSURFACE;
}
// Blits and flips finish before they return.
HRESULT Surface::GetBltStatus(DWORD) { return DD_OK; }
HRESULT Surface::GetFlipStatus(DWORD) { return DD_OK; }
HRESULT Surface::GetOverlayPosition(LPLONG, LPLONG) { return DDERR_NOTAOVERLAYSURFACE; }
// A surface leaves create fully set up, so there is nothing left to initialise.
HRESULT Surface::Initialize(LPDIRECTDRAW, LPDDSURFACEDESC) { return DDERR_ALREADYINITIALIZED; }
HRESULT Surface::SetOverlayPosition(LONG, LONG) { return DDERR_NOTAOVERLAYSURFACE; }
HRESULT Surface::UpdateOverlay(LPRECT, LPDIRECTDRAWSURFACE, LPRECT, DWORD, LPDDOVERLAYFX) {
  return DDERR_NOTAOVERLAYSURFACE;
}
HRESULT Surface::UpdateOverlayDisplay(DWORD) { return DDERR_NOTAOVERLAYSURFACE; }
HRESULT Surface::UpdateOverlayZOrder(DWORD, LPDIRECTDRAWSURFACE) {
  return DDERR_NOTAOVERLAYSURFACE;
}

}  // namespace zp::ddraw
