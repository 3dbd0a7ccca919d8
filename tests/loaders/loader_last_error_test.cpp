// GetLastError after a loader failure names its cause, and FormatMessageA gives its text;
// the loaders' results stay what they are.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/bmp_builder.h"
#include "support/gif_builder.h"
#include "support/surface_fixture.h"
#include "zoruvu/gif.h"
#include "zoruvu/ole_picture.h"

namespace {

using namespace zoruvu_test;
using bmp_test::make_bmp;
using bmp_test::put32;
using gif_test::GifWriter;

// Turns an error code into the text the system gives for it. FormatMessageA returns the number of
// characters it wrote, or 0 on failure, so a code without a message comes back as "(no text)" and
// fails the comparison visibly.
std::string system_text(DWORD code) {
  char text[256];
  // The inserts flag matters because no arguments are passed: a message with a %1 in it is then
  // copied as it stands.
  const DWORD count = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, text, sizeof text, nullptr);
  // Built from the count, so the closing "\r\n" stays; the expected texts below carry it too.
  return count ? std::string(text, count) : "(no text)";
}

std::vector<uint8_t> small_bmp() { return make_bmp(2, 2, 24, {{1, 2}, {3, 4}}); }

std::vector<uint8_t> small_gif() {
  return GifWriter(2, 2, {0, 0, 0, 255, 255, 255}).image(2, 2, {0, 1, 1, 0}, 2).trailer().data();
}

// A GIF whose screen and image claim far more pixels than a surface holds.
std::vector<uint8_t> huge_gif() {
  // Only two indices are coded for the 40000 pixels claimed, which keeps the file tiny; the test
  // expects the width to be reported, not the short data.
  return GifWriter(20000, 2, {0, 0, 0, 255, 255, 255}).image(20000, 2, {0, 1}, 2).trailer().data();
}

// How a failed load shows itself to the caller: kNull is a null pointer, kEmpty a picture whose
// Surface is null.
enum class Result { kNull, kEmpty };

class LoaderLastErrorTest : public SurfaceTest {};

