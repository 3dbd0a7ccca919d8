/*
 * Decides by elapsed time whether a progress line is due and writes it either in place or as
 * separate log lines. The first line shown switches due from the starting rule to the interval
 * rule, and it also tells finish that there is something to clear or conclude.
 */
#include "view/progress_line.h"

#include "view/formatted.h"

namespace view {
namespace {

// A terminal line shows only after this long, so that short checks print nothing.
constexpr std::chrono::milliseconds kQuietStart{500};
constexpr std::chrono::milliseconds kTerminalInterval{100};
constexpr std::chrono::milliseconds kLogInterval{1000};
constexpr size_t kLongestName = 60;

std::string tail_of(const std::string& path) {
  if (path.size() <= kLongestName) return path;
  // Keeps the last 57 bytes behind three dots, 60 in total: an 80-byte path is cut at offset 23.
  return "..." + path.substr(path.size() - (kLongestName - 3));
}

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, bool terminal, bool asked)
    : out_(out), terminal_(terminal), asked_(asked), start_(Clock::now()), last_(start_) {}

bool ProgressLine::due(Clock::time_point now) {
  if (!terminal_ && !asked_) return false;
  if (!shown_) return asked_ || now - start_ >= kQuietStart;
  return now - last_ >= (terminal_ ? kTerminalInterval : kLogInterval);
}

void ProgressLine::update(size_t done, size_t total, const std::string& current) {
  const Clock::time_point now = Clock::now();
  if (!due(now)) return;
  last_ = now;
  shown_ = true;
  // The current file counts as under way: with 4 of 10 done the line reads 5/10.
  const std::string count = formatted("checking %zu/%zu", done + 1, total);
  if (terminal_) {
    // Returning to the line's start and erasing to its end removes the rest of a longer previous
    // name; the flush is needed because no newline follows.
    out_ << "\r\x1b[K" << count << ": " << tail_of(current) << std::flush;
  } else {
    out_ << count << ": " << current << '\n';
  }
}

void ProgressLine::finish(size_t done, size_t total) {
  if (!shown_) return;
  if (terminal_) {
    out_ << "\r\x1b[K" << std::flush;
  } else {
    out_ << formatted("checked %zu/%zu", done, total) << '\n';
  }
}

}  // namespace view
