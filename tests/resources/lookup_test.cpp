// The fixture script (fixtures/fixture.rc), compiled into this program by
// zoruvu_add_resources: every resource found by number, by name and by "#number", with
// the data Win32 keeps, and the errors of lookups that find nothing.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "resources/fixtures/resource.h"
#include "zoruvu_platform/windows.h"

namespace {

// Looks up resources linked into the test program and checks both the way they are found and the
// bytes they hold. One table drives lookups that must succeed, through the find, load, lock and
// size calls in that order, and another drives lookups that must fail with a particular error. The
// data tests then copy whole resources and compare them with the binary layouts of bitmaps, inline
// data, icons and cursors. A null module stands for the program itself, which the copying helper
// relies on.
HMODULE program() { return GetModuleHandleA(nullptr); }

// name and type may be real strings or small numbers packed into the pointer, so they must not be
// printed or read as text without a check.
struct FoundCase {
  const char* what;
  LPCSTR name;
  LPCSTR type;
  DWORD size;  // 0: any
};

// A group directory is a 6-byte header and 14 bytes per image, so the icon with two images takes
// 34 bytes and the cursor with one takes 20.
const FoundCase kFound[] = {
    {"bitmap by number", MAKEINTRESOURCEA(IDB_HERO), RT_BITMAP, 0},
    {"bitmap by an expression's number", MAKEINTRESOURCEA(IDB_TILE), RT_BITMAP, 0},
    {"bitmap by name", "Backdrop", RT_BITMAP, 0},
    {"name in another case", "bAcKdRoP", RT_BITMAP, 0},
    {"number written as #number", "#101", RT_BITMAP, 0},
    {"type written as #number", MAKEINTRESOURCEA(IDB_HERO), "#2", 0},
    {"icon group by number", MAKEINTRESOURCEA(IDI_GAME), RT_GROUP_ICON, 6 + 2 * 14},
    {"cursor group by name", "POINTER", RT_GROUP_CURSOR, 6 + 14},
    {"data of a numbered user type", MAKEINTRESOURCEA(IDR_LEVEL), MAKEINTRESOURCEA(RT_LEVEL), 512},
    {"inline data of a named user type", "Tune", "MUSIC", 2 + 4 + 2 + 2},
    {"named type in another case", "tune", "music", 2 + 4 + 2 + 2},
    {"inline RCDATA", "Layout", RT_RCDATA, 2 + 2 + 3},
    {"string block of strings 0-15", MAKEINTRESOURCEA(1), RT_STRING, 0},
};

// Test names carry the case's description rather than the bytes of its pointers.
void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.what; }

class ResourceFound : public ::testing::TestWithParam<FoundCase> {};

TEST_P(ResourceFound, ByNumberOrName) {
  const FoundCase& c = GetParam();
  for (HMODULE module : {program(), static_cast<HMODULE>(nullptr)}) {
    HRSRC found = FindResourceA(module, c.name, c.type);
    // Stops this case on a failed lookup, since the calls below need a valid entry.
    ASSERT_NE(found, nullptr) << c.what << ", error " << GetLastError();
    HGLOBAL loaded = LoadResource(module, found);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(LockResource(loaded), nullptr);
    if (c.size != 0) EXPECT_EQ(SizeofResource(module, found), c.size) << c.what;
    // FreeResource returns FALSE on success; it is a holdover from 16-bit Windows.
    EXPECT_FALSE(FreeResource(loaded));
  }
}

INSTANTIATE_TEST_SUITE_P(Fixture, ResourceFound, ::testing::ValuesIn(kFound));

struct MissingCase {
  const char* what;
  HMODULE module;
  LPCSTR name;
  LPCSTR type;
  DWORD error;
};

// dladdr gives the load address of the library that holds strlen, a real module without resources.
// If it failed, the zeroed info would yield null, meaning the program, where Backdrop exists, and
// the case would fail.
HMODULE c_library() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&strlen), &info);
  return static_cast<HMODULE>(info.dli_fbase);
}

TEST(ResourceMissing, EachLookupSaysWhatIsMissing) {
  // The errors narrow down what is missing: the module, its resource data, the type, or the name
  // within a type that exists.
  const MissingCase cases[] = {
      {"no such name", program(), "Nobody", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"no such number", program(), MAKEINTRESOURCEA(999), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"a name of another type", program(), "Backdrop", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"no such type", program(), "Backdrop", "SOUND", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"icons are found through their group", program(), MAKEINTRESOURCEA(IDI_GAME), RT_ICON,
       ERROR_RESOURCE_NAME_NOT_FOUND},
      {"# not followed by a number is a name", program(), "#1x", RT_BITMAP,
       ERROR_RESOURCE_NAME_NOT_FOUND},
      {"a module without resources", c_library(), "Backdrop", RT_BITMAP, ERROR_RESOURCE_DATA_NOT_FOUND},
      {"a handle that is no module", reinterpret_cast<HMODULE>(16), "Backdrop", RT_BITMAP,
       ERROR_MOD_NOT_FOUND},
  };
  for (const MissingCase& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceA(c.module, c.name, c.type), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  // The address of a local is a non-null handle that matches no resource entry, so the calls must
  // recognise it as foreign rather than read through it.
  int not_an_entry = 0;
  EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&not_an_entry)), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(&not_an_entry)), 0u);
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

