// LoadImageA, LoadBitmapA, LoadIconA, LoadCursorA, DestroyIcon and DestroyCursor.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "resources/icon_images.h"
#include "resources/packed_dib.h"
#include "resources/resource_registry.h"

namespace zp {
namespace {

constexpr LONG kSystemImageSize = 32;  // SM_CXICON, SM_CXCURSOR
// Bounds the buffer resize_icon allocates to 1024 * 1024 pixels, 4 MB.
constexpr LONG kLargestIconRequest = 1024;
constexpr DWORD kLargestFile = 0x7FFFFFFF;

// The whole file, read through the kernel's file calls (their paths and errors).
bool read_whole_file(LPCSTR path, std::vector<BYTE>& bytes) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  // A non-zero high half means 4 GB or more; the low half alone could then pass for the size of a
  // small file.
  bool ok = size != INVALID_FILE_SIZE && high == 0 && size <= kLargestFile;
  if (!ok) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  if (ok) {
    try {
      bytes.resize(size);
    } catch (const std::bad_alloc&) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      ok = false;
    }
  }
  DWORD read = 0;
  // An empty file skips the read and succeeds with no bytes, while a read that ends early counts
  // as a failure.
  if (ok && size > 0) ok = ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
  CloseHandle(file);
  return ok;
}

// Handles LR_SHARED gave out, by module, type, name and size.
struct SharedImages {
  std::mutex mutex;
  std::map<std::string, HANDLE> handles;
};

SharedImages& shared_images() {
  static SharedImages* images = new SharedImages;
  return *images;
}

std::string shared_key(HINSTANCE instance, UINT type, LPCSTR name, int cx, int cy) {
  const ResourceKey key = resource_key(name);
  std::string text = std::to_string(reinterpret_cast<uintptr_t>(instance)) + '/' +
                     std::to_string(type) + '/' + std::to_string(cx) + 'x' + std::to_string(cy) + '/';
  // Number 101 at 32 x 32 ends in "32x32/#101", while the text name "101" has no '#', so the two
  // never share a handle. Text names are put in upper case, so "arrow" and "ARROW" give one key.
  if (key.numbered) return text + '#' + std::to_string(key.id);
  for (const char* c = key.text; *c; ++c) text += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return text;
}

HANDLE fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

HANDLE load_bitmap(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags) {
  PackedDib dib;
  std::vector<BYTE> file;
  if (flags & LR_LOADFROMFILE) {
    if (!read_whole_file(name, file)) return nullptr;
    if (!read_bitmap_file(file.data(), file.size(), dib)) return fail(ERROR_INVALID_DATA);
  } else {
    const ZpResourceEntry* entry = find_resource(instance, RT_BITMAP, name, 0);
    if (!entry) return nullptr;
    if (!read_packed_dib(entry->data, entry->size, dib)) return fail(ERROR_INVALID_DATA);
  }
  // Each side falls back to the DIB's own size separately: 0 x 64 asked of a 32 x 32 bitmap gives
  // 32 x 64.
  const LONG width = cx > 0 ? cx : dib.dib.width;
  const LONG height = cy > 0 ? cy : dib.dib.height;
  return make_bitmap_from_dib(dib, width, height, flags);
}

