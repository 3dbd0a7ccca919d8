// zoruvu-view FILE: the facts it prints, as the user reads them, for pictures made in the
// test and loaded at each depth, and why a file did not load.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "support/gif_builder.h"
#include "view/last_error_text.h"
#include "view/view_fixture.h"

namespace view_test {
namespace {

// The line of the report that starts (after its indent) with `start`; empty when none.
std::string report_line(const std::string& report, const std::string& start) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    const size_t text = line.find_first_not_of(' ');
    if (text != std::string::npos && line.compare(text, start.size(), start) == 0) return line;
  }
  return {};
}

// The count of the coverage histogram's row for `range` ("96-127", "256"); -1 without one.
int histogram_count(const std::string& report, const std::string& range) {
  const std::string line = report_line(report, range + " ");
  if (line.empty()) return -1;
  std::istringstream fields(line);
  std::string name;
  int count = -1;
  fields >> name >> count;
  return count;
}

class InspectTest : public ViewTest, public ::testing::WithParamInterface<Depth> {
 protected:
  ToolRun inspect(const std::string& file, std::vector<std::string> options = {}) {
    options.insert(options.begin(), {file, "--bits", GetParam().name});
    return run_tool(options);
  }
  bool sixteen() const {
    return GetParam().depth == view::DisplayDepth::k16 ||
           GetParam().depth == view::DisplayDepth::k16Rgb555;
  }
  TempFolder folder_;
};

TEST_P(InspectTest, KeyOpaquePixelsRunsAndHoles) {
  const std::string file = folder_.write(
      "sprite.bmp",
      bitmap_file({{"......", ".##.#.", ".#.##.", ".####.", "......"}, standard_colours()}));
  const ToolRun run = inspect(file);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(report_line(run.out, "format:"), "  format: bitmap, loaded by vek_LoadBitmap");
  EXPECT_EQ(report_line(run.out, "size:"), "  size: 6 x 5");
  // Magenta, 0x00FF00FF as a COLORREF, in each pixel format.
  const char* key = GetParam().depth == view::DisplayDepth::k16         ? "0xF81F"
                    : GetParam().depth == view::DisplayDepth::k16Rgb555 ? "0x7C1F"
                                                                        : "0xFF00FF";
  EXPECT_EQ(report_line(run.out, "colour key:"),
            std::string("  colour key: pixel ") + key +
                ", COLORREF 0x00FF00FF (#FF00FF), the top-left pixel");
  EXPECT_EQ(report_line(run.out, "opaque:"), "  opaque: 10 pixel(s) in 5 run(s)");
  EXPECT_EQ(report_line(run.out, "holes:"),
            "  holes: 1, 1 key-coloured pixel(s) enclosed by opaque ones; the first at (2, 2), "
            "its hole within {2, 2, 3, 3}");
  EXPECT_EQ(report_line(run.out, "edges:"), "  edges: 0 edge point(s)");
}

// Coverage from a mask file: at 24 and 32 bits a mask value a gives Alpha 256 - a; at 16 bits
// the value passes through the green channel first and, but for 85 and 170 at 5-6-5, loses
// one: 128 and 64 land in the bins below.
TEST_P(InspectTest, CoverageHistogramOfAMaskFile) {
  const std::vector<std::string> rows = {"ooooo", "oabco", "oddeo", "ooooo"};
  const std::string picture = folder_.write(
      "lamp.bmp", bitmap_file({{"#####", "#####", "#####", "#####"}, standard_colours()}));
  const std::string mask = folder_.write(
      "lamp_mask.gif",
      mask_file(rows, {{'o', 255}, {'a', 128}, {'b', 64}, {'c', 170}, {'d', 0}, {'e', 255}}));
  const ToolRun run = inspect(picture, {"--mask", mask});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(report_line(run.out, "edges:"), "  edges: EdgingAlpha(" + mask + "): 3 edge point(s)");
  EXPECT_EQ(report_line(run.out, "mask:"), "  mask: 5 x 4, the picture's size");
  // After the mask the key is 0 (black): the builders set it.
  EXPECT_NE(report_line(run.out, "colour key:").find("pixel 0x0000"), std::string::npos);
  const bool rgb555 = GetParam().depth == view::DisplayDepth::k16Rgb555;
  struct Bin {
    const char* range;
    int at_16, at_555, at_32;
  };
  for (const Bin& bin : {Bin{"32-63", 1, 1, 0}, Bin{"64-95", 0, 0, 1}, Bin{"96-127", 1, 1, 0},
                         Bin{"128-159", 0, 0, 1}, Bin{"160-191", 1, 1, 1}, Bin{"256", 0, 0, 0}}) {
    const int expected = !sixteen() ? bin.at_32 : rgb555 ? bin.at_555 : bin.at_16;
    EXPECT_EQ(histogram_count(run.out, bin.range), expected) << bin.range;
  }
  // 170 keeps its value at 5-6-5 and loses one at 5-5-5: both stay in 160-191.
}

