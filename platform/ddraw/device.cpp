#include "ddraw/device.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "ddraw/clipper.h"
#include "ddraw/palette.h"
#include "ddraw/traced_objects.h"
#include "kernel/faults.h"
#include "kernel/trace.h"
#include "kernel/machine.h"
#include "window/host_window.h"
#include "zoruvu_platform/user.h"

namespace zp::ddraw {
namespace {

// DDCAPS sizes of earlier releases: the record up to dwSVBCaps2 (whose three words were
// reserved then), and up to dwNLVBRops.
constexpr DWORD kCapsSizeShort = offsetof(DDCAPS, dwNLVBCaps);
static_assert(kCapsSizeShort == 316);
constexpr DWORD kCapsSizeMiddle = offsetof(DDCAPS, ddsCaps);
static_assert(kCapsSizeMiddle == 364);

bool valid_caps_size(DWORD size) {
  return size == kCapsSizeShort || size == kCapsSizeMiddle || size == sizeof(DDCAPS);
}

DWORD clamp_to_dword(uint64_t value) {
  return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

DWORD depth_bit(DWORD bits_per_pixel) {
  switch (bits_per_pixel) {
    case 8: return ZP_DEPTH_8;
    case 16: return ZP_DEPTH_16;
    case 24: return ZP_DEPTH_24;
    case 32: return ZP_DEPTH_32;
    default: return 0;
  }
}

// What the software blitter does, for the driver and the emulation layer alike; only the
// driver has video memory.
DDCAPS software_caps(bool driver) {
  DDCAPS caps;
  std::memset(&caps, 0, sizeof(caps));
  caps.dwSize = sizeof(DDCAPS);
  caps.dwCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_BLTCOLORFILL | DDCAPS_COLORKEY |
                DDCAPS_CANCLIP | DDCAPS_CANCLIPSTRETCHED | DDCAPS_CANBLTSYSMEM | DDCAPS_PALETTE;
  caps.dwCKeyCaps = DDCKEYCAPS_SRCBLT;
  caps.dwPalCaps = DDPCAPS_8BIT;
  if (driver) {
    caps.dwVidMemTotal = clamp_to_dword(video_memory_budget());
    caps.dwVidMemFree = clamp_to_dword(video_memory_free());
  }
  const DWORD surface_caps = DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX | DDSCAPS_FLIP |
                             DDSCAPS_FRONTBUFFER | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PALETTE |
                             DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY |
                             DDSCAPS_VIDEOMEMORY | DDSCAPS_VISIBLE | DDSCAPS_OWNDC;
  caps.ddsOldCaps.dwCaps = surface_caps;
  caps.ddsCaps.dwCaps = surface_caps;
  caps.dwSVBCaps = caps.dwVSBCaps = caps.dwSSBCaps = caps.dwCaps;
  caps.dwSVBCKeyCaps = caps.dwVSBCKeyCaps = caps.dwSSBCKeyCaps = caps.dwCKeyCaps;
  return caps;
}

void copy_caps(LPDDCAPS out, const DDCAPS& caps) {
  const DWORD size = out->dwSize;
  std::memcpy(out, &caps, size);
  out->dwSize = size;
}

}  // namespace

HRESULT Device::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDirectDraw) {
    AddRef();
    *object = static_cast<IDirectDraw*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Device::AddRef() { return ++refs_; }

// The object goes when its count reaches zero; surfaces made by it stay usable while they
// are referenced. A device leaving in exclusive mode gives the desktop back.
ULONG Device::Release() {
  const ULONG left = --refs_;
  if (left == 0) {
    {
      std::lock_guard<std::recursive_mutex> lock(display_mutex());
      if (state_->exclusive()) leave_exclusive_mode();
    }
    delete this;
  }
  return left;
}

void Device::leave_exclusive_mode() {
  give_window_back();
  if (exclusive_display_mode_set() || exclusive_display_mode_suspended()) {
    restore_desktop_mode();
    lose_video_surfaces_locked();
  }
  set_exclusive_owner(nullptr);
}

// A display mode set in exclusive mode makes the device's window cover the screen, so that
// its client coordinates are the screen's, as the game's mouse code expects
// (DDSCL_NOWINDOWCHANGES leaves the window alone). The first move keeps the window's place.
void Device::cover_screen_with_window(DWORD width, DWORD height) {
  HWND window = state_->window;
  if (!window || (state_->cooperative_flags & DDSCL_NOWINDOWCHANGES)) return;
  if (!state_->window_moved) {
    if (!GetWindowRect(window, &state_->window_before)) return;
    state_->window_moved = true;
  }
  SetWindowPos(window, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Exclusive mode ends for the device's window: it goes back to its place and, shown by
// SDL2, from full screen to a window.
void Device::give_window_back() {
  HWND window = state_->window;
  if (state_->window_moved) {
    const RECT& was = state_->window_before;
    SetWindowPos(window, nullptr, was.left, was.top, was.right - was.left, was.bottom - was.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    state_->window_moved = false;
  }
  show_window_exclusive(window, false, true);
}

// DDSCL_NORMAL (a null window is allowed) or DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN with a window.
// One device at a time holds exclusive mode.
HRESULT Device::SetCooperativeLevel(HWND window, DWORD flags) {
  if (should_fail(ZP_OP_SET_COOPERATIVE_LEVEL)) return DDERR_GENERIC;
  const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
  const bool normal = (flags & DDSCL_NORMAL) != 0;
  if (exclusive == normal) return DDERR_INVALIDPARAMS;
  if (exclusive != ((flags & DDSCL_FULLSCREEN) != 0)) return DDERR_INVALIDPARAMS;
  if (window ? !IsWindow(window) : exclusive) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  if (exclusive) {
    const void* owner = exclusive_owner();
    if (owner && owner != state_.get()) return DDERR_EXCLUSIVEMODEALREADYSET;
    if (state_->exclusive() && state_->window != window) give_window_back();
    set_exclusive_owner(state_.get());
  } else if (state_->exclusive()) {
    leave_exclusive_mode();
  }
  state_->window = window;
  state_->cooperative_flags = flags;
  // Exclusive mode shows the display on the whole screen, through the device's window.
  if (exclusive) show_window_exclusive(window, true, !(flags & DDSCL_NOWINDOWCHANGES));
  return DD_OK;
}

// Any depth the configuration accepts, at any size up to the surface limit. Setting a mode
// loses the primary surface and every other surface in video memory.
HRESULT Device::SetDisplayMode(DWORD width, DWORD height, DWORD bits_per_pixel) {
  if (should_fail(ZP_OP_SET_DISPLAY_MODE)) return DDERR_GENERIC;
  if (width == 0 || height == 0) {
    note_refusal(DDERR_INVALIDPARAMS, "a mode of %lu x %lu has no pixels",
                 static_cast<unsigned long>(width), static_cast<unsigned long>(height));
    return DDERR_INVALIDPARAMS;
  }
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  if (!state_->exclusive()) return DDERR_NOEXCLUSIVEMODE;
  const ZpDisplayConfig config = machine_config();
  DisplayMode mode;
  if (width > static_cast<DWORD>(Surface::max_width())) {
    note_refusal(DDERR_INVALIDMODE, "%lu x %lu is wider than the widest mode of this display, %ld pixels",
                 static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                 static_cast<long>(Surface::max_width()));
    return DDERR_INVALIDMODE;
  }
  if (height > static_cast<DWORD>(Surface::max_height())) {
    note_refusal(DDERR_INVALIDMODE, "%lu x %lu is taller than the tallest mode of this display, %ld pixels",
                 static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                 static_cast<long>(Surface::max_height()));
    return DDERR_INVALIDMODE;
  }
  if (!(config.accepted_depths & depth_bit(bits_per_pixel)) ||
      !display_format(bits_per_pixel, config, &mode.format)) {
    note_refusal(DDERR_INVALIDMODE, "this display offers no mode of %lu bits per pixel",
                 static_cast<unsigned long>(bits_per_pixel));
    return DDERR_INVALIDMODE;
  }
  mode.width = width;
  mode.height = height;
  set_exclusive_display_mode(mode);
  lose_video_surfaces_locked();
  cover_screen_with_window(width, height);
  return DD_OK;
}

HRESULT Device::RestoreDisplayMode() {
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  if (!state_->exclusive()) return DDERR_NOEXCLUSIVEMODE;
  if (exclusive_display_mode_set() || exclusive_display_mode_suspended()) {
    restore_desktop_mode();
    lose_video_surfaces_locked();
  }
  return DD_OK;
}

HRESULT Device::FlipToGDISurface() {
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  if (state_->primary) state_->primary->flip_to_gdi_buffer();
  return DD_OK;
}

// Either record may be null, not both; each must carry one of the known DDCAPS sizes.
HRESULT Device::GetCaps(LPDDCAPS driver_caps, LPDDCAPS emulation_caps) {
  if (should_fail(ZP_OP_GET_CAPS)) return DDERR_GENERIC;
  if (!driver_caps && !emulation_caps) return DDERR_INVALIDPARAMS;
  if ((driver_caps && !valid_caps_size(driver_caps->dwSize)) ||
      (emulation_caps && !valid_caps_size(emulation_caps->dwSize)))
    return DDERR_INVALIDPARAMS;
  if (driver_caps) copy_caps(driver_caps, software_caps(true));
  if (emulation_caps) copy_caps(emulation_caps, software_caps(false));
  return DD_OK;
}

HRESULT Device::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) {
  if (should_fail(ZP_OP_CREATE_CLIPPER)) return DDERR_GENERIC;
  if (!clipper) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (flags != 0 || outer) return DDERR_INVALIDPARAMS;
  Clipper* made = new_clipper();
  if (!made) return DDERR_OUTOFMEMORY;
  *clipper = made;
  return DD_OK;
}

// 8-bit palettes of 256 entries only.
HRESULT Device::CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                              IUnknown* outer) {
  if (!palette) return DDERR_INVALIDPARAMS;
  *palette = nullptr;
  if (!entries || outer || !(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
  Palette* made = new_palette(flags, entries);
  if (!made) return DDERR_OUTOFMEMORY;
  *palette = made;
  return DD_OK;
}

HRESULT Device::GetDisplayMode(LPDDSURFACEDESC desc) {
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  const DisplayMode mode = current_display_mode();
  std::memset(desc, 0, sizeof(*desc));
  desc->dwSize = sizeof(DDSURFACEDESC);
  desc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
  desc->dwWidth = mode.width;
  desc->dwHeight = mode.height;
  desc->lPitch = Surface::pitch_for(static_cast<LONG>(mode.width), mode.format);
  desc->dwRefreshRate = 60;
  desc->ddpfPixelFormat = ddpf_from_format(mode.format);
  return DD_OK;
}

// The usual mode sizes and the desktop's, at every accepted depth, filtered by the
// width, height and bit count that `desc` gives.
HRESULT Device::EnumDisplayModes(DWORD, LPDDSURFACEDESC desc, LPVOID context,
                                 LPDDENUMMODESCALLBACK callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  const ZpDisplayConfig config = machine_config();
  std::vector<std::pair<DWORD, DWORD>> sizes = {{320, 200}, {320, 240}, {640, 400}, {640, 480},
                                                {800, 600}, {1024, 768}, {1280, 1024}};
  const std::pair<DWORD, DWORD> desktop{config.desktop_width, config.desktop_height};
  if (std::find(sizes.begin(), sizes.end(), desktop) == sizes.end()) sizes.push_back(desktop);
  for (DWORD depth : {8u, 16u, 24u, 32u}) {
    SurfaceFormat format;
    if (!(config.accepted_depths & depth_bit(depth)) || !display_format(depth, config, &format))
      continue;
    for (const auto& [width, height] : sizes) {
      if (desc && (desc->dwFlags & DDSD_WIDTH) && desc->dwWidth != width) continue;
      if (desc && (desc->dwFlags & DDSD_HEIGHT) && desc->dwHeight != height) continue;
      if (desc && (desc->dwFlags & DDSD_PIXELFORMAT) &&
          desc->ddpfPixelFormat.dwRGBBitCount != depth)
        continue;
      DDSURFACEDESC mode;
      std::memset(&mode, 0, sizeof(mode));
      mode.dwSize = sizeof(DDSURFACEDESC);
      mode.dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
      mode.dwWidth = width;
      mode.dwHeight = height;
      mode.lPitch = Surface::pitch_for(static_cast<LONG>(width), format);
      mode.dwRefreshRate = 60;
      mode.ddpfPixelFormat = ddpf_from_format(format);
      if (callback(&mode, context) == DDENUMRET_CANCEL) return DD_OK;
    }
  }
  return DD_OK;
}

HRESULT Device::GetGDISurface(LPDIRECTDRAWSURFACE* surface) {
  if (!surface) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  *surface = state_->primary;
  if (!state_->primary) return DDERR_NOTFOUND;
  state_->primary->AddRef();
  return DD_OK;
}

HRESULT Device::GetFourCCCodes(LPDWORD count, LPDWORD) {
  if (!count) return DDERR_INVALIDPARAMS;
  *count = 0;
  return DD_OK;
}

HRESULT Device::GetMonitorFrequency(LPDWORD frequency) {
  if (!frequency) return DDERR_INVALIDPARAMS;
  *frequency = 60;
  return DD_OK;
}

HRESULT Device::GetVerticalBlankStatus(LPBOOL in_blank) {
  if (!in_blank) return DDERR_INVALIDPARAMS;
  *in_blank = FALSE;
  return DD_OK;
}

HRESULT Device::Compact() { return DD_OK; }
HRESULT Device::DuplicateSurface(LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE* duplicate) {
  if (duplicate) *duplicate = nullptr;
  return DDERR_CANTDUPLICATE;
}
HRESULT Device::EnumSurfaces(DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMSURFACESCALLBACK) {
  return DDERR_UNSUPPORTED;
}
HRESULT Device::GetScanLine(LPDWORD) { return DDERR_UNSUPPORTED; }
HRESULT Device::Initialize(GUID*) { return DDERR_ALREADYINITIALIZED; }
HRESULT Device::WaitForVerticalBlank(DWORD, HANDLE) { return DD_OK; }

}  // namespace zp::ddraw

// Only the display driver exists: a null GUID, or the two special values that ask for
// hardware-only or emulation-only objects, which are the same thing here.
namespace {

HRESULT create_directdraw(GUID* guid, LPDIRECTDRAW* dd, IUnknown* outer) {
  if (zp::should_fail(ZP_OP_DIRECTDRAW_CREATE)) {
    if (dd) *dd = nullptr;
    return DDERR_GENERIC;
  }
  if (!dd) return DDERR_INVALIDPARAMS;
  *dd = nullptr;
  const auto special = reinterpret_cast<uintptr_t>(guid);
  if (guid && special != 1 && special != 2) return DDERR_INVALIDDIRECTDRAWGUID;
  if (outer) return DDERR_INVALIDPARAMS;
  zp::ddraw::Device* device = zp::ddraw::new_device();
  if (!device) return DDERR_OUTOFMEMORY;
  *dd = device;
  return DD_OK;
}

}  // namespace

extern "C" ZP_API HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* dd,
                                                  IUnknown* outer) {
  const uint64_t refusals_before = zp::refusal_serial();
  const HRESULT result = create_directdraw(guid, dd, outer);
  return zp::traced_hresult("DirectDrawCreate", result, refusals_before, [&] {
                              return zp::trace_format("%p, %p, %p", static_cast<void*>(guid),
                                                      static_cast<void*>(dd),
                                                      static_cast<void*>(outer));
                            });
}