// The picture of an icon or cursor: its group's image nearest the size asked for.
bool load_icon_picture(HINSTANCE instance, LPCSTR name, bool cursor, LONG want_w, LONG want_h,
                       UINT flags, IconPicture& picture) {
  std::vector<IconEntry> entries;
  if (flags & LR_LOADFROMFILE) {
    std::vector<BYTE> file;
    if (!read_whole_file(name, file)) return false;
    if (!read_icon_directory(file.data(), file.size(), true, cursor, entries)) {
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    const IconEntry& e = choose_icon_entry(entries, want_w, want_h);
    // The offset is tested first, so the subtraction cannot wrap; adding offset and size as DWORDs
    // could.
    if (e.id_or_offset > file.size() || e.size > file.size() - e.id_or_offset ||
        !decode_icon_image(file.data() + e.id_or_offset, e.size, false, picture)) {
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    // Set after decoding, which leaves 0, 0 here: in a file the hotspot comes from the directory,
    // in a resource from the first bytes of the image data.
    picture.hotspot = e.hotspot;
    return true;
  }
  const ZpResourceEntry* group =
      find_resource(instance, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, name, 0);
  if (!group) return false;
  if (!read_icon_directory(group->data, group->size, false, cursor, entries)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  const IconEntry& e = choose_icon_entry(entries, want_w, want_h);
  // A group holds only the image's number; the image is its own resource, asked for in the
  // language of the group that was found.
  const ZpResourceEntry* image = find_resource(instance, cursor ? RT_CURSOR : RT_ICON,
                                               MAKEINTRESOURCEA(e.id_or_offset), group->language);
  if (!image) return false;
  if (!decode_icon_image(image->data, image->size, cursor, picture)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

HANDLE load_icon(HINSTANCE instance, LPCSTR name, bool cursor, int cx, int cy, UINT flags) {
  if (cx < 0 || cy < 0 || cx > kLargestIconRequest || cy > kLargestIconRequest)
    return fail(ERROR_INVALID_PARAMETER);
  const bool default_size = (flags & LR_DEFAULTSIZE) != 0;
  // A size of 0 becomes 32 under LR_DEFAULTSIZE and otherwise stays 0. With both at 0,
  // choose_icon_entry takes the first entry and resize_icon below keeps the decoded picture's
  // size.
  LONG want_w = cx ? cx : default_size ? kSystemImageSize : 0;
  LONG want_h = cy ? cy : default_size ? kSystemImageSize : 0;
  IconPicture picture;
  if (!load_icon_picture(instance, name, cursor, want_w, want_h, flags, picture)) return nullptr;
  // The nearest image may still have another size, so it is scaled here, before the picture is
  // moved into its handle.
  resize_icon(picture, want_w ? want_w : picture.width, want_h ? want_h : picture.height);
  HICON icon = make_icon_handle(std::move(picture), cursor, (flags & LR_SHARED) != 0);
  return icon ? icon : fail(ERROR_NOT_ENOUGH_MEMORY);
}

HANDLE load_image(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (name == nullptr) return fail(ERROR_INVALID_PARAMETER);
  // A resource number is not a pointer to text, so it cannot be read as a path.
  if (flags & LR_LOADFROMFILE && IS_INTRESOURCE(name)) return fail(ERROR_INVALID_PARAMETER);
  switch (type) {
    case IMAGE_BITMAP: return load_bitmap(instance, name, cx, cy, flags);
    case IMAGE_ICON: return load_icon(instance, name, false, cx, cy, flags);
    case IMAGE_CURSOR: return load_icon(instance, name, true, cx, cy, flags);
    default: return fail(ERROR_INVALID_PARAMETER);
  }
}

// The system's cursors and icons (IDC_*, IDI_*): one placeholder handle each kind, shown
// as nothing by the headless host.
HANDLE system_image(LPCSTR name, bool cursor) {
  static int placeholder_cursor, placeholder_icon;
  const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  // `id` is only the low word of the pointer, so it means something only when IS_INTRESOURCE
  // holds.
  const bool known = IS_INTRESOURCE(name) && (cursor ? id >= 32512 && id <= 32650
                                                     : id >= 32512 && id <= 32517);
  if (!known) return fail(ERROR_RESOURCE_NAME_NOT_FOUND);
  return cursor ? static_cast<void*>(&placeholder_cursor) : static_cast<void*>(&placeholder_icon);
}

}  // namespace

}  // namespace zp

extern "C" {

ZP_API HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy,
                                UINT flags) {
  // A null name takes the unshared way, where load_image refuses it before shared_key would use
  // it.
  const bool shared = (flags & LR_SHARED) && !(flags & LR_LOADFROMFILE) && name != nullptr;
  if (!shared) return zp::load_image(instance, name, type, cx, cy, flags);
  const std::string key = zp::shared_key(instance, type, name, cx, cy);
  // Held through the load, so two threads asking for the same image get one handle.
  // make_icon_handle takes the icon table's mutex inside this one; code that took them in the
  // opposite order could deadlock.
  std::lock_guard<std::mutex> lock(zp::shared_images().mutex);
  HANDLE& handle = zp::shared_images().handles[key];
  // A new key starts with a null handle, and a failed load leaves it null, so the next call for
  // that key tries again.
  if (!handle) handle = zp::load_image(instance, name, type, cx, cy, flags);
  return handle;
}

ZP_API HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  if (instance == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // the system's bitmaps are not provided
    return nullptr;
  }
  // Without LR_SHARED each call makes a new bitmap, and 0 x 0 keeps the DIB's size.
  return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

ZP_API HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (instance == nullptr) return static_cast<HICON>(zp::system_image(name, false));
  // The size becomes 32 x 32, and repeated calls for one name return the same handle, on which
  // DestroyIcon returns TRUE without freeing anything.
  return static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

ZP_API HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance == nullptr) return static_cast<HCURSOR>(zp::system_image(name, true));
  return static_cast<HCURSOR>(
      LoadImageA(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

ZP_API BOOL WINAPI DestroyIcon(HICON icon) { return zp::destroy_icon_handle(icon, false); }

// Icons and cursors live in one table, so this differs from DestroyIcon only in an argument that
// destroy_icon_handle ignores.
ZP_API BOOL WINAPI DestroyCursor(HCURSOR cursor) {
  return zp::destroy_icon_handle(cursor, true);
}

}  // extern "C"
