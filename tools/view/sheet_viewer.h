// The sheet in a real window (the platform's SDL2 window): zoomed by whole steps, moved
// about by the arrow keys or by dragging, with the pointer's pixel in the title.
//
//   + or wheel up      zoom in (up to 16 times)       - or wheel down   zoom out
//   arrow keys, drag   move the view                 Home or 0         whole sheet, 1:1
//   Escape, Q          close
#pragma once

#include <zoruvu/zoruvu.h>

#include <string>

#include "view/pointer_report.h"
#include "view/sheet_layout.h"

namespace view {

class SheetViewer {
 public:
  static constexpr int kMaxZoom = 16;
  static constexpr int kMaxWindowWidth = 1280;
  static constexpr int kMaxWindowHeight = 960;

  SheetViewer(IDirectDrawSurface* sheet, const SheetLayout& layout, const SheetPointer& pointer,
              std::string name);
  SheetViewer(const SheetViewer&) = delete;
  SheetViewer& operator=(const SheetViewer&) = delete;
  ~SheetViewer();

  // Opens the window, `zoom` times the sheet's size up to the largest window, and puts the
  // display mode on it. With `real_window` the window is an SDL2 window on the desktop (an
  // error when the build or the machine cannot show one); without, it stays headless.
  bool open(int zoom, bool real_window, std::string* error);
  // Takes the window's input and shows the view when it changed; false once the window
  // was closed.
  bool step();
  // Steps until the window is closed, waiting for input in between.
  void run();

  HWND window() const { return window_; }
  int zoom() const { return zoom_; }
  POINT origin() const { return origin_; }  // the sheet point at the window's top-left
  const std::string& title() const { return title_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void take(const MSG& message);
  void take_key(WPARAM key);
  void zoom_about(int zoom, POINT client);
  void move_by(int dx, int dy);  // in window pixels
  void keep_in_sheet();
  void show();
  void update_title();

  IDirectDrawSurface* sheet_;
  const SheetLayout& layout_;
  const SheetPointer& pointer_;
  std::string name_;
  HWND window_ = nullptr;
  int width_ = 0;  // the window's client size
  int height_ = 0;
  int zoom_ = 1;
  POINT origin_ = {0, 0};
  POINT client_ = {-1, -1};  // the pointer, in client coordinates; -1 before it came
  bool dragging_ = false;
  POINT drag_from_ = {0, 0};
  bool closed_ = false;
  bool dirty_ = true;
  std::string title_;
};

}  // namespace view
