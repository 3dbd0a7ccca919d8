// LoadStringA: string tables are RT_STRING resources of 16 strings each; string `id` is
// entry id % 16 of block id / 16 + 1, every entry a character count and that many UTF-16
// units (a count of 0 is no string).
#include <cstring>
#include <string>
#include <vector>

#include "gdi/text_codec.h"
#include "kernel/code_page.h"
#include "resources/resource_registry.h"

namespace zp {
namespace {

constexpr UINT kStringsPerBlock = 16;

WORD read_word(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

// The entry's UTF-16 units within the block, or false when the block does not hold it
// whole (a block cut short holds no further strings).
bool find_entry(const BYTE* block, DWORD size, UINT index, const BYTE** text, size_t* units) {
  size_t at = 0;
  for (UINT i = 0;; ++i) {
    if (at + 2 > size) return false;
    const size_t count = read_word(block + at);
    at += 2;
    if (count * 2 > size - at) return false;
    if (i == index) {
      *text = block + at;
      *units = count;
      return true;
    }
    at += count * 2;
  }
}

// How many bytes of `text` fit in `room` without cutting a double-byte character.
size_t whole_characters(const std::string& text, size_t room, UINT code_page) {
  if (text.size() <= room) return text.size();
  std::vector<gdi::DecodedChar> characters;
  gdi::decode_ansi(text.data(), text.size(), code_page, characters);
  size_t fits = 0;
  for (const gdi::DecodedChar& c : characters) {
    if (c.first_byte + c.bytes > room) break;
    fits = c.first_byte + c.bytes;
  }
  return fits;
}

}  // namespace

}  // namespace zp

extern "C" {

ZP_API int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int buffer_size) {
  if (buffer == nullptr || buffer_size < 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  buffer[0] = '\0';
  const UINT block_id = id / zp::kStringsPerBlock + 1;
  if (block_id > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  const ZpResourceEntry* block =
      zp::find_resource(instance, RT_STRING, MAKEINTRESOURCEA(block_id), 0);
  if (!block) return 0;
  const BYTE* text = nullptr;
  size_t units = 0;
  if (!zp::find_entry(block->data, block->size, id % zp::kStringsPerBlock, &text, &units) ||
      units == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  const UINT code_page = GetACP();
  const std::string utf8 = zp::utf16le_to_utf8(text, units);
  const std::string ansi = zp::utf8_to_ansi(utf8.data(), utf8.size(), code_page);
  const size_t copied = zp::whole_characters(ansi, static_cast<size_t>(buffer_size) - 1, code_page);
  std::memcpy(buffer, ansi.data(), copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

}  // extern "C"
