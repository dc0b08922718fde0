/*
 * Assembles the warning for a refused insertion as one string, then writes it to standard output
 * and flushes.
 */
#include "bridge/src/lib/warning_line.hpp"

#include <cstdio>
#include <string>

namespace bridge {

std::string insertion_warning_line(std::string_view lead, std::string_view name, AttribLocation location,
                                   std::string_view error_debug) {
  std::string line(lead);
  line.append(name);
  // Closes the quote that both leads in the header open before the name.
  line.append("\" at ");
  common::DebugOut(line).value(location);
  line.append(", with error: ");
  line.append(error_debug);
  line.push_back('\n');
  return line;
}

std::string unsupported_tuple_size(std::uint64_t tuple_size) {
  return "UnsupportedTupleSize(" + std::to_string(tuple_size) + ")";
}

void print_insertion_warning(std::string_view lead, std::string_view name, AttribLocation location,
                             std::string_view error_debug) {
  const std::string line = insertion_warning_line(lead, name, location, error_debug);
  // Written by length, so a zero byte in the name does not cut the line short.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace bridge
