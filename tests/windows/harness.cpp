// Runs the registered groups (all, or those named after the test-data folder on the
// command line) and reports each one; the exit code is the number of failed groups.
#include "harness.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace wintest {
namespace {

// The name is kept as a pointer, not copied, so it must outlive the run; WIN_GROUP passes a string
// literal.
struct Group {
  const char* name;
  GroupBody body;
};

// The list is built on the first call, so groups can register from the static initialisers of any
// source file, whatever order those run in.
std::vector<Group>& groups() {
  static std::vector<Group> all;
  return all;
}

// A stack of the live Case names, outermost first.
std::vector<std::string> case_names;
int failures_in_group = 0;
// Limits the printed details only: with 40 failures, 25 are shown and the group still reports 40.
constexpr int kFailuresShownPerGroup = 25;
std::string testdata;
std::string scratch;

void make_scratch_folder() {
  char temp[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, temp);
  // GetTempPathA returns 0 on failure and the needed size when the buffer is too small; in both
  // cases the current folder is used.
  if (length == 0 || length >= MAX_PATH) std::strcpy(temp, ".\\");
  scratch = std::string(temp) + "zoruvu_windows_test_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(scratch.c_str(), nullptr);
}

void remove_scratch_folder() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((scratch + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    // Only plain files are deleted, which also passes over "." and ".."; RemoveDirectoryA succeeds
    // only on an empty folder, so a subfolder would keep it in place.
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA((scratch + "\\" + found.cFileName).c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(scratch.c_str());
}

bool selected(const char* name, int argc, char** argv) {
  // argv[1] is the test-data folder, so group names start at argv[2].
  if (argc <= 2) return true;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return true;
  }
  return false;
}

}  // namespace

int register_group(const char* name, GroupBody body) {
  groups().push_back({name, body});
  return 0;
}

void fail(const char* file, int line, const std::string& what) {
  if (failures_in_group++ >= kFailuresShownPerGroup) return;
  const char* base = std::strrchr(file, '/');
  std::printf("  %s:%d: %s\n", base ? base + 1 : file, line, what.c_str());
  for (const std::string& name : case_names) std::printf("    in: %s\n", name.c_str());
}

Case::Case(std::string name) { case_names.push_back(std::move(name)); }
// Cases nest by scope, so the last name is this object's own, also when REQUIRE returns early.
Case::~Case() { case_names.pop_back(); }

const std::string& testdata_dir() { return testdata; }
std::string scratch_file(const char* name) { return scratch + "\\" + name; }

}  // namespace wintest

int main(int argc, char** argv) {
  using namespace wintest;
  // Without buffering, lines already printed survive a crash in a group.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc > 1) testdata = argv[1];
  make_scratch_folder();
  int failed_groups = 0;
  int ran = 0;
  for (const Group& group : groups()) {
    if (!selected(group.name, argc, argv)) continue;
    ++ran;
    failures_in_group = 0;
    std::printf("[ RUN  ] %s\n", group.name);
    const DWORD start = GetTickCount();
    group.body();
    // Unsigned subtraction stays right when the tick counter wraps during the group.
    const DWORD elapsed = GetTickCount() - start;
    if (failures_in_group == 0) {
      std::printf("[   OK ] %s (%lu ms)\n", group.name, static_cast<unsigned long>(elapsed));
    } else {
      ++failed_groups;
      std::printf("[FAILED] %s: %d failed checks (%lu ms)\n", group.name, failures_in_group,
                  static_cast<unsigned long>(elapsed));
    }
  }
  remove_scratch_folder();
  // A mistyped group name must fail the run rather than pass with nothing checked.
  if (ran == 0) {
    std::printf("no group matched\n");
    return 1;
  }
  std::printf("%d of %d groups passed (%d-bit build)\n", ran - failed_groups, ran,
              static_cast<int>(sizeof(void*) * 8));
  return failed_groups;
}
