// Plain, clipped and mirrored blits at 16 and 32 bits: what lands where, what the colour
// key leaves out, and what the blits write back into the parameter block.
#include <string>

#include "display_session.h"
#include "harness.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

// The row tables below depend on these sizes. At (38, 18) the 20 by 10 sprite would reach (58,
// 28), past the 48 by 24 destination, so its right and bottom edges are cut. Changing a size means
// working the tables out again.
constexpr int kDestWidth = 48;
constexpr int kDestHeight = 24;
constexpr int kSpriteWidth = 20;
constexpr int kSpriteHeight = 10;

// Where source pixel (sx, sy) lands: the destination position, or false when nowhere.
using Placement = bool (*)(int sx, int sy, int dx, int dy, int* x, int* y);

// sx and sy count from the corner of the copied rectangle, not of the sprite, because
// expected_copy subtracts from.left and from.top first.
bool straight(int sx, int sy, int dx, int dy, int* x, int* y) {
  *x = dx + sx;
  *y = dy + sy;
  return true;
}

// Source column 0 lands at dx + 19 and column 19 at dx. With dx = -3, columns 17 to 19 land at -1
// to -3 and are cut. The full sprite width is built in, so this placement fits copies of the whole
// sprite, not of a part.
bool mirrored(int sx, int sy, int dx, int dy, int* x, int* y) {
  *x = dx + (kSpriteWidth - 1 - sx);
  *y = dy + sy;
  return true;
}

// The destination after copying `source` rectangle `from` of the sprite, placed by
// `place`, limited to `clip`; keyed copies leave the sprite's key pixels out.
Image expected_copy(const Image& before, const Image& sprite, const RECT& from, const RECT& clip,
                    int dx, int dy, bool keyed, Placement place) {
  Image expected = before;
  // The sprite's top left pixel is the key, even when `from` starts elsewhere.
  const uint32_t key = sprite.at(0, 0);
  for (int sy = from.top; sy < from.bottom; ++sy) {
    for (int sx = from.left; sx < from.right; ++sx) {
      int x, y;
      place(sx - from.left, sy - from.top, dx, dy, &x, &y);
      if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom) continue;
      // The bounds test keeps the write inside the image when a clip rectangle reaches past it.
      if (!expected.contains(x, y) || (keyed && sprite.at(sx, sy) == key)) continue;
      expected.at(x, y) = sprite.at(sx, sy);
    }
  }
  return expected;
}

constexpr RECT kWholeSprite = {0, 0, kSpriteWidth, kSpriteHeight};
constexpr RECT kWholeDest = {0, 0, kDestWidth, kDestHeight};

struct Scene {
  PixelLayout layout;
  Image sprite;
  Image before;
};

// Both images take the pixel layout of the given surface, so their raw values can be compared
// directly with what a blit leaves at that depth.
Scene scene_for(IDirectDrawSurface* display) {
  Scene scene;
  scene.layout = layout_of(display);
  scene.sprite = sprite(kSpriteWidth, kSpriteHeight, scene.layout, 1);
  scene.before = pattern(kDestWidth, kDestHeight, scene.layout, 2);
  return scene;
}

// Runs `body(scene, picture, dest)` at 16 and 32 bits in exclusive mode, with the scene's
// sprite as a picture and a destination surface of the scene's size.
template <typename Body>
void at_each_depth(Body body) {
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    // Declared before the picture and the destination, so it is destroyed after them when the pass
    // ends.
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const Scene scene = scene_for(BackSurface);
    HostPicture picture(scene.sprite);
    SurfaceRef dest(new_surface(kDestWidth, kDestHeight));
    REQUIRE(picture.ok() && dest.get());
    body(scene, picture, dest.get());
  }
}

// Puts the scene's first pixels back into `dest` and sets the parameter block for a blit of
// `picture` at (dx, dy).
void prepare_blit(const Scene& scene, const HostPicture& picture, IDirectDrawSurface* dest,
                  int dx, int dy, INT_PTR param1) {
  // Restoring the pixels makes a row independent of the blits before it, and lets expected_copy
  // start from scene.before.
  write_image(dest, scene.before);
  DescSurface = dest;
  Picture = picture.get();
  // DX and DY must be set again for every blit, because the blits write clipped positions back
  // into them.
  DX = dx;
  DY = dy;
  Param1 = param1;
}

WIN_GROUP(plain_blits) {
  // A cut at the left or top moves the written-back position to the edge: (-6, -3) becomes (0, 0).
  // A cut at the right or bottom leaves it alone, and so does a blit that misses the destination,
  // as with dy = -10.
  struct Row {
    const char* name;
    int dx, dy;
    bool keyed;
    int dx_after, dy_after;
  } rows[] = {
      {"inside, keyed", 5, 4, true, 5, 4},
      {"inside, every pixel", 5, 4, false, 5, 4},
      {"over the left and top edges", -6, -3, true, 0, 0},
      {"over the right and bottom edges", 38, 18, true, 38, 18},
      {"wholly to the right", kDestWidth, 2, true, kDestWidth, 2},
      {"wholly above", 3, -kSpriteHeight, true, 3, -kSpriteHeight},
  };
  at_each_depth([&](const Scene& scene, const HostPicture& picture, IDirectDrawSurface* dest) {
    for (const Row& row : rows) {
      Case c(std::string("vek_BltFast ") + row.name);
      // The flag becomes Param1, 1 for a keyed copy and 0 for one that writes every pixel.
      prepare_blit(scene, picture, dest, row.dx, row.dy, row.keyed);
      vek_BltFast();
      compare_images(read_image(dest),
                     expected_copy(scene.before, scene.sprite, kWholeSprite, kWholeDest, row.dx,
                                   row.dy, row.keyed, straight),
                     "destination");
      CHECK_EQ(DX, row.dx_after);
      CHECK_EQ(DY, row.dy_after);
    }
  });
}

