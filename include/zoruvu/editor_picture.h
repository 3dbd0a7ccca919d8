/// @file
/// Editor pictures: pictures that also keep the bytes of the file they were made from and the
/// edge coverage imported into them, so that an editing tool can save or rework both. An
/// editor picture begins with a whole tag_vek_Picture and can be given wherever a picture is
/// expected; the library never reads the kept bytes after loading.
#pragma once

#include <stdint.h>

#include "zoruvu/export.h"
#include "zoruvu/picture.h"
#include "zoruvu/win32.h"

/// A picture with its source bytes and its imported edge list. Every field is zero in a new
/// record; the three blocks belong to the record and come from the library's heap. Free an
/// editor picture with vek_FreePicture_Editor; vek_FreePicture frees it whole as well.
class ZORUVU_API tag_vek_Picture_Editor : public tag_vek_Picture {
 public:
  DWORD SourceSize;            ///< bytes in SourceData
  unsigned char* SourceData;   ///< copy of the file bytes the picture was made from
  DWORD ImportCount;           ///< entries of ImportPoints and ImportAlpha in use
  POINT* ImportPoints;         ///< imported edge positions, in picture coordinates
  unsigned char* ImportAlpha;  ///< one coverage byte per position (255 opaque)

  /// A record with every field zero.
  VEK_THISCALL tag_vek_Picture_Editor();
  /// Frees SourceData, ImportPoints and ImportAlpha, then everything the picture owns.
  VEK_THISCALL ~tag_vek_Picture_Editor();

  /// Edges the picture from the rectangle `rect` of the GIF mask file `mask_path` and keeps
  /// every pixel it changes in the import list. The mask is read as EdgingAlpha reads it (the
  /// green of each pixel's palette entry is its coverage a); mask pixel (x, y) applies to the
  /// picture's pixel (x - rect.left, y - rect.top): a = 0 leaves it alone and unlisted;
  /// a = 255 lists a black pixel (at 24 and 32 bits a near-black one, each channel at most
  /// 0x08) with 255 and raises it to the darkest non-black value; any other a lists it with a,
  /// records it with Alpha = 256 - a (at 16 bits the coverage the green channel holds) and
  /// clears it to 0. The old table is undone first and the source colour key set to 0. The
  /// rectangle is clipped to the mask image and to the picture.
  /// @return 1 on success; 0 without a DirectDraw object or surface, when the file cannot be
  ///         read whole, does not start with "GIF", has a non-zero aspect byte (byte 12) or
  ///         holds no decodable image, when the surface will not lock or a buffer cannot be
  ///         allocated. A failure after the decode leaves the import list empty.
  int VEKAPI EdgingAlpha_Editor(char* mask_path, RECT* rect);

  /// As tag_vek_Picture::EdgingAlpha_Import, and keeps a copy of the list (count points
  /// and coverage bytes) as the picture's import list, replacing the old one; the list
  /// given may be the picture's own.
  /// @return 1 on success; 0 without a DirectDraw object, in the failures of
  ///         EdgingAlpha_Import, or when the copies cannot be allocated (the old list then
  ///         stays).
  int VEKAPI EdgingAlpha_Import_Editor(POINT* points, unsigned char* coverage, DWORD count);
};

extern "C" {

/// An editor picture from a bitmap file of `size` bytes in memory, which are copied into
/// SourceData; nothing beyond them is read. `caps` are the new surface's DDSCAPS flags.
/// @return null without a DirectDraw object or when the record cannot be made; a picture
///         without source bytes or surface when their copy cannot be allocated; a picture
///         with source bytes and no surface when the bytes are no bitmap GDI draws or the
///         surface cannot be made.
ZORUVU_API tag_vek_Picture_Editor* VEKAPI vek_BitmapDataToPicture_Editor(const void* file_data,
                                                                       DWORD size, DWORD caps);

/// An editor picture from the GIF file `file_name`, through GifFileDataToPicture_Editor with
/// the file's size. @return null without a DirectDraw object, when the file cannot be opened
/// or on any failure of GifFileDataToPicture_Editor.
ZORUVU_API tag_vek_Picture_Editor* VEKAPI vek_LoadGif_Editor(const char* file_name, DWORD caps);

/// Reads `size` bytes from the open file's current position and decodes their first GIF
/// image into a picture keyed on its top-left pixel; the bytes read become SourceData.
/// Needs a DirectDraw object. @return null on a short read, an image that cannot be
/// decoded, a surface or buffer that cannot be made.
ZORUVU_API tag_vek_Picture_Editor* VEKAPI GifFileDataToPicture_Editor(HANDLE file, DWORD size,
                                                                    DWORD caps);

/// As GifFileDataToPicture_Editor from `size` bytes of GIF data in memory, of which the
/// picture keeps its own copy (the caller may free its data right after the call).
ZORUVU_API tag_vek_Picture_Editor* VEKAPI GifDataToPicture_Editor(const void* gif_data,
                                                                DWORD size, DWORD caps);

/// An editor picture from any image file the platform's OLE picture loader reads, through
/// FileDataToPicture_Editor with the file's size. @return null without a DirectDraw object,
/// when the file cannot be opened or on any failure of FileDataToPicture_Editor.
ZORUVU_API tag_vek_Picture_Editor* VEKAPI vek_LoadPicture_Editor(const char* file_name,
                                                               DWORD caps);

/// Reads `size` bytes from the open file's current position and decodes them through the OLE
/// picture loader as they stand: a "QEX" prefix is not dropped but handed to the loader and
/// kept in SourceData. Needs a DirectDraw object. @return null on a short read, bytes the
/// loader does not read, a surface or buffer that cannot be made.
ZORUVU_API tag_vek_Picture_Editor* VEKAPI FileDataToPicture_Editor(HANDLE file, DWORD size,
                                                                 DWORD caps);

/// Frees the editor picture in *holder (its tables, source bytes and import list) and sets
/// *holder to null; does nothing when either is null.
ZORUVU_API void VEKAPI vek_FreePicture_Editor(tag_vek_Picture_Editor** holder);

}  // extern "C"
