// Giving a picture its edges the way the game does: from a GIF mask file (EdgingAlpha),
// from a mask picture (EdgingAlpha2), from the picture's own outline (EdgingAmend) or by
// muting a band along it (EdgingMute); the _Normal forms weight the edge colours.
#pragma once

#include <zoruvu/zoruvu.h>

#include <string>

#include "view/picture_file.h"

namespace view {

struct EdgeChoice {
  enum class Builder { kNone, kMaskFile, kMaskPicture, kAmend, kMute };
  Builder builder = Builder::kNone;
  std::string mask_path;  // kMaskFile, kMaskPicture
  DWORD mute_width = 0;   // kMute
  bool weighted = false;  // the _Normal form of the mask builders
};

struct EdgeBuild {
  std::string call;    // what was called, e.g. "EdgingAlpha(lantern_mask.gif)"
  bool built = false;  // the builder ran and reported success
  // The mask, loaded as a picture (kMaskFile and kMaskPicture): its size is compared with
  // the picture's. For kMaskFile it is only looked at; EdgingAlpha reads the file itself.
  PictureLoad mask;
  bool has_mask = false;
  std::string failure;  // why no edges were built, when they were asked for
};

// Runs the chosen builder on `picture` (which has a surface).
EdgeBuild build_edges(tag_vek_Picture* picture, const EdgeChoice& choice);

}  // namespace view
