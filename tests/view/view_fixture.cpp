/*
 * Turns character drawings into bitmap and GIF bytes, runs the tool with its output caught in
 * strings, and decodes 24-bit bitmaps to 0x00RRGGBB pixels. The builders touch no disk: the caller
 * writes their bytes where a loader can read them. ViewTest does the same cleanup before and after
 * a test, library first and platform second, so that state left by one test does not reach the
 * next.
 */
#include "view/view_fixture.h"

#include <zoruvu/zoruvu.h>
#include <zoruvu_platform/control.h>

#include <cstring>
#include <sstream>

#include "support/bmp_builder.h"
#include "support/gif_builder.h"
#include "support/temp_files.h"
#include "view/view_commands.h"

namespace view_test {

void ViewTest::SetUp() {
  vek_DxDrawCleanup();
  zp_reset();
}

void ViewTest::TearDown() {
  vek_DxDrawCleanup();
  zp_reset();
}

std::map<char, uint32_t> standard_colours() {
  return {{'.', 0xFF00FF}, {'#', 0x801010}, {'w', 0xFFFFFF},
          {'n', 0xF800FF}, {'k', 0x000000}, {'g', 0x20A040}};
}

std::vector<uint8_t> bitmap_file(const Art& art) {
  std::vector<std::vector<uint32_t>> rows(art.height(), std::vector<uint32_t>(art.width()));
  for (int y = 0; y < art.height(); ++y) {
    for (int x = 0; x < art.width(); ++x) rows[y][x] = art.at(x, y);
  }
  return bmp_test::make_bmp(art.width(), art.height(), 24, rows);
}

std::vector<uint8_t> mask_file(const std::vector<std::string>& rows,
                               const std::map<char, uint8_t>& coverage) {
  // The first row sets the width, so there must be a row and all must be equally long. A character
  // missing from coverage makes at() throw.
  const int width = static_cast<int>(rows[0].size());
  const int height = static_cast<int>(rows.size());
  gif_test::Bytes indices;
  for (const std::string& row : rows) {
    for (char c : row) indices.push_back(coverage.at(c));
  }
  return gif_test::GifWriter(width, height, gif_test::green_palette())
      .image(width, height, indices)
      .trailer()
      .data();
}

ToolRun run_tool(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  ToolRun run;
  run.status = view::run_view(arguments, {out, err, false});
  run.out = out.str();
  run.err = err.str();
  return run;
}

RgbImage read_bitmap24(const std::string& path) {
  const std::vector<uint8_t> file = zoruvu_test::read_file(path);
  RgbImage result;
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return result;
  int32_t width, height;
  uint16_t bits;
  uint32_t offset;
  std::memcpy(&offset, &file[10], 4);
  std::memcpy(&width, &file[18], 4);
  std::memcpy(&height, &file[22], 4);
  std::memcpy(&bits, &file[28], 2);
  // Rows are padded to a multiple of 4 bytes: 19 pixels take 57 bytes, stored as 60.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  if (bits != 24 || width <= 0 || height <= 0 || offset + stride * height > file.size()) {
    return result;
  }
  result.width = width;
  result.height = height;
  for (int y = 0; y < height; ++y) {
    // The file's last row is the picture's top one, and a pixel's bytes run blue, green, red.
    const uint8_t* row = &file[offset + stride * (height - 1 - y)];
    for (int x = 0; x < width; ++x) {
      result.pixels.push_back(uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 |
                              row[3 * x]);
    }
  }
  return result;
}

}  // namespace view_test
