/*
 * Splits the text of an .ini file into lines, answers lookups on them and joins them again after a
 * change. The constructor fills lines_, the only state, and nothing is indexed: each lookup scans
 * from the top, find_section giving a range of line indices that find_key then searches. Each line
 * keeps its own ending apart from its text, so text() gives back an unchanged file byte for byte.
 * Spans and indices hold only until lines_ is next changed, so the methods that change it look
 * them up afresh.
 */
#include "kernel/profile_text.h"

#include <strings.h>

namespace zp::profile {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && is_blank(s[begin])) ++begin;
  while (end > begin && is_blank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

bool same_name(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The section a header line names, or nullopt for a line that is no header.
std::optional<std::string> header_name(const std::string& line) {
  const std::string text = trimmed(line);
  if (text.empty() || text[0] != '[') return std::nullopt;
  const size_t close = text.find(']');
  // For "[ Video ] x" close is 8, so the 7 characters after '[' are taken and trimmed to "Video".
  return trimmed(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

bool is_comment(const std::string& line) {
  const std::string text = trimmed(line);
  return !text.empty() && text[0] == ';';
}

// The key of an entry line, or nullopt for a line that is no entry.
std::optional<std::string> entry_key(const std::string& line) {
  if (is_comment(line)) return std::nullopt;
  // The first '=' splits the line: "a=b=c" has the key "a" and the value "b=c".
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return trimmed(line.substr(0, equals));
}

// Expects a line for which entry_key found a key: without a '=' the whole line would come back.
std::string entry_value(const std::string& line) {
  return trimmed(line.substr(line.find('=') + 1));
}

}  // namespace

// Drops one pair of matching quotes. The size check keeps a lone quote, which is both front and
// back, as it is.
std::string unquoted(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}. Text that ends with a newline gets no extra empty
// line after it, and empty text gives no lines.
ProfileText::ProfileText(std::string text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    if (newline == std::string::npos) {
      lines_.push_back({text.substr(start), ""});
      break;
    }
    // An empty line at the start of the text has no character before its newline, hence the check
    // against start.
    const bool crlf = newline > start && text[newline - 1] == '\r';
    const size_t length = newline - start - (crlf ? 1 : 0);
    lines_.push_back({text.substr(start, length), crlf ? "\r\n" : "\n"});
    start = newline + 1;
  }
}

std::vector<std::string> ProfileText::section_names() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (auto name = header_name(line.text)) names.push_back(*name);
  }
  return names;
}

// The end is exclusive: with the lines "[A]", "x=1", "[B]", section A is {0, 2} and B is {2, 3}.
std::optional<ProfileText::Span> ProfileText::find_section(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = header_name(lines_[i].text);
    if (!name || !same_name(*name, section)) continue;
    Span span{i, i + 1};
    while (span.end < lines_.size() && !header_name(lines_[span.end].text)) ++span.end;
    return span;
  }
  return std::nullopt;
}

std::optional<size_t> ProfileText::find_key(const Span& span, const std::string& key) const {
  for (size_t i = span.header + 1; i < span.end; ++i) {
    const auto found = entry_key(lines_[i].text);
    if (found && same_name(*found, key)) return i;
  }
  return std::nullopt;
}

std::vector<std::string> ProfileText::key_names(const std::string& section) const {
  std::vector<std::string> names;
  const auto span = find_section(section);
  if (!span) return names;
  for (size_t i = span->header + 1; i < span->end; ++i) {
    if (auto key = entry_key(lines_[i].text)) names.push_back(*key);
  }
  return names;
}

std::optional<std::vector<std::string>> ProfileText::section_lines(
    const std::string& section) const {
  const auto span = find_section(section);
  if (!span) return std::nullopt;
  std::vector<std::string> lines;
  for (size_t i = span->header + 1; i < span->end; ++i) {
    const std::string text = trimmed(lines_[i].text);
    if (!text.empty() && !is_comment(text)) lines.push_back(text);
  }
  return lines;
}

std::optional<std::string> ProfileText::value(const std::string& section,
                                              const std::string& key) const {
  const auto span = find_section(section);
  if (!span) return std::nullopt;
  const auto line = find_key(*span, key);
  if (!line) return std::nullopt;
  return entry_value(lines_[*line].text);
}

// The first ending found stands for the whole file, even when its lines mix endings.
std::string ProfileText::new_line_ending() const {
  for (const Line& line : lines_) {
    if (!line.ending.empty()) return line.ending;
  }
  return "\r\n";
}

void ProfileText::set(const std::string& section, const std::string& key,
                      const std::string& value) {
  const std::string entry = key + "=" + value;
  const std::string ending = new_line_ending();
  const auto span = find_section(section);
  if (!span) {
    // A last line without an ending would otherwise run together with the new header.
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = ending;
    lines_.push_back({"[" + section + "]", ending});
    lines_.push_back({entry, ending});
    return;
  }
  if (const auto line = find_key(*span, key)) {
    // Only the text changes, so the line keeps its place and its ending.
    lines_[*line].text = entry;
    return;
  }
  // After the section's last line that is not blank, so blank lines between sections stay.
  size_t at = span->end;
  while (at > span->header + 1 && trimmed(lines_[at - 1].text).empty()) --at;
  // Stopping at header + 1 makes at - 1 the header at the least. With "[A]", "x=1", "", "[B]", at
  // goes from 3 to 2 and the entry lands before the blank line.
  if (lines_[at - 1].ending.empty()) lines_[at - 1].ending = ending;
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(at), Line{entry, ending});
}

// Removes the first match only, so a later line with the same key in that section then becomes the
// one found.
void ProfileText::remove_key(const std::string& section, const std::string& key) {
  const auto span = find_section(section);
  if (!span) return;
  if (const auto line = find_key(*span, key))
    lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(*line));
}

void ProfileText::remove_section(const std::string& section) {
  const auto span = find_section(section);
  if (!span) return;
  // Comments and blank lines up to the next header go with the section.
  lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(span->header),
               lines_.begin() + static_cast<ptrdiff_t>(span->end));
}

std::string ProfileText::text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + line.ending;
  return text;
}

}  // namespace zp::profile
