/*
 * Finds the extension in a path and turns text into a valid variable name.
 */
#include <UT/UT_String.h>

#include <cstring>

namespace {

bool isNameChar(char c, const char* safechars) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_') return true;
  // strchr also matches the terminating zero, so a zero character is ruled out first.
  return safechars && c != '\0' && std::strchr(safechars, c) != nullptr;
}

}  // namespace

const char* UT_String::fileExtension() const {
  const std::size_t slash = text_.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = text_.rfind('.');
  // A dot before the last slash belongs to a directory: "a.b/c" gives null, "a/b.tar.gz" gives
  // ".gz".
  if (dot == std::string::npos || dot < base) return nullptr;
  return text_.c_str() + dot;
}

bool UT_String::forceValidVariableName(const char* safechars) {
  bool changed = false;
  for (char& c : text_) {
    if (!isNameChar(c, safechars)) {
      c = '_';
      changed = true;
    }
  }
  // A leading digit is kept behind an underscore: "1a-b" becomes "_1a_b".
  if (!text_.empty() && text_[0] >= '0' && text_[0] <= '9') {
    text_.insert(text_.begin(), '_');
    changed = true;
  }
  return changed;
}
