// The peak of the process's resident memory over a stretch of a test, so that a test can
// bound what a call costs at its worst, not only what it leaves behind. Linux only:
// writing 5 to /proc/self/clear_refs sets the peak (VmHWM) back to the current size, and
// /proc/self/status reports both. Header-only, on the standard library alone, so that the
// platform's tests use it too.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace zoruvu_test {

class PeakMemory {
 public:
  // Starts the stretch: the peak is set back to what is resident now.
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = status_kib("VmRSS:");
    // Where the peak cannot be set back, it still holds an earlier high.
    const int64_t peak = status_kib("VmHWM:");
    available_ = start_ >= 0 && peak >= 0 && peak - start_ < 1024;
  }
  // False where the system keeps no peak that can be set back; growth() means nothing then.
  bool available() const { return available_; }
  // How far the peak rose above the start, in bytes.
  int64_t growth() const { return (status_kib("VmHWM:") - start_) * 1024; }

 private:
  static int64_t status_kib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.compare(0, field.size(), field) == 0) return std::stoll(line.substr(field.size()));
    return -1;
  }

  int64_t start_ = -1;
  bool available_ = false;
};

}  // namespace zoruvu_test
