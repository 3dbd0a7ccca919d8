// The fixture of the library's tests: a clean emulated machine and parameter block around
// each test, a DirectDraw object in DxDraw whose display has the asked-for format, surfaces
// of any format, pictures made from a pixel function, and temporary files. Everything made
// here is released, freed or removed at TearDown.
#pragma once

#include <gtest/gtest.h>
#include <zoruvu_platform/control.h>

#include <string>
#include <vector>

#include "support/formats.h"
#include "support/surface_pixels.h"
#include "support/temp_files.h"
#include "zoruvu/blit.h"
#include "zoruvu/globals.h"
#include "zoruvu/loaders.h"
#include "zoruvu/picture.h"

namespace zoruvu_test {

// Puts the parameter block into a known state.
void clear_parameter_block();

class SurfaceTest : public ::testing::Test {
 protected:
  // A fresh machine, a clear parameter block and a 5-6-5 display.
  void SetUp() override;
  void TearDown() override;

  // A DirectDraw object in DxDraw on a desktop of the given format; loaded pictures take
  // this format. Fails the test when the display is in another.
  void open_display(const Format& f);
  // Releases the DirectDraw object; DxDraw is null afterwards.
  void close_display();

  // An off-screen system-memory surface of the given format, zero-filled (or filled from
  // `at`), released at TearDown. Fails the test when it is made in another format.
  IDirectDrawSurface* make_surface(int w, int h, const Format& f);
  IDirectDrawSurface* make_surface(int w, int h, const Format& f, const PixelAt& at);

  // A picture as a loader makes it, over a new surface filled from `at`, freed at TearDown;
  // the second form keys it on `key`.
  tag_vek_Picture* make_picture(int w, int h, const Format& f, const PixelAt& at);
  tag_vek_Picture* make_picture(int w, int h, const Format& f, const PixelAt& at, DWORD key);

  // A picture keyed on `key`, stored in Picture for the blits.
  tag_vek_Picture* source_picture(int w, int h, const Format& f, const PixelAt& at, DWORD key);
  // A destination filled with one pixel value, stored in DescSurface.
  IDirectDrawSurface* destination_surface(int w, int h, const Format& f, uint32_t background);

  // Takes a picture a loader made (or a surface the library made), to be freed (or
  // released) at TearDown; null passes through. Its surface must be in the format of the
  // display open_display made: surfaces made without a format of their own take the
  // desktop's at the moment they are made, whichever DirectDraw object makes them, so a
  // desktop changed since would draw the test in another format.
  tag_vek_Picture* keep(tag_vek_Picture* picture);
  IDirectDrawSurface* keep(IDirectDrawSurface* surface);
  // Frees a picture of this fixture now.
  void free_picture(tag_vek_Picture*& picture);

  IDirectDraw* dd_ = nullptr;
  const Format* display_format_ = nullptr;  // the open display's format, or null
  TempFiles files_;

 private:
  std::vector<IDirectDrawSurface*> surfaces_;
  std::vector<tag_vek_Picture*> pictures_;
};

}  // namespace zoruvu_test
