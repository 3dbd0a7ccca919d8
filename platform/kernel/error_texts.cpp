/*
 * Turns a numeric error code into a record with its symbolic name and a one-sentence text. Two
 * constant tables hold the records, one for Win32 codes and one for HRESULTs, and each public
 * function searches its own table through the shared template find. The tables stay apart because
 * the same number can mean different things in each: 1 is ERROR_INVALID_FUNCTION in the first and
 * S_FALSE in the second. Nothing here changes at run time, so look-ups need no lock or set-up
 * call, and the pointers they return stay valid for the whole run of the program.
 */
#include "kernel/error_texts.h"

#include <algorithm>
#include <iterator>

#include "zoruvu_platform/ddraw.h"
#include "zoruvu_platform/kernel.h"
#include "zoruvu_platform/ole.h"

namespace zp {
namespace {

// Builds one table entry from a constant, so that number and name cannot drift apart:
// ZP_ERROR(ERROR_FILE_NOT_FOUND, "...") gives code 2 and the name "ERROR_FILE_NOT_FOUND". The #
// operator takes the argument as it is spelled, before macro expansion; passing the constant
// through another macro first would put its expanded value in the name instead. The cast is needed
// because failure HRESULTs are negative as signed 32-bit values, and braces do not allow a
// negative constant to narrow to uint32_t. E_FAIL, for example, is stored as 0x80004005.
#define ZP_ERROR(code, text) \
  { static_cast<uint32_t>(code), #code, text }

// The texts Win32 documents for its system error codes, for the codes the platform sets.
const ErrorText kWin32Errors[] = {
    ZP_ERROR(ERROR_SUCCESS, "The operation completed successfully."),
    ZP_ERROR(ERROR_INVALID_FUNCTION, "Incorrect function."),
    ZP_ERROR(ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."),
    ZP_ERROR(ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."),
    ZP_ERROR(ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."),
    ZP_ERROR(ERROR_ACCESS_DENIED, "Access is denied."),
    ZP_ERROR(ERROR_INVALID_HANDLE, "The handle is invalid."),
    ZP_ERROR(ERROR_NOT_ENOUGH_MEMORY,
             "Not enough memory resources are available to process this command."),
    ZP_ERROR(ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format."),
    ZP_ERROR(ERROR_INVALID_DATA, "The data is invalid."),
    ZP_ERROR(ERROR_OUTOFMEMORY,
             "Not enough memory resources are available to complete this operation."),
    ZP_ERROR(ERROR_NO_MORE_FILES, "There are no more files."),
    ZP_ERROR(ERROR_NOT_READY, "The device is not ready."),
    ZP_ERROR(ERROR_WRITE_FAULT, "The system cannot write to the specified device."),
    ZP_ERROR(ERROR_READ_FAULT, "The system cannot read from the specified device."),
    ZP_ERROR(ERROR_GEN_FAILURE, "A device attached to the system is not functioning."),
    ZP_ERROR(ERROR_SHARING_VIOLATION,
             "The process cannot access the file because it is being used by another process."),
    ZP_ERROR(ERROR_HANDLE_EOF, "Reached the end of the file."),
    ZP_ERROR(ERROR_NOT_SUPPORTED, "The request is not supported."),
    ZP_ERROR(ERROR_FILE_EXISTS, "The file exists."),
    ZP_ERROR(ERROR_INVALID_PARAMETER, "The parameter is incorrect."),
    ZP_ERROR(ERROR_DISK_FULL, "There is not enough space on the disk."),
    ZP_ERROR(ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."),
    ZP_ERROR(ERROR_INVALID_NAME,
             "The filename, directory name, or volume label syntax is incorrect."),
    ZP_ERROR(ERROR_MOD_NOT_FOUND, "The specified module could not be found."),
    ZP_ERROR(ERROR_NEGATIVE_SEEK,
             "An attempt was made to move the file pointer before the beginning of the file."),
    ZP_ERROR(ERROR_DIR_NOT_EMPTY, "The directory is not empty."),
    ZP_ERROR(ERROR_DISCARDED, "The segment is already discarded and cannot be locked."),
    ZP_ERROR(ERROR_NOT_LOCKED, "The segment is already unlocked."),
    ZP_ERROR(ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."),
    ZP_ERROR(ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."),
    ZP_ERROR(ERROR_MORE_DATA, "More data is available."),
    ZP_ERROR(ERROR_NO_MORE_ITEMS, "No more data is available."),
    ZP_ERROR(ERROR_DIRECTORY, "The directory name is invalid."),
    ZP_ERROR(ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller."),
    ZP_ERROR(
        ERROR_MR_MID_NOT_FOUND,
        "The system cannot find message text for message number 0x%1 in the message file for %2."),
    ZP_ERROR(ERROR_ARITHMETIC_OVERFLOW, "Arithmetic result exceeded 32 bits."),
    ZP_ERROR(ERROR_NOACCESS, "Invalid access to memory location."),
    ZP_ERROR(ERROR_INVALID_FLAGS, "Invalid flags."),
    ZP_ERROR(ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."),
    ZP_ERROR(ERROR_TLW_WITH_WSCHILD, "Cannot create a top-level child window."),
    ZP_ERROR(ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class."),
    ZP_ERROR(ERROR_CLASS_ALREADY_EXISTS, "Class already exists."),
    ZP_ERROR(ERROR_TIMEOUT, "This operation returned because the timeout period expired."),
    ZP_ERROR(ERROR_RESOURCE_DATA_NOT_FOUND,
             "The specified image file did not contain a resource section."),
    ZP_ERROR(ERROR_RESOURCE_TYPE_NOT_FOUND,
             "The specified resource type cannot be found in the image file."),
    ZP_ERROR(ERROR_RESOURCE_NAME_NOT_FOUND,
             "The specified resource name cannot be found in the image file."),
};

// HRESULTs of COM, OLE and DirectDraw. DirectDraw gives four COM codes names of its own
// (DDERR_GENERIC, DDERR_INVALIDPARAMS, DDERR_OUTOFMEMORY, DDERR_UNSUPPORTED): they are
// named by their COM names, and their texts name both.
const ErrorText kResults[] = {
    ZP_ERROR(S_OK, "The operation succeeded."),
    ZP_ERROR(S_FALSE, "The operation succeeded with nothing to do."),
    ZP_ERROR(E_NOTIMPL, "Not implemented (DDERR_UNSUPPORTED: the operation is not supported)."),
    ZP_ERROR(E_NOINTERFACE, "No such interface supported."),
    ZP_ERROR(E_POINTER, "Invalid pointer."),
    ZP_ERROR(E_FAIL, "Unspecified error (DDERR_GENERIC)."),
    ZP_ERROR(E_UNEXPECTED, "Catastrophic failure."),
    ZP_ERROR(E_OUTOFMEMORY,
             "Not enough memory resources are available to complete this operation "
             "(DDERR_OUTOFMEMORY)."),
    ZP_ERROR(E_INVALIDARG, "The parameter is incorrect (DDERR_INVALIDPARAMS)."),
    ZP_ERROR(CTL_E_INVALIDPROPERTYVALUE, "Invalid property value."),
    ZP_ERROR(CTL_E_INVALIDPICTURE, "The data is not a picture the picture loader reads."),
    ZP_ERROR(STG_E_INVALIDFUNCTION, "The stream cannot perform the function."),
    ZP_ERROR(STG_E_INVALIDPOINTER, "The stream was given an invalid pointer."),
    ZP_ERROR(STG_E_MEDIUMFULL, "There is not enough room for the stream's data."),
    ZP_ERROR(STG_E_INVALIDPARAMETER, "The stream was given an invalid parameter."),
    ZP_ERROR(DDERR_ALREADYINITIALIZED, "The object has already been initialised."),
    ZP_ERROR(DDERR_CANNOTATTACHSURFACE, "The surface cannot be attached to the surface asked for."),
    ZP_ERROR(DDERR_CANNOTDETACHSURFACE,
             "The surface cannot be detached from the surface asked for."),
    ZP_ERROR(DDERR_CURRENTLYNOTAVAIL, "No support is available for the operation at present."),
    ZP_ERROR(DDERR_EXCEPTION, "An exception was met while performing the operation."),
    ZP_ERROR(DDERR_HEIGHTALIGN,
             "The height of the rectangle is not a multiple of the required alignment."),
    ZP_ERROR(DDERR_INCOMPATIBLEPRIMARY,
             "The primary surface asked for does not match the existing one."),
    ZP_ERROR(DDERR_INVALIDCAPS, "The capabilities asked for are not valid."),
    ZP_ERROR(DDERR_INVALIDCLIPLIST, "The clip list is not valid."),
    ZP_ERROR(DDERR_INVALIDMODE,
             "The display does not offer the mode asked for (its size or its depth)."),
    ZP_ERROR(DDERR_INVALIDOBJECT, "The object is not a valid DirectDraw object."),
    ZP_ERROR(DDERR_INVALIDPIXELFORMAT, "The pixel format asked for is not valid."),
    ZP_ERROR(DDERR_INVALIDRECT, "The rectangle does not fit the surface or is empty."),
    ZP_ERROR(DDERR_LOCKEDSURFACES, "The operation cannot be done while surfaces are locked."),
    ZP_ERROR(DDERR_NO3D, "No 3D support is present."),
    ZP_ERROR(DDERR_NOALPHAHW, "No alpha support is present."),
    ZP_ERROR(DDERR_NOCLIPLIST, "No clip list is available."),
    ZP_ERROR(DDERR_NOCOLORCONVHW, "No colour-conversion support is present."),
    ZP_ERROR(DDERR_NOCOOPERATIVELEVELSET, "SetCooperativeLevel has not been called yet."),
    ZP_ERROR(DDERR_NOCOLORKEY, "The surface has no colour key."),
    ZP_ERROR(DDERR_NOCOLORKEYHW, "No colour-key support is present."),
    ZP_ERROR(DDERR_NODIRECTDRAWSUPPORT, "DirectDraw is not supported by the display."),
    ZP_ERROR(DDERR_NOEXCLUSIVEMODE,
             "The operation needs exclusive mode, which the program does not have."),
    ZP_ERROR(DDERR_NOFLIPHW, "Flipping visible surfaces is not supported."),
    ZP_ERROR(DDERR_NOGDI, "No GDI is present."),
    ZP_ERROR(DDERR_NOMIRRORHW, "No mirroring support is present."),
    ZP_ERROR(DDERR_NOTFOUND, "The item asked for was not found."),
    ZP_ERROR(DDERR_NOOVERLAYHW, "No overlay support is present."),
    ZP_ERROR(DDERR_NORASTEROPHW, "No raster-operation support is present."),
    ZP_ERROR(DDERR_NOROTATIONHW, "No rotation support is present."),
    ZP_ERROR(DDERR_NOSTRETCHHW, "No stretching support is present."),
    ZP_ERROR(DDERR_NOT4BITCOLOR, "The operation needs a 4-bit palettised surface."),
    ZP_ERROR(DDERR_NOT4BITCOLORINDEX,
             "The operation needs a 4-bit surface indexing an 8-bit palette."),
    ZP_ERROR(DDERR_NOT8BITCOLOR, "The operation needs an 8-bit palettised surface."),
    ZP_ERROR(DDERR_NOTEXTUREHW, "No texture support is present."),
    ZP_ERROR(DDERR_NOVSYNCHW, "No vertical-blank support is present."),
    ZP_ERROR(DDERR_NOZBUFFERHW, "No z-buffer support is present."),
    ZP_ERROR(DDERR_NOZOVERLAYHW, "Overlays cannot be ordered in depth."),
    ZP_ERROR(DDERR_OUTOFCAPS, "The hardware needed is already in use."),
    ZP_ERROR(DDERR_OUTOFVIDEOMEMORY, "There is not enough video memory for the surface."),
    ZP_ERROR(DDERR_OVERLAYCANTCLIP, "The overlay cannot be clipped."),
    ZP_ERROR(DDERR_OVERLAYCOLORKEYONLYONEACTIVE,
             "Only one colour key can be active on an overlay."),
    ZP_ERROR(DDERR_PALETTEBUSY, "The palette is locked by another thread."),
    ZP_ERROR(DDERR_COLORKEYNOTSET, "No source colour key has been set."),
    ZP_ERROR(DDERR_SURFACEALREADYATTACHED, "The surface is already attached."),
    ZP_ERROR(DDERR_SURFACEALREADYDEPENDENT, "The surface is already a dependency of another."),
    ZP_ERROR(DDERR_SURFACEBUSY, "The surface is locked, or its device context is out."),
    ZP_ERROR(DDERR_CANTLOCKSURFACE, "The surface cannot be locked."),
    ZP_ERROR(DDERR_SURFACEISOBSCURED, "The surface is hidden."),
    ZP_ERROR(DDERR_SURFACELOST,
             "The surface's memory was lost (a mode change or switching away); Restore it."),
    ZP_ERROR(DDERR_SURFACENOTATTACHED, "The surface is not attached."),
    ZP_ERROR(DDERR_TOOBIGHEIGHT, "The height asked for is larger than the display makes surfaces."),
    ZP_ERROR(DDERR_TOOBIGSIZE, "The size asked for is larger than the display makes surfaces."),
    ZP_ERROR(DDERR_TOOBIGWIDTH, "The width asked for is larger than the display makes surfaces."),
    ZP_ERROR(DDERR_UNSUPPORTEDFORMAT, "The pixel format is not supported."),
    ZP_ERROR(DDERR_UNSUPPORTEDMASK, "The bit mask of the pixel format is not supported."),
    ZP_ERROR(DDERR_VERTICALBLANKINPROGRESS, "A vertical blank is in progress."),
    ZP_ERROR(DDERR_WASSTILLDRAWING, "The previous blit to or from the surface is not finished."),
    ZP_ERROR(DDERR_XALIGN, "The rectangle is not horizontally aligned as required."),
    ZP_ERROR(DDERR_INVALIDDIRECTDRAWGUID, "The GUID is not a DirectDraw driver's."),
    ZP_ERROR(DDERR_DIRECTDRAWALREADYCREATED, "A DirectDraw object for this driver already exists."),
    ZP_ERROR(DDERR_NODIRECTDRAWHW, "No DirectDraw hardware is present."),
    ZP_ERROR(DDERR_PRIMARYSURFACEALREADYEXISTS, "The program already has a primary surface."),
    ZP_ERROR(DDERR_NOEMULATION, "Software emulation is not available."),
    ZP_ERROR(DDERR_REGIONTOOSMALL, "The region given to GetClipList is too small."),
    ZP_ERROR(DDERR_CLIPPERISUSINGHWND, "The clipper takes its clip list from a window."),
    ZP_ERROR(DDERR_NOCLIPPERATTACHED, "No clipper is attached to the surface."),
    ZP_ERROR(DDERR_NOHWND, "The clipper has no window, or no cooperative level set one."),
    ZP_ERROR(DDERR_HWNDSUBCLASSED, "The window is subclassed by DirectDraw."),
    ZP_ERROR(DDERR_HWNDALREADYSET, "The window is already set and cannot change now."),
    ZP_ERROR(DDERR_NOPALETTEATTACHED, "No palette is attached to the surface."),
    ZP_ERROR(DDERR_NOPALETTEHW, "No 16- or 256-colour palette support is present."),
    ZP_ERROR(DDERR_BLTFASTCANTCLIP, "BltFast cannot clip: the destination has a clipper."),
    ZP_ERROR(DDERR_NOBLTHW, "No blitter is present."),
    ZP_ERROR(DDERR_NODDROPSHW, "No DirectDraw raster-operation support is present."),
    ZP_ERROR(DDERR_OVERLAYNOTVISIBLE, "The overlay is not visible."),
    ZP_ERROR(DDERR_NOOVERLAYDEST, "The overlay has no destination."),
    ZP_ERROR(DDERR_INVALIDPOSITION, "The overlay's position is not valid."),
    ZP_ERROR(DDERR_NOTAOVERLAYSURFACE, "The surface is not an overlay."),
    ZP_ERROR(DDERR_EXCLUSIVEMODEALREADYSET, "Another program already holds exclusive mode."),
    ZP_ERROR(DDERR_NOTFLIPPABLE, "The surface is not part of a flipping chain."),
    ZP_ERROR(DDERR_CANTDUPLICATE, "Primary and implicit surfaces cannot be duplicated."),
    ZP_ERROR(DDERR_NOTLOCKED, "The surface is not locked."),
    ZP_ERROR(DDERR_CANTCREATEDC, "No device context can be made for the surface."),
    ZP_ERROR(DDERR_NODC, "The surface has no device context out."),
    ZP_ERROR(DDERR_WRONGMODE,
             "The surface was made in another display mode and cannot be restored."),
    ZP_ERROR(DDERR_IMPLICITLYCREATED,
             "The surface was made as part of another and cannot be restored alone."),
    ZP_ERROR(DDERR_NOTPALETTIZED, "The surface is not palettised."),
    ZP_ERROR(DDERR_UNSUPPORTEDMODE, "The display is in a mode DirectDraw does not support."),
    ZP_ERROR(DDERR_NOMIPMAPHW, "No mipmap support is present."),
    ZP_ERROR(DDERR_INVALIDSURFACETYPE, "The surface is of the wrong type for the operation."),
    ZP_ERROR(DDERR_DCALREADYCREATED, "The surface's device context is already out."),
    ZP_ERROR(DDERR_CANTPAGELOCK, "The surface cannot be page-locked."),
    ZP_ERROR(DDERR_CANTPAGEUNLOCK, "The surface cannot be page-unlocked."),
    ZP_ERROR(DDERR_NOTPAGELOCKED, "The surface is not page-locked."),
    ZP_ERROR(DDERR_NOTINITIALIZED, "The object has not been initialised."),
};

#undef ZP_ERROR

// Shared by both look-ups. Taking the table by reference to an array keeps its length N in the
// type, so std::begin and std::end work and an added entry is searched without a count to update.
// A plain pointer parameter would lose that length. The result points into the table itself:
// callers share the entry, must not free it, and need no copy to keep it.
template <size_t N>
const ErrorText* find(const ErrorText (&table)[N], uint32_t code) {
  // A linear scan from the front, so entries may stand in whatever order reads best and need not
  // be sorted by code. Searching the Win32 table for 3 passes the entries for 0, 1 and 2 and stops
  // at the fourth, ERROR_PATH_NOT_FOUND. If two entries had the same code, the first would win and
  // the second could not be reached; check for an alias with the same value before adding a
  // constant under a new name.
  const auto found = std::find_if(std::begin(table), std::end(table),
                                  [code](const ErrorText& e) { return e.code == code; });
  // find_if reports a miss as the position one past the last entry, which must not be read, so it
  // is turned into null for the caller to test. On a hit the iterator is already a plain pointer
  // to the entry, because the table is a built-in array.
  return found == std::end(table) ? nullptr : found;
}

}  // namespace

// Matches the whole 32-bit code and nothing else. Zero is found too, as ERROR_SUCCESS, so a
// non-null result does not mean that something failed. An HRESULT that wraps a Win32 code is not
// unwrapped here: 87 finds ERROR_INVALID_PARAMETER, but 0x80070057, which carries 87 in its low 16
// bits, gives null and belongs to hresult_error. Callers must handle null before they read the
// name or text.
const ErrorText* win32_error(DWORD code) { return find(kWin32Errors, code); }

// Looks only in the HRESULT table and compares the full value, with severity and facility bits
// included. It does not fall back to the Win32 table: 0x80070057 is found because E_INVALIDARG has
// an entry of its own, while a facility 7 result without an entry gives null. A caller who wants
// the Win32 text for such a result has to take the low 16 bits and ask win32_error. Success codes
// are listed as well, so S_OK and S_FALSE return entries; test the sign of the result, not the
// pointer, to tell failure.
const ErrorText* hresult_error(HRESULT result) {
  // HRESULT is signed while the table's codes are unsigned, so the value gets the same conversion
  // that ZP_ERROR applied to the constants. It keeps all 32 bits: E_FAIL, which is -2147467259 as
  // a signed number, becomes 0x80004005 and equals the stored code.
  return find(kResults, static_cast<uint32_t>(result));
}

}  // namespace zp
