/*
 * Gathers the facts of a loaded picture, which must have a surface; picture_key also serves alone,
 * to read the key at another moment.
 */
#include "view/picture_facts.h"

namespace view {

bool picture_key(tag_vek_Picture* picture, uint32_t* key) {
  DDCOLORKEY colour_key = {};
  if (!picture || !picture->Surface ||
      picture->Surface->GetColorKey(DDCKEY_SRCBLT, &colour_key) != DD_OK) {
    return false;
  }
  *key = colour_key.dwColorSpaceLowValue;
  return true;
}

PictureFacts gather_facts(tag_vek_Picture* picture) {
  PictureFacts facts;
  facts.width = static_cast<int>(picture->Rect.right);
  facts.height = static_cast<int>(picture->Rect.bottom);
  facts.layout = layout_of(picture->Surface);
  facts.keyed = picture_key(picture, &facts.key);
  // Without a key this is just the colour of pixel 0, so check keyed first.
  facts.key_colour = colorref_of(facts.layout, facts.key);
  // Must run before the two counts below are read, since it renews them.
  picture->LineScan();
  facts.opaque_pixels = picture->PixelCount;
  facts.runs = picture->LineCount;
  facts.edges = edge_samples(*picture);
  facts.coverage = coverage_histogram(facts.edges);
  facts.transparency = map_transparency(picture, facts.edges);
  return facts;
}

}  // namespace view
