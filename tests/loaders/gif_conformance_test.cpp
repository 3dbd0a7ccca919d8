// The GIF decoder test suite in the shared test data: the first image of every file
// decodes to the colours of the suite's first expected frame, over the area that image
// covers. Pixels the suite shows transparent (alpha 0, from the GIF's transparency index,
// which this library does not use) are not compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "loaders/gif_stream.h"
#include "support/gif_suite.h"
#include "support/surface_fixture.h"
#include "zoruvu/gif.h"

namespace {

namespace fs = std::filesystem;
using namespace zoruvu_test;

class GifConformanceTest : public SurfaceTest {};

TEST_F(GifConformanceTest, FirstImagesMatchTheSuite) {
  const fs::path dir = fs::path(ZORUVU_TESTDATA_DIR) / "gif";
  if (!fs::exists(dir)) GTEST_SKIP() << "GIF conformance files not found at " << dir;
  open_display(kXrgb8888);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".conf") continue;
    const auto conf = gif_suite::read_conf(entry.path().string());
    const std::string name = entry.path().stem().string();
    // No first frame: the suite expects none (plain text only).
    const std::string first_pixels = gif_suite::first_frame_pixels(conf);
    if (first_pixels.empty()) continue;
    const auto gif = read_file((dir / conf.at("config.input")).string());
    const auto rgba = read_file((dir / first_pixels).string());
    const int canvas_width = std::stoi(conf.at("config.width"));

    zoruvu::GifLayout layout;
    ASSERT_TRUE(zoruvu::find_first_gif_image(gif.data(), gif.size(), &layout)) << name;
    const uint8_t* descriptor = layout.sub_blocks - 1 - 3 * layout.local_count - 9;
    const int left = descriptor[0] | descriptor[1] << 8;
    const int top = descriptor[2] | descriptor[3] << 8;

    tag_vek_Picture* picture =
        GifDataToPicture(gif.data(), static_cast<DWORD>(gif.size()), 0);
    ASSERT_TRUE(picture && picture->Surface) << name;
    int mismatches = 0;
    for (int y = 0; y < layout.height; ++y) {
      for (int x = 0; x < layout.width; ++x) {
        const size_t at = (static_cast<size_t>(top + y) * canvas_width + left + x) * 4;
        if (at + 3 >= rgba.size() || rgba[at + 3] == 0) continue;
        const uint32_t expected = rgba[at] << 16 | rgba[at + 1] << 8 | rgba[at + 2];
        const uint32_t got = pixel(picture->Surface, x, y) & 0xFFFFFF;
        if (got != expected && mismatches++ < 3) {
          ADD_FAILURE() << name << " at " << x << "," << y << ": got " << std::hex << got
                        << ", expected " << expected;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << name;
    vek_FreePicture(&picture);
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

}  // namespace
