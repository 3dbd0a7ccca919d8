// libFuzzer target: a bitmap file through every loader that reads one, at every display
// format, then the picture's scans, a snapshot of it and a reload of the snapshot.
//
// Input: byte 0 chooses the display format (8, 5-6-5, 5-5-5, 24, 32 bits per pixel); bytes
// 1 and 2 are the pixel the colour key is taken from again (signed); bytes 3 to 6 move the
// snapshot's rectangle from the whole picture (left, top, right, bottom, signed); byte 7
// changes the size asked of vek_LoadFromHBitmap (two signed nibbles); the rest is the file.
//
// The loaders: vek_LoadBitmap from a file; vek_BitmapDataToPicture from memory (only for a
// file that holds every byte its header asks for: the call has no size and trusts the
// header); vek_BitmapDataToPicture_Editor from memory with its size; vek_LoadPicture (the
// OLE loader), plainly and behind "QEX"; vek_LoadPicture_Editor; and vek_LoadFromHBitmap
// from a bitmap holding the first picture. Memory is handed over in blocks of exactly its
// size, so AddressSanitizer catches any read beyond it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_display.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "loaders/bitmap_file.h"
#include "picture_checks.h"
#include "support/locked_pixels.h"

namespace {

using namespace fuzz_support;

struct Case {
  const Format* format;
  int key_x, key_y;
  int snapshot[4];
  int hbitmap_dw, hbitmap_dh;
};

// The snapshot of `rect` reloaded: the same size and format and the same colours. A 24-bit
// file holds 24 and 32-bit colours exactly, and 16-bit ones widened so that narrowing them
// again gives each channel back.
void check_reload(IDirectDrawSurface* original, const RECT& rect, const Case& c, const std::string& file) {
  tag_vek_Picture* reloaded = vek_LoadBitmap(file.c_str(), 0);
  if (!reloaded || !reloaded->Surface) fail("the snapshot does not load back", c.format->name);
  check_loaded(*reloaded, *c.format, "reload");
  const SurfaceSize size = size_of(reloaded->Surface);
  if (size.width != rect.right - rect.left || size.height != rect.bottom - rect.top)
    fail("the reloaded snapshot has another size", c.format->name);
  {
    const zoruvu_test::LockedPixels was(original), now(reloaded->Surface);
    if (was.ok() && now.ok()) {
      const uint32_t channels = c.format->rgb_mask();
      bool same = true;
      for (LONG y = 0; y < size.height; ++y)
        for (LONG x = 0; x < size.width; ++x)
          same = same && ((was.get(rect.left + x, rect.top + y) ^ now.get(x, y)) & channels) == 0;
      if (!same) fail("the reloaded snapshot has other colours", c.format->name);
    }
  }
  vek_FreePicture(&reloaded);
}

// Scans, colour keys, a snapshot and its reload on one loaded picture.
void exercise(tag_vek_Picture* picture, const Case& c, const char* loader) {
  if (!picture || !picture->Surface) return;
  check_loaded(*picture, *c.format, loader);
  picture->LineScan();
  check_runs(*picture, *c.format, loader);
  picture->CrystalScan();
  picture->BlackScaleScan();
  picture->MultiplyScan();
  picture->GetRGB(c.key_x, c.key_y);
  picture->SetColorkey(c.key_x, c.key_y);
  picture->ReLineScan();
  check_runs(*picture, *c.format, loader);
  picture->BlackScaleScan();
  picture->MultiplyScan();

  const RECT& whole = picture->Rect;
  RECT rect{whole.left + c.snapshot[0], whole.top + c.snapshot[1], whole.right + c.snapshot[2],
            whole.bottom + c.snapshot[3]};
  const std::string file = temp_path("snapshot.bmp");
  std::remove(file.c_str());
  const HRESULT saved = vek_SurfaceToBitmap(picture->Surface, &rect, file.c_str());
  const bool inside = rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
                      rect.right <= whole.right && rect.bottom <= whole.bottom;
  if (saved == DD_OK && inside && c.format->bits >= 16) check_reload(picture->Surface, rect, c, file);
}

// A GDI bitmap holding the picture's pixels, for vek_LoadFromHBitmap; null when GDI refuses.
HBITMAP bitmap_of(tag_vek_Picture* picture) {
  if (!picture || !picture->Surface) return nullptr;
  HDC dc = nullptr;
  if (picture->Surface->GetDC(&dc) != DD_OK) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(dc, picture->Rect.right, picture->Rect.bottom);
  HDC memory = CreateCompatibleDC(dc);
  if (bitmap && memory) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture->Rect.right, picture->Rect.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
  }
  if (memory) DeleteDC(memory);
  picture->Surface->ReleaseDC(dc);
  return bitmap;
}

