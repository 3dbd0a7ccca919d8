// IDirectDraw::CreateSurface: the primary surface, alone or as the front of a flip chain,
// and off-screen plain surfaces in video or system memory.
//
// Memory: the primary and its back buffers are always in video memory and the whole chain
// must fit in what is free (else DDERR_OUTOFVIDEOMEMORY). An off-screen surface goes where
// its caps say; with neither DDSCAPS_VIDEOMEMORY nor DDSCAPS_SYSTEMMEMORY it goes to video
// memory when it fits and to system memory otherwise, as display drivers do.
#include "ddraw/device.h"
#include "kernel/faults.h"
#include "kernel/trace.h"

namespace zp::ddraw {
namespace {

// The caps that name a kind of memory. create_offscreen strips them from the request and then adds
// the ones for the memory the surface really got.
constexpr DWORD kMemoryCaps = DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY | DDSCAPS_LOCALVIDMEM;
// The caps a caller may ask for on a primary; one bit outside the set refuses the request.
// DDSCAPS_SYSTEMMEMORY is absent because a primary lives in video memory, and the front and back
// buffer caps are absent because create_primary assigns them itself.
constexpr DWORD kPrimaryCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX |
                               DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | DDSCAPS_VISIBLE |
                               DDSCAPS_WRITEONLY | DDSCAPS_OWNDC;
constexpr DWORD kOffscreenCaps = DDSCAPS_OFFSCREENPLAIN | kMemoryCaps | DDSCAPS_OWNDC |
                                 DDSCAPS_WRITEONLY | DDSCAPS_ALLOCONLOAD;
constexpr DWORD kVideo = DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;

// Releases surfaces made before a later step failed.
void release_all(const std::vector<Surface*>& surfaces) {
  // The surfaces are not linked into a chain yet, so each one has to be released by itself.
  for (Surface* surface : surfaces) surface->Release();
}

}  // namespace

HRESULT Device::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                              IUnknown* outer) {
  // Asked once per call, before any check can return. The helpers act on it only after their own
  // checks, so a bad request still gets its own error code.
  const bool fault = should_fail(ZP_OP_CREATE_SURFACE);
  if (!surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC) || outer) return DDERR_INVALIDPARAMS;
  // Held until the helper returns, so the test for an existing primary and the storing of a new
  // one cannot interleave with another CreateSurface call.
  std::lock_guard<std::recursive_mutex> lock(display_mutex());
  if (state_->cooperative_flags == 0) return DDERR_NOCOOPERATIVELEVELSET;
  // Without DDSD_CAPS the caps field is ignored; 0 leads to create_offscreen with the choice of
  // memory left open.
  const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
  Surface* made = nullptr;
  const HRESULT result = (caps & DDSCAPS_PRIMARYSURFACE)
                             ? create_primary(*desc, caps, fault, &made)
                             : create_offscreen(*desc, caps, fault, &made);
  if (result == DD_OK) *surface = made;
  return result;
}