// Copies a resource into a vector. A failed lookup gives an empty one, which is why callers assert
// the size before they index.
std::vector<BYTE> data_of(LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(nullptr, name, type);
  if (!found) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  // The length must come from SizeofResource, because resource data has no terminator.
  return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

// A bitmap resource is the file without its 14-byte file header, the pixels right after
// the colour table (the fixture's file leaves a 6-byte gap there).
TEST(ResourceData, BitmapIsThePackedDibOfTheFile) {
  const std::vector<BYTE> hero = data_of(MAKEINTRESOURCEA(IDB_HERO), RT_BITMAP);
  // 40 bytes of header, 24 for six colours and 12 for three rows make 76. A row of four 8-bit
  // pixels is already a multiple of 4 bytes and needs no padding.
  ASSERT_EQ(hero.size(), 40u + 6 * 4 + 3 * 4);
  BITMAPINFOHEADER header;
  std::memcpy(&header, hero.data(), sizeof header);
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 4);
  EXPECT_EQ(header.biHeight, 3);
  EXPECT_EQ(header.biBitCount, 8);
  // The lowest row is y = 2, so its indices x + y run from 2 to 5, and it starts at byte 64.
  const BYTE bottom_row[] = {2, 3, 4, 5};  // rows are bottom-up
  EXPECT_EQ(std::memcmp(hero.data() + 40 + 6 * 4, bottom_row, 4), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_HERO), RT_BITMAP)) != 0, true);
  // The locked pointer is used directly, because a copy from data_of would show the vector's
  // alignment instead of the resource's.
  const BYTE* data = static_cast<const BYTE*>(
      LockResource(LoadResource(nullptr, FindResourceA(nullptr, "Backdrop", RT_BITMAP))));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 4, 0u) << "resource data is aligned for its header";
}

TEST(ResourceData, InlineDataAreWordsDwordsAndUnterminatedStrings) {
  const std::vector<BYTE> tune = data_of("Tune", "MUSIC");
  const std::vector<BYTE> expected_tune = {1, 0, 2, 0, 0, 0, 'a', 'b', 'c', 0};
  EXPECT_EQ(tune, expected_tune);
  const std::vector<BYTE> layout = data_of("Layout", RT_RCDATA);
  // The first word is 0x1234, stored low byte first. The string has its doubled quote reduced to
  // one and no zero at its end.
  const std::vector<BYTE> expected_layout = {0x34, 0x12, 0xFF, 0xFF, 'x', '"', 'y'};
  EXPECT_EQ(layout, expected_layout);
  const std::vector<BYTE> level = data_of(MAKEINTRESOURCEA(IDR_LEVEL), MAKEINTRESOURCEA(RT_LEVEL));
  ASSERT_EQ(level.size(), 512u);
  // A value of 255 followed by 0 shows that bytes on both sides of the wrap arrive unchanged.
  EXPECT_EQ(level[255], 255);
  EXPECT_EQ(level[256], 0);
}

// An icon file becomes one RT_ICON per image, numbered, and a group directory whose
// entries give each image's size, depth, byte count and number.
TEST(ResourceData, IconFileBecomesImagesAndAGroup) {
  const std::vector<BYTE> group = data_of(MAKEINTRESOURCEA(IDI_GAME), RT_GROUP_ICON);
  ASSERT_EQ(group.size(), 6u + 2 * 14);
  auto word = [&](size_t at) { return static_cast<WORD>(group[at] | group[at + 1] << 8); };
  EXPECT_EQ(word(2), 1);  // icons
  EXPECT_EQ(word(4), 2);
  for (int i = 0; i < 2; ++i) {
    // The entries start at bytes 6 and 20; within one, the width is at 0, the depth at 6, the byte
    // count at 8 and the image number at 12.
    const size_t e = 6 + 14 * i;
    EXPECT_EQ(group[e], i == 0 ? 16 : 32);
    EXPECT_EQ(word(e + 6), 32) << "bits per pixel";
    const WORD id = word(e + 12);
    HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_ICON);
    ASSERT_NE(image, nullptr);
    DWORD bytes;
    // The count of the first entry lies at byte 14, which is not a multiple of 4, so it is copied
    // out rather than read through a DWORD pointer.
    std::memcpy(&bytes, group.data() + e + 8, 4);
    EXPECT_EQ(SizeofResource(nullptr, image), bytes);
  }
  // A cursor image starts with its hotspot.
  const std::vector<BYTE> cursors = data_of("Pointer", RT_GROUP_CURSOR);
  ASSERT_EQ(cursors.size(), 6u + 14);
  // The single entry starts at 6, which puts its image number at 18 and 19.
  const WORD cursor_id = static_cast<WORD>(cursors[18] | cursors[19] << 8);
  const std::vector<BYTE> cursor = data_of(MAKEINTRESOURCEA(cursor_id), RT_CURSOR);
  ASSERT_GE(cursor.size(), 4u);
  // The hotspot is two words, x then y, so their low bytes are at 0 and 2 and the point is (5, 7).
  EXPECT_EQ(cursor[0], 5);
  EXPECT_EQ(cursor[2], 7);
}

TEST(ResourceData, SkippedDialogIsNotThere) {
  EXPECT_EQ(FindResourceA(nullptr, "IDD_ABOUT", RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1), "TEXTINCLUDE"), nullptr)
      << "the #ifdef APSTUDIO_INVOKED part is left out";
}

}  // namespace
