// The platform does not describe its error codes yet, so the tool words the ones its
// calls set. Every report of a last error goes through here, so that the text can come
// from the platform instead the day it offers FormatMessageA.
#include "view/last_error_text.h"

#include "view/formatted.h"

namespace view {

std::string last_error_text(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS:
      return "no reason given";
    case ERROR_FILE_NOT_FOUND:
      return "the file does not exist";
    case ERROR_PATH_NOT_FOUND:
      return "a folder on the path does not exist";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "too many files are open";
    case ERROR_ACCESS_DENIED:
      return "access is denied";
    case ERROR_INVALID_HANDLE:
      return "the handle is not valid";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "there is not enough memory";
    case ERROR_READ_FAULT:
      return "the file cannot be read";
    case ERROR_SHARING_VIOLATION:
      return "another program holds the file";
    case ERROR_HANDLE_EOF:
      return "the file ends too early";
    case ERROR_NOT_SUPPORTED:
      return "the request is not supported";
    case ERROR_INVALID_PARAMETER:
      return "a parameter is not valid";
    case ERROR_FILENAME_EXCED_RANGE:
      return "the file name is too long";
    case ERROR_ARITHMETIC_OVERFLOW:
      return "a size is too large";
    default:
      return formatted("error %lu", static_cast<unsigned long>(code));
  }
}

}  // namespace view
