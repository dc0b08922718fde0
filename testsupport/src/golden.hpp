#pragma once
// Golden outcomes: one line per case, "name<TAB>outcome", kept in testdata/golden. A test makes
// the outcomes of its cases and checks them against the file; with SKELDA_UPDATE_GOLDEN=1 it
// rewrites the file from them instead (and skips).

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace testsupport {

// The FNV-1a digest (64 bits) of `bytes` in hex, then their length: "8d4256fa8fc2dbcc 1805".
std::string digest(std::string_view bytes);
std::string digest(std::span<const std::uint8_t> bytes);

// A well-mixed 64-bit value of `x`, for generated test values.
std::uint64_t mix(std::uint64_t x);

// Checks `now` against testdata/golden/`file_name` (every case there, with the same outcome,
// and no other), or rewrites the file under SKELDA_UPDATE_GOLDEN=1.
void expect_golden(const std::string& file_name, const std::map<std::string, std::string>& now);

}  // namespace testsupport
