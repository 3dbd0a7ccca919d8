// zoruvu-view check DIR: a folder with one of each problem planted finds each of them and
// nothing else; a clean folder finds nothing. What is checked is what the user reads: the
// report's lines, the JSON document and the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "support/gif_builder.h"
#include "support/image_encoders.h"
#include "view/asset_list.h"
#include "view/view_fixture.h"

namespace view_test {
namespace {

using Found = std::set<std::pair<std::string, std::string>>;  // file name, kind

// The (file name relative to `folder`, kind) of every line of a report.
Found problems_in(const std::string& report, const std::string& folder) {
  // Splits each line at its first two ": " separators, so a path that itself holds ": " would be
  // cut too early. The result is a set: two identical problems collapse into one entry, which is
  // why the tests also compare the problem count in the summary on stderr.
  Found found;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    const size_t file_end = line.find(": ");
    // With no first separator, npos + 2 wraps round to 1 and this search is still defined; the
    // check below looks at both positions before either is used.
    const size_t kind_end = line.find(": ", file_end + 2);
    if (file_end == std::string::npos || kind_end == std::string::npos) {
      ADD_FAILURE() << "not a problem line: " << line;
      continue;
    }
    std::string file = line.substr(0, file_end);
    // rfind from position 0 is a "starts with" test. A path outside the folder keeps its full form
    // and so fails the comparison visibly.
    if (file.rfind(folder + "/", 0) == 0) file.erase(0, folder.size() + 1);
    // In "a.bmp: load: why" the separators are at 5 and 11, so the kind starts at 7 and has 11 - 5
    // - 2 = 4 characters.
    found.insert({file, line.substr(file_end + 2, kind_end - file_end - 2)});
  }
  return found;
}

Art solid(int width, int height, char fill = '#') {
  Art art{std::vector<std::string>(height, std::string(width, fill)), standard_colours()};
  // One corner pixel differs from the fill. It lies on the border, so it is not enclosed and does
  // not count as a hole. Width and height must be at least 1.
  art.rows[0][0] = '.';
  return art;
}

// A mask of 255 with a single 0 in the corner and `middle` at the centre. The centre pixel alone
// decides whether the mask has partial coverage: 128 gives it, 255 leaves only 0 and 255. The
// centre is written last, so in a 1 x 1 mask it replaces the corner.
std::vector<uint8_t> coverage_mask(int width, int height, uint8_t middle) {
  std::vector<std::string> rows(height, std::string(width, 'f'));
  rows[0][0] = 'z';
  rows[height / 2][width / 2] = 'm';
  return mask_file(rows, {{'f', 255}, {'z', 0}, {'m', middle}});
}

// A clean sprite: a dark red block on the key, with a mask of its size that has coverage.
void write_clean_assets(const TempFolder& folder) {
  // Adds three pictures and one mask, in the folder itself and two levels of subfolders. The
  // counts in the summaries below depend on this set, so a file added here changes them.
  folder.write("coin.bmp", bitmap_file(solid(8, 6)));
  folder.write("coin_mask.gif", coverage_mask(8, 6, 128));
  folder.write("sub/deep/gem.gif",
               gif_test::GifWriter(4, 4, gif_test::green_palette())
                   .image(4, 4, {0, 0, 0, 0, 0, 9, 9, 0, 0, 9, 9, 0, 0, 0, 0, 0})
                   .trailer()
                   .data());
  image_encoders::Pixels photo(6, 4, 0xFF204080u);
  photo.at(3, 2) = 0xFFFFFFFFu;
  folder.write("sub/photo.png", image_encoders::encode_png(photo));
  // Neither a picture nor a mask: it must raise no problem and stay out of both counts.
  folder.write("notes.txt", {'n', 'o', 't', 'e', 's'});
}

TEST_F(ViewTest, CleanFolderHasNoProblems) {
  TempFolder folder;
  write_clean_assets(folder);
  for (const char* bits : {"16", "16-555", "24", "32"}) {
    const ToolRun run = run_tool({"check", folder.path(), "--bits", bits});
    EXPECT_EQ(run.status, 0) << bits << "\n" << run.out;
    EXPECT_EQ(run.out, "") << bits;
    // Problems go to stdout and the summary to stderr, so a clean run leaves stdout empty.
    EXPECT_EQ(run.err, "checked 3 picture(s) and 1 mask(s) in " + folder.path() + " at " + bits +
                           " bpp: no problems\n");
  }
}

TEST_F(ViewTest, EachPlantedProblemIsFound) {
  TempFolder folder;
  write_clean_assets(folder);
  const std::vector<uint8_t> gif = gif_test::GifWriter(2, 2, gif_test::green_palette())
                                       .image(2, 2, {0, 1, 2, 3})
                                       .trailer()
                                       .data();
  // A GIF's header and screen descriptor take 13 bytes, so 20 bytes still identify the format but
  // end before any image data.
  folder.write("broken.gif", std::vector<uint8_t>(gif.begin(), gif.begin() + 20));
  const std::vector<uint8_t> bitmap = bitmap_file(solid(8, 8));
  folder.write("short.bmp", std::vector<uint8_t>(bitmap.begin(), bitmap.begin() + 70));
  folder.write("hero.bmp", bitmap_file(solid(6, 4)));
  // Only the width differs, 5 against 6; the centre value of 100 keeps the missing-coverage
  // problem from being reported as well.
  folder.write("hero_mask.gif", coverage_mask(5, 4, 100));
  folder.write("flat.bmp", bitmap_file(solid(6, 4)));
  folder.write("flat_mask.gif", coverage_mask(6, 4, 255));
  folder.write("sub/holey.bmp",
               bitmap_file({{".....", ".###.", ".#.#.", ".###.", "....."}, standard_colours()}));
  // 40 exceeds the limit of 32 while 10 does not: one side too long is enough.
  folder.write("big.bmp", bitmap_file(solid(40, 10)));
  folder.write("ghost_mask.gif", coverage_mask(4, 4, 100));
  // The picture itself loads and only its mask is cut short, so the problem is expected under the
  // picture's name and as "mask-load", not "load".
  folder.write("oddmask.bmp", bitmap_file(solid(6, 4)));
  folder.write("oddmask_mask.gif", std::vector<uint8_t>(gif.begin(), gif.begin() + 20));
  // A bitmap by its first bytes, whatever its name says.
  folder.write("misnamed.dat",
               bitmap_file({{".....", ".###.", ".#.#.", ".###.", "....."}, standard_colours()}));
  // A link back to the folder itself is not followed.
  std::filesystem::create_directory_symlink(folder.path(), folder.file("sub/loop"));

  const ToolRun run = run_tool({"check", folder.path(), "--largest", "32x32"});
  EXPECT_EQ(run.status, 1);
  const Found expected = {
      {"big.bmp", "too-large"},         {"broken.gif", "load"},
      {"flat.bmp", "no-edge-coverage"}, {"ghost_mask.gif", "mask-without-picture"},
      {"hero.bmp", "mask-size"},        {"misnamed.dat", "holes"},
      {"oddmask.bmp", "mask-load"},     {"short.bmp", "load"},
      {"sub/holey.bmp", "holes"}};
  EXPECT_EQ(problems_in(run.out, folder.path()), expected) << run.out;
  // Nine equals the size of the expected set, so a problem reported twice would show here.
  EXPECT_EQ(run.err, "checked 11 picture(s) and 4 mask(s) in " + folder.path() +
                         " at 16 bpp: 9 problem(s)\n");
  EXPECT_NE(run.out.find(folder.path() + "/hero.bmp: mask-size: the mask " + folder.path() +
                         "/hero_mask.gif is 5 x 4, the picture 6 x 4\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(folder.path() + "/big.bmp: too-large: 40 x 10 is larger than the "
                                         "display's largest surface, 32 x 32\n"),
            std::string::npos)
      << run.out;

  // The same problems in the JSON document, one object each, in the same order.
  const ToolRun json = run_tool({"check", folder.path(), "--largest", "32x32", "--json"});
  EXPECT_EQ(json.status, 1);
  size_t objects = 0;
  // Stepping `at` forward by one keeps find from returning the same object again.
  for (size_t at = 0; (at = json.out.find("{\"file\": ", at)) != std::string::npos; ++at) ++objects;
  EXPECT_EQ(objects, expected.size());
  EXPECT_NE(json.out.find("\"largest_surface\": [32, 32],\n  \"pictures\": 11,\n  \"masks\": 4,\n"
                          "  \"skipped\": 1,"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"kind\": \"mask-size\", \"message\": "), std::string::npos);
  EXPECT_NE(json.out.find("\"mask_size\": [5, 4], \"picture_size\": [6, 4]}"), std::string::npos)
      << json.out;
  // The hole is the one pixel enclosed by the ring, at column 2 and row 2 counted from 0.
  EXPECT_NE(json.out.find("\"holes\": 1, \"pixels\": 1, \"first\": [2, 2]}"), std::string::npos);
}

// Colours that the 16-bit channels cannot tell from the key become holes at 16 bits only.
TEST_F(ViewTest, HolesDependOnTheDepth) {
  TempFolder folder;
  // The ring is the one in holey.bmp, but its centre holds a colour close to the key instead of
  // the key itself.
  folder.write("eye.bmp",
               bitmap_file({{".....", ".###.", ".#n#.", ".###.", "....."}, standard_colours()}));
  struct Case {
    const char* bits;
    int status;
  };
  for (const Case& c : {Case{"16", 1}, Case{"16-555", 1}, Case{"24", 0}, Case{"32", 0}}) {
    const ToolRun run = run_tool({"check", folder.path(), "--bits", c.bits});
    EXPECT_EQ(run.status, c.status) << c.bits;
    EXPECT_EQ(problems_in(run.out, folder.path()),
              (c.status ? Found{{"eye.bmp", "holes"}} : Found{}))
        << c.bits;
  }
}

TEST_F(ViewTest, ListOfPairsInsteadOfTheNamingRule) {
  TempFolder folder;
  folder.write("hero.bmp", bitmap_file(solid(6, 4)));
  folder.write("alpha/hero-edges.gif", coverage_mask(6, 4, 90));
  folder.write("villain.bmp", bitmap_file(solid(6, 4)));
  // 7 wide against 6, so this pair must give "mask-size". Its line in the list ends in CR LF; a CR
  // kept in the name would make the mask fail to load instead.
  folder.write("alpha/villain-edges.gif", coverage_mask(7, 4, 90));
  folder.write("extra.bmp", bitmap_file(solid(3, 3)));
  // At 5 x 5 against 3 x 3 this would be a "mask-size" problem under the naming rule; its absence
  // from the expected set shows that the list replaces the rule.
  folder.write("extra_mask.gif", coverage_mask(5, 5, 90));  // no pair by name with a list
  const std::string list = folder.write("pairs.txt", [] {
    // The comment and the blank line count towards line numbers, which makes the line without a
    // tab number 6.
    const std::string text =
        "# picture\tmask\n"
        "hero.bmp\talpha/hero-edges.gif\n"
        "\n"
        "villain.bmp\talpha/villain-edges.gif\r\n"
        "missing.bmp\talpha/hero-edges.gif\n"
        "no tab here\n";
    return std::vector<uint8_t>(text.begin(), text.end());
  }());
  const ToolRun run = run_tool({"check", folder.path(), "--pairs", list});
  EXPECT_EQ(run.status, 1);
  const Found expected = {
      {"villain.bmp", "mask-size"}, {"missing.bmp", "load"}, {"pairs.txt", "pairs"}};
  // Five pictures are the four on disk that the list does not name as masks, plus missing.bmp.
  // Three masks are the three valid pairs, although hero-edges.gif appears in two of them.
  EXPECT_EQ(problems_in(run.out, folder.path()), expected) << run.out;
  // extra_mask.gif is a picture of its own here; the listed masks are not pictures.
  EXPECT_EQ(run.err, "checked 5 picture(s) and 3 mask(s) in " + folder.path() +
                         " at 16 bpp: 3 problem(s)\n");
  EXPECT_NE(run.out.find("pairs.txt: pairs: line 6 is not PICTURE<TAB>MASK"), std::string::npos)
      << run.out;
}

TEST_F(ViewTest, FolderThatCannotBeRead) {
  TempFolder folder;
  const std::string file = folder.write("file.bmp", bitmap_file(solid(2, 2)));
  // One path does not exist and the other is a file; both must give a "folder" problem, not an
  // empty clean report.
  for (const std::string& path : {folder.file("none"), file}) {
    const ToolRun run = run_tool({"check", path});
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_EQ(problems_in(run.out, folder.path()),
              (Found{{path.substr(folder.path().size() + 1), "folder"}}))
        << run.out;
  }
}

// The naming rule's stem.
TEST(AssetNames, MaskOwner) {
  struct Case {
    const char* path;
    const char* owner;
  };
  // Only the last extension is dropped, so "hero_mask.old.gif" ends in "_mask.old" and has no
  // owner. The suffix is case-sensitive, and a bare "_mask" gives the same empty stem as a file
  // that is no mask.
  for (const Case& c :
       {Case{"a/hero_mask.gif", "hero"}, Case{"hero_mask.png", "hero"}, Case{"hero_mask", "hero"},
        Case{"_mask.gif", ""}, Case{"hero.gif", ""}, Case{"hero_mask.old.gif", ""},
        Case{"hero_MASK.gif", ""}, Case{"mask.gif", ""}}) {
    EXPECT_EQ(view::mask_owner_stem(c.path), c.owner) << c.path;
  }
}

}  // namespace
}  // namespace view_test
