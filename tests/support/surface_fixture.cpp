/*
 * Builds a display, surfaces and pictures on the emulated machine for a test and takes them down
 * afterwards. open_display puts one DirectDraw object in both dd_ and DxDraw, and make_surface
 * creates on dd_, so a display has to be open first. Ownership runs through two lists: a bare
 * surface is held by surfaces_, and once make_picture wraps it, the picture in pictures_ holds it
 * instead.
 */
#include "support/surface_fixture.h"

#include <algorithm>
#include <cstring>

namespace zoruvu_test {

void clear_parameter_block() {
  DescSurface = nullptr;
  DX = DY = 0;
  Param1 = Param2 = Param3 = Param4 = Param5 = Param6 = 0;
  Picture = nullptr;
}

void SurfaceTest::SetUp() {
  zp_reset();
  clear_parameter_block();
  open_display(kRgb565);
}

void SurfaceTest::TearDown() {
  // The globals are cleared first so that none still points at a picture or surface freed below.
  // Pictures and surfaces then go before the DirectDraw object they were made with.
  clear_parameter_block();
  for (tag_vek_Picture* p : pictures_) vek_FreePicture(&p);
  pictures_.clear();
  for (IDirectDrawSurface* s : surfaces_) s->Release();
  surfaces_.clear();
  close_display();
  files_.remove_all();
  zp_reset();
}

void SurfaceTest::open_display(const Format& f) {
  close_display();
  ZpDisplayConfig config;
  // The current settings are read first, so that only the depth and the 16-bit layout change. They
  // are set before DirectDrawCreate, and GetDisplayMode below checks that they took effect.
  zp_get_display_config(&config);
  config.desktop_depth = f.bits;
  config.rgb555 = f.is_16bit_555();
  zp_set_display_config(&config);
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
  ASSERT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  DxDraw = dd_;
  // Only the address is kept, so f must outlive the open display.
  display_format_ = &f;
  DDSURFACEDESC mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dwSize = sizeof mode;
  ASSERT_EQ(dd_->GetDisplayMode(&mode), DD_OK);
  EXPECT_TRUE(pixel_format_is(mode.ddpfPixelFormat, f)) << "the display";
}

void SurfaceTest::close_display() {
  // With no format recorded, keep skips its format check until a display is opened again.
  display_format_ = nullptr;
  DxDraw = nullptr;
  if (dd_) dd_->Release();
  dd_ = nullptr;
}

IDirectDrawSurface* SurfaceTest::make_surface(int w, int h, const Format& f) {
  DDSURFACEDESC d = offscreen_desc(w, h, f);
  IDirectDrawSurface* s = nullptr;
  EXPECT_NE(dd_, nullptr) << "no display to make a surface on";
  if (!dd_) return nullptr;
  EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DD_OK) << f.name;
  if (!s) return nullptr;
  surfaces_.push_back(s);
  EXPECT_TRUE(in_format(s, f));
  if (f.bits >= 16) fill(s, [](int, int) { return 0u; });
  return s;
}

IDirectDrawSurface* SurfaceTest::make_surface(int w, int h, const Format& f, const PixelAt& at) {
  IDirectDrawSurface* s = make_surface(w, h, f);
  if (s) fill(s, at);
  return s;
}

tag_vek_Picture* SurfaceTest::make_picture(int w, int h, const Format& f, const PixelAt& at) {
  IDirectDrawSurface* s = make_surface(w, h, f, at);
  // make_surface has just put s at the end of the list. When it failed it added nothing, and
  // popping would drop some other surface from the list.
  if (s) surfaces_.pop_back();  // the picture holds the reference now
  auto* p = new tag_vek_Picture();
  p->Surface = s;
  p->Rect = RECT{0, 0, w, h};
  pictures_.push_back(p);
  return p;
}

tag_vek_Picture* SurfaceTest::make_picture(int w, int h, const Format& f, const PixelAt& at,
                                           DWORD key) {
  tag_vek_Picture* p = make_picture(w, h, f, at);
  if (p->Surface) set_source_key(p->Surface, key);
  return p;
}

tag_vek_Picture* SurfaceTest::source_picture(int w, int h, const Format& f, const PixelAt& at,
                                             DWORD key) {
  Picture = make_picture(w, h, f, at, key);
  return Picture;
}

IDirectDrawSurface* SurfaceTest::destination_surface(int w, int h, const Format& f,
                                                     uint32_t background) {
  DescSurface = make_surface(w, h, f, [=](int, int) { return background; });
  return DescSurface;
}

tag_vek_Picture* SurfaceTest::keep(tag_vek_Picture* picture) {
  if (!picture) return picture;
  pictures_.push_back(picture);
  if (picture->Surface && display_format_)
    EXPECT_TRUE(in_format(picture->Surface, *display_format_)) << "a picture the library made";
  return picture;
}

IDirectDrawSurface* SurfaceTest::keep(IDirectDrawSurface* surface) {
  if (!surface) return surface;
  surfaces_.push_back(surface);
  if (display_format_) EXPECT_TRUE(in_format(surface, *display_format_)) << "a surface the library made";
  return surface;
}

void SurfaceTest::free_picture(tag_vek_Picture*& picture) {
  auto found = std::find(pictures_.begin(), pictures_.end(), picture);
  // Taken off the list before it is freed, or TearDown would free it a second time. A picture that
  // is not listed is freed all the same.
  if (found != pictures_.end()) pictures_.erase(found);
  vek_FreePicture(&picture);
}

}  // namespace zoruvu_test
