#include "window/sdl_presenter.h"

#include <algorithm>
#include <cstring>


namespace zp {
namespace {

// 0x00RRGGBB words: what the row decoder writes, and the window surface format of common
// desktops, so that SDL2's software renderer stretches without converting.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_RGB888;

SDL_Renderer* make_renderer(SDL_Window* window, ZpRenderer choice, bool vsync) {
  const Uint32 pacing = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (choice == ZP_RENDERER_AUTO) {
    if (SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | pacing))
      return gpu;
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | pacing);
}

SDL_Rect sdl_rect(int x, int y, int width, int height) { return SDL_Rect{x, y, width, height}; }

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::create(SDL_Window* window, ZpRenderer renderer,
                                                   bool vsync) {
  SDL_Renderer* made = make_renderer(window, renderer, vsync);
  if (!made) return nullptr;
  return std::unique_ptr<SdlPresenter>(new SdlPresenter(made));
}

SdlPresenter::~SdlPresenter() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

// A texture of the game's size, black, so that parts of the display outside the screen
// memory show black.
bool SdlPresenter::fit_texture(Extent game) {
  if (texture_ && game == game_) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  game_ = {};
  texture_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING,
                               game.width, game.height);
  if (!texture_) return false;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < game.height; ++y) {
      std::memset(static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * pitch, 0,
                  static_cast<size_t>(game.width) * 4);
    }
    SDL_UnlockTexture(texture_);
  }
  game_ = game;
  return true;
}

// Converts `area` of the screen memory into the texture at `origin` (texture pixels).
void SdlPresenter::upload(const PixelMemory& screen, const RECT& area, POINT origin) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  SDL_Rect target = sdl_rect(origin.x, origin.y, width, height);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &target, &pixels, &pitch) != 0) return;
  decoder_.decode(screen, area, static_cast<BYTE*>(pixels), pitch);
  SDL_UnlockTexture(texture_);
}

// Every output pixel is drawn each time (borders black, the rest from the texture), so
// renderers whose back buffer is undefined after a present need no clear.
void SdlPresenter::draw(ZpScaling rule) {
  if (!texture_) return;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  output_ = {width, height};
  viewport_ = fit_display(game_, output_, rule);
  const Viewport& v = viewport_;
  const SDL_Rect borders[4] = {
      sdl_rect(0, 0, width, v.y),                                       // above
      sdl_rect(0, v.y + v.height, width, height - v.y - v.height),      // below
      sdl_rect(0, v.y, v.x, v.height),                                  // left
      sdl_rect(v.x + v.width, v.y, width - v.x - v.width, v.height)};  // right
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (const SDL_Rect& border : borders) {
    if (border.w > 0 && border.h > 0) SDL_RenderFillRect(renderer_, &border);
  }
  const SDL_Rect shown = sdl_rect(v.x, v.y, v.width, v.height);
  SDL_RenderCopy(renderer_, texture_, nullptr, &shown);
  SDL_RenderPresent(renderer_);
}

void SdlPresenter::present(const PixelMemory& screen, const RECT& shown, const RECT& changed,
                           ZpScaling rule) {
  const Extent game{shown.right - shown.left, shown.bottom - shown.top};
  if (game.empty()) return;
  RECT area = changed;
  if (!(game == game_) || !texture_) {
    if (!fit_texture(game)) return;
    // A new texture takes everything of the display that the screen memory has.
    area = RECT{std::max<LONG>(shown.left, 0), std::max<LONG>(shown.top, 0),
                std::min<LONG>(shown.right, screen.width),
                std::min<LONG>(shown.bottom, screen.height)};
  }
  upload(screen, area, POINT{area.left - shown.left, area.top - shown.top});
  draw(rule);
}

void SdlPresenter::redraw(ZpScaling rule) { draw(rule); }

}  // namespace zp
