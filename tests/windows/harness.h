// The Windows test program's harness: named groups of checks, each run in turn, with the
// failures of a check reported by file, line, the values compared and the cases around it.
//
// The program runs on Windows (and under Wine) against ZORUVU.dll, so it keeps to the C++
// standard library and Win32: no test framework of the Linux build takes part.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>

namespace wintest {

using GroupBody = void (*)();

// Registers a group; returns a dummy so that registration can run at static initialisation.
int register_group(const char* name, GroupBody body);

// Records one failed check of the running group.
void fail(const char* file, int line, const std::string& what);

// Names the case being checked; failures inside its lifetime carry the name.
class Case {
 public:
  explicit Case(std::string name);
  ~Case();
  Case(const Case&) = delete;
  Case& operator=(const Case&) = delete;
};

// The folder of the conformance files, given on the command line ("" when none).
const std::string& testdata_dir();
// A file name in the program's own scratch folder (made at start, removed at the end).
std::string scratch_file(const char* name);

template <typename T>
std::string show(const T& value) {
  std::ostringstream out;
  if constexpr (std::is_pointer_v<T>) {
    out << static_cast<const void*>(value);
  } else if constexpr (std::is_integral_v<T> && sizeof(T) > 1) {
    out << value << " (0x" << std::hex << static_cast<uint64_t>(value) << ")";
  } else if constexpr (std::is_integral_v<T>) {
    out << static_cast<int>(value);
  } else {
    out << value;
  }
  return out.str();
}

}  // namespace wintest

#define WIN_GROUP(name)                                                           \
  static void name();                                                             \
  [[maybe_unused]] static const int name##_registered = wintest::register_group(#name, name); \
  static void name()

#define CHECK(condition)                                                   \
  do {                                                                     \
    if (!(condition)) wintest::fail(__FILE__, __LINE__, "CHECK(" #condition ")"); \
  } while (0)

#define CHECK_EQ(actual, expected)                                                          \
  do {                                                                                      \
    const auto& zv_actual = (actual);                                                       \
    const auto& zv_expected = (expected);                                                   \
    if (!(zv_actual == zv_expected)) {                                                      \
      wintest::fail(__FILE__, __LINE__,                                                     \
                    #actual " is " + wintest::show(zv_actual) + ", expected " #expected " = " + \
                        wintest::show(zv_expected));                                        \
    }                                                                                       \
  } while (0)

// A check without which the rest of the group means nothing: the group stops there.
#define REQUIRE(condition)                                                           \
  do {                                                                               \
    if (!(condition)) {                                                              \
      wintest::fail(__FILE__, __LINE__, "REQUIRE(" #condition "), group stopped");   \
      return;                                                                        \
    }                                                                                \
  } while (0)
