/*
 * Puts a layer over COM methods of devices, surfaces, clippers and palettes that reports calls to
 * the trace, and picks the layered or the plain class when an object is made. An override reads
 * the refusal serial, runs the base class's method, then hands the result, the earlier serial and
 * a lambda that formats the arguments to traced_hresult, whose return value goes back to the
 * caller. The serial is read first because the call itself may move it. The subclasses add no
 * state of their own and are hidden in an unnamed namespace, so other files get them only through
 * the factories at the end.
 */
#include "ddraw/traced_objects.h"

#include <new>

#include "kernel/trace.h"

namespace zp::ddraw {
namespace {

// Runs the base class's method and traces it; the arguments follow as for printf.
#define ZP_TRACED(call, invocation, ...)                              \
  do {                                                                \
    const uint64_t refusals_before = refusal_serial();                \
    const HRESULT traced_result = (invocation);                       \
    return traced_hresult(call, traced_result, refusals_before,       \
                          [&] { return trace_format(__VA_ARGS__); }); \
  } while (0)

// Prints the fields whether or not dwFlags marks them as set, so the size and the back buffer
// count mean something only when read with the flags. A zeroed structure that asks for a flipping
// primary with one back buffer has flags 0x21 and caps 0x218, and gives {flags 0x21, 0 x 0, caps
// 0x218, back buffers 1}.
std::string desc_text(const DDSURFACEDESC* desc) {
  // A null pointer may be the very reason the traced call was refused, so it has to be printable.
  if (!desc) return "NULL";
  return trace_format("{flags 0x%x, %u x %u, caps 0x%x, back buffers %u}", desc->dwFlags,
                      desc->dwWidth, desc->dwHeight, desc->ddsCaps.dwCaps, desc->dwBackBufferCount);
}

std::string caps_text(const DDSCAPS* caps) {
  return caps ? trace_format("{0x%x}", caps->dwCaps) : "NULL";
}

// The two ends of the key's colour range, as raw pixel values: pure magenta alone on a 5-6-5
// surface gives {0xf81f, 0xf81f}.
std::string key_text(const DDCOLORKEY* key) {
  if (!key) return "NULL";
  return trace_format("{0x%x, 0x%x}", key->dwColorSpaceLowValue, key->dwColorSpaceHighValue);
}

// The class name in front of the invoked method is essential: an unqualified call would be
// virtual, land in the same override and recurse without end. The macro returns from the method,
// so nothing placed after it runs. It fits only methods that return an HRESULT; those without an
// override here, such as AddRef and Release, go straight to the base class.
class TracedDevice final : public Device {
 public:
  HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper,
                                          IUnknown* outer) override {
    // The casts are there because %p expects a void pointer, and these arguments pass through a
    // variable argument list that converts nothing.
    ZP_TRACED("IDirectDraw::CreateClipper", Device::CreateClipper(flags, clipper, outer),
              "0x%x, %p, %p", flags, static_cast<void*>(clipper), static_cast<void*>(outer));
  }
  HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                          LPDIRECTDRAWPALETTE* palette, IUnknown* outer) override {
    ZP_TRACED("IDirectDraw::CreatePalette", Device::CreatePalette(flags, entries, palette, outer),
              "0x%x, %p, %p, %p", flags, static_cast<void*>(entries), static_cast<void*>(palette),
              static_cast<void*>(outer));
  }
  HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                          IUnknown* outer) override {
    // desc_text is called inside the lambda, after Device::CreateSurface has returned, so it shows
    // the structure as the call left it. The temporary string behind c_str() lives until
    // trace_format returns, which is long enough.
    ZP_TRACED("IDirectDraw::CreateSurface", Device::CreateSurface(desc, surface, outer),
              "%s, %p, %p", desc_text(desc).c_str(), static_cast<void*>(surface),
              static_cast<void*>(outer));
  }
  HRESULT STDMETHODCALLTYPE FlipToGDISurface() override {
    // There are no arguments to show, but the macro passes its variable part straight to
    // trace_format, which still needs a format.
    ZP_TRACED("IDirectDraw::FlipToGDISurface", Device::FlipToGDISurface(), "%s", "");
  }
  HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS driver_caps, LPDDCAPS emulation_caps) override {
    ZP_TRACED("IDirectDraw::GetCaps", Device::GetCaps(driver_caps, emulation_caps), "%p, %p",
              static_cast<void*>(driver_caps), static_cast<void*>(emulation_caps));
  }
  HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC desc) override {
    // The structure is for the method to fill, so its address is all that is worth showing;
    // CreateSurface, which reads its structure, prints the contents.
    ZP_TRACED("IDirectDraw::GetDisplayMode", Device::GetDisplayMode(desc), "%p",
              static_cast<void*>(desc));
  }
  HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE* surface) override {
    ZP_TRACED("IDirectDraw::GetGDISurface", Device::GetGDISurface(surface), "%p",
              static_cast<void*>(surface));
  }
  HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override {
    ZP_TRACED("IDirectDraw::RestoreDisplayMode", Device::RestoreDisplayMode(), "%s", "");
  }
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override {
    ZP_TRACED("IDirectDraw::SetCooperativeLevel", Device::SetCooperativeLevel(window, flags),
              "%p, 0x%x", static_cast<void*>(window), flags);
  }
  HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bits) override {
    ZP_TRACED("IDirectDraw::SetDisplayMode", Device::SetDisplayMode(width, height, bits),
              "%u, %u, %u", width, height, bits);
  }
};

