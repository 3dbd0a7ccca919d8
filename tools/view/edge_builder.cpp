/*
 * Runs one of the library's edge builders on a picture and records the call, its success and, for
 * the mask builders, the mask. build_edges picks the builder; both mask helpers fill the same
 * EdgeBuild and take a return value of 1 as success. With kNone the result stays empty and built
 * is false, so a caller must look at the choice before it reads that as a failure.
 */
#include "view/edge_builder.h"

#include <vector>

#include "view/formatted.h"

namespace view {
namespace {

// The mask builders take the path as a writable string.
std::vector<char> writable(const std::string& text) {
  // The range holds only the string's characters, so the terminating zero is added by hand.
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  return copy;
}

void build_from_mask_file(tag_vek_Picture* picture, const EdgeChoice& choice, EdgeBuild* build) {
  build->call = formatted("%s(%s)", choice.weighted ? "EdgingAlpha_Normal" : "EdgingAlpha",
                          choice.mask_path.c_str());
  build->mask = load_picture_file(choice.mask_path);
  build->has_mask = true;
  std::vector<char> path = writable(choice.mask_path);
  const int result = choice.weighted ? picture->EdgingAlpha_Normal(path.data())
                                     : picture->EdgingAlpha(path.data());
  build->built = result == 1;
  // If the mask could not be loaded as a picture either, that reason is added, because the number
  // returned says little on its own.
  if (!build->built) {
    build->failure = build->mask.loaded()
                         ? formatted("%s returned %d", build->call.c_str(), result)
                         : formatted("%s returned %d: %s", build->call.c_str(), result,
                                     describe_load_failure(build->mask).c_str());
  }
}

void build_from_mask_picture(tag_vek_Picture* picture, const EdgeChoice& choice, EdgeBuild* build) {
  build->call = formatted("%s(%s)", choice.weighted ? "EdgingAlpha2_Normal" : "EdgingAlpha2",
                          choice.mask_path.c_str());
  build->mask = load_picture_file(choice.mask_path);
  build->has_mask = true;
  // This form hands the builder a loaded picture, so without one it stops before the call and
  // built stays false.
  if (!build->mask.loaded()) {
    build->failure = formatted("the mask picture %s cannot be loaded: %s", choice.mask_path.c_str(),
                               describe_load_failure(build->mask).c_str());
    return;
  }
  // build->mask keeps ownership and travels back to the caller with the result.
  tag_vek_Picture* mask = build->mask.picture.get();
  const int result =
      choice.weighted ? picture->EdgingAlpha2_Normal(mask) : picture->EdgingAlpha2(mask);
  build->built = result == 1;
  if (!build->built) build->failure = formatted("%s returned %d", build->call.c_str(), result);
}

}  // namespace

EdgeBuild build_edges(tag_vek_Picture* picture, const EdgeChoice& choice) {
  EdgeBuild build;
  switch (choice.builder) {
    case EdgeChoice::Builder::kNone:
      break;
    case EdgeChoice::Builder::kMaskFile:
      build_from_mask_file(picture, choice, &build);
      break;
    case EdgeChoice::Builder::kMaskPicture:
      build_from_mask_picture(picture, choice, &build);
      break;
    case EdgeChoice::Builder::kAmend:
      // EdgingAmend and EdgingMute report nothing; a table is all they leave.
      build.call = "EdgingAmend()";
      picture->EdgingAmend();
      build.built = true;
      break;
    case EdgeChoice::Builder::kMute:
      build.call = formatted("EdgingMute(%lu)", static_cast<unsigned long>(choice.mute_width));
      picture->EdgingMute(choice.mute_width);
      build.built = true;
      break;
  }
  return build;
}

}  // namespace view
