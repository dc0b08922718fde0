/*
 * Checks Result and the three box types. parse and check fail with an Inner error; twice and
 * after_check call them through SKELDA_TRY and return an Outer one, so both propagation and
 * conversion are exercised. The box tests change one copy and then read the other, so shared
 * storage would show up as a wrong string.
 */
#include "common/src/result.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/src/box.hpp"

namespace {

using common::Err;
using common::Result;

struct Inner {
  int code;
};
struct Outer {
  // Adding 100 makes the conversion visible: code 7 must arrive as 107, so an unconverted error
  // fails the test.
  Outer(Inner i) : code(i.code + 100) {}  // NOLINT(implicit): the conversion TRY relies on
  int code;
};

Result<int, Inner> parse(bool ok) {
  if (!ok) return Err{Inner{7}};
  return 42;
}

Result<std::string, Outer> twice(bool ok) {
  int v = SKELDA_TRY(parse(ok));
  return std::to_string(v * 2);
}

Result<void, Inner> check(bool ok) {
  if (!ok) return Err{Inner{3}};
  return common::Ok;
}

Result<int, Outer> after_check(bool ok) {
  // With no value to bind, the macro stands as a plain statement; on failure code 3 leaves as 103
  // and the return of 1 is not reached.
  SKELDA_TRY(check(ok));
  return 1;
}

TEST(Result, ValueAndError) {
  auto good = parse(true);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.value(), 42);
  auto bad = parse(false);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().code, 7);
  // Reading the side that is not held throws instead of giving a default.
  EXPECT_THROW((void)bad.value(), common::InternalError);
  EXPECT_THROW((void)good.error(), common::InternalError);
}

TEST(Result, TryPropagatesAndConverts) {
  EXPECT_EQ(twice(true).value(), "84");
  EXPECT_EQ(twice(false).error().code, 107);
  EXPECT_EQ(after_check(true).value(), 1);
  EXPECT_EQ(after_check(false).error().code, 103);
}

TEST(Result, MapError) {
  auto r = parse(false).map_error([](Inner i) { return std::to_string(i.code); });
  EXPECT_EQ(r.error(), "7");
}

TEST(Box, CopiesDeep) {
  common::Box<std::string> a(std::string("abc"));
  common::Box<std::string> b = a;
  *b += "d";
  EXPECT_EQ(*a, "abc");
  EXPECT_EQ(*b, "abcd");
  EXPECT_FALSE(a == b);
  b = a;
  EXPECT_TRUE(a == b);
}

TEST(OptionalBox, EmptyOrDeepCopiedValue) {
  common::OptionalBox<std::string> none;
  EXPECT_FALSE(none.has_value());
  EXPECT_THROW(*none, common::InternalError);
  common::OptionalBox<std::string> a(std::string("abc"));
  common::OptionalBox<std::string> b = a;
  *b += "d";
  EXPECT_EQ(*a, "abc");
  EXPECT_EQ(b->size(), 4u);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == none);
  b = std::nullopt;
  EXPECT_TRUE(b == none);
  b = std::optional<std::string>("abc");
  EXPECT_TRUE(a == b);
  b.reset();
  EXPECT_FALSE(b);
}

TEST(LazyBox, ReadsAsDefaultUntilChanged) {
  const common::LazyBox<std::string> untouched;
  EXPECT_EQ(*untouched, "");
  common::LazyBox<std::string> a;
  EXPECT_TRUE(a == untouched);
  *a += "x";
  const common::LazyBox<std::string> b = a;
  *a += "y";
  EXPECT_EQ(*b, "x");
  EXPECT_EQ(std::move(a).into_inner(), "xy");
  // The moved-from box reads as the default again, not as "xy".
  EXPECT_EQ(*a, "");
  EXPECT_EQ(common::LazyBox<std::string>().into_inner(), "");
}

}  // namespace