class TracedSurface final : public Surface {
 public:
  // Takes the device and the buffer by value and moves them on: the buffer is a unique_ptr and
  // cannot be copied, and moving the shared_ptr saves a change of its count.
  TracedSurface(std::shared_ptr<DeviceState> device, const SurfaceLayout& layout,
                std::unique_ptr<PixelBuffer> buffer)
      : Surface(std::move(device), layout, std::move(buffer)) {}

  HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE surface) override {
    ZP_TRACED("IDirectDrawSurface::AddAttachedSurface", Surface::AddAttachedSurface(surface), "%p",
              static_cast<void*>(surface));
  }
  HRESULT STDMETHODCALLTYPE Blt(LPRECT dest_rect, LPDIRECTDRAWSURFACE source, LPRECT source_rect,
                                DWORD flags, LPDDBLTFX fx) override {
    // A colour fill has no source surface, so a null source is normal there; the flags tell which
    // kind of blit it was. The effects structure appears by address only, without its fill colour.
    ZP_TRACED("IDirectDrawSurface::Blt", Surface::Blt(dest_rect, source, source_rect, flags, fx),
              "%s, %p, %s, 0x%x, %p", rect_text(dest_rect).c_str(), static_cast<void*>(source),
              rect_text(source_rect).c_str(), flags, static_cast<void*>(fx));
  }
  HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE source,
                                    LPRECT source_rect, DWORD flags) override {
    // The position arrives unsigned but is printed signed, so that a caller's negative coordinate
    // is recognisable: 0xFFFFFFFB shows as -5, not 4294967291.
    ZP_TRACED("IDirectDrawSurface::BltFast", Surface::BltFast(x, y, source, source_rect, flags),
              "%d, %d, %p, %s, 0x%x", static_cast<int>(x), static_cast<int>(y),
              static_cast<void*>(source), rect_text(source_rect).c_str(), flags);
  }
  HRESULT STDMETHODCALLTYPE Flip(LPDIRECTDRAWSURFACE target, DWORD flags) override {
    ZP_TRACED("IDirectDrawSurface::Flip", Surface::Flip(target, flags), "%p, 0x%x",
              static_cast<void*>(target), flags);
  }
  HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS caps,
                                               LPDIRECTDRAWSURFACE* surface) override {
    ZP_TRACED("IDirectDrawSurface::GetAttachedSurface", Surface::GetAttachedSurface(caps, surface),
              "%s, %p", caps_text(caps).c_str(), static_cast<void*>(surface));
  }
  HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER* clipper) override {
    ZP_TRACED("IDirectDrawSurface::GetClipper", Surface::GetClipper(clipper), "%p",
              static_cast<void*>(clipper));
  }
  HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) override {
    ZP_TRACED("IDirectDrawSurface::GetColorKey", Surface::GetColorKey(flags, key), "0x%x, %p",
              flags, static_cast<void*>(key));
  }
  HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override {
    ZP_TRACED("IDirectDrawSurface::GetDC", Surface::GetDC(dc), "%p", static_cast<void*>(dc));
  }
  HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE* palette) override {
    ZP_TRACED("IDirectDrawSurface::GetPalette", Surface::GetPalette(palette), "%p",
              static_cast<void*>(palette));
  }
  HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) override {
    ZP_TRACED("IDirectDrawSurface::GetPixelFormat", Surface::GetPixelFormat(format), "%p",
              static_cast<void*>(format));
  }
  HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC desc) override {
    ZP_TRACED("IDirectDrawSurface::GetSurfaceDesc", Surface::GetSurfaceDesc(desc), "%p",
              static_cast<void*>(desc));
  }
  HRESULT STDMETHODCALLTYPE IsLost() override {
    // A failure code here is an answer and not a fault of the call: it is how a surface says that
    // its memory is lost.
    ZP_TRACED("IDirectDrawSurface::IsLost", Surface::IsLost(), "%s", "");
  }
  HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags,
                                 HANDLE event) override {
    // The rectangle is printed in full because Surface::Lock refuses one that is empty or leaves
    // the surface: on a 640 x 480 surface, a right edge of 641 gives DDERR_INVALIDRECT. The
    // descriptor's address shows a null one, but not a wrong dwSize.
    ZP_TRACED("IDirectDrawSurface::Lock", Surface::Lock(rect, desc, flags, event),
              "%s, %p, 0x%x, %p", rect_text(rect).c_str(), static_cast<void*>(desc), flags, event);
  }
  HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override {
    ZP_TRACED("IDirectDrawSurface::ReleaseDC", Surface::ReleaseDC(dc), "%p",
              static_cast<void*>(dc));
  }
  HRESULT STDMETHODCALLTYPE Restore() override {
    ZP_TRACED("IDirectDrawSurface::Restore", Surface::Restore(), "%s", "");
  }
  HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER clipper) override {
    ZP_TRACED("IDirectDrawSurface::SetClipper", Surface::SetClipper(clipper), "%p",
              static_cast<void*>(clipper));
  }
  HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) override {
    ZP_TRACED("IDirectDrawSurface::SetColorKey", Surface::SetColorKey(flags, key), "0x%x, %s",
              flags, key_text(key).c_str());
  }
  HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE palette) override {
    ZP_TRACED("IDirectDrawSurface::SetPalette", Surface::SetPalette(palette), "%p",
              static_cast<void*>(palette));
  }
  HRESULT STDMETHODCALLTYPE Unlock(LPVOID data) override {
    // The pointer can be compared with the one Lock gave: Surface::Unlock accepts that one or
    // null, and answers any other with DDERR_INVALIDPARAMS while the surface is locked.
    ZP_TRACED("IDirectDrawSurface::Unlock", Surface::Unlock(data), "%p", data);
  }
};

