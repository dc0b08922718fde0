/*
 * Checks texts for UTF-8 before they are passed on, and turns caught exceptions into messages.
 */
#include "bridge/src/mesh/call_layer.hpp"

#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "common/src/debug.hpp"
#include "common/src/utf8.hpp"
#include "common/src/warning.hpp"

namespace bridge::host {

std::string_view name_view(const char* name) {
  // strlen needs a non-null pointer. The view borrows the caller's text, which must outlive it.
  const std::string_view view = name ? std::string_view(name, std::strlen(name)) : std::string_view();
  if (!common::is_utf8(view)) {
    throw std::invalid_argument(fmt::format("Attribute name {} is not valid UTF-8", common::quoted(view)));
  }
  return view;
}

std::string_view string_view_of(const char* text, std::string_view attribute) {
  const std::string_view view = text ? std::string_view(text, std::strlen(text)) : std::string_view();
  if (!common::is_utf8(view)) {
    throw std::invalid_argument(
        fmt::format("String {} of attribute {} is not valid UTF-8", common::quoted(view), common::quoted(attribute)));
  }
  return view;
}

std::string exception_message(const std::exception_ptr& error) {
  try {
    // Rethrowing gives access to the stored exception's type; `error` must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

void warn_caught(std::string_view what) noexcept {
  // Formatting can itself throw, and an exception leaving this noexcept function would end the
  // program.
  try {
    common::warn(fmt::format("WARNING: {}: {}", what, exception_message(std::current_exception())));
  } catch (...) {
    // Nothing is left to report with.
  }
}

}  // namespace bridge::host