TEST_F(LoaderLastErrorTest, EachFailureNamesItsCause) {
  const std::string bmp = files_.write(small_bmp(), ".bmp");
  const std::string gif = files_.write(small_gif(), ".gif");
  const std::string text = files_.write({'h', 'e', 'l', 'l', 'o', '\n'}, ".txt");
  std::vector<uint8_t> damaged = small_bmp();
  // Offset 14 lies just past the bitmap file header, so the signature stays intact and the
  // expected error is ERROR_INVALID_DATA, not ERROR_BAD_FORMAT.
  put32(damaged, 14, 99);  // a header size no bitmap has
  const std::string broken_bmp = files_.write(damaged, ".bmp");
  std::vector<uint8_t> truncated = small_gif();
  // The cut takes the trailer and reaches back into the image data, while the GIF signature at the
  // front survives.
  truncated.resize(truncated.size() - 6);
  const std::string short_gif = files_.write(truncated, ".gif");
  const std::string huge = files_.write(huge_gif(), ".gif");
  const std::string wide_bmp = files_.write(make_bmp(20000, 1, 8, {std::vector<uint32_t>(20000, 0)},
                                                     {0x000000, 0xFFFFFF}),
                                            ".bmp");
  const std::string missing = files_.path(".bmp");

  struct Case {
    const char* what;
    // A callable, not a finished picture, so that the load and any setup it needs run inside the
    // loop, after the last error is cleared.
    std::function<tag_vek_Picture*()> load;
    Result result;
    DWORD error;
    const char* text;
  };
  // Order matters: the video memory case changes the display configuration and does not put it
  // back, so a case placed after it runs with that setting.
  const Case cases[] = {
      {"a missing file", [&] { return vek_LoadBitmap(missing.c_str(), 0); }, Result::kEmpty,
       ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {"a missing GIF behind the prefix", [&] { return vek_LoadQEXGif(missing.c_str(), 0); },
       Result::kNull, ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {"a GIF given to the bitmap loader", [&] { return vek_LoadBitmap(gif.c_str(), 0); },
       Result::kEmpty, ERROR_BAD_FORMAT,
       "An attempt was made to load a program with an incorrect format.\r\n"},
      {"a bitmap given to the GIF loader", [&] { return vek_LoadGif(bmp.c_str(), 0); },
       Result::kEmpty, ERROR_BAD_FORMAT,
       "An attempt was made to load a program with an incorrect format.\r\n"},
      {"a bitmap with a damaged header", [&] { return vek_LoadBitmap(broken_bmp.c_str(), 0); },
       Result::kEmpty, ERROR_INVALID_DATA, "The data is invalid.\r\n"},
      {"a GIF cut short", [&] { return vek_LoadGif(short_gif.c_str(), 0); }, Result::kEmpty,
       ERROR_INVALID_DATA, "The data is invalid.\r\n"},
      {"a GIF larger than any surface", [&] { return vek_LoadGif(huge.c_str(), 0); },
       Result::kEmpty, static_cast<DWORD>(DDERR_TOOBIGWIDTH),
       "The width asked for is larger than the display makes surfaces.\r\n"},
      {"a bitmap larger than any surface", [&] { return vek_LoadBitmap(wide_bmp.c_str(), 0); },
       Result::kEmpty, static_cast<DWORD>(DDERR_TOOBIGWIDTH),
       "The width asked for is larger than the display makes surfaces.\r\n"},
      {"no picture in the file", [&] { return vek_LoadPicture(text.c_str(), 0); }, Result::kEmpty,
       static_cast<DWORD>(CTL_E_INVALIDPICTURE),
       "The data is not a picture the picture loader reads.\r\n"},
      {"video memory too short",
       [&] {
         // The current configuration is read first so that only video_memory differs when it is
         // set again.
         ZpDisplayConfig config;
         zp_get_display_config(&config);
         config.video_memory = 4;
         zp_set_display_config(&config);
         return vek_LoadBitmap(bmp.c_str(), DDSCAPS_VIDEOMEMORY);
       },
       Result::kEmpty, static_cast<DWORD>(DDERR_OUTOFVIDEOMEMORY),
       "There is not enough video memory for the surface.\r\n"},
      {"GetDC refused", [&] {
         // Armed right before its own load, so no earlier case can use up the failure.
         zp_fail_next(ZP_OP_GET_DC, 0, 1);
         return vek_LoadGif(gif.c_str(), 0);
       },
       Result::kEmpty, static_cast<DWORD>(DDERR_SURFACEBUSY),
       "The surface is locked, or its device context is out.\r\n"},
  };
  for (const Case& c : cases) {
    // Neighbouring cases can expect the same code; without this reset, a loader that set nothing
    // could pass on the value left by the one before.
    SetLastError(0);
    tag_vek_Picture* picture = keep(c.load());
    if (c.result == Result::kNull) {
      EXPECT_EQ(picture, nullptr) << c.what;
    } else {
      // Must be an ASSERT, since the next line dereferences the picture; a null here ends the
      // whole test.
      ASSERT_NE(picture, nullptr) << c.what;
      EXPECT_EQ(picture->Surface, nullptr) << c.what;
    }
    // The code is checked before its text because FormatMessageA sets the last error itself when
    // it fails.
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    EXPECT_EQ(system_text(GetLastError()), c.text) << c.what;
  }
}

TEST_F(LoaderLastErrorTest, LoadingBeforeAModeIsSetSaysTheDisplayIsNotReady) {
  const std::string bmp = files_.write(small_bmp(), ".bmp");
  const std::string gif = files_.write(small_gif(), ".gif");
  // Both files are valid, so the closed display is the only reason left for the loads to fail.
  close_display();
  const std::function<tag_vek_Picture*()> loads[] = {
      [&] { return vek_LoadBitmap(bmp.c_str(), 0); },
      [&] { return vek_LoadGif(gif.c_str(), 0); },
      [&] { return vek_LoadQEXGif(gif.c_str(), 0); },
      [&] { return vek_LoadPicture(bmp.c_str(), 0); },
      [&] {
        // Held in a local so that pointer and size describe one buffer, alive until the call
        // returns.
        const auto data = small_gif();
        return GifDataToPicture(data.data(), static_cast<DWORD>(data.size()), 0);
      },
  };
  for (const auto& load : loads) {
    SetLastError(0);
    // Null even from the loaders that answer a bad file with an empty picture in the test above.
    EXPECT_EQ(keep(load()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
    EXPECT_EQ(system_text(GetLastError()), "The device is not ready.\r\n");
  }
}

TEST_F(LoaderLastErrorTest, SuccessfulLoadsKeepTheirPictures) {
  const std::string bmp = files_.write(small_bmp(), ".bmp");
  const std::string gif = files_.write(small_gif(), ".gif");
  // All three loads finish while the list is built, so the pictures exist side by side before the
  // first check.
  for (tag_vek_Picture* picture : {keep(vek_LoadBitmap(bmp.c_str(), 0)),
                                   keep(vek_LoadGif(gif.c_str(), 0)),
                                   keep(vek_LoadPicture(gif.c_str(), 0))}) {
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->Surface, nullptr);
  }
}

}  // namespace
