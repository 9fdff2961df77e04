// The fuzzers without libFuzzer: each file named, and each file in each folder named, goes
// through the harness once, so that any compiler builds them and the tests replay the seeds
// and the files that once crashed.
//   <harness> <file or folder>...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool replay(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  if (!file.is_open() || file.bad()) {
    std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
    return false;
  }
  std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
  std::fflush(stdout);  // the name stays on record if the input crashes the harness
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path named(argv[i]);
    std::error_code error;
    if (fs::is_directory(named, error)) {
      std::vector<fs::path> folder;
      for (const fs::directory_entry& entry : fs::directory_iterator(named, error))
        if (entry.is_regular_file()) folder.push_back(entry.path());
      std::sort(folder.begin(), folder.end());
      inputs.insert(inputs.end(), folder.begin(), folder.end());
    } else {
      inputs.push_back(named);
    }
    if (error) {
      std::fprintf(stderr, "cannot list %s: %s\n", argv[i], error.message().c_str());
      return 1;
    }
  }
  std::size_t replayed = 0;
  for (const fs::path& input : inputs)
    if (replay(input)) ++replayed;
  std::printf("replayed %zu of %zu inputs\n", replayed, inputs.size());
  // Nothing to replay means the files were not where the caller thought.
  return replayed > 0 && replayed == inputs.size() ? 0 : 1;
}