void load_all(const std::vector<uint8_t>& file_bytes, const Case& c) {
  const std::string file = temp_path("picture.bmp");
  const std::string qex_file = temp_path("picture.qex");
  if (!write_file(file, file_bytes.data(), file_bytes.size())) return;
  std::vector<uint8_t> qex{'Q', 'E', 'X'};
  qex.insert(qex.end(), file_bytes.begin(), file_bytes.end());
  if (!write_file(qex_file, qex.data(), qex.size())) return;

  tag_vek_Picture* first = vek_LoadBitmap(file.c_str(), 0);
  exercise(first, c, "vek_LoadBitmap");

  zoruvu::BitmapFileView view;
  if (!file_bytes.empty() && zoruvu::read_bitmap_file(file_bytes.data(), file_bytes.size(), &view)) {
    tag_vek_Picture* picture = vek_BitmapDataToPicture(file_bytes.data(), 0);
    exercise(picture, c, "vek_BitmapDataToPicture");
    vek_FreePicture(&picture);
  }

  tag_vek_Picture_Editor* editor = vek_BitmapDataToPicture_Editor(
      file_bytes.empty() ? nullptr : file_bytes.data(), static_cast<DWORD>(file_bytes.size()), 0);
  if (editor && editor->SourceData &&
      (editor->SourceSize != file_bytes.size() ||
       !std::equal(file_bytes.begin(), file_bytes.end(), editor->SourceData)))
    fail("the editor picture's source bytes are not the file's", c.format->name);
  exercise(editor, c, "vek_BitmapDataToPicture_Editor");
  vek_FreePicture_Editor(&editor);

  for (const std::string* path : {&file, &qex_file}) {
    tag_vek_Picture* picture = vek_LoadPicture(path->c_str(), 0);
    exercise(picture, c, "vek_LoadPicture");
    vek_FreePicture(&picture);
  }
  editor = vek_LoadPicture_Editor(file.c_str(), 0);
  exercise(editor, c, "vek_LoadPicture_Editor");
  vek_FreePicture_Editor(&editor);

  if (HBITMAP bitmap = bitmap_of(first)) {
    tag_vek_Picture* picture = vek_LoadFromHBitmap(bitmap, first->Rect.right + c.hbitmap_dw,
                                                   first->Rect.bottom + c.hbitmap_dh, 0, 0);
    exercise(picture, c, "vek_LoadFromHBitmap");
    vek_FreePicture(&picture);
    DeleteObject(bitmap);
  }
  vek_FreePicture(&first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  Case c;
  c.format = &kDisplayFormats[in.pick(std::size(kDisplayFormats))];
  c.key_x = static_cast<int8_t>(in.byte());
  c.key_y = static_cast<int8_t>(in.byte());
  for (int& d : c.snapshot) d = static_cast<int8_t>(in.byte());
  const uint8_t sizes = in.byte();
  c.hbitmap_dw = ((sizes & 0xF) ^ 8) - 8;
  c.hbitmap_dh = ((sizes >> 4) ^ 8) - 8;
  if (!use_display(*c.format)) return 0;
  load_all(in.rest(), c);
  return 0;
}
