// Runs a fuzz target's LLVMFuzzerTestOneInput over saved inputs, without libFuzzer: the
// test suites link it with each target so that every input of the target's corpus and
// regression folders runs under the suite's sanitizers.
//
//   <target>_replay PATH...   each PATH a file or a folder (its files, in name order)
//
// Each input is copied into a block of exactly its size, as libFuzzer hands it over. A
// fault aborts the run (the sanitizers report it); the input's name is printed first.
// A folder that does not exist or holds no file fails, so a corpus that went missing
// cannot pass unseen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool read_file(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

void run_one(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::fprintf(stderr, "replaying %s (%zu bytes)\n", path.c_str(), bytes.size());
  // A block of exactly the input's size (none for an empty input), so that a read past
  // the end is caught.
  std::unique_ptr<uint8_t[]> block(bytes.empty() ? nullptr : new uint8_t[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), block.get());
  LLVMFuzzerTestOneInput(block.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH...\n", argv[0]);
    return 2;
  }
  size_t inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path path = argv[i];
    std::vector<fs::path> files;
    std::error_code error;
    if (fs::is_directory(path, error)) {
      for (const auto& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(path, error)) {
      files.push_back(path);
    }
    if (files.empty()) {
      std::fprintf(stderr, "%s: no inputs at %s\n", argv[0], path.c_str());
      return 1;
    }
    for (const fs::path& file : files) {
      std::vector<uint8_t> bytes;
      if (!read_file(file, bytes)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], file.c_str());
        return 1;
      }
      run_one(file, bytes);
      ++inputs;
    }
  }
  std::printf("%zu inputs replayed\n", inputs);
  return 0;
}
