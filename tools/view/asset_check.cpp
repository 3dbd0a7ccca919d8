/*
 * Turns pairs of a picture and its mask into a list of problems. check_assets starts from the
 * problems met while listing the folder, runs check_picture on each pair and sorts the result by
 * file. check_picture loads the picture, compares its size with the largest surface, has
 * check_mask build the edges, then maps the transparency to find holes. The last two steps work on
 * the same loaded picture, so their order counts. A finding does not stop the run; a failed load
 * ends the checks of that picture alone.
 */
#include "view/asset_check.h"

#include <algorithm>

#include "view/edge_builder.h"
#include "view/formatted.h"
#include "view/json_text.h"
#include "view/picture_file.h"
#include "view/transparency_map.h"

namespace view {
namespace {

std::string json_size(int width, int height) { return formatted("[%d, %d]", width, height); }

// A GIF mask is a mask file; any other is a mask picture (asset_list.h).
EdgeChoice mask_choice(const std::string& mask) {
  // If the sniff leaves this value as it is, the mask goes to the mask picture builder. Its other
  // results, the format and the error, are not used here.
  PictureKind kind = PictureKind::kOlePicture;
  std::string format;
  DWORD last_error = 0;
  sniff_picture_file(mask, &kind, &format, &last_error);
  EdgeChoice choice;
  choice.builder = kind == PictureKind::kGif ? EdgeChoice::Builder::kMaskFile
                                             : EdgeChoice::Builder::kMaskPicture;
  choice.mask_path = mask;
  return choice;
}

void check_mask(tag_vek_Picture* picture, const AssetPair& pair,
                std::vector<CheckProblem>* problems) {
  // The builder gets the loaded picture itself, and EdgeCount is read from that picture further
  // down.
  const EdgeBuild edges = build_edges(picture, mask_choice(pair.mask));
  const std::vector<std::pair<std::string, std::string>> mask_detail = {
      {"mask", json_string(pair.mask)}};
  // The size is compared even when the build failed, as long as the mask was loaded, so one mask
  // can be reported twice. A 64 x 32 mask on a 64 x 64 picture gives mask_size [64, 32] and
  // picture_size [64, 64].
  if (edges.mask.loaded()) {
    const int width = edges.mask.picture.width(), height = edges.mask.picture.height();
    if (width != picture->Rect.right || height != picture->Rect.bottom) {
      CheckProblem problem{
          pair.picture, "mask-size",
          formatted("the mask %s is %d x %d, the picture %ld x %ld", pair.mask.c_str(), width,
                    height, static_cast<long>(picture->Rect.right),
                    static_cast<long>(picture->Rect.bottom)),
          mask_detail};
      problem.details.push_back({"mask_size", json_size(width, height)});
      problem.details.push_back(
          {"picture_size", json_size(picture->Rect.right, picture->Rect.bottom)});
      problems->push_back(problem);
    }
  }
  // EdgeCount is looked at only after a successful build, so a failed build is not reported as
  // missing coverage too.
  if (!edges.built) {
    problems->push_back({pair.picture, "mask-load",
                         formatted("the mask gives no edges: %s", edges.failure.c_str()),
                         mask_detail});
  } else if (picture->EdgeCount == 0) {
    problems->push_back({pair.picture, "no-edge-coverage",
                         formatted("the mask %s gives no edge point: its coverage is only 0 "
                                   "and full",
                                   pair.mask.c_str()),
                         mask_detail});
  }
}

}  // namespace

// Only a load failure returns early, because the later steps need the picture. The other checks
// all run, so one picture can bring several problems.
std::vector<CheckProblem> check_picture(const AssetPair& pair, SurfaceSize largest) {
  std::vector<CheckProblem> problems;
  PictureLoad load = load_picture_file(pair.picture);
  if (!load.loaded()) {
    problems.push_back({pair.picture,
                        "load",
                        "cannot load: " + describe_load_failure(load),
                        {{"last_error", std::to_string(load.last_error)}}});
    return problems;
  }
  // Borrowed from `load`, which has to stay alive until the last check is done.
  tag_vek_Picture* picture = load.picture.get();
  const int width = load.picture.width(), height = load.picture.height();
  // One side over the limit is enough, and a side equal to it passes: with a limit of 8192, a
  // width of 8192 is accepted and 8193 is reported.
  if (static_cast<DWORD>(width) > largest.width || static_cast<DWORD>(height) > largest.height) {
    problems.push_back({pair.picture,
                        "too-large",
                        formatted("%d x %d is larger than the display's largest surface, %lu x %lu",
                                  width, height, static_cast<unsigned long>(largest.width),
                                  static_cast<unsigned long>(largest.height)),
                        {{"size", json_size(width, height)},
                         {"largest", json_size(static_cast<int>(largest.width),
                                               static_cast<int>(largest.height))}}});
  }
  if (!pair.mask.empty()) check_mask(picture, pair, &problems);
  // The samples are read here, after check_mask has run; taken earlier, they would not reflect the
  // mask's edges.
  const TransparencyMap map = map_transparency(picture, edge_samples(*picture));
  // One problem covers all the holes of a picture, with their totals and the position of the
  // first.
  if (map.holes.holes > 0) {
    problems.push_back(
        {pair.picture,
         "holes",
         formatted("%u key-coloured pixel(s) in %u hole(s) enclosed by opaque pixels; %s",
                   map.holes.pixels, map.holes.holes, first_hole_text(map.holes).c_str()),
         {{"holes", std::to_string(map.holes.holes)},
          {"pixels", std::to_string(map.holes.pixels)},
          {"first", formatted("[%ld, %ld]", static_cast<long>(map.holes.first.x),
                              static_cast<long>(map.holes.first.y))}}});
  }
  return problems;
}

CheckSummary check_assets(const AssetList& assets, SurfaceSize largest,
                          const CheckProgress& progress) {
  CheckSummary summary;
  summary.pictures = assets.pairs.size();
  summary.masks = assets.masks;
  summary.skipped = assets.skipped;
  // Copied in first, so that the stable sort below keeps them ahead of the check's own findings
  // for the same file.
  summary.problems = assets.problems;
  for (size_t i = 0; i < assets.pairs.size(); ++i) {
    // An empty callback is allowed. The index equals the number of pictures already checked.
    if (progress) progress(i, assets.pairs.size(), assets.pairs[i].picture);
    for (CheckProblem& problem : check_picture(assets.pairs[i], largest)) {
      summary.problems.push_back(std::move(problem));
    }
  }
  // Stable, so the problems of one file stay in the order they were found: "too-large" before
  // "holes", for instance.
  std::stable_sort(summary.problems.begin(), summary.problems.end(),
                   [](const CheckProblem& a, const CheckProblem& b) { return a.file < b.file; });
  return summary;
}

}  // namespace view
