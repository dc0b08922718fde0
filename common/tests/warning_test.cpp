/*
 * Checks that a warning goes to the innermost live sink, and to standard error when none is
 * installed. Sinks last as long as their scope, so the nested blocks decide who receives each
 * line.
 */
#include "common/src/warning.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Warning, ScopesNestAndRestoreTheirPredecessor) {
  std::vector<std::string> outer_lines;
  {
    common::ScopedWarningSink outer([&](std::string_view line) { outer_lines.emplace_back(line); });
    common::warn("first");
    {
      common::WarningCollector inner;
      common::warn("second");
      EXPECT_EQ(inner.lines(), std::vector<std::string>{"second"});
    }
    common::warn("third");
  }
  // "second" is missing because inner took it without passing it on.
  EXPECT_EQ(outer_lines, (std::vector<std::string>{"first", "third"}));
}

TEST(Warning, DefaultSinkWritesOneLineToStandardError) {
  testing::internal::CaptureStderr();
  common::warn("a piece was left out");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "a piece was left out\n");
}

}  // namespace
