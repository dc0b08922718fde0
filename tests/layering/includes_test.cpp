// The sources' includes: each quoted include names a file of the tree by its path (from the
// including file's folder or from the source root), and no folder's sources need, through any
// chain of includes, a folder that needs them back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = SKELDA_SOURCE_DIR;

// The project's own folders of sources; the build tree and the data are not sources.
constexpr const char* kFolders[] = {"bench",  "bridge", "common", "examples",    "fuzz", "host",
                                    "mesh",   "plugin", "tests",  "testsupport", "tools", "vtk"};

struct Include {
  fs::path from;         // the including file, relative to the root
  std::string name;      // as written
  int line = 0;
};

std::vector<Include> quoted_includes() {
  const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  for (const char* folder : kFolders) {
    if (!fs::is_directory(kRoot / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp" && extension != ".h")) continue;
      std::ifstream in(entry.path());
      std::string text;
      std::smatch match;
      for (int number = 1; std::getline(in, text); ++number) {
        if (std::regex_search(text, match, quoted)) {
          found.push_back({fs::relative(entry.path(), kRoot), match[1].str(), number});
        }
      }
    }
  }
  return found;
}

// The file an include names, relative to the root; empty when it names none.
fs::path target(const Include& include) {
  const fs::path beside = include.from.parent_path() / include.name;
  if (fs::is_regular_file(kRoot / beside)) return beside.lexically_normal();
  if (fs::is_regular_file(kRoot / include.name)) return fs::path(include.name).lexically_normal();
  return {};
}

TEST(Includes, EachNamesAFileOfTheTreeByItsPath) {
  const std::vector<Include> includes = quoted_includes();
  ASSERT_GT(includes.size(), 500u);
  std::vector<std::string> unresolved;
  for (const Include& include : includes) {
    if (target(include).empty()) {
      unresolved.push_back(include.from.string() + ":" + std::to_string(include.line) + ": " + include.name);
    }
  }
  EXPECT_EQ(unresolved, std::vector<std::string>{});
}

TEST(Includes, NoFolderNeedsAFolderThatNeedsItBack) {
  std::map<fs::path, std::set<fs::path>> needs;
  for (const Include& include : quoted_includes()) {
    const fs::path to = target(include);
    if (!to.empty() && to.parent_path() != include.from.parent_path()) {
      needs[include.from.parent_path()].insert(to.parent_path());
    }
  }
  // A depth-first walk; a folder met again while it is still open closes a cycle.
  std::map<fs::path, int> state;  // 1 open, 2 done
  std::vector<fs::path> path;
  std::vector<std::string> cycles;
  std::function<void(const fs::path&)> visit = [&](const fs::path& folder) {
    state[folder] = 1;
    path.push_back(folder);
    for (const fs::path& next : needs[folder]) {
      if (state[next] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) cycle += it->string() + " -> ";
        cycles.push_back(cycle + next.string());
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[folder] = 2;
  };
  for (const auto& [folder, _] : needs) {
    if (state[folder] == 0) visit(folder);
  }
  EXPECT_EQ(cycles, std::vector<std::string>{});
}

}  // namespace
