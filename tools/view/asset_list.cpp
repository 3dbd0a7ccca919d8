/*
 * Collects the picture files under a folder and decides which mask each one is checked with. Both
 * entry points use walk_pictures for the files; list_assets then pairs them by name, while
 * list_assets_from_pairs follows a tab-separated list that it reads before the walk. Either way a
 * file known as a mask is kept out of the walked pictures. Unreadable folders, bad lines and masks
 * without a picture are added to the same AssetList as the pairs, and the listing goes on.
 */
#include "view/asset_list.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "view/picture_file.h"

namespace view {
namespace {

namespace fs = std::filesystem;

// The dots are part of the entries because path::extension() returns the extension with its dot.
constexpr const char* kPictureExtensions[] = {".bmp",  ".dib", ".gif", ".jpg",
                                              ".jpeg", ".jpe", ".png"};
// Compared with case, unlike the extensions: "hero_MASK.gif" counts as a picture of its own.
constexpr char kMaskSuffix[] = "_mask";

bool has_picture_extension(const fs::path& path) {
  const std::string extension = path.extension().string();
  return std::any_of(std::begin(kPictureExtensions), std::end(kPictureExtensions),
                     [&](const char* known) { return strcasecmp(extension.c_str(), known) == 0; });
}

// The name is tried first, so the content is looked at only for files without a known extension. A
// damaged .png therefore still counts as a picture and is left for the load to report.
bool looks_like_picture(const fs::path& path) {
  return has_picture_extension(path) || starts_like_picture(path.string());
}

CheckProblem folder_problem(const fs::path& folder, const std::error_code& error) {
  return {folder.string(), "folder", "cannot read the folder: " + error.message(), {}};
}

// Every picture file under `folder`, sorted; other files are counted as skipped. Folders
// are taken from a list of their own, so that the depth of the tree costs no stack, and a
// folder that cannot be read is reported and the walk goes on.
std::vector<std::string> walk_pictures(const std::string& folder, AssetList* list) {
  std::vector<std::string> pictures;
  std::vector<fs::path> folders = {fs::path(folder)};
  while (!folders.empty()) {
    // A copy, since pop_back destroys the element and the push_back below may move the others.
    const fs::path current = folders.back();
    folders.pop_back();
    std::error_code error;
    fs::directory_iterator entries(current, error);
    // An error while opening or stepping ends the loop for this folder only; the entries found
    // before it are kept.
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
      std::error_code type_error;
      // symlink_status does not follow links, so a link to a folder is not walked and a link back
      // to a parent cannot make the walk endless. is_regular_file below does follow them, so a
      // link to a picture file is taken.
      const fs::file_status status = entries->symlink_status(type_error);
      if (fs::is_directory(status)) {
        folders.push_back(entries->path());
      } else if (entries->is_regular_file(type_error)) {
        if (looks_like_picture(entries->path())) {
          pictures.push_back(entries->path().string());
        } else {
          ++list->skipped;
        }
      }
    }
    if (error) list->problems.push_back(folder_problem(current, error));
  }
  // Directory order is unspecified; sorting gives the same list on each run.
  std::sort(pictures.begin(), pictures.end());
  return pictures;
}

// Works on the text alone, so it also serves for files that do not exist: "a/./b.bmp" and
// "a/x/../b.bmp" both become "a/b.bmp". Links are not resolved and case is kept.
std::string comparable(const fs::path& path) { return path.lexically_normal().string(); }

}  // namespace

std::string mask_owner_stem(const std::string& path) {
  const std::string stem = fs::path(path).stem().string();
  // sizeof counts the terminating null, so one is taken off, leaving 5. "hero_mask" has 9
  // characters, of which the first 4, "hero", are returned. A stem of just "_mask" gives an empty
  // owner, and list_assets then treats the file as a picture.
  const size_t suffix = sizeof(kMaskSuffix) - 1;
  if (stem.size() < suffix || stem.compare(stem.size() - suffix, suffix, kMaskSuffix) != 0) {
    return {};
  }
  return stem.substr(0, stem.size() - suffix);
}