// DDSCAPS_FLIP | DDSCAPS_COMPLEX with DDSD_BACKBUFFERCOUNT n makes a chain of n + 1 buffers,
// which only exclusive mode may have. The primary has the display mode's size and format.
HRESULT Device::create_primary(const DDSURFACEDESC& desc, DWORD caps, bool fault,
                               Surface** out) {
  if (state_->primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
  if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
  if (caps & ~kPrimaryCaps) return DDERR_INVALIDCAPS;
  const bool flip = (caps & DDSCAPS_FLIP) != 0;
  const DWORD back_buffers = (desc.dwFlags & DDSD_BACKBUFFERCOUNT) ? desc.dwBackBufferCount : 0;
  if (flip) {
    // DDSCAPS_FLIP, DDSCAPS_COMPLEX and a back buffer count above 0 come together or not at all;
    // the else branch refuses the last two without the first.
    if (!(caps & DDSCAPS_COMPLEX) || back_buffers == 0) return DDERR_INVALIDCAPS;
    if (!state_->exclusive()) return DDERR_NOEXCLUSIVEMODE;
  } else if ((caps & DDSCAPS_COMPLEX) || back_buffers != 0) {
    return DDERR_INVALIDCAPS;
  }
  if (fault) return DDERR_OUTOFVIDEOMEMORY;

  const DisplayMode mode = current_display_mode();
  SurfaceLayout layout;
  layout.width = static_cast<LONG>(mode.width);
  layout.height = static_cast<LONG>(mode.height);
  layout.format = mode.format;
  // Widened before multiplying, so a large mode cannot overflow 32 bits. With a pitch of 1280 and
  // 480 rows a buffer takes 614400 bytes, and a chain with two back buffers 1843200.
  const uint64_t buffer_bytes = static_cast<uint64_t>(Surface::pitch_for(layout.width, layout.format)) *
                                static_cast<uint64_t>(layout.height);
  // Tested for the whole chain before the first buffer is made. The count is widened before adding
  // 1, as 0xFFFFFFFF would otherwise wrap to 0 and pass.
  if ((static_cast<uint64_t>(back_buffers) + 1) * buffer_bytes > video_memory_free()) {
    note_refusal(DDERR_OUTOFVIDEOMEMORY,
                 "a primary with %lu back buffer(s) needs %llu bytes of video memory, %llu are free",
                 static_cast<unsigned long>(back_buffers),
                 static_cast<unsigned long long>((back_buffers + 1ull) * buffer_bytes),
                 static_cast<unsigned long long>(video_memory_free()));
    return DDERR_OUTOFVIDEOMEMORY;
  }

  const DWORD chain_caps = flip ? (DDSCAPS_FLIP | DDSCAPS_COMPLEX) : 0;
  std::vector<Surface*> members;
  for (DWORD i = 0; i <= back_buffers; ++i) {
    // With two back buffers, member 0 is the visible primary and front buffer, member 1 carries
    // DDSCAPS_BACKBUFFER, and member 2 has only the video memory and chain caps.
    layout.caps = kVideo | chain_caps |
                (i == 0 ? DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE |
                              (flip ? DDSCAPS_FRONTBUFFER : 0u)
                        : (i == 1 ? DDSCAPS_BACKBUFFER : 0u));
    HRESULT result;
    Surface* surface = Surface::create(state_, layout, &result);
    if (!surface) {
      release_all(members);
      return result;
    }
    members.push_back(surface);
  }
  if (flip) Surface::link_chain(members);
  // Set only once every buffer exists, so a failure above leaves the device without a primary. No
  // reference is added for this pointer.
  state_->primary = members.front();
  *out = members.front();
  return DD_OK;
}

HRESULT Device::create_offscreen(const DDSURFACEDESC& desc, DWORD caps, bool fault,
                                 Surface** out) {
  if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
    return DDERR_INVALIDPARAMS;
  if (desc.dwWidth == 0 || desc.dwHeight == 0) {
    note_refusal(DDERR_INVALIDPARAMS, "a surface of %lu x %lu pixels has no pixels",
                 static_cast<unsigned long>(desc.dwWidth), static_cast<unsigned long>(desc.dwHeight));
    return DDERR_INVALIDPARAMS;
  }
  if (desc.dwWidth > static_cast<DWORD>(Surface::max_width())) {
    note_refusal(DDERR_TOOBIGWIDTH, "%lu pixels is wider than the widest surface this display makes, %ld",
                 static_cast<unsigned long>(desc.dwWidth), static_cast<long>(Surface::max_width()));
    return DDERR_TOOBIGWIDTH;
  }
  if (desc.dwHeight > static_cast<DWORD>(Surface::max_height())) {
    note_refusal(DDERR_TOOBIGHEIGHT, "%lu pixels is taller than the tallest surface this display makes, %ld",
                 static_cast<unsigned long>(desc.dwHeight), static_cast<long>(Surface::max_height()));
    return DDERR_TOOBIGHEIGHT;
  }
  if (caps & ~kOffscreenCaps) return DDERR_INVALIDCAPS;
  const bool want_video = (caps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM)) != 0;
  const bool want_system = (caps & DDSCAPS_SYSTEMMEMORY) != 0;
  if (want_video && want_system) return DDERR_INVALIDCAPS;

  SurfaceLayout layout;
  // The limits checked above keep these casts from turning a huge unsigned size into a negative
  // one.
  layout.width = static_cast<LONG>(desc.dwWidth);
  layout.height = static_cast<LONG>(desc.dwHeight);
  if (desc.dwFlags & DDSD_PIXELFORMAT) {
    if (const HRESULT result = format_from_ddpf(desc.ddpfPixelFormat, &layout.format);
        result != DD_OK)
      return result;
  } else {
    layout.format = current_display_mode().format;
  }
  // Returns before either attempt below, so the fallback to system memory cannot hide the fault.
  if (fault) return want_video ? DDERR_OUTOFVIDEOMEMORY : DDERR_GENERIC;

  const DWORD kept = (caps & ~kMemoryCaps) | DDSCAPS_OFFSCREENPLAIN;
  // This starting value matters when system memory is asked for: the video attempt is skipped, and
  // the test before the second attempt passes only because result already reads
  // DDERR_OUTOFVIDEOMEMORY.
  HRESULT result = DDERR_OUTOFVIDEOMEMORY;
  Surface* surface = nullptr;
  if (!want_system) {
    layout.caps = kept | kVideo;
    surface = Surface::create(state_, layout, &result);
  }
  // Reached by a request for system memory, or by an open one that did not fit in video memory. A
  // request for video memory never falls back, and any other error is returned without a second
  // attempt.
  if (!surface && !want_video && result == DDERR_OUTOFVIDEOMEMORY) {
    layout.caps = kept | DDSCAPS_SYSTEMMEMORY;
    surface = Surface::create(state_, layout, &result);
  }
  if (!surface) {
    if (result == DDERR_OUTOFVIDEOMEMORY) {
      note_refusal(result, "%ld x %ld pixels need more video memory than the %llu bytes free",
                   static_cast<long>(layout.width), static_cast<long>(layout.height),
                   static_cast<unsigned long long>(video_memory_free()));
    }
    return result;
  }
  if (desc.dwFlags & DDSD_CKSRCBLT) {
    DDCOLORKEY key = desc.ddckCKSrcBlt;
    surface->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &key);
  }
  *out = surface;
  return DD_OK;
}

}  // namespace zp::ddraw
