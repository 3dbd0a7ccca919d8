// The seed of a random test: fixed, so that every run draws the same cases, and replaceable
// to replay a failure, by the program's first argument that is a number or by ZORUVU_SEED.
// Header-only, so that the platform's tests share it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zoruvu_test {

inline uint32_t test_seed(uint32_t fixed = 20261222u) {
  for (const std::string& arg : ::testing::internal::GetArgvs())
    if (!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0])))
      return static_cast<uint32_t>(std::stoul(arg, nullptr, 0));
  if (const char* text = std::getenv("ZORUVU_SEED")) return static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
  return fixed;
}

}  // namespace zoruvu_test
