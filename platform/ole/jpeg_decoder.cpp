// JPEG files through libjpeg-turbo, decoded straight into the target's rows as B, G, R, A
// bytes (0xAARRGGBB words). CMYK and YCCK files are converted from CMYK here. A JPEG is
// opaque and its rows come once each, in order, so the target may keep them in the
// display's format.
//
// A file is refused when its data runs out before the last row (or a scan ends before its
// data, or its Huffman data is corrupt): libjpeg would fill what is missing with grey and
// call it a picture. A missing end marker after the last row is accepted.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "ole/decoders.h"

namespace zp::ole {
namespace {

// Memory libjpeg may take for one picture beyond the image itself: what a valid picture of
// the largest surface needs, so that such a picture loads and a damaged file costs no more.
// The most is the whole-image coefficients of a progressive file: 64 coefficients of 2
// bytes for every 8 x 8 block, of up to four components at full resolution, each padded
// to whole units of up to 32 x 32 pixels; then tables and a few rows of samples.
long jpeg_working_memory() {
  const SIZE largest = largest_picture();
  const int64_t coefficients = (int64_t{largest.cx} + 32) * (int64_t{largest.cy} + 32) * 4 * 2;
  const int64_t rest = (int64_t{16} << 20) + int64_t{largest.cx} * 256;
  return static_cast<long>(std::min<int64_t>(coefficients + rest, LONG_MAX));
}

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf exit;
  HRESULT result;
};

[[noreturn]] void stop_decoding(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  const int code = errors->manager.msg_code;
  errors->result = code == JERR_OUT_OF_MEMORY ? E_OUTOFMEMORY : CTL_E_INVALIDPICTURE;
  std::longjmp(errors->exit, 1);
}

// Warnings (level -1) that mean the data is cut short or damaged end the decoding; the
// others, and trace messages, are dropped.
void note_message(j_common_ptr info, int level) {
  if (level >= 0) return;
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE)
    stop_decoding(info);
}

// Each channel is the ink's complement scaled by the black's: Adobe files store the inks
// inverted (255 = no ink), others as they are.
void cmyk_to_bgra(const JSAMPLE* cmyk, JDIMENSION width, bool inverted, uint32_t* out) {
  for (JDIMENSION x = 0; x < width; ++x) {
    uint32_t c = cmyk[4 * x], m = cmyk[4 * x + 1], y = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    const uint32_t r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
    out[x] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

// Locals here are plain data: a longjmp out of libjpeg skips no destructor. `target` lives
// in the caller's frame.
HRESULT decode_into(jpeg_decompress_struct& info, JpegErrors& errors, const BYTE* data,
                    size_t size, DecodeTarget& target) {
  if (setjmp(errors.exit)) return errors.result;
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = jpeg_working_memory();
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  // No marker is kept: comments and application data are skipped unread, whatever length
  // they claim (libjpeg looks at the first bytes of APP0 and APP14 only).
  jpeg_save_markers(&info, JPEG_COM, 0);
  for (int n = 0; n < 16; ++n) jpeg_save_markers(&info, JPEG_APP0 + n, 0);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return CTL_E_INVALIDPICTURE;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_calc_output_dimensions(&info);
  if (const HRESULT made = target.start(info.output_width, info.output_height, true); made != S_OK)
    return made;
  jpeg_start_decompress(&info);
  JSAMPARRAY cmyk_row =
      cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                       info.output_width * 4, 1)
           : nullptr;
  while (info.output_scanline < info.output_height) {
    const LONG y = static_cast<LONG>(info.output_scanline);
    uint32_t* out = target.row(y);
    JSAMPROW row = cmyk ? cmyk_row[0] : reinterpret_cast<JSAMPROW>(out);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return CTL_E_INVALIDPICTURE;
    if (cmyk) cmyk_to_bgra(row, info.output_width, info.saw_Adobe_marker, out);
    target.finish_row(y);
  }
  return S_OK;
}

}  // namespace

HRESULT decode_jpeg(const BYTE* data, size_t size, DecodeTarget& target) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = stop_decoding;
  errors.manager.emit_message = note_message;
  errors.result = CTL_E_INVALIDPICTURE;
  const HRESULT result = decode_into(info, errors, data, size, target);
  // Destroying also abandons a decoding stopped early or never finished.
  jpeg_destroy_decompress(&info);
  return result;
}

}  // namespace zp::ole
