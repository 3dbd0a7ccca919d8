// Shows a game's display in an SDL2 window: a renderer (the machine's GPU renderer, or
// SDL2's software one) and a streaming texture of the display's size in 0x00RRGGBB pixels.
// A present converts only the changed part of the screen memory into the texture, then
// draws the texture scaled into the window by the scaling rule, nearest-sampled, on black
// borders.
#pragma once

#include <SDL.h>

#include <memory>

#include "gdi/surface_dc.h"
#include "window/display_fit.h"
#include "window/screen_decoder.h"

namespace zp {

class SdlPresenter {
 public:
  // Null when SDL2 gives the window no renderer at all.
  static std::unique_ptr<SdlPresenter> create(SDL_Window* window, ZpRenderer renderer,
                                              bool vsync);
  ~SdlPresenter();
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Shows the display `shown` (a rectangle in screen coordinates; its size is the game's
  // display) of which `changed` (inside `shown`, already cut to the screen memory) has new
  // pixels. A new display size starts from a black texture and uploads all it can.
  void present(const PixelMemory& screen, const RECT& shown, const RECT& changed,
               ZpScaling rule);
  // Draws the last display again: after the window was uncovered or resized.
  void redraw(ZpScaling rule);

  Extent game() const { return game_; }
  Extent output() const { return output_; }
  Viewport viewport() const { return viewport_; }

 private:
  explicit SdlPresenter(SDL_Renderer* renderer) : renderer_(renderer) {}
  bool fit_texture(Extent game);
  void upload(const PixelMemory& screen, const RECT& area, POINT origin);
  void draw(ZpScaling rule);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  ScreenDecoder decoder_;
  Extent game_;
  Extent output_;
  Viewport viewport_;
};

}  // namespace zp
