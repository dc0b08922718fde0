// Runs a fuzz target over files and folders of inputs without libFuzzer, so that the
// sanitizer build of the tests replays every seed. A target that throws fails its input; the
// replay goes on with the next one.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int run_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An exact-size copy, so that the sanitizer sees any read past the end; an empty input still
  // gets a valid pointer, as libFuzzer gives one.
  const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  static const std::uint8_t kNone = 0;
  try {
    LLVMFuzzerTestOneInput(copy.empty() ? &kNone : copy.data(), copy.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: the target threw: %s\n", path.c_str(), e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "%s: the target threw\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int failures = 0;
  std::size_t runs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p)) {
        if (e.is_regular_file()) {
          failures += run_file(e.path());
          ++runs;
        }
      }
    } else {
      failures += run_file(p);
      ++runs;
    }
  }
  std::printf("replayed %zu inputs\n", runs);
  return failures == 0 ? 0 : 1;
}
