// The pictures and masks of a game's asset folder, and which mask goes with which picture.
//
// The folder and every folder in it are walked (symbolic links to folders are not
// followed). A file is a picture when its name ends in .bmp, .dib, .gif, .jpg, .jpeg, .jpe
// or .png (in any case), or when its first bytes are those of a bitmap, GIF, PNG or JPEG
// file or the "QEX" prefix. Other files are skipped.
//
// Naming rule: a picture whose name, without its extension, ends in "_mask" is the mask of
// the pictures of the same folder that have the same name without "_mask" (any extension):
// "hero_mask.gif" is the mask of "hero.bmp" and of "hero.gif". A GIF mask is a mask file
// (EdgingAlpha: the green of each pixel's palette entry is its coverage); a mask in another
// format is a mask picture (EdgingAlpha2: green at 16 bits per pixel, blue at 24 and 32).
//
// List file (--pairs): instead of the naming rule, each line "PICTURE<TAB>MASK" pairs two
// files, named relative to the folder (or absolute); blank lines and lines starting with '#'
// are left out. Every other picture in the folder is checked without a mask; a picture the
// list names that the walk did not find is checked too, so that a wrong name shows.
#pragma once

#include <string>
#include <vector>

#include "view/check_problem.h"

namespace view {

struct AssetPair {
  std::string picture;
  std::string mask;  // empty: none
};

struct AssetList {
  std::vector<AssetPair> pairs;        // every picture to check, in path order
  size_t masks = 0;                    // masks paired with a picture
  size_t skipped = 0;                  // files that are not pictures
  std::vector<CheckProblem> problems;  // unreadable folders, list lines, masks without picture
};

AssetList list_assets(const std::string& folder);
AssetList list_assets_from_pairs(const std::string& folder, const std::string& pairs_file);

// The picture a mask name belongs to by the naming rule ("hero" for ".../hero_mask.gif"),
// or empty when the name does not end in "_mask" before its extension.
std::string mask_owner_stem(const std::string& path);

}  // namespace view
