// Draws a sheet: every panel's backdrop, the picture in it through the library's own call
// for that panel, and the labels.
#pragma once

#include <zoruvu/zoruvu.h>

#include <string>

#include "view/picture_facts.h"
#include "view/sheet_layout.h"

namespace view {

// A surface in the display's format that holds a sheet; released when the holder goes.
class SheetSurface {
 public:
  SheetSurface() = default;
  SheetSurface(const SheetSurface&) = delete;
  SheetSurface& operator=(const SheetSurface&) = delete;
  ~SheetSurface();

  // A new width x height off-screen surface (vek_CreateSurface, system memory).
  bool create(int width, int height, std::string* error);
  IDirectDrawSurface* get() const { return surface_; }

 private:
  IDirectDrawSurface* surface_ = nullptr;
};

// Draws the whole sheet of `picture` into `sheet` (at least layout.width x layout.height,
// in the picture's format). The picture gains the run and weight tables the effect blits
// build on first use; its pixels and edges are not changed. `facts` are the picture's, as
// gathered after its edges were built.
void paint_sheet(IDirectDrawSurface* sheet, tag_vek_Picture* picture, const SheetLayout& layout,
                 const SheetStyle& style, const PictureFacts& facts);

// The parts of paint_sheet, for a program that draws one panel on its own.
void paint_backdrop(IDirectDrawSurface* surface, const RECT& area, Backdrop backdrop,
                    const SheetStyle& style);
void draw_panel(IDirectDrawSurface* surface, tag_vek_Picture* picture, const Panel& panel,
                const SheetLayout& layout, const PictureFacts& facts);

}  // namespace view
