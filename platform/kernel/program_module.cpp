// GetModuleHandleA, GetModuleFileNameA and the handles of loaded modules.
#include "kernel/program_module.h"

#include <dlfcn.h>
#include <strings.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace zp {
namespace {

HMODULE image_base(const void* address) {
  Dl_info info{};
  if (address && dladdr(address, &info) != 0 && info.dli_fbase)
    return static_cast<HMODULE>(info.dli_fbase);
  return nullptr;
}

// The program's file as the kernel started it.
std::string program_path() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string file_name_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_name(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Whether `name` names the program: its file name or full path, with or without ".exe".
bool names_program(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  const std::string path = program_path();
  if (path.empty()) return false;
  const bool with_folder = name.find('/') != std::string::npos;
  const std::string own = with_folder ? path : file_name_of(path);
  return same_name(name, own) || same_name(name, own + ".exe");
}

// The file of the module whose image starts at `module`; false when no module does.
bool module_path(HMODULE module, std::string* path) {
  Dl_info info{};
  if (!module || dladdr(module, &info) == 0 || info.dli_fbase != module || !info.dli_fname)
    return false;
  *path = info.dli_fname;
  return true;
}

}  // namespace

HMODULE program_module() {
  // The program headers lie in the program's image, whatever shared objects are loaded.
  static const HMODULE handle = [] {
    HMODULE base = image_base(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    static char fallback;
    return base ? base : reinterpret_cast<HMODULE>(&fallback);
  }();
  return handle;
}

HMODULE module_containing(const void* address) {
  HMODULE base = image_base(address);
  return base ? base : program_module();
}

}  // namespace zp

extern "C" {

ZP_API HMODULE WINAPI GetModuleHandleA(LPCSTR module_name) {
  if (module_name == nullptr) return zp::program_module();
  if (zp::names_program(module_name)) return zp::program_module();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

ZP_API DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  std::string path;
  if (module == nullptr || module == zp::program_module()) {
    path = zp::program_path();
  } else if (!zp::module_path(module, &path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (size > 0 && !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (path.size() < size) {
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  // Cut to size - 1 bytes and the NUL, as Win32 cuts it.
  if (size > 0) {
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

}  // extern "C"
