// libFuzzer target: the DIB entry points of GDI with headers of every size, into device
// contexts of every depth: SetDIBitsToDevice (as Win32 declares it, and with the sizes of
// its buffers), CreateDIBSection, GetDIBits, CreateBitmap, BitBlt, GetPixel and SetPixel.
//
// Input: a control block of 32 bytes (the device context: a surface's in each display
// format or a memory DC on a DIB section of 1, 4, 8, 16 (5-5-5 and 5-6-5), 24 or 32 bits,
// its size, the entry point and the arguments of each call), then a DIB as a bitmap file
// holds it after its 14-byte file header: the header (its first word its size), the bit
// masks and colour table, then the pixel bits. Zeros in the control block draw the whole
// DIB at (0, 0) of a 32 x 32 surface of the first format, so a bitmap file's bytes after
// a zeroed block make a seed.
//
// SetDIBitsToDevice has no sizes: Win32 defines what it reads from the header (the header,
// its bit masks, biClrUsed or all colour entries, then the scan lines it is asked for, or
// biSizeImage bytes of RLE data). The target hands it blocks of exactly that size, so any
// read beyond them is caught by AddressSanitizer. On a surface, nothing outside the
// destination rectangle may change.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "fuzz_display.h"
#include "fuzz_input.h"
#include "gdi/set_dib_bits.h"
#include "surface_guard.h"

namespace {

using namespace fuzz_support;

constexpr size_t kMostBits = size_t{1} << 20;  // larger images are passed over: slow, no new paths

struct Header {
  uint32_t size = 40;
  int32_t width = 0, height = 0;
  uint16_t planes = 1, bit_count = 0;
  uint32_t compression = BI_RGB, size_image = 0, colours_used = 0;
  uint32_t masks[4] = {};
  bool core() const { return size == 12; }
};

// The bytes of header, masks and colour table that Win32 reads for `h` with `usage`.
size_t info_bytes(const Header& h, UINT usage) {
  size_t bytes = h.size;
  const bool bitfields = h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS;
  const bool masks_in_header = h.size >= 52 && h.size != 64;
  if (!h.core() && bitfields && !masks_in_header) bytes += h.compression == BI_ALPHABITFIELDS ? 16 : 12;
  if (h.bit_count <= 8) {
    const uint32_t full = 1u << h.bit_count;
    const uint32_t entries = !h.core() && h.colours_used != 0 && h.colours_used < full ? h.colours_used : full;
    bytes += size_t{entries} * (usage == DIB_PAL_COLORS ? 2 : h.core() ? 3 : 4);
  }
  return bytes;
}

template <class T>
T read_le(const std::vector<uint8_t>& bytes, size_t at) {
  T v{};
  if (at + sizeof v <= bytes.size()) std::memcpy(&v, &bytes[at], sizeof v);
  return v;
}

// The header fields of a DIB's bytes (zero where the bytes end).
Header parse_header(const std::vector<uint8_t>& dib) {
  Header h;
  h.size = read_le<uint32_t>(dib, 0);
  if (h.core()) {
    h.width = read_le<uint16_t>(dib, 4);
    h.height = read_le<uint16_t>(dib, 6);
    h.planes = read_le<uint16_t>(dib, 8);
    h.bit_count = read_le<uint16_t>(dib, 10);
    return h;
  }
  h.width = read_le<int32_t>(dib, 4);
  h.height = read_le<int32_t>(dib, 8);
  h.planes = read_le<uint16_t>(dib, 12);
  h.bit_count = read_le<uint16_t>(dib, 14);
  if (h.size >= 20) h.compression = read_le<uint32_t>(dib, 16);
  if (h.size >= 24) h.size_image = read_le<uint32_t>(dib, 20);
  if (h.size >= 36) h.colours_used = read_le<uint32_t>(dib, 32);
  return h;
}

// The DIB split as Win32 reads it: header, masks and colour table, then the bits.
struct Dib {
  Header header;
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
};

Dib split_dib(std::vector<uint8_t> bytes, UINT usage) {
  Dib dib;
  // The header is read from the bytes padded with zeros, as the info block is padded.
  std::vector<uint8_t> padded(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(std::min<size_t>(bytes.size(), 160)));
  padded.resize(160);
  dib.header = parse_header(padded);
  const size_t info_size = std::max<size_t>(std::min<size_t>(info_bytes(dib.header, usage), kMostBits), 4);
  if (bytes.size() > info_size) dib.bits.assign(bytes.begin() + static_cast<ptrdiff_t>(info_size), bytes.end());
  bytes.resize(info_size);
  dib.info = std::move(bytes);
  return dib;
}

// A count near `base` (the DIB's own size) or, now and then, any edge value.
DWORD near(FuzzInput& control, int64_t base) {
  if (control.byte() >= 0xE0) return static_cast<DWORD>(control.edgy());
  return static_cast<DWORD>(std::max<int64_t>(base + static_cast<int8_t>(control.byte()), 0));
}

// The rows of scan lines SetDIBitsToDevice reads for `h`, or the RLE data's size.
size_t bits_bytes(const Header& h, UINT start_scan, UINT scan_lines) {
  if (h.compression == BI_RLE4 || h.compression == BI_RLE8) return h.size_image;
  const int64_t height = h.height < 0 ? -int64_t{h.height} : h.height;
  if (h.width <= 0 || start_scan >= height) return 0;
  const uint64_t rows = std::min<uint64_t>(scan_lines, static_cast<uint64_t>(height - start_scan));
  const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bit_count + 31) / 32 * 4;
  return rows > kMostBits || stride > kMostBits || rows * stride > kMostBits ? kMostBits + 1 : rows * stride;
}

