// What the system tells about itself: the fixed version the platform reports
// (GetVersion, GetVersionExA) and the host's memory (GlobalMemoryStatus).
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "zoruvu_platform/kernel.h"

namespace zp {
namespace {

// Windows XP Professional, Service Pack 3.
constexpr DWORD kMajor = 5, kMinor = 1, kBuild = 2600;
constexpr char kServicePack[] = "Service Pack 3";

// The largest size a 32-bit program can hold as a positive number, and the user address
// space of a 32-bit process (2 GiB less the 64 KiB guard areas at either end).
constexpr uint64_t kLargestSize = 0x7FFFFFFFu;
constexpr uint64_t kVirtualSpace = 0x7FFE0000u;

struct HostMemory {
  uint64_t total = 0, available = 0, swap_total = 0, swap_free = 0, resident = 0;
};

// A "Name:   123 kB" line's value in bytes, or 0.
uint64_t meminfo_value(const char* name) {
  FILE* file = std::fopen("/proc/meminfo", "r");
  if (!file) return 0;
  char line[128];
  uint64_t value = 0;
  const size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, file)) {
    unsigned long long kilobytes = 0;
    if (std::strncmp(line, name, length) == 0 && line[length] == ':' &&
        std::sscanf(line + length + 1, "%llu", &kilobytes) == 1) {
      value = static_cast<uint64_t>(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(file);
  return value;
}

uint64_t resident_bytes() {
  FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  unsigned long long pages = 0, resident = 0;
  const bool read = std::fscanf(file, "%llu %llu", &pages, &resident) == 2;
  std::fclose(file);
  return read ? static_cast<uint64_t>(resident) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

HostMemory host_memory() {
  HostMemory memory;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    memory.total = info.totalram * unit;
    memory.available = (info.freeram + info.bufferram) * unit;
    memory.swap_total = info.totalswap * unit;
    memory.swap_free = info.freeswap * unit;
  }
  // What the host can still give without swapping, where it says so.
  if (const uint64_t available = meminfo_value("MemAvailable")) memory.available = available;
  memory.available = std::min(memory.available, memory.total);
  memory.resident = resident_bytes();
  return memory;
}

SIZE_T capped(uint64_t bytes) { return static_cast<SIZE_T>(std::min(bytes, kLargestSize)); }

}  // namespace
}  // namespace zp

extern "C" {

ZP_API DWORD WINAPI GetVersion(void) {
  return zp::kMajor | (zp::kMinor << 8) | (zp::kBuild << 16);
}

ZP_API BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  const DWORD size = info->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOA) && size != sizeof(OSVERSIONINFOEXA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  OSVERSIONINFOEXA version;
  std::memset(&version, 0, sizeof version);
  version.dwOSVersionInfoSize = size;
  version.dwMajorVersion = zp::kMajor;
  version.dwMinorVersion = zp::kMinor;
  version.dwBuildNumber = zp::kBuild;
  version.dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memcpy(version.szCSDVersion, zp::kServicePack, sizeof zp::kServicePack);
  version.wServicePackMajor = 3;
  version.wServicePackMinor = 0;
  version.wSuiteMask = VER_SUITE_SINGLEUSERTS;
  version.wProductType = VER_NT_WORKSTATION;
  std::memcpy(info, &version, size);
  return TRUE;
}

ZP_API void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (!status) return;
  const zp::HostMemory memory = zp::host_memory();
  std::memset(status, 0, sizeof *status);
  status->dwLength = sizeof(MEMORYSTATUS);
  if (memory.total > 0)
    status->dwMemoryLoad = static_cast<DWORD>((memory.total - memory.available) * 100 / memory.total);
  status->dwTotalPhys = zp::capped(memory.total);
  status->dwAvailPhys = zp::capped(memory.available);
  status->dwTotalPageFile = zp::capped(memory.total + memory.swap_total);
  status->dwAvailPageFile = zp::capped(memory.available + memory.swap_free);
  status->dwTotalVirtual = static_cast<SIZE_T>(zp::kVirtualSpace);
  status->dwAvailVirtual =
      static_cast<SIZE_T>(zp::kVirtualSpace - std::min(memory.resident, zp::kVirtualSpace));
}

}  // extern "C"
