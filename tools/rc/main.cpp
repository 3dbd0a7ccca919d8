// zoruvu-rc: compiles a Windows resource script (.rc) into a C++ file that, compiled and
// linked into the program, gives it the resources for FindResourceA, LoadBitmapA,
// LoadImageA, LoadStringA, LoadIconA and LoadCursorA.
//
//   zoruvu-rc [-I folder]... [-D name[=value]]... [-U name]... [-c code_page]
//             [--depfile file] -o output.cpp script.rc
//
// The script's own folder, then the -I folders, then the platform's Win32 headers beside
// the installed tool are searched for #include <windows.h> and the like. Nothing but the
// output (and the dependency file, when asked for) is written, and only when the whole
// script compiled.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "generated_code.h"
#include "preprocessor.h"
#include "script.h"
#include "source_files.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: zoruvu-rc [-I folder]... [-D name[=value]]... [-U name]... [-c code_page]\n"
               "                 [--depfile file] -o output.cpp script.rc\n");
  return 2;
}

// The platform's Win32 headers of an installed package: <prefix>/include/zoruvu_platform/win32
// beside <prefix>/bin/zoruvu-rc.
std::string installed_headers() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return std::string();
  const std::string bin = rc::folder_of(std::string(path, static_cast<size_t>(length)));
  const std::string headers = rc::folder_of(bin) + "/include/zoruvu_platform/win32";
  return rc::file_exists(headers + "/windows.h") ? headers : std::string();
}

std::string escaped_for_make(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return !file.fail();
}

}  // namespace

int main(int argc, char** argv) {
  rc::PreprocessorOptions options;
  std::string output, depfile, script;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* flag) -> std::string {
      const size_t n = std::strlen(flag);
      if (a.size() > n) return a.substr(n);
      if (i + 1 < argc) return argv[++i];
      return std::string();
    };
    if (a.rfind("-I", 0) == 0) {
      options.include_folders.push_back(value("-I"));
    } else if (a.rfind("-D", 0) == 0) {
      const std::string d = value("-D");
      const size_t eq = d.find('=');
      options.defines.emplace_back(d.substr(0, eq), eq == std::string::npos ? "1" : d.substr(eq + 1));
    } else if (a.rfind("-U", 0) == 0) {
      options.undefines.push_back(value("-U"));
    } else if (a.rfind("-c", 0) == 0) {
      const long page = std::strtol(value("-c").c_str(), nullptr, 10);
      if (page <= 0 || page > 65535) return usage();
      options.code_page = static_cast<unsigned>(page);
    } else if (a == "-o") {
      output = value("-o");
    } else if (a == "--depfile") {
      depfile = value("--depfile");
    } else if (a == "-h" || a == "--help") {
      usage();
      return 0;
    } else if (!a.empty() && a[0] != '-' && script.empty()) {
      script = a;
    } else {
      return usage();
    }
  }
  if (script.empty() || output.empty()) return usage();
  const std::string headers = installed_headers();
  if (!headers.empty()) options.include_folders.push_back(headers);

  try {
    rc::Preprocessor preprocessor(options);
    const std::vector<rc::ScriptLine> lines = preprocessor.run(script);
    rc::ResourceSet resources;
    std::set<std::string> files = preprocessor.files_read();
    rc::compile_script(lines, rc::ScriptOptions{rc::folder_of(script), options.include_folders},
                       resources, files);
    const std::string code = rc::generated_code(resources.finish(), script);
    if (!write_file(output, code)) {
      std::fprintf(stderr, "zoruvu-rc: cannot write %s\n", output.c_str());
      return 1;
    }
    if (!depfile.empty()) {
      std::string rule = escaped_for_make(output) + ":";
      for (const std::string& f : files) rule += " \\\n  " + escaped_for_make(f);
      if (!write_file(depfile, rule + "\n")) {
        std::fprintf(stderr, "zoruvu-rc: cannot write %s\n", depfile.c_str());
        return 1;
      }
    }
  } catch (const rc::ScriptError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "zoruvu-rc: out of memory\n");
    return 1;
  }
  return 0;
}
