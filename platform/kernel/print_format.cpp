// wsprintfA and wvsprintfA: Win32's small printf, bounded at 1024 bytes of output.
#include <cstdint>
#include <string>

#include "kernel/code_page.h"
#include "zoruvu_platform/user.h"

namespace zp {
namespace {

constexpr size_t kLargestOutput = 1024;  // bytes, the NUL included

// Appends to the caller's buffer, dropping what does not fit.
class BoundedOutput {
 public:
  explicit BoundedOutput(char* out) : out_(out) {}
  void put(char c) {
    // Index 1023 stays free for the NUL, so at most 1023 characters are stored and counted. The
    // caller passes no buffer size, so its buffer must have room for whatever the format can
    // yield, up to 1024 bytes.
    if (count_ < kLargestOutput - 1) out_[count_++] = c;
  }
  void put(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) put(text[i]);
  }
  void repeat(char c, int times) {
    for (int i = 0; i < times; ++i) put(c);
  }
  int finish() {
    out_[count_] = '\0';
    return static_cast<int>(count_);
  }

 private:
  char* out_;
  size_t count_ = 0;
};

struct Field {
  bool left = false;
  bool hex_prefix = false;
  bool zero_pad = false;
  int width = 0;
  int precision = -1;  // -1: none given
  char size = 0;       // 'h', 'l' (or 'w'), 'I' or 0
};

// Writes `body` padded to the field width: blanks or zeros on the left, or blanks on the
// right for a left-justified field. `sign` (a minus or a 0x prefix) stays in front of zeros.
void put_field(BoundedOutput& out, const Field& field, const std::string& sign,
               const std::string& body) {
  const int length = static_cast<int>(sign.size() + body.size());
  // For %06d of -42 the sign and body take 3, padding is 3, and the result is -00042; without the
  // zero flag it is three blanks and -42.
  const int padding = field.width > length ? field.width - length : 0;
  // Left justification wins over zero padding, since zeros on the right would change the number.
  if (field.left) {
    out.put(sign.data(), sign.size());
    out.put(body.data(), body.size());
    out.repeat(' ', padding);
    return;
  }
  if (field.zero_pad) {
    out.put(sign.data(), sign.size());
    out.repeat('0', padding);
  } else {
    out.repeat(' ', padding);
    out.put(sign.data(), sign.size());
  }
  out.put(body.data(), body.size());
}

std::string digits_of(uint64_t value, unsigned base, bool upper, int least_digits) {
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string reversed;
  // A do-while, so that 0 yields one digit. Digits come out lowest first: 42 with 5 least digits
  // builds 24000, which is reversed to 00042.
  do {
    reversed.push_back(symbols[value % base]);
    value /= base;
  } while (value != 0);
  while (static_cast<int>(reversed.size()) < least_digits) reversed.push_back('0');
  return std::string(reversed.rbegin(), reversed.rend());
}

// A number's least count of digits: the precision, or 1 when none (or 0) was given.
int least_digits(const Field& field) { return field.precision > 0 ? field.precision : 1; }

void put_signed(BoundedOutput& out, const Field& field, int64_t value) {
  // Negating in unsigned arithmetic also works for the most negative value, whose positive
  // counterpart int64_t cannot hold.
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  put_field(out, field, value < 0 ? "-" : "", digits_of(magnitude, 10, false, least_digits(field)));
}

void put_unsigned(BoundedOutput& out, const Field& field, uint64_t value, unsigned base, bool upper,
                  int digits) {
  const std::string prefix = base == 16 && field.hex_prefix ? (upper ? "0X" : "0x") : "";
  put_field(out, field, prefix, digits_of(value, base, upper, digits));
}

// UTF-16 text (up to `limit` code units, or its NUL) in the ANSI code page.
std::string wide_to_ansi(const WCHAR* text, size_t limit) {
  std::string utf8;
  // The limit is tested before the unit is read, so a single character with no NUL after it can be
  // passed with a limit of 1.
  for (size_t i = 0; i < limit && text[i] != 0; ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < limit && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // Each half of a surrogate pair carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra step of i skips the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    // UTF-8 by hand: the lead byte tells the length and each later byte carries 6 bits. The euro
    // sign, 20AC, becomes E2 82 AC.
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return utf8_to_ansi(utf8.data(), utf8.size(), GetACP());
}

void put_text(BoundedOutput& out, const Field& field, const char* text, bool wide) {
  std::string body;
  if (!text) {
    body = "(null)";
  } else if (wide) {
    body = wide_to_ansi(reinterpret_cast<const WCHAR*>(text), SIZE_MAX);
  } else {
    body = text;
  }
  // Precision counts bytes of the converted text, and it cuts "(null)" as well. A precision of 0
  // leaves an empty body, which is still padded to the width.
  if (field.precision >= 0 && body.size() > static_cast<size_t>(field.precision))
    body.resize(static_cast<size_t>(field.precision));
  put_field(out, field, "", body);
}

void put_character(BoundedOutput& out, const Field& field, unsigned value, bool wide) {
  if (value == 0) return;  // Win32 leaves out a character argument of 0
  std::string body;
  if (wide) {
    const WCHAR c = static_cast<WCHAR>(value);
    body = wide_to_ansi(&c, 1);
  } else {
    body.assign(1, static_cast<char>(value));
  }
  put_field(out, field, "", body);
}

// Reads the flags, width, precision and size prefix after a '%'; `p` ends on the type.
Field read_field(const char*& p) {
  Field field;
  // Flags may come in any order. A 0 counts as a flag only here, so %010d reads a zero flag and
  // then a width of 10.
  for (;; ++p) {
    if (*p == '-')
      field.left = true;
    else if (*p == '#')
      field.hex_prefix = true;
    else if (*p == '0')
      field.zero_pad = true;
    else
      break;
  }
  // The value stops growing once it reaches 100000, so a long run of digits cannot overflow int;
  // the remaining digits are still skipped.
  for (; *p >= '0' && *p <= '9'; ++p)
    field.width = field.width < 100000 ? field.width * 10 + (*p - '0') : field.width;
  if (*p == '.') {
    // A dot without digits means 0, which is not the same as no precision: text is cut to nothing,
    // while numbers still get one digit.
    field.precision = 0;
    for (++p; *p >= '0' && *p <= '9'; ++p)
      field.precision = field.precision < 100000 ? field.precision * 10 + (*p - '0') : field.precision;
  }
  if (*p == 'h' || *p == 'l' || *p == 'w' || *p == 'I') field.size = *p == 'w' ? 'l' : *p++;
  return field;
}

// Formats one argument of type `type`; false for a type Win32 does not know.
bool put_argument(BoundedOutput& out, const Field& field, char type, va_list& arguments) {
  // %s and %c are narrow and %S and %C wide by default; an l makes each of them wide and an h
  // narrow.
  const bool wide_text = field.size == 'l' || (field.size == 0 && (type == 'C' || type == 'S'));
  switch (type) {
    case 'd':
    case 'i':
      // Variadic arguments narrower than int arrive as int, so h reads an int and keeps its low 16
      // bits: 65535 prints as -1. The l prefix needs no branch, a Win32 LONG being 32 bits wide.
      if (field.size == 'I')
        put_signed(out, field, va_arg(arguments, INT_PTR));
      else if (field.size == 'h')
        put_signed(out, field, static_cast<SHORT>(va_arg(arguments, int)));
      else
        put_signed(out, field, va_arg(arguments, int));
      return true;
    case 'u':
    case 'x':
    case 'X': {
      const unsigned base = type == 'u' ? 10 : 16;
      uint64_t value;
      if (field.size == 'I')
        value = va_arg(arguments, UINT_PTR);
      else if (field.size == 'h')
        value = static_cast<USHORT>(va_arg(arguments, unsigned));
      else
        value = va_arg(arguments, unsigned);
      put_unsigned(out, field, value, base, type == 'X', least_digits(field));
      return true;
    }
    case 'p': {
      const auto value = reinterpret_cast<uintptr_t>(va_arg(arguments, void*));
      // A pointer gets a fixed least count of digits, 8 or 16 by its size, whatever the field's
      // precision says.
      put_unsigned(out, field, value, 16, true, static_cast<int>(2 * sizeof(void*)));
      return true;
    }
    case 'c':
    case 'C':
      put_character(out, field, va_arg(arguments, unsigned), wide_text);
      return true;
    case 's':
    case 'S':
      put_text(out, field, va_arg(arguments, const char*), wide_text);
      return true;
    default:
      // No argument has been consumed here, so the fields that follow still line up with theirs.
      return false;
  }
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API int WINAPI wvsprintfA(LPSTR output, LPCSTR format, va_list arguments) {
  if (!output || !format) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  va_list rest;
  // Fields are read from a copy, so the caller's va_list is not advanced; put_argument takes the
  // copy by reference, which carries the position from field to field.
  va_copy(rest, arguments);
  zp::BoundedOutput out(output);
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out.put(*p++);
      continue;
    }
    ++p;
    const zp::Field field = zp::read_field(p);
    // The format ended inside a field: stopping here keeps p from stepping past the NUL.
    if (!*p) break;
    const char type = *p++;
    // An unknown type is written as itself, which is also how %% yields one percent sign.
    if (!zp::put_argument(out, field, type, rest)) out.put(type);
  }
  va_end(rest);
  return out.finish();
}

ZP_API int WINAPIV wsprintfA(LPSTR output, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int count = wvsprintfA(output, format, arguments);
  va_end(arguments);
  return count;
}

}  // extern "C"