WIN_GROUP(clipped_blits) {
  // In the first row the source part is 16 by 8 and covers columns 6 to 21 and rows 12 to 19. The
  // clip keeps columns 10 to 29 and rows 4 to 15, so 12 by 4 pixels remain, starting at (10, 12).
  // In the third row dx equals the exclusive right edge 30, so nothing is drawn and the position
  // stays.
  struct Row {
    const char* name;
    bool with_clip, with_source;
    RECT clip, source;
    int dx, dy;
    int dx_after, dy_after;
  } rows[] = {
      {"source part cut by the clip rectangle's left and bottom", true, true, {10, 4, 30, 16},
       {2, 1, 18, 9}, 6, 12, 10, 12},
      {"cut at the top and right", true, true, {10, 4, 30, 16}, {0, 0, 20, 10}, 15, 1, 15, 4},
      {"outside the clip rectangle", true, true, {10, 4, 30, 16}, {0, 0, 20, 10}, 30, 5, 30, 5},
      {"whole picture, whole destination", false, false, {}, {}, -4, 20, 0, 20},
      {"source part, whole destination", false, true, {}, {3, 2, 9, 7}, 40, -1, 40, 0},
  };
  at_each_depth([&](const Scene& scene, const HostPicture& picture, IDirectDrawSurface* dest) {
    for (const Row& row : rows) {
      Case c(std::string("vek_BltFastEx ") + row.name);
      prepare_blit(scene, picture, dest, row.dx, row.dy, 1);
      // The call gets copies that live until it returns; the expectation is built from the row
      // itself.
      RECT clip = row.clip;
      RECT source = row.source;
      // A zero pointer stands for the whole destination here and for the whole picture in Param3,
      // matching the defaults given to expected_copy.
      Param2 = row.with_clip ? reinterpret_cast<INT_PTR>(&clip) : 0;
      Param3 = row.with_source ? reinterpret_cast<INT_PTR>(&source) : 0;
      vek_BltFastEx();
      compare_images(read_image(dest),
                     expected_copy(scene.before, scene.sprite,
                                   row.with_source ? row.source : kWholeSprite,
                                   row.with_clip ? row.clip : kWholeDest, row.dx, row.dy, true,
                                   straight),
                     "destination");
      CHECK_EQ(DX, row.dx_after);
      CHECK_EQ(DY, row.dy_after);
    }
  });
}

WIN_GROUP(mirrored_blits) {
  struct Row {
    const char* name;
    int dx, dy;
    int dy_after;
  } rows[] = {
      {"inside", 7, 3, 3},
      {"over the left edge", -3, 5, 5},
      {"over the right edge", 40, 0, 0},
      {"over the top edge", 10, -4, 0},
      {"wholly to the left", -kSpriteWidth, 0, 0},
  };
  at_each_depth([&](const Scene& scene, const HostPicture& picture, IDirectDrawSurface* dest) {
    for (const Row& row : rows) {
      Case c(std::string("vek_ReflexBlt ") + row.name);
      prepare_blit(scene, picture, dest, row.dx, row.dy, 1);
      vek_ReflexBlt();
      compare_images(read_image(dest),
                     expected_copy(scene.before, scene.sprite, kWholeSprite, kWholeDest, row.dx,
                                   row.dy, true, mirrored),
                     "destination");
      // Unlike the straight blits, this one leaves DX as given even when the left edge cuts the
      // picture: -3 stays -3, while a DY of -4 becomes 0.
      CHECK_EQ(DX, row.dx);
      CHECK_EQ(DY, row.dy_after);
    }

    Case c("vek_GetReflexSurface");
    SurfaceRef reflected(vek_GetReflexSurface(picture->Surface, DDSCAPS_OFFSCREENPLAIN |
                                                                    DDSCAPS_SYSTEMMEMORY));
    REQUIRE(reflected.get());
    Image expected(kSpriteWidth, kSpriteHeight);
    for (int y = 0; y < kSpriteHeight; ++y) {
      for (int x = 0; x < kSpriteWidth; ++x) {
        // Key pixels are copied too, since the new surface must hold the complete mirrored
        // picture.
        expected.at(kSpriteWidth - 1 - x, y) = scene.sprite.at(x, y);
      }
    }
    compare_images(read_image(reflected.get()), expected, "mirrored surface");
    DDCOLORKEY key = {};
    CHECK_EQ(reflected->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The key keeps the source's value. Its pixel (0, 0) now lies at (19, 0), so the mirrored
    // surface's own first pixel is not the one to compare with.
    CHECK_EQ(key.dwColorSpaceLowValue, scene.sprite.at(0, 0));
  });
}

}  // namespace
}  // namespace wintest