TEST_P(InspectTest, MaskOfAnotherSizeAndMaskThatCannotBeRead) {
  const std::string picture =
      folder_.write("crate.bmp", bitmap_file({{"######", "######", "######"}, standard_colours()}));
  const std::string small =
      folder_.write("small.gif", mask_file({"aaaaa", "aaaaa", "aaaaa"}, {{'a', 100}}));
  ToolRun run = inspect(picture, {"--mask", small});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(report_line(run.out, "mask:"), "  mask: 5 x 3, NOT the picture's size (6 x 3)");

  const std::string missing = folder_.file("missing_mask.gif");
  run = inspect(picture, {"--mask", missing});
  EXPECT_EQ(run.status, 1);
  const std::string not_found =
      "the file cannot be read; last error 2: " + view::last_error_text(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(report_line(run.out, "edges:"), "  edges: EdgingAlpha(" + missing + "): EdgingAlpha(" +
                                                missing + ") returned 0: " + not_found);
  EXPECT_EQ(report_line(run.out, "mask:"), "  mask: cannot be loaded: " + not_found);
}

TEST_P(InspectTest, LargerThanTheLargestSurface) {
  const std::string picture =
      folder_.write("wide.bmp", bitmap_file({{"######", "######", "######"}, standard_colours()}));
  EXPECT_EQ(report_line(inspect(picture, {"--largest", "5x8"}).out, "size:"),
            "  size: 6 x 3, larger than the display's largest surface (5 x 8)");
  EXPECT_EQ(report_line(inspect(picture, {"--largest", "6x3"}).out, "size:"), "  size: 6 x 3");
}

// A picture too tall for any sheet the display makes: the facts, then why no sheet.
TEST_P(InspectTest, NoSheetForAPictureNoSurfaceHolds) {
  Art tall{std::vector<std::string>(16380, "#"), standard_colours()};
  const std::string picture = folder_.write("pole.bmp", bitmap_file(tall));
  const ToolRun run = inspect(picture, {"--out", folder_.file("pole.png")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(report_line(run.out, "size:"),
            "  size: 1 x 16380, larger than the display's largest "
            "surface (8192 x 8192)");
  EXPECT_NE(run.err.find(": no surface of "), std::string::npos) << run.err;
  EXPECT_EQ(report_line(run.out, "sheet:"), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, InspectTest, ::testing::ValuesIn(kDepths), DepthName());

// "; last error N: " and the words for N, for the last error a report line names.
std::string last_error_words(const std::string& line) {
  const size_t at = line.find("; last error ");
  if (at == std::string::npos) return "(no last error)";
  const unsigned long code = std::stoul(line.substr(at + 13));
  return "; last error " + std::to_string(code) + ": " +
         view::last_error_text(static_cast<DWORD>(code));
}

// Each loader by the file's first bytes, and the reason when none makes a picture.
TEST_F(ViewTest, LoaderByFirstBytesAndWhyALoadFailed) {
  TempFolder folder;
  const std::vector<uint8_t> bitmap = bitmap_file({{"..", "##"}, standard_colours()});
  const std::vector<uint8_t> gif = gif_test::GifWriter(2, 2, gif_test::green_palette())
                                       .image(2, 2, {0, 1, 2, 3})
                                       .trailer()
                                       .data();
  const auto prefixed = [](const char* prefix, std::vector<uint8_t> bytes) {
    bytes.insert(bytes.begin(), prefix, prefix + 3);
    return bytes;
  };
  std::vector<uint8_t> truncated_bitmap(bitmap.begin(), bitmap.begin() + 60);
  std::vector<uint8_t> gif_without_image(gif.begin(), gif.begin() + 13 + 768);
  gif_without_image.push_back(0x3B);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int status;
    const char* line;  // the second line of the report, or the only one on failure
  };
  const Case cases[] = {
      {"a.bmp", bitmap, 0, "  format: bitmap, loaded by vek_LoadBitmap"},
      {"a.gif", gif, 0, "  format: GIF, loaded by vek_LoadGif"},
      {"a.qex", prefixed("QEX", gif), 0, "  format: GIF behind QEX, loaded by vek_LoadQEXGif"},
      {"b.qex", prefixed("QEX", bitmap), 0,
       "  format: bitmap behind QEX, loaded by vek_LoadPicture"},
      {"named.gif", bitmap, 0, "  format: bitmap, loaded by vek_LoadBitmap"},
      {"short.bmp", truncated_bitmap, 1,
       ": cannot load: vek_LoadBitmap made no image of it (bitmap)"},
      {"empty.gif", gif_without_image, 1, ": cannot load: vek_LoadGif made no image of it (GIF)"},
      {"notes.txt",
       {'h', 'e', 'l', 'l', 'o'},
       1,
       ": cannot load: vek_LoadPicture made no image of it (not a known image format)"},
      {"nothing.png",
       {},
       1,
       ": cannot load: vek_LoadPicture made no image of it (not a known image format)"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.write(c.name, c.bytes);
    const ToolRun run = run_tool({path});
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out << run.err;
    std::istringstream lines(run.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    if (c.status == 0) {
      EXPECT_EQ(second, c.line) << c.name;
      continue;
    }
    // What the library gave, then whatever last error the loader left, in words.
    EXPECT_EQ(first.substr(path.size(), std::strlen(c.line)), c.line) << c.name;
    EXPECT_EQ(first.substr(path.size() + std::strlen(c.line)), last_error_words(first)) << c.name;
  }
  const ToolRun missing = run_tool({folder.file("none.bmp")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find(": cannot load: the file cannot be read; last error 2: " +
                             view::last_error_text(ERROR_FILE_NOT_FOUND)),
            std::string::npos)
      << missing.out;
}

}  // namespace
}  // namespace view_test
