// The words of a last-error value, from the platform's FormatMessageA, so that the tool
// says what a game's own error report would say. Every report of a last error goes
// through here.
#include "view/last_error_text.h"

#include "view/formatted.h"

namespace view {

std::string last_error_text(DWORD code) {
  if (code == ERROR_SUCCESS) return "no reason given";
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return formatted("error %lu", static_cast<unsigned long>(code));
  std::string words(text, length);
  LocalFree(text);
  // System texts end with a full stop and a line break; the report adds its own.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.'))
    words.pop_back();
  return words;
}

}  // namespace view
