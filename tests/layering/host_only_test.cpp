// The layers the sources keep to: the plug-in and the host side of the bridge call only what
// the host offers (no header of the stand-in's own tools, standin/..., none of the names only
// the stand-in has); the mesh side of the bridge knows nothing of the host; the host side and
// the plug-in see meshes through the bridge's handles, never the mesh model itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "path:line: text" for each line of the sources under `folder` that matches `pattern`.
std::vector<std::string> matches(const fs::path& folder, const std::regex& pattern) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp" && extension != ".h")) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (std::regex_search(line, pattern)) found.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  return found;
}

TEST(HostOnly, PluginAndBridgeUseNothingOfTheStandInsOwn) {
  const std::regex stand_in_only(
      R"(#\s*include\s*"host/standin/|\bstandin::|\bSI_[A-Za-z]|\brawData\b|\bUT_BigVector\b|\bGU_DetailDump\b)");
  for (const char* folder : {"plugin/src", "bridge/src"}) {
    SCOPED_TRACE(folder);
    const fs::path path = fs::path(SKELDA_SOURCE_DIR) / folder;
    ASSERT_TRUE(fs::is_directory(path));
    EXPECT_EQ(matches(path, stand_in_only), std::vector<std::string>{});
  }
}

TEST(Layers, TheMeshSideOfTheBridgeKnowsNothingOfTheHost) {
  const std::regex host(R"(#\s*include\s*[<"](GA|GEO|GU|UT|SYS)/|#\s*include\s*"bridge/src/mesh/|\bGU_Detail\b)");
  EXPECT_EQ(matches(fs::path(SKELDA_SOURCE_DIR) / "bridge/src/lib", host), std::vector<std::string>{});
}

TEST(Layers, TheHostSideSeesMeshesThroughTheirHandles) {
  const std::regex model(R"(#\s*include\s*"mesh/src/(mesh|attrib|algo)/)");
  for (const char* folder : {"plugin/src", "bridge/src/mesh"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(matches(fs::path(SKELDA_SOURCE_DIR) / folder, model), std::vector<std::string>{});
  }
}

}  // namespace
