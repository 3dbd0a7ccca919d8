// FormatMessageA over the platform's error texts (error_texts.h) or a caller's string.
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/error_texts.h"
#include "kernel/trace.h"
#include "zoruvu_platform/kernel.h"
#include "zoruvu_platform/user.h"

namespace zp {
namespace {

constexpr int kLargestInsert = 99;
constexpr uint32_t kWin32Facility = 7;

// The system text of a code: a Win32 error code, an HRESULT the platform knows, or an
// HRESULT made from a Win32 code. Null when there is none.
const char* system_text(DWORD code) {
  if (code <= 0xFFFF) {
    if (const ErrorText* e = win32_error(code)) return e->text;
  }
  if (const ErrorText* e = hresult_error(static_cast<HRESULT>(code))) return e->text;
  if (((code >> 16) & 0x1FFF) == kWin32Facility) {
    if (const ErrorText* e = win32_error(code & 0xFFFF)) return e->text;
  }
  return nullptr;
}

// Where the inserts' values come from.
class InsertValues {
 public:
  InsertValues(const DWORD_PTR* array, va_list* list) : array_(array), list_(list) {}
  bool available() const { return array_ || list_; }
  // Value `n` (1-based). A va_list is read in order, as far as the highest insert asked for.
  DWORD_PTR value(int n) {
    if (array_) return array_[n - 1];
    while (read_ < n) {
      read_values_[read_] = va_arg(*list_, DWORD_PTR);
      ++read_;
    }
    return read_values_[n - 1];
  }

 private:
  const DWORD_PTR* array_;
  va_list* list_;
  DWORD_PTR read_values_[kLargestInsert] = {};
  int read_ = 0;
};

// One insert formatted by its printf format ("s" by default), as wsprintfA formats it.
std::string format_insert(const std::string& given, DWORD_PTR value) {
  char out[1024];
  const std::string format = given.empty() ? "s" : given;
  const std::string directive = "%" + format;
  const char type = format.back();
  if (type == 's' || type == 'S')
    wsprintfA(out, directive.c_str(), reinterpret_cast<const char*>(value));
  else if (type == 'p')
    wsprintfA(out, directive.c_str(), reinterpret_cast<void*>(value));
  else if (format.find('I') != std::string::npos)
    wsprintfA(out, directive.c_str(), value);
  else
    wsprintfA(out, directive.c_str(), static_cast<unsigned>(value));
  return out;
}

// Expands the escapes and inserts of a message; false (last error set) when an insert has
// no value to take.
bool expand(const char* text, DWORD flags, InsertValues& values, std::string* out) {
  const bool ignore_inserts = (flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0;
  const bool drop_line_breaks = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != 0;
  for (const char* p = text; *p;) {
    if (*p == '\r' || *p == '\n') {
      if (drop_line_breaks) {  // a line break of the text counts as a blank, as in Win32
        if (*p == '\r' && p[1] == '\n') ++p;
        ++p;
        out->push_back(' ');
        continue;
      }
      out->push_back(*p++);
      continue;
    }
    if (*p != '%' || ignore_inserts) {
      out->push_back(*p++);
      continue;
    }
    ++p;
    if (*p == '0' || *p == '\0') break;
    if (*p == 'n') {
      *out += "\r\n";
      ++p;
      continue;
    }
    if (*p < '1' || *p > '9') {
      out->push_back(*p++);  // %%, %., %! and the like give the character
      continue;
    }
    int n = *p++ - '0';
    if (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
    std::string format;
    if (*p == '!') {
      const char* end = std::strchr(p + 1, '!');
      if (end) {
        format.assign(p + 1, end);
        p = end + 1;
      }
    }
    if (!values.available()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    *out += format_insert(format, values.value(n));
  }
  return true;
}

// Hands the text to the caller: into its buffer, or into a new local block.
DWORD deliver(const std::string& text, DWORD flags, LPSTR buffer, DWORD size) {
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    const SIZE_T bytes = text.size() + 1 > size ? text.size() + 1 : size;
    auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, bytes));
    if (!block) return 0;
    std::memcpy(block, text.c_str(), text.size() + 1);
    *reinterpret_cast<LPSTR*>(buffer) = block;
    return static_cast<DWORD>(text.size());
  }
  if (text.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace
}  // namespace zp

extern "C" ZP_API DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD message_id,
                                              DWORD language_id, LPSTR buffer, DWORD size,
                                              va_list* arguments) {
  ZP_TRACE_CALL("FormatMessageA", "0x%x, %p, %u, %u, %p, %u, %p", flags, source, message_id,
                language_id, static_cast<void*>(buffer), size, static_cast<void*>(arguments));
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) *reinterpret_cast<LPSTR*>(buffer) = nullptr;
  std::string text;
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    if (!source) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    text = static_cast<const char*>(source);
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    const char* found = zp::system_text(message_id);
    if (!found) {
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
    text = std::string(found) + "\r\n";
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  zp::InsertValues values((flags & FORMAT_MESSAGE_ARGUMENT_ARRAY)
                              ? reinterpret_cast<const DWORD_PTR*>(arguments)
                              : nullptr,
                          (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) ? nullptr : arguments);
  std::string expanded;
  if (!zp::expand(text.c_str(), flags, values, &expanded)) return 0;
  return zp::deliver(expanded, flags, buffer, size);
}
