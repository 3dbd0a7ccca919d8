// Checking a game's asset folder: every picture is loaded as the game loads it, given the
// edges of its mask, and looked at for the mistakes a player would see.
//
// Problems, by kind:
//   load                  the picture cannot be loaded (and why)
//   mask-load             its mask cannot be loaded or gives no edge table (and why)
//   mask-size             its mask has another size than the picture
//   no-edge-coverage      its mask gives no edge point: every mask pixel is 0 or full
//   holes                 key-coloured pixels enclosed by opaque ones (transparency_map.h)
//   too-large             wider or taller than the display's largest surface
//   mask-without-picture  a mask that no picture is named after (asset_list.h)
//   folder, pairs         a folder or the list of pairs cannot be read
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "view/asset_list.h"
#include "view/check_problem.h"
#include "view/display_session.h"

namespace view {

struct CheckSummary {
  size_t pictures = 0;
  size_t masks = 0;
  size_t skipped = 0;
  std::vector<CheckProblem> problems;
};

// Called before each picture is checked: its index, the count, its path.
using CheckProgress = std::function<void(size_t, size_t, const std::string&)>;

// Checks every picture of `assets` on the open display; `largest` is the largest surface
// the target display makes.
CheckSummary check_assets(const AssetList& assets, SurfaceSize largest,
                          const CheckProgress& progress);

// The problems of one picture and its mask (empty: none).
std::vector<CheckProblem> check_picture(const AssetPair& pair, SurfaceSize largest);

}  // namespace view
