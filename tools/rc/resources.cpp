/*
 * Gathers resources into one list, in the byte layout a Windows module stores: a bitmap loses its
 * file header, and an icon or cursor file is split into numbered images and a directory. The
 * bitmap and icon methods hand what they build to add(), which refuses duplicates. Strings wait in
 * a map of their own, because strings that share a block may arrive from separate tables. finish()
 * is therefore called after the last addition; it leaves the set unchanged and returns copies.
 */
#include "resources.h"

#include <cstring>

namespace rc {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kStringsPerBlock = 16;

// Little-endian and without a bounds check: the caller makes sure that at + 1 lies inside the
// vector.
uint16_t word_at(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
// The top byte is shifted as unsigned, since 0x80 or more shifted by 24 does not fit a signed int.
// Bounds are again the caller's task.
uint32_t dword_at(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
         static_cast<uint32_t>(b[at + 3]) << 24;
}
void put_word(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put_dword(std::vector<uint8_t>& b, uint32_t v) {
  put_word(b, v & 0xFFFF);
  put_word(b, v >> 16);
}

// Bytes of a DIB's header, masks and colour table, as the header describes them; 0 when
// it is no header that a bitmap file holds.
size_t dib_info_size(const std::vector<uint8_t>& file, size_t at) {
  if (file.size() < at + 4) return 0;
  const uint32_t header = dword_at(file, at);
  if (header == 12) {  // BITMAPCOREHEADER: three-byte colours, 1 << bpp of them when indexed
    if (file.size() < at + 12) return 0;
    const uint16_t bpp = word_at(file, at + 10);
    // With 8 bits per pixel this is 12 + 768 = 780; with 24 there is no table and it is 12.
    return 12 + (bpp <= 8 ? 3u << bpp : 0u);
  }
  if (header < 40 || file.size() < at + 40) return 0;
  const uint16_t bpp = word_at(file, at + 14);
  const uint32_t compression = dword_at(file, at + 16);
  uint32_t colours = dword_at(file, at + 32);
  if (bpp > 32 || colours > 256) return 0;
  // A count of zero means the full palette: a 40-byte header with 4 bits per pixel has 16 entries,
  // which gives 40 + 16 * 4 = 104.
  if (colours == 0 && bpp <= 8) colours = 1u << bpp;
  size_t masks = 0;
  // Separate masks follow a header of exactly 40 bytes; longer headers have fields of their own
  // for them.
  if (header == 40 && compression == 3) masks = 12;  // BI_BITFIELDS
  if (header == 40 && compression == 6) masks = 16;  // BI_ALPHABITFIELDS
  return header + masks + size_t{colours} * 4;
}

}  // namespace

Id numbered(uint16_t number) {
  Id id;
  id.number = number;
  return id;
}

Id named(const std::string& name) {
  Id id;
  id.named = true;
  // Changes ASCII letters whatever the locale and leaves other bytes alone, so that Id can compare
  // names byte by byte and still ignore the case of a script's spelling.
  for (const char c : name) id.name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return id;
}

void ResourceSet::add(Resource resource) {
  for (const Resource& r : resources_)
    if (r.type == resource.type && r.name == resource.name && r.language == resource.language)
      throw ScriptError(resource.origin, "duplicate resource: type " + r.type.describe() + ", name " +
                                             r.name.describe() + " (first at line " +
                                             std::to_string(r.origin.line) + ")");
  resources_.push_back(std::move(resource));
}

void ResourceSet::add_string(uint16_t id, uint16_t language, std::vector<uint16_t> text,
                             const Origin& where) {
  // finish() stores the length in one 16-bit word, so a string can have 65535 units at most.
  if (text.size() > 0xFFFF) throw ScriptError(where, "string " + std::to_string(id) + " is too long");
  // The language is part of the key, so one id may exist in several languages. On a duplicate the
  // first entry stays and supplies the line for the message.
  auto [at, inserted] = strings_.try_emplace({language, id}, std::move(text), where);
  if (!inserted)
    throw ScriptError(where, "string " + std::to_string(id) + " defined twice (first at line " +
                                 std::to_string(at->second.second.line) + ")");
}

void ResourceSet::add_bitmap(const Id& name, uint16_t language, const std::vector<uint8_t>& file,
                             const Origin& where) {
  if (file.size() < kFileHeaderBytes || file[0] != 'B' || file[1] != 'M')
    throw ScriptError(where, "not a bitmap file (no \"BM\" header)");
  const size_t info = dib_info_size(file, kFileHeaderBytes);
  const uint32_t bits = dword_at(file, 10);
  if (info == 0 || kFileHeaderBytes + info > file.size())
    throw ScriptError(where, "the bitmap file's header is damaged");
  Resource r;
  r.type = numbered(kBitmap);
  r.name = name;
  r.language = language;
  r.origin = where;
  // The pixels go right after the colour table, where a bitmap resource has them, also
  // when the file leaves a gap.
  if (bits >= kFileHeaderBytes + info && bits <= file.size()) {
    // With a 40-byte header and 256 colours, info is 40 + 1024 = 1064 and the pixels are due at
    // 1078; if the file has them at 1080, the two bytes between are left out.
    r.data.assign(file.begin() + kFileHeaderBytes, file.begin() + static_cast<ptrdiff_t>(kFileHeaderBytes + info));
    r.data.insert(r.data.end(), file.begin() + bits, file.end());
  } else {
    // An offset that points into the header or past the end is ignored, and everything after the
    // file header is kept as it stands.
    r.data.assign(file.begin() + kFileHeaderBytes, file.end());
  }
  add(std::move(r));
}

void ResourceSet::add_icon_file(const Id& name, bool cursor, uint16_t language,
                                const std::vector<uint8_t>& file, const Origin& where) {
  const char* kind = cursor ? "cursor" : "icon";
  if (file.size() < 6 || word_at(file, 0) != 0 || word_at(file, 2) != (cursor ? 2 : 1))
    throw ScriptError(where, std::string("not an ") + (cursor ? "cursor" : "icon") + " file");
  const uint16_t count = word_at(file, 4);
  // A directory entry takes 16 bytes, so a file of 38 bytes has room for (38 - 6) / 16 = 2.
  if (count == 0 || (file.size() - 6) / 16 < count)
    throw ScriptError(where, std::string("the ") + kind + " file's directory is damaged");
  Resource group;
  group.type = numbered(cursor ? kGroupCursor : kGroupIcon);
  group.name = name;
  group.language = language;
  group.origin = where;
  put_word(group.data, 0);
  put_word(group.data, cursor ? 2 : 1);
  put_word(group.data, count);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t e = 6 + size_t{i} * 16;
    const uint32_t size = dword_at(file, e + 8);
    const uint32_t offset = dword_at(file, e + 12);
    // The offset is tested first so that the subtraction cannot wrap; offset + size could overflow
    // 32 bits.
    if (offset > file.size() || size > file.size() - offset || size < 4)
      throw ScriptError(where, std::string("image ") + std::to_string(i + 1) + " of the " + kind +
                                   " file lies outside it");
    // A reference, so that next++ advances the set's own counter and the numbers run on from one
    // file to the next.
    uint16_t& next = cursor ? next_cursor_ : next_icon_;
    // The counter wraps to 0 once 65535 has been given out, so 0 means that no number is left.
    if (next == 0) throw ScriptError(where, "too many icon or cursor images");
    const uint16_t id = next++;
    Resource image;
    image.type = numbered(cursor ? kCursor : kIcon);
    image.name = numbered(id);
    image.language = language;
    image.origin = where;
    // A DIB image's own header knows its depth; a PNG image's directory entry does.
    const bool dib = size >= 16 && dword_at(file, offset) == 40;
    // Bytes 14 and 15 of the DIB header are read here, which is why dib asks for at least 16
    // bytes.
    const uint16_t bits = dib ? word_at(file, offset + 14) : word_at(file, e + 6);
    if (cursor) {
      put_word(image.data, word_at(file, e + 4));  // the hotspot, from the directory
      put_word(image.data, word_at(file, e + 6));
    }
    image.data.insert(image.data.end(), file.begin() + offset, file.begin() + offset + size);
    // A byte cannot hold 256, so the directory writes it as 0. The cursor group has words and gets
    // the real number; the icon group keeps the byte.
    const uint32_t width = file[e] ? file[e] : 256, height = file[e + 1] ? file[e + 1] : 256;
    if (cursor) {
      put_word(group.data, width);
      // A cursor's image holds its colour bitmap and its mask one above the other, so 32 rows are
      // entered as 64.
      put_word(group.data, height * 2);
      put_word(group.data, 1);
      put_word(group.data, bits);
    } else {
      group.data.push_back(file[e]);
      group.data.push_back(file[e + 1]);
      group.data.push_back(file[e + 2]);
      group.data.push_back(0);
      put_word(group.data, 1);
      put_word(group.data, bits);
    }
    // For a cursor this includes the four hotspot bytes. It has to be read before the image is
    // moved away below.
    put_dword(group.data, static_cast<uint32_t>(image.data.size()));
    put_word(group.data, id);
    add(std::move(image));
  }
  add(std::move(group));
}

std::vector<Resource> ResourceSet::finish() const {
  std::vector<Resource> all = resources_;
  // Strings `16 * (block - 1)` to `16 * block - 1` of one language make block `block`.
  std::map<std::pair<uint16_t, uint16_t>, Resource> blocks;  // (language, block)
  for (const auto& [key, value] : strings_) {
    const auto [language, id] = key;
    // Id 37 goes to block 37 / 16 + 1 = 3, slot 37 % 16 = 5.
    const uint16_t block = static_cast<uint16_t>(id / kStringsPerBlock + 1);
    Resource& r = blocks[{language, block}];
    // Empty data marks a block just created by the lookup; a filled one has at least 32 bytes. As
    // the map is sorted, the block takes the origin of its lowest id.
    if (r.data.empty()) {
      r.type = numbered(kString);
      r.name = numbered(block);
      r.language = language;
      r.origin = value.second;
      r.data.assign(kStringsPerBlock * 2, 0);  // sixteen empty strings
    }
    // Rebuild the block with this string in its place.
    std::vector<uint8_t> rebuilt;
    // Walks the old block: a length word, then that many units. Reading the length there lets
    // strings placed earlier be copied whole.
    size_t at = 0;
    for (size_t slot = 0; slot < kStringsPerBlock; ++slot) {
      const uint16_t length = word_at(r.data, at);
      const size_t next = at + 2 + size_t{length} * 2;
      if (slot == id % kStringsPerBlock) {
        put_word(rebuilt, static_cast<uint32_t>(value.first.size()));
        for (const uint16_t unit : value.first) put_word(rebuilt, unit);
      } else {
        rebuilt.insert(rebuilt.end(), r.data.begin() + static_cast<ptrdiff_t>(at),
                       r.data.begin() + static_cast<ptrdiff_t>(next));
      }
      at = next;
    }
    r.data = std::move(rebuilt);
  }
  for (auto& [key, block] : blocks) all.push_back(std::move(block));
  return all;
}

}  // namespace rc
