// Loading a picture file the way a game would: the loader is chosen by the file's first
// bytes (a bitmap file, a GIF, a GIF behind the 3-byte "QEX" prefix, or anything else for
// the OLE picture loader, which also drops a "QEX" prefix), and a failure keeps what the
// library and the platform said about it.
#pragma once

#include <zoruvu/zoruvu.h>

#include <string>

namespace view {

// A picture that is freed with vek_FreePicture when the holder goes.
class OwnedPicture {
 public:
  OwnedPicture() = default;
  explicit OwnedPicture(tag_vek_Picture* picture) : picture_(picture) {}
  OwnedPicture(OwnedPicture&& other) noexcept : picture_(other.picture_) {
    other.picture_ = nullptr;
  }
  OwnedPicture& operator=(OwnedPicture&& other) noexcept;
  OwnedPicture(const OwnedPicture&) = delete;
  OwnedPicture& operator=(const OwnedPicture&) = delete;
  ~OwnedPicture() { vek_FreePicture(&picture_); }

  tag_vek_Picture* get() const { return picture_; }
  tag_vek_Picture* operator->() const { return picture_; }
  // The loader made a picture with pixels.
  bool has_surface() const { return picture_ && picture_->Surface; }
  int width() const { return picture_ ? static_cast<int>(picture_->Rect.right) : 0; }
  int height() const { return picture_ ? static_cast<int>(picture_->Rect.bottom) : 0; }

 private:
  tag_vek_Picture* picture_ = nullptr;
};

// What the file's first bytes say, and so which loader reads it.
enum class PictureKind {
  kBitmap,     // "BM": vek_LoadBitmap
  kGif,        // "GIF8": vek_LoadGif
  kQexGif,     // "QEX" then "GIF8": vek_LoadQEXGif
  kOlePicture  // anything else (JPEG, PNG, "QEX" before another image...): vek_LoadPicture
};

struct PictureLoad {
  enum class Outcome {
    kLoaded,      // a picture with a surface
    kUnreadable,  // the file's first bytes could not be read, so no loader was tried
    kNoRecord,    // the loader returned null
    kNoImage      // the loader returned a picture without a surface
  };
  OwnedPicture picture;
  PictureKind kind = PictureKind::kOlePicture;
  std::string format;  // what the first bytes show: "bitmap", "PNG", "JPEG behind QEX", ...
  Outcome outcome = Outcome::kUnreadable;
  DWORD last_error = 0;  // GetLastError after the failed step (0: none was set)

  bool loaded() const { return outcome == Outcome::kLoaded; }
};

// Reads the file's first bytes: false, with the last error, when it cannot be opened or
// read. Otherwise *kind is the loader that reads it and *format what the bytes show.
bool sniff_picture_file(const std::string& path, PictureKind* kind, std::string* format,
                        DWORD* last_error);

// Whether the file begins like a picture: a bitmap, GIF, PNG or JPEG file, or the "QEX"
// prefix. False when it cannot be read.
bool starts_like_picture(const std::string& path);

// Loads `path`, used as given, into a surface of the current display's format with
// DDSCAPS_SYSTEMMEMORY. Needs a display (DisplaySession).
PictureLoad load_picture_file(const std::string& path);

const char* loader_name(PictureKind kind);  // "vek_LoadGif"
// Why a load failed, in one line: what the library gave, then the last error and its meaning;
// empty for a loaded picture.
std::string describe_load_failure(const PictureLoad& load);

}  // namespace view
