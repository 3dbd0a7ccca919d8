#include "generated_code.h"

namespace rc {
namespace {

// Letters, digits and a few characters that mean nothing in C++ source.
bool is_plain(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
         u == ' ' || u == '.' || u == '-' || u == '/' || u == ':' || u == '#';
}

// A C string literal for `text`, which comes from the script: only letters, digits and a
// few safe characters stand as themselves, everything else is an octal escape.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (is_plain(c) && c != '/' && c != '#' && c != ':') {
      out += c;
    } else {
      static const char digits[] = "01234567";
      out += '\\';
      out += digits[u >> 6];
      out += digits[u >> 3 & 7];
      out += digits[u & 7];
    }
  }
  return out + "\"";
}

// Text from the script for a comment: anything but plain characters shows as '?', so that
// nothing the script says can end the comment or join it to the next line.
std::string comment_text(const std::string& text) {
  std::string out;
  for (const char c : text) out += is_plain(c) ? c : '?';
  return out;
}

void append_bytes(const std::vector<uint8_t>& data, std::string& out) {
  static const char hex[] = "0123456789abcdef";
  out += "    \"";
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0 && i % 32 == 0) out += "\"\n    \"";
    out += "\\x";
    out += hex[data[i] >> 4];
    out += hex[data[i] & 15];
  }
  out += "\"";
}

}  // namespace

std::string generated_code(const std::vector<Resource>& resources, const std::string& script_name) {
  std::string out;
  out += "// The resources of " + comment_text(script_name) + ", made by zoruvu-rc. Do not edit: edit the script.\n";
  out += "#include <zoruvu_platform/resource_table.h>\n\nnamespace {\n\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    out += "// " + comment_text(resources[i].type.describe() + " " + resources[i].name.describe()) + "\n";
    out += "alignas(8) const unsigned char resource_" + std::to_string(i) + "[] =\n";
    append_bytes(resources[i].data, out);
    out += ";\n\n";
  }
  out += "const ZpResourceEntry resources[] = {\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    out += "    {";
    out += r.type.named ? quoted(r.type.name) + ", 0, " : "nullptr, " + std::to_string(r.type.number) + ", ";
    out += r.name.named ? quoted(r.name.name) + ", 0, " : "nullptr, " + std::to_string(r.name.number) + ", ";
    out += std::to_string(r.language) + ", resource_" + std::to_string(i) + ", " +
           std::to_string(r.data.size()) + "u},\n";
  }
  if (resources.empty()) out += "    {nullptr, 0, nullptr, 0, 0, nullptr, 0},\n";
  out += "};\n\n";
  out += "const bool registered = zp_register_resources(ZP_RESOURCE_TABLE_VERSION, resources, " +
         std::to_string(resources.size()) + "u);\n\n}  // namespace\n";
  return out;
}

}  // namespace rc
