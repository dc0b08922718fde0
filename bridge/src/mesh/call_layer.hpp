#pragma once
// The host side's end of the calls between the host and the mesh side of the bridge: texts
// handed to the mesh side are checked to be UTF-8 first, and the host functions that report
// nothing keep every exception in, naming it in one warning line.

#include <exception>
#include <string>
#include <string_view>

namespace bridge::host {

// `name` (up to its NUL; null is the empty text) as a view for the mesh side. Throws std::invalid_argument when it is
// not valid UTF-8: Attribute name "..." is not valid UTF-8
std::string_view name_view(const char* name);
// A string value of the attribute named `attribute`, the same way: String "..." of attribute
// "..." is not valid UTF-8
std::string_view string_view_of(const char* text, std::string_view attribute);

// The message of an exception: what() of a std::exception, else "Unknown error".
std::string exception_message(const std::exception_ptr& error);

// Names the exception in flight in one warning line, "WARNING: <what>: <message>". Call it
// only inside a catch block.
void warn_caught(std::string_view what) noexcept;

// Runs `body` and lets no exception out of it: one that it throws ends it and is named in a
// warning line (see warn_caught).
template <class Body>
void run_guarded(std::string_view what, Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    warn_caught(what);
  }
}

}  // namespace bridge::host
