// A progress line on standard error while a long check runs: on a terminal one line that is
// rewritten in place and cleared at the end; elsewhere, when asked for, a line now and then.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace view {

class ProgressLine {
 public:
  // `terminal`: the stream is a terminal. `asked`: the user asked for progress; otherwise
  // it shows only on a terminal and only once the work has taken a while.
  ProgressLine(std::ostream& out, bool terminal, bool asked);

  // `done` of `total` files are checked; `current` is the next one.
  void update(size_t done, size_t total, const std::string& current);
  // Clears the line on a terminal; elsewhere writes the last count.
  void finish(size_t done, size_t total);

 private:
  using Clock = std::chrono::steady_clock;
  bool due(Clock::time_point now);

  std::ostream& out_;
  bool terminal_;
  bool asked_;
  Clock::time_point start_;
  Clock::time_point last_;
  bool shown_ = false;
};

}  // namespace view
