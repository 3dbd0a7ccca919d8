/*
 * Chooses one of four library loaders by the first seven bytes of a file, runs it, and keeps
 * enough of the result to explain a failure. load_picture_file sniffs first and returns early when
 * that read fails; otherwise the chosen loader gets the path, not the bytes already read. The
 * picture then passes into an OwnedPicture, and a null or surfaceless result becomes the outcome.
 * describe_load_failure later builds its text from the stored kind, format, outcome and error
 * code, so it needs no further file access.
 */
#include "view/picture_file.h"

#include <cstring>

#include "view/formatted.h"
#include "view/last_error_text.h"

namespace view {
namespace {

constexpr DWORD kPictureCaps = DDSCAPS_SYSTEMMEMORY;
constexpr char kUnknownFormat[] = "not a known image format";

// Reads up to `size` bytes from the start of the file; false with the last error when the
// file cannot be opened or read.
bool read_file_start(const std::string& path, BYTE* bytes, DWORD size, DWORD* read,
                     DWORD* last_error) {
  // FILE_SHARE_READ alone makes the open fail while another handle holds the file open for
  // writing; that ends up as an unreadable file with the sharing error.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *last_error = GetLastError();
    return false;
  }
  const BOOL ok = ReadFile(file, bytes, size, read, nullptr);
  // The error is fetched before CloseHandle, which may replace it. An empty file is no error here:
  // ReadFile succeeds with *read at 0, and the caller then sees a file that matches no prefix.
  if (!ok) *last_error = GetLastError();
  CloseHandle(file);
  return ok != FALSE;
}

// The count test comes first, so a short file fails to match instead of having bytes past its end
// compared. "GIF8" at offset 3 needs 3 + 4 = 7 bytes, exactly the size of the callers' buffers.
// The length comes from strlen, so a prefix containing a zero byte would be cut short.
bool starts_with(const BYTE* bytes, DWORD count, DWORD at, const char* text) {
  const size_t length = std::strlen(text);
  return count >= at + length && std::memcmp(bytes + at, text, length) == 0;
}

PictureKind kind_of(const BYTE* bytes, DWORD count) {
  if (starts_with(bytes, count, 0, "BM")) return PictureKind::kBitmap;
  if (starts_with(bytes, count, 0, "GIF8")) return PictureKind::kGif;
  if (starts_with(bytes, count, 0, "QEX") && starts_with(bytes, count, 3, "GIF8")) {
    return PictureKind::kQexGif;
  }
  return PictureKind::kOlePicture;
}

// The image format the bytes from `at` on begin with, for the report.
const char* image_format(const BYTE* bytes, DWORD count, DWORD at) {
  if (starts_with(bytes, count, at, "BM")) return "bitmap";
  if (starts_with(bytes, count, at, "GIF8")) return "GIF";
  if (starts_with(bytes, count, at, "\x89PNG")) return "PNG";
  if (starts_with(bytes, count, at, "\xFF\xD8\xFF")) return "JPEG";
  return kUnknownFormat;
}

// The loader and this text are decided separately: "QEX" followed by FF D8 FF gives "JPEG behind
// QEX", while kind_of sends the same bytes to the OLE loader.
std::string format_of(const BYTE* bytes, DWORD count) {
  if (starts_with(bytes, count, 0, "QEX")) {
    return std::string(image_format(bytes, count, 3)) + " behind QEX";
  }
  return image_format(bytes, count, 0);
}

tag_vek_Picture* run_loader(PictureKind kind, const char* path) {
  switch (kind) {
    case PictureKind::kBitmap:
      return vek_LoadBitmap(path, kPictureCaps);
    case PictureKind::kGif:
      return vek_LoadGif(path, kPictureCaps);
    case PictureKind::kQexGif:
      return vek_LoadQEXGif(path, kPictureCaps);
    case PictureKind::kOlePicture:
      return vek_LoadPicture(path, kPictureCaps);
  }
  return nullptr;
}

}  // namespace

// The picture held so far is freed before the new one is taken over. Without the self test, that
// would free the very picture being kept. Clearing the source leaves one owner, so its destructor
// does not free the picture a second time.
OwnedPicture& OwnedPicture::operator=(OwnedPicture&& other) noexcept {
  if (this != &other) {
    vek_FreePicture(&picture_);
    picture_ = other.picture_;
    other.picture_ = nullptr;
  }
  return *this;
}

bool sniff_picture_file(const std::string& path, PictureKind* kind, std::string* format,
                        DWORD* last_error) {
  BYTE start[7] = {};
  DWORD read = 0;
  if (!read_file_start(path, start, sizeof(start), &read, last_error)) return false;
  *kind = kind_of(start, read);
  *format = format_of(start, read);
  return true;
}

bool starts_like_picture(const std::string& path) {
  BYTE start[7] = {};
  DWORD read = 0;
  DWORD last_error = 0;
  if (!read_file_start(path, start, sizeof(start), &read, &last_error)) return false;
  // "QEX" is tested on its own because image_format at offset 0 does not recognise it; the prefix
  // is enough, whatever follows.
  return starts_with(start, read, 0, "QEX") ||
         std::strcmp(image_format(start, read, 0), kUnknownFormat) != 0;
}

PictureLoad load_picture_file(const std::string& path) {
  PictureLoad load;
  // Returning here keeps the default outcome, kUnreadable, with the error that the sniffing
  // stored.
  if (!sniff_picture_file(path, &load.kind, &load.format, &load.last_error)) return load;
  // The thread's last error is cleared so that a code left by an earlier call is not blamed on the
  // loader.
  SetLastError(ERROR_SUCCESS);
  load.picture = OwnedPicture(run_loader(load.kind, path.c_str()));
  load.last_error = GetLastError();
  if (!load.picture.get()) {
    load.outcome = PictureLoad::Outcome::kNoRecord;
  } else if (!load.picture.has_surface()) {
    load.outcome = PictureLoad::Outcome::kNoImage;
  } else {
    load.outcome = PictureLoad::Outcome::kLoaded;
    // A loader may leave an error code behind even when it succeeds, so a loaded picture reports
    // none.
    load.last_error = ERROR_SUCCESS;
  }
  return load;
}

const char* loader_name(PictureKind kind) {
  switch (kind) {
    case PictureKind::kBitmap:
      return "vek_LoadBitmap";
    case PictureKind::kGif:
      return "vek_LoadGif";
    case PictureKind::kQexGif:
      return "vek_LoadQEXGif";
    case PictureKind::kOlePicture:
      return "vek_LoadPicture";
  }
  return "?";
}

std::string describe_load_failure(const PictureLoad& load) {
  std::string what;
  switch (load.outcome) {
    case PictureLoad::Outcome::kLoaded:
      return {};
    case PictureLoad::Outcome::kUnreadable:
      what = "the file cannot be read";
      break;
    case PictureLoad::Outcome::kNoRecord:
      what = formatted("%s made no picture", loader_name(load.kind));
      break;
    case PictureLoad::Outcome::kNoImage:
      what = formatted("%s made no image of it (%s)", loader_name(load.kind), load.format.c_str());
      break;
  }
  return formatted("%s; last error %lu: %s", what.c_str(),
                   static_cast<unsigned long>(load.last_error),
                   last_error_text(load.last_error).c_str());
}

}  // namespace view
