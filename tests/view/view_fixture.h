// What the tests of zoruvu-view share: a clean machine for each test, asset folders made
// on the fly from character pictures, the tool run as the command line runs it, and the
// images it writes read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/formats.h"
#include "support/png_reader.h"
#include "support/temp_files.h"
#include "view/display_session.h"

namespace view_test {

// Every test starts and ends with the platform's settings back at their defaults.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

using zoruvu_test::TempFolder;

// A picture drawn in characters, one string per row; `colours` gives each character's
// 0x00RRGGBB colour. The top-left character is the colour key's colour.
struct Art {
  std::vector<std::string> rows;
  std::map<char, uint32_t> colours;

  int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int height() const { return static_cast<int>(rows.size()); }
  uint32_t at(int x, int y) const { return colours.at(rows[y][x]); }
};

// The usual colours: '.' magenta (the key), '#' dark red, 'w' white, 'n' a magenta that
// differs from the key only below the 16-bit channels' precision, 'k' black.
std::map<char, uint32_t> standard_colours();

// A 24-bit bitmap file of the art.
std::vector<uint8_t> bitmap_file(const Art& art);
// A GIF mask file: each character's coverage (0..255) as the green of its palette entry.
std::vector<uint8_t> mask_file(const std::vector<std::string>& rows,
                               const std::map<char, uint8_t>& coverage);

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};
// The tool run with these arguments, as from the command line.
ToolRun run_tool(const std::vector<std::string>& arguments);

using zoruvu_test::read_png;
using zoruvu_test::RgbImage;
// A 24-bit bottom-up bitmap file as vek_SurfaceToBitmap writes it; empty otherwise.
RgbImage read_bitmap24(const std::string& path);

// The depths the tool can set, with their names and the pixel format the display has at
// each, for parameterised tests.
struct Depth {
  const char* name;
  view::DisplayDepth depth;
  zoruvu_test::Format format;
};
inline constexpr Depth kDepths[] = {{"16", view::DisplayDepth::k16, zoruvu_test::kRgb565},
                                    {"16-555", view::DisplayDepth::k16Rgb555, zoruvu_test::kRgb555},
                                    {"24", view::DisplayDepth::k24, zoruvu_test::kRgb888},
                                    {"32", view::DisplayDepth::k32, zoruvu_test::kXrgb8888}};
inline void PrintTo(const Depth& depth, std::ostream* out) { *out << depth.name; }
struct DepthName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param.name;
    for (char& c : name) c = c == '-' ? '_' : c;
    return "bits" + name;
  }
};

}  // namespace view_test
