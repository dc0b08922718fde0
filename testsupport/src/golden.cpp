/*
 * Condenses test outcomes into short text and checks them against a tab-separated file, read into
 * a map by case name. Rewriting and checking use the same path and line form.
 */
#include "testsupport/src/golden.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testsupport/src/support.hpp"

namespace testsupport {

std::string digest(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  // The cast keeps a byte of 0x80 or more from sign-extending into the high bits of h. Empty input
  // leaves the start value: "cbf29ce484222325 0".
  for (const char b : bytes) h = (h ^ static_cast<std::uint8_t>(b)) * 0x100000001b3u;
  return fmt::format("{:016x} {}", h, bytes.size());
}

std::string digest(std::span<const std::uint8_t> bytes) {
  return digest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::uint64_t mix(std::uint64_t x) {
  // Without this addition an x of 0 would stay 0 through the steps below.
  x += 0x9E3779B97F4A7C15u;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

void expect_golden(const std::string& file_name, const std::map<std::string, std::string>& now) {
  const std::filesystem::path file = testdata_dir() / "golden" / file_name;
  if (const char* update = std::getenv("SKELDA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    for (const auto& [name, line] : now) out << name << '\t' << line << '\n';
    GTEST_SKIP() << "rewrote " << file;
  }
  std::map<std::string, std::string> golden;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The first tab splits the line, so an outcome may hold tabs but a name may not.
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) golden[line.substr(0, tab)] = line.substr(tab + 1);
  }
  ASSERT_FALSE(golden.empty()) << "no outcomes in " << file;
  // The loop below looks up only the file's names; the sizes show a case that the file lacks.
  EXPECT_EQ(now.size(), golden.size());
  for (const auto& [name, outcome] : golden) {
    SCOPED_TRACE(name);
    const auto it = now.find(name);
    ASSERT_NE(it, now.end());
    EXPECT_EQ(it->second, outcome);
  }
}

}  // namespace testsupport
