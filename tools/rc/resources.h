// The resources a script compiles to, in the form Windows keeps them in a module.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace rc {

// A resource type or name: a number, or a string kept in upper case.
struct Id {
  bool named = false;
  std::string name;
  uint16_t number = 0;
  bool operator<(const Id& other) const {
    if (named != other.named) return named < other.named;
    return named ? name < other.name : number < other.number;
  }
  bool operator==(const Id& other) const {
    return named == other.named && (named ? name == other.name : number == other.number);
  }
  std::string describe() const { return named ? name : std::to_string(number); }
};

Id numbered(uint16_t number);
Id named(const std::string& name);

enum : uint16_t {
  kCursor = 1, kBitmap = 2, kIcon = 3, kString = 6, kFont = 8, kRcData = 10,
  kMessageTable = 11, kGroupCursor = 12, kGroupIcon = 14, kAniCursor = 21, kAniIcon = 22,
  kHtml = 23, kManifest = 24
};

struct Resource {
  Id type;
  Id name;
  uint16_t language = 0;
  std::vector<uint8_t> data;
  Origin origin;
};

// Every resource of a script, with the numbering and string tables the compiler keeps.
class ResourceSet {
 public:
  // Adds a resource; a second one of the same type, name and language is an error.
  void add(Resource resource);
  // String `id` of a string table, as UTF-16 units.
  void add_string(uint16_t id, uint16_t language, std::vector<uint16_t> text, const Origin& where);
  // A bitmap file's DIB without the file header, pixels right after the colour table.
  void add_bitmap(const Id& name, uint16_t language, const std::vector<uint8_t>& file, const Origin& where);
  // An icon or cursor file: each image as an RT_ICON or RT_CURSOR resource numbered in
  // turn, and the RT_GROUP_ICON or RT_GROUP_CURSOR directory under `name`.
  void add_icon_file(const Id& name, bool cursor, uint16_t language, const std::vector<uint8_t>& file,
                     const Origin& where);

  // Every resource, string tables last (in blocks of 16 strings).
  std::vector<Resource> finish() const;

 private:
  std::vector<Resource> resources_;
  std::map<std::pair<uint16_t, uint16_t>, std::pair<std::vector<uint16_t>, Origin>> strings_;  // (language, id)
  uint16_t next_icon_ = 1;
  uint16_t next_cursor_ = 1;
};

}  // namespace rc