AssetList list_assets(const std::string& folder) {
  AssetList list;
  const std::vector<std::string> files = walk_pictures(folder, &list);
  // Pictures by folder and name without extension, for the masks to find.
  std::map<std::pair<std::string, std::string>, std::vector<size_t>> by_stem;
  std::vector<std::string> masks;
  for (const std::string& file : files) {
    const fs::path path(file);
    if (!mask_owner_stem(file).empty()) {
      masks.push_back(file);
      continue;
    }
    // Several files can share a key, such as hero.bmp and hero.gif. Indexes are stored because
    // pointers into list.pairs would break as it grows.
    by_stem[{path.parent_path().string(), path.stem().string()}].push_back(list.pairs.size());
    list.pairs.push_back({file, {}});
  }
  // Masks wait until every picture is indexed, so the lookup does not depend on the order of the
  // files.
  for (const std::string& mask : masks) {
    const auto owners =
        by_stem.find({fs::path(mask).parent_path().string(), mask_owner_stem(mask)});
    if (owners == by_stem.end()) {
      list.problems.push_back(
          {mask,
           "mask-without-picture",
           "no picture is named like this mask (" + mask_owner_stem(mask) + ".*)",
           {}});
      continue;
    }
    // Every owner gets the mask, which is still counted once. If hero_mask.bmp and hero_mask.gif
    // both exist, the later one in path order stays.
    for (size_t owner : owners->second) list.pairs[owner].mask = mask;
    ++list.masks;
  }
  return list;
}

namespace {

// The lines of a list of pairs, their paths in the folder.
struct PairList {
  std::map<std::string, std::string> mask_of;  // comparable picture path -> mask path
  std::set<std::string> masks;                 // comparable mask paths
  std::vector<std::string> pictures;           // in the list's order
};

PairList read_pair_list(std::istream& lines, const std::string& folder,
                        const std::string& pairs_file, AssetList* list) {
  const auto in_folder = [&](const std::string& name) {
    const fs::path path(name);
    return path.is_absolute() ? path : fs::path(folder) / path;
  };
  PairList pairs;
  std::string line;
  // Counts blank and comment lines too, so that the number in a message matches the one in an
  // editor.
  for (int number = 1; std::getline(lines, line); ++number) {
    // getline removes only the line feed; lists with CRLF line ends would otherwise keep the '\r'
    // in the mask's name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    // Exactly one tab with text on both sides is accepted.
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size() ||
        line.find('\t', tab + 1) != std::string::npos) {
      list->problems.push_back({pairs_file,
                                "pairs",
                                "line " + std::to_string(number) + " is not PICTURE<TAB>MASK",
                                {{"line", std::to_string(number)}}});
      continue;
    }
    const fs::path picture = in_folder(line.substr(0, tab));
    const fs::path mask = in_folder(line.substr(tab + 1));
    // A picture listed twice keeps the mask of its last line. It is entered twice in `pictures`,
    // which the caller evens out.
    pairs.mask_of[comparable(picture)] = mask.string();
    pairs.masks.insert(comparable(mask));
    pairs.pictures.push_back(picture.string());
  }
  return pairs;
}

}  // namespace

AssetList list_assets_from_pairs(const std::string& folder, const std::string& pairs_file) {
  AssetList list;
  std::ifstream lines(pairs_file);
  if (!lines) {
    list.problems.push_back({pairs_file, "pairs", "cannot read the list of pairs", {}});
    return list;
  }
  PairList pairs = read_pair_list(lines, folder, pairs_file, &list);
  std::set<std::string> seen;
  for (const std::string& file : walk_pictures(folder, &list)) {
    // Skipped before it is marked as seen, so a file listed both as a mask and as a picture is
    // still added by the loop below.
    if (pairs.masks.count(comparable(file))) continue;
    seen.insert(comparable(file));
    const auto mask = pairs.mask_of.find(comparable(file));
    list.pairs.push_back({file, mask == pairs.mask_of.end() ? std::string() : mask->second});
  }
  // Listed pictures the walk did not find are checked too, so that a wrong name shows.
  for (const std::string& picture : pairs.pictures) {
    // insert reports true only for a path not met before, which leaves out pictures from the walk
    // and repeated lines.
    if (seen.insert(comparable(picture)).second) {
      list.pairs.push_back({picture, pairs.mask_of[comparable(picture)]});
    }
  }
  // Counts pairs with a mask, so a mask shared by two pictures adds two.
  list.masks = static_cast<size_t>(std::count_if(
      list.pairs.begin(), list.pairs.end(), [](const AssetPair& p) { return !p.mask.empty(); }));
  return list;
}

}  // namespace view
