/*
 * Checks the limits and refusals of the integer and float parsers. Both take the whole text or
 * fail, so a trailing space or letter is an error, but a value out of range is an error only for
 * integers.
 */
#include "common/src/parse_number.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using common::parse_float;
using common::parse_int;
using Kind = common::ParseIntError::Kind;

TEST(ParseInt, Cases) {
  EXPECT_EQ(parse_int<std::int8_t>("-128").value(), -128);
  EXPECT_EQ(parse_int<std::int8_t>("+127").value(), 127);
  EXPECT_EQ(parse_int<std::int8_t>("007").value(), 7);
  EXPECT_EQ(parse_int<std::int8_t>("128").error().kind, Kind::PosOverflow);
  // The sign decides the kind of overflow: -129 lies one below the int8 minimum, as 128 above lies
  // one past its maximum.
  EXPECT_EQ(parse_int<std::int8_t>("-129").error().kind, Kind::NegOverflow);
  // An unsigned type refuses the minus sign itself, even before a zero.
  EXPECT_EQ(parse_int<std::uint8_t>("-0").error().kind, Kind::InvalidDigit);
  EXPECT_EQ(parse_int<std::uint64_t>("18446744073709551615").value(), UINT64_MAX);
  EXPECT_EQ(parse_int<std::uint64_t>("18446744073709551616").error().kind, Kind::PosOverflow);
  EXPECT_EQ(parse_int<std::int64_t>("-9223372036854775808").value(), INT64_MIN);
  EXPECT_EQ(parse_int<std::int32_t>("").error().kind, Kind::Empty);
  // A lone sign counts as a bad digit, not as empty text.
  EXPECT_EQ(parse_int<std::int32_t>("+").error().kind, Kind::InvalidDigit);
  EXPECT_EQ(parse_int<std::int32_t>("1 ").error().kind, Kind::InvalidDigit);
  EXPECT_EQ(parse_int<std::int32_t>("x").error().to_string(), "invalid digit found in string");
  EXPECT_EQ(common::debug_string(parse_int<std::int32_t>("x").error()), "ParseIntError { kind: InvalidDigit }");
}

TEST(ParseFloat, Cases) {
  EXPECT_EQ(parse_float<double>("0.1").value(), 0.1);
  EXPECT_EQ(parse_float<float>("+2.5e1").value(), 25.0f);
  // The largest float is about 3.4e38, so 1e39 becomes infinity and still parses.
  EXPECT_TRUE(std::isinf(parse_float<float>("1e39").value()));
  EXPECT_TRUE(std::isinf(parse_float<double>("-1e400").value()));
  EXPECT_TRUE(std::isnan(parse_float<double>("nan").value()));
  EXPECT_FALSE(parse_float<double>("").ok());
  EXPECT_FALSE(parse_float<double>("1.0x").ok());
  EXPECT_FALSE(parse_float<double>("+-1").ok());
  EXPECT_EQ(parse_float<double>("").error().to_string(), "cannot parse float from empty string");
  EXPECT_EQ(parse_float<double>("a").error().to_string(), "invalid float literal");
}

}  // namespace
