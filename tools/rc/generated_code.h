// The C++ file zoruvu-rc writes: each resource's bytes, a table of the resources, and the
// registration of the table with the platform when the program starts.
#pragma once

#include <string>
#include <vector>

#include "resources.h"

namespace rc {

std::string generated_code(const std::vector<Resource>& resources, const std::string& script_name);

}  // namespace rc