// A device context to draw into, with its surface (guarded) or DIB section.
class Target {
 public:
  explicit Target(FuzzInput& control) {
    const LONG w = 32 - control.byte() % 32, h = 32 - control.byte() % 32;
    const uint32_t kind = control.pick(std::size(kDisplayFormats) + 7);
    const bool top_down = control.flag();
    if (kind < std::size(kDisplayFormats)) {
      const Format& format = kDisplayFormats[kind];
      guarded_ = new GuardedDestination(use_display(format), w, h, format);
      return;
    }
    static constexpr WORD kBits[] = {1, 4, 8, 16, 16, 24, 32};
    const size_t k = kind - std::size(kDisplayFormats);
    struct {
      BITMAPINFOHEADER header;
      DWORD table[256];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = w;
    info.header.biHeight = top_down ? -h : h;
    info.header.biPlanes = 1;
    info.header.biBitCount = kBits[k];
    if (k == 4) {  // 5-6-5 through bit fields
      info.header.biCompression = BI_BITFIELDS;
      info.table[0] = 0xF800, info.table[1] = 0x07E0, info.table[2] = 0x001F;
    }
    for (DWORD i = 0; i < 256 && kBits[k] <= 8; ++i) info.table[i] = 0x010203u * i;
    memory_dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    section_ = CreateDIBSection(memory_dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section_) previous_ = SelectObject(memory_dc_, section_);
  }
  ~Target() {
    if (section_) {
      SelectObject(memory_dc_, previous_);
      DeleteObject(section_);
    }
    if (memory_dc_) DeleteDC(memory_dc_);
    delete guarded_;
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  // Runs `draw` on the DC; on a surface, checks that nothing outside `allowed` changed.
  template <class Draw>
  void draw(const RECT& allowed, const char* call, Draw draw) {
    if (guarded_) {
      if (!guarded_->ready()) return;
      guarded_->arm();
      HDC dc = nullptr;
      if (guarded_->surface()->GetDC(&dc) != DD_OK) return;
      draw(dc);
      guarded_->surface()->ReleaseDC(dc);
      guarded_->check(allowed, call);
    } else if (section_) {
      draw(memory_dc_);
    }
  }

 private:
  GuardedDestination* guarded_ = nullptr;
  HDC memory_dc_ = nullptr;
  HBITMAP section_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

RECT rect_at(int64_t x, int64_t y, int64_t w, int64_t h) {
  auto clamp = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return RECT{clamp(x), clamp(y), clamp(x + std::max<int64_t>(w, 0)), clamp(y + std::max<int64_t>(h, 0))};
}

// A position: mostly near the origin, now and then any edge value.
int position(FuzzInput& control) {
  return control.byte() >= 0xE0 ? control.edgy() : static_cast<int8_t>(control.byte());
}

void set_dib_bits(Target& target, FuzzInput& control, std::vector<uint8_t> bytes) {
  const UINT usage = control.byte() >= 0xF0 ? 2 : control.pick(2);
  const Dib dib = split_dib(std::move(bytes), usage);
  const Header& h = dib.header;
  const int64_t rows = h.height < 0 ? -int64_t{h.height} : h.height;
  const int dest_x = position(control), dest_y = position(control);
  const int src_x = position(control), src_y = position(control);
  const DWORD width = near(control, h.width), height = near(control, rows);
  const UINT start_scan = near(control, 0), scan_lines = near(control, rows);
  const size_t bits_size = bits_bytes(h, start_scan, scan_lines);
  if (bits_size > kMostBits) return;
  // The scan lines asked for, in a block of their size: bytes the DIB lacks read as zero.
  std::vector<uint8_t> bits(dib.bits.begin(), dib.bits.begin() + static_cast<ptrdiff_t>(std::min(bits_size, dib.bits.size())));
  bits.resize(std::max<size_t>(bits_size, 1));
  const RECT allowed = rect_at(dest_x, dest_y, width, height);
  target.draw(allowed, "SetDIBitsToDevice", [&](HDC dc) {
    SetDIBitsToDevice(dc, dest_x, dest_y, width, height, src_x, src_y, start_scan, scan_lines,
                      bits.data(), reinterpret_cast<const BITMAPINFO*>(dib.info.data()), usage);
  });
  // The same with the sizes known: the header and table cut short now and then, and the
  // bits being what the input holds.
  const uint8_t cut_byte = control.byte();
  const size_t cut = cut_byte < 0xC0 ? dib.info.size() : std::min<size_t>(dib.info.size(), cut_byte - 0xC0u);
  const std::vector<uint8_t> short_info(dib.info.begin(), dib.info.begin() + static_cast<ptrdiff_t>(cut));
  target.draw(allowed, "set_dib_bits_checked", [&](HDC dc) {
    zp::set_dib_bits_checked(dc, dest_x, dest_y, width, height, src_x, src_y, start_scan, scan_lines,
                             dib.bits.empty() ? nullptr : dib.bits.data(), dib.bits.size(),
                             short_info.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(short_info.data()),
                             short_info.size(), usage);
  });
}

// A DIB section of the DIB's header, filled from its bits, drawn into the target and read
// back through GetDIBits.
void dib_section(Target& target, FuzzInput& control, std::vector<uint8_t> bytes) {
  const UINT usage = control.pick(2);
  const Dib dib = split_dib(std::move(bytes), usage);
  // A section GDI may well make but that takes more than a few megabytes: slow, no new paths.
  const int64_t rows = dib.header.height < 0 ? -int64_t{dib.header.height} : dib.header.height;
  if (bits_bytes(dib.header, 0, static_cast<UINT>(std::min<int64_t>(rows, UINT32_MAX))) > kMostBits) return;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP section = CreateDIBSection(memory, reinterpret_cast<const BITMAPINFO*>(dib.info.data()), usage, &bits,
                                     nullptr, 0);
  if (!section) {
    if (bits) fail("a refused DIB section handed out bits", "CreateDIBSection");
    DeleteDC(memory);
    return;
  }
  DIBSECTION described{};
  if (GetObjectA(section, sizeof described, &described) != sizeof described || !bits)
    fail("a DIB section that does not describe itself", "GetObjectA");
  const size_t size = static_cast<size_t>(described.dsBm.bmWidthBytes) * static_cast<size_t>(described.dsBm.bmHeight);
  std::copy(dib.bits.begin(), dib.bits.begin() + static_cast<ptrdiff_t>(std::min(size, dib.bits.size())),
            static_cast<uint8_t*>(bits));
  HGDIOBJ previous = SelectObject(memory, section);
  const int x = position(control), y = position(control), sx = position(control), sy = position(control);
  const int w = static_cast<int>(near(control, described.dsBm.bmWidth));
  const int h = static_cast<int>(near(control, described.dsBm.bmHeight));
  target.draw(rect_at(x, y, w, h), "BitBlt", [&](HDC dc) { BitBlt(dc, x, y, w, h, memory, sx, sy, SRCCOPY); });
  SelectObject(memory, previous);

  // Read back as 24 and 32-bit DIBs, each into a block of exactly the rows asked for.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD table[256];
  } request{};
  for (WORD bpp : {WORD{24}, WORD{32}}) {
    request.header = BITMAPINFOHEADER{};
    request.header.biSize = sizeof request.header;
    request.header.biBitCount = bpp;
    if (GetDIBits(memory, section, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS) == 0)
      continue;
    const UINT start = near(control, 0);
    const UINT lines = near(control, described.dsBm.bmHeight);
    const int64_t rows = std::clamp<int64_t>(int64_t{described.dsBm.bmHeight} - start, 0, lines);
    const size_t stride = (static_cast<size_t>(described.dsBm.bmWidth) * bpp + 31) / 32 * 4;
    std::vector<uint8_t> out(std::max<size_t>(stride * static_cast<size_t>(rows), 1));
    if (control.flag()) request.header.biHeight = -request.header.biHeight;
    request.header.biBitCount = bpp;
    request.header.biCompression = BI_RGB;
    GetDIBits(memory, section, start, lines, out.data(), reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS);
  }
  DeleteObject(section);
  DeleteDC(memory);
}

// A device-dependent bitmap of the DIB's size from its bits (rows padded to 2 bytes),
// drawn into the target; then single pixels read and written.
void bitmap_and_pixels(Target& target, FuzzInput& control, std::vector<uint8_t> bytes) {
  const Dib dib = split_dib(std::move(bytes), DIB_RGB_COLORS);
  const int w = dib.header.width, h = dib.header.height;
  const UINT planes = dib.header.planes;
  const UINT bpp = dib.header.bit_count;
  // GDI makes the bitmap in the next bit count it has (3 bits per pixel are stored as 4),
  // and reads the caller's rows in that count.
  const UINT stored_bpp = bpp <= 1 ? 1 : bpp <= 4 ? 4 : bpp <= 8 ? 8 : bpp <= 16 ? 16 : bpp <= 24 ? 24 : 32;
  const int64_t row = (int64_t{std::clamp(w, 0, 1 << 16)} * stored_bpp + 15) / 16 * 2;
  const int64_t size = row * std::clamp(h, 0, 1 << 16);
  if (size > static_cast<int64_t>(kMostBits)) return;
  std::vector<uint8_t> bits = dib.bits;
  bits.resize(std::max<size_t>(static_cast<size_t>(size), 1));
  HBITMAP bitmap = CreateBitmap(w, h, planes, bpp, control.flag() ? nullptr : bits.data());
  if (bitmap) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const int x = position(control), y = position(control), sx = position(control), sy = position(control);
    const int bw = static_cast<int>(near(control, w)), bh = static_cast<int>(near(control, h));
    target.draw(rect_at(x, y, bw, bh), "BitBlt of CreateBitmap", [&](HDC dc) {
      BitBlt(dc, x, y, bw, bh, memory, sx, sy, SRCCOPY);
    });
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
  }
  const int px = position(control), py = position(control);
  const COLORREF colour = control.u32();
  target.draw(rect_at(px, py, 1, 1), "SetPixel", [&](HDC dc) {
    GetPixel(dc, px, py);
    SetPixel(dc, px, py, colour);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const std::vector<uint8_t> control_bytes = in.bytes(32);
  FuzzInput control(control_bytes.data(), control_bytes.size());
  Target target(control);
  switch (control.pick(3)) {
    case 0: set_dib_bits(target, control, in.rest()); break;
    case 1: dib_section(target, control, in.rest()); break;
    default: bitmap_and_pixels(target, control, in.rest()); break;
  }
  return 0;
}
