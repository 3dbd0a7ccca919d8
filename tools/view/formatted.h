// printf-style formatting into a std::string, for the tool's reports.
#pragma once

#include <string>

namespace view {

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace view
