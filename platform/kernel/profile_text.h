// The text of an initialization (.ini) file, as the profile calls read and change it.
//
// A file is lines. A section starts at a line "[name]" (blanks around the name dropped; a
// line that starts with '[' and has no ']' names the rest of the line). Inside a section a
// line "key=value" is an entry (blanks around the key and the value dropped); lines whose
// first character that is not a blank is ';' are comments; lines before the first section
// belong to none. Names of sections and keys compare without regard to case; the first
// section and the first key of a name count. Changes keep every other line as it was,
// with the file's own line ending; new lines take the file's ending ("\r\n" for a file
// that has none yet).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zp::profile {

class ProfileText {
 public:
  explicit ProfileText(std::string text);

  std::vector<std::string> section_names() const;
  // The keys of the section, in file order; empty when there is no such section.
  std::vector<std::string> key_names(const std::string& section) const;
  // The section's lines that are neither empty nor comments, blanks around them dropped.
  std::optional<std::vector<std::string>> section_lines(const std::string& section) const;
  // The key's value, without blanks around it; nullopt when the key is not there.
  std::optional<std::string> value(const std::string& section, const std::string& key) const;

  // Sets the key (replacing its line, or adding one at the end of the section, or a new
  // section at the end of the file).
  void set(const std::string& section, const std::string& key, const std::string& value);
  void remove_key(const std::string& section, const std::string& key);
  void remove_section(const std::string& section);

  std::string text() const;

 private:
  struct Line {
    std::string text;    // without its line ending
    std::string ending;  // "\r\n", "\n" or "" for a last line without one
  };
  // Where a section's lines are: its header and the lines after it up to the next header.
  struct Span {
    size_t header = 0;
    size_t end = 0;  // one past its last line
  };

  std::optional<Span> find_section(const std::string& section) const;
  std::optional<size_t> find_key(const Span& span, const std::string& key) const;
  std::string new_line_ending() const;

  std::vector<Line> lines_;
};

// A value as the calls give it: surrounding single or double quotes dropped.
std::string unquoted(const std::string& value);

}  // namespace zp::profile
