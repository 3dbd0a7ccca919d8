// Effect blits at 16 and 32 bits: translucency at several weights and the crystal,
// black-scale and multiply blends, whole and rectangle forms, placed inside and over every
// edge of the destination, each pixel compared with the blend's formula.
#include <string>
#include <vector>

#include "display_session.h"
#include "harness.h"
#include "reference_blends.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

// The sprite is smaller than the destination both ways, so at (5, 4) it fits whole, ending before
// column 23 and row 13, while at (35, 18) only 9 of its columns and 4 of its rows stay inside.
constexpr int kDestWidth = 44;
constexpr int kDestHeight = 22;
constexpr int kSpriteWidth = 18;
constexpr int kSpriteHeight = 9;

using Blend = uint32_t (*)(uint32_t d, uint32_t p, uint32_t t, const PixelLayout& layout);

// Ties the two drawing forms of one effect to the formula that predicts them. The entry points
// take no arguments, so draw() hands them their input through globals.
struct Effect {
  const char* name;
  void(VEKAPI* whole)();
  void(VEKAPI* part)();
  Blend blend;
};

// The translucent row must stay first: translucent_weight_limits picks it as kEffects[0]. The
// other rows ignore t in their formulas.
const Effect kEffects[] = {
    {"translucent", vek_Transparent, vek_Transparent_rc,
     [](uint32_t d, uint32_t p, uint32_t t, const PixelLayout& l) {
       return reference::translucent(d, p, t, l);
     }},
    {"crystal", vek_Crystal, vek_Crystal_rc,
     [](uint32_t d, uint32_t p, uint32_t, const PixelLayout& l) { return reference::crystal(d, p, l); }},
    {"black-scale", vek_BlackScale, vek_BlackScale_rc,
     [](uint32_t d, uint32_t p, uint32_t, const PixelLayout& l) {
       return reference::black_scale(d, p, l);
     }},
    {"multiply", vek_Multiply, vek_Multiply_rc,
     [](uint32_t d, uint32_t p, uint32_t, const PixelLayout& l) { return reference::multiply(d, p, l); }},
};

// The destination after blending rectangle `from` of the sprite with its corner at
// (dx, dy); the sprite's key pixels leave the destination as it was.
Image expected_blend(const Image& before, const Image& sprite, const RECT& from, int dx, int dy,
                     const Effect& effect, uint32_t t, const PixelLayout& layout) {
  // Starting from a full copy means that pixels outside the drawn area are compared too, so a
  // stray write shows up as a difference. Each destination pixel is blended at most once, so the
  // blend still reads its original value.
  Image expected = before;
  const uint32_t key = sprite.at(0, 0);
  for (int sy = from.top; sy < from.bottom; ++sy) {
    for (int sx = from.left; sx < from.right; ++sx) {
      // The corner of the rectangle, not of the sprite, lands on (dx, dy). With kPart at (5, 4),
      // sprite pixel (3, 2) goes to (5, 4) and the last one, (14, 7), goes to (16, 9).
      const int x = dx + sx - from.left;
      const int y = dy + sy - from.top;
      // This is the reference clipping: with dx = -6, sprite columns 0 to 5 fall outside and
      // column 6 lands on x = 0.
      if (!expected.contains(x, y) || sprite.at(sx, sy) == key) continue;
      expected.at(x, y) = effect.blend(expected.at(x, y), sprite.at(sx, sy), t, layout);
    }
  }
  return expected;
}

void draw(const Effect& effect, bool part, IDirectDrawSurface* dest, tag_vek_Picture* picture,
          int dx, int dy, INT_PTR t, const RECT* from) {
  DescSurface = dest;
  Picture = picture;
  DX = dx;
  DY = dy;
  Param1 = t;
  // Written for the whole forms as well, as null, so that no rectangle from an earlier draw stays
  // in the global.
  Param3 = reinterpret_cast<INT_PTR>(from);
  (part ? effect.part : effect.whole)();
}

WIN_GROUP(effect_blits) {
  struct Placement {
    const char* name;
    int dx, dy;
  } placements[] = {{"inside", 5, 4},
                    {"over the left and top edges", -6, -3},
                    {"over the right and bottom edges", 35, 18},
                    {"wholly below", 0, kDestHeight}};
  constexpr RECT kWhole = {0, 0, kSpriteWidth, kSpriteHeight};
  // Right and bottom are exclusive, so this is 12 x 6 pixels. It is still cut at the far corner,
  // since 35 + 12 passes 44 and 18 + 6 passes 22.
  constexpr RECT kPart = {3, 2, 15, 8};
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    const Image sprite_image = sprite(kSpriteWidth, kSpriteHeight, layout, 4);
    const Image before = pattern(kDestWidth, kDestHeight, layout, 5);
    SurfaceRef dest(new_surface(kDestWidth, kDestHeight));
    REQUIRE(dest.get());
    for (const Effect& effect : kEffects) {
      // A new picture for each effect, so nothing that another effect's draws left in the record
      // carries over.
      HostPicture picture(sprite_image);
      REQUIRE(picture.ok());
      // Only the translucent formula uses t, so the other effects run once with 0 instead of
      // repeating the same draws.
      const bool translucent = effect.whole == vek_Transparent;
      const std::vector<uint32_t> weights =
          translucent ? std::vector<uint32_t>{0, 64, 128, 256} : std::vector<uint32_t>{0};
      for (uint32_t t : weights) {
        for (const Placement& placement : placements) {
          for (bool part : {false, true}) {
            Case c(std::string(effect.name) + (part ? " rectangle" : "") + ", T " +
                   std::to_string(t) + ", " + placement.name);
            // Every draw changes the destination, and expected_blend() starts from the untouched
            // pattern, so the pattern is put back first.
            write_image(dest.get(), before);
            draw(effect, part, dest.get(), picture.get(), placement.dx, placement.dy, t,
                 part ? &kPart : nullptr);
            compare_images(read_image(dest.get()),
                           expected_blend(before, sprite_image, part ? kPart : kWhole,
                                          placement.dx, placement.dy, effect, t, layout),
                           "destination");
          }
        }
      }
      CHECK(picture->LineCount > 0);
    }
  }
}

// Weights outside 0..256 are taken as the nearer end.
WIN_GROUP(translucent_weight_limits) {
  for (int depth : {16, 32}) {
    Case at("at " + std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    const PixelLayout layout = layout_of(BackSurface);
    const Image sprite_image = sprite(kSpriteWidth, kSpriteHeight, layout, 6);
    const Image before = pattern(kDestWidth, kDestHeight, layout, 8);
    HostPicture picture(sprite_image);
    SurfaceRef dest(new_surface(kDestWidth, kDestHeight));
    REQUIRE(picture.ok() && dest.get());
    // The given weight is signed and pointer-wide so that -5 reaches Param1 as a negative number;
    // the formula gets the limited value.
    const struct {
      INT_PTR given;
      uint32_t taken;
    } rows[] = {{-5, 0}, {1000, 256}};
    for (const auto& row : rows) {
      Case c("T " + std::to_string(static_cast<long long>(row.given)));
      write_image(dest.get(), before);
      // At (2, 2) the sprite ends at column 20 and row 11, so no clipping takes part here.
      draw(kEffects[0], false, dest.get(), picture.get(), 2, 2, row.given, nullptr);
      compare_images(read_image(dest.get()),
                     expected_blend(before, sprite_image, {0, 0, kSpriteWidth, kSpriteHeight}, 2,
                                    2, kEffects[0], row.taken, layout),
                     "destination");
    }
  }
}

}  // namespace
}  // namespace wintest