class TracedClipper final : public Clipper {
 public:
  HRESULT STDMETHODCALLTYPE GetClipList(LPRECT rect, LPRGNDATA clip_list, LPDWORD size) override {
    ZP_TRACED("IDirectDrawClipper::GetClipList", Clipper::GetClipList(rect, clip_list, size),
              "%s, %p, %p", rect_text(rect).c_str(), static_cast<void*>(clip_list),
              static_cast<void*>(size));
  }
  HRESULT STDMETHODCALLTYPE GetHWnd(HWND* window) override {
    ZP_TRACED("IDirectDrawClipper::GetHWnd", Clipper::GetHWnd(window), "%p",
              static_cast<void*>(window));
  }
  HRESULT STDMETHODCALLTYPE SetClipList(LPRGNDATA clip_list, DWORD flags) override {
    ZP_TRACED("IDirectDrawClipper::SetClipList", Clipper::SetClipList(clip_list, flags), "%p, 0x%x",
              static_cast<void*>(clip_list), flags);
  }
  HRESULT STDMETHODCALLTYPE SetHWnd(DWORD flags, HWND window) override {
    ZP_TRACED("IDirectDrawClipper::SetHWnd", Clipper::SetHWnd(flags, window), "0x%x, %p", flags,
              static_cast<void*>(window));
  }
};

class TracedPalette final : public Palette {
 public:
  using Palette::Palette;

  HRESULT STDMETHODCALLTYPE GetEntries(DWORD flags, DWORD base, DWORD count,
                                       LPPALETTEENTRY entries) override {
    ZP_TRACED("IDirectDrawPalette::GetEntries", Palette::GetEntries(flags, base, count, entries),
              "0x%x, %u, %u, %p", flags, base, count, static_cast<void*>(entries));
  }
  HRESULT STDMETHODCALLTYPE SetEntries(DWORD flags, DWORD start, DWORD count,
                                       LPPALETTEENTRY entries) override {
    // Start and count are in decimal so that the range is easy to check: start 250 with count 10
    // ends at 260, past the 256 entries of an 8-bit palette.
    ZP_TRACED("IDirectDrawPalette::SetEntries", Palette::SetEntries(flags, start, count, entries),
              "0x%x, %u, %u, %p", flags, start, count, static_cast<void*>(entries));
  }
};

#undef ZP_TRACED

}  // namespace

// The class is settled here once, so turning the trace on later does not change a device that
// already exists.
Device* new_device() {
  if (tracing()) return new (std::nothrow) TracedDevice();
  return new (std::nothrow) Device();
}

Clipper* new_clipper() {
  if (tracing()) return new (std::nothrow) TracedClipper();
  return new (std::nothrow) Clipper();
}

// The nothrow form turns only a failed allocation of the object into null; an exception from the
// constructor would still reach the caller.
Palette* new_palette(DWORD caps, const PALETTEENTRY* entries) {
  if (tracing()) return new (std::nothrow) TracedPalette(caps, entries);
  return new (std::nothrow) Palette(caps, entries);
}

// Owns the buffer from the moment of the call: if the allocation fails, the buffer is freed on the
// way out and the caller gets null without getting it back.
Surface* new_surface(std::shared_ptr<DeviceState> device, const SurfaceLayout& layout,
                     std::unique_ptr<PixelBuffer> buffer) {
  if (tracing())
    return new (std::nothrow) TracedSurface(std::move(device), layout, std::move(buffer));
  return new (std::nothrow) Surface(std::move(device), layout, std::move(buffer));
}

}  // namespace zp::ddraw
