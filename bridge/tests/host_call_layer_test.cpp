// The host side's end of the bridge's calls: checked texts and the boundary that keeps
// exceptions in.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/src/mesh/call_layer.hpp"
#include "common/src/debug.hpp"
#include "common/src/warning.hpp"

namespace bridge::host {
namespace {

using Strings = std::vector<std::string>;

// The message of the std::invalid_argument that `run` throws; "" when it returns.
template <class Run>
std::string invalid_argument_of(Run&& run) {
  try {
    run();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

TEST(HostCallLayer, TextsHandedOverAreUtf8) {
  EXPECT_EQ(name_view("Cd\xC3\xA9"), "Cd\xC3\xA9");
  EXPECT_EQ(name_view(nullptr), "");
  EXPECT_EQ(string_view_of("\xF0\x9F\x98\x80", "s"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(invalid_argument_of([] { name_view("bad\xFF"); }), "Attribute name \"bad\xFF\" is not valid UTF-8");
  // The text is quoted as every message quotes one: controls escaped, cut after kQuoteLimit bytes.
  EXPECT_EQ(invalid_argument_of([] { string_view_of("\xED\xA0\x80", "label"); }),
            "String \"\xED\xA0\\u{80}\" of attribute \"label\" is not valid UTF-8");
  EXPECT_EQ(invalid_argument_of([] { name_view("\x1b[2J\"\xFF"); }), "Attribute name \"\\u{1b}[2J\\\"\xFF\" is not valid UTF-8");
  const std::string long_text = std::string(common::kQuoteLimit + 6, 'x') + "\xC3";
  EXPECT_EQ(invalid_argument_of([&] { string_view_of(long_text.c_str(), "label"); }),
            "String \"" + std::string(common::kQuoteLimit, 'x') + "...\" of attribute \"label\" is not valid UTF-8");
}

TEST(HostCallLayer, GuardedRunsKeepExceptionsIn) {
  const common::WarningCollector warnings;
  bool ran = false;
  run_guarded("Nothing", [&] { ran = true; });
  run_guarded("Stopped", [] { throw std::out_of_range("no such point"); });
  run_guarded("Stopped", [] { throw 42; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(warnings.lines(), (Strings{"WARNING: Stopped: no such point", "WARNING: Stopped: Unknown error"}));
}

}  // namespace
}  // namespace bridge::host
