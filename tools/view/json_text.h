// Text for JSON documents.
#pragma once

#include <string>
#include <string_view>

namespace view {

// `text` as a JSON string, quotes included. Bytes that are not valid UTF-8 (a file name
// can hold any bytes) become U+FFFD, so that the document stays valid.
std::string json_string(std::string_view text);

}  // namespace view
