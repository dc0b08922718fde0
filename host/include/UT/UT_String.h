#pragma once
// UT_String: a mutable text with the host's file-name and variable-name helpers.

#include <string>

#include <SYS/SYS_Types.h>

class UT_String {
 public:
  UT_String() = default;
  UT_String(const char* text) : text_(text ? text : "") {}
  UT_String(const std::string& text) : text_(text) {}

  const char* c_str() const { return text_.c_str(); }
  exint length() const { return static_cast<exint>(text_.size()); }
  bool isstring() const { return !text_.empty(); }
  const std::string& toStdString() const { return text_; }

  // The extension of the last path component ('/' separates components): the text from its
  // last '.' on, the point included, or null when the component has no '.'. Letter case is
  // kept. The pointer is into this string and lives as long as it is unchanged.
  const char* fileExtension() const;

  // Makes the text a valid variable name: every byte that is not an ASCII letter, digit or
  // '_' (nor one of `safechars`) becomes '_', and a leading digit gets a '_' in front. An
  // empty text stays empty. Returns whether anything changed.
  bool forceValidVariableName(const char* safechars = nullptr);

  friend bool operator==(const UT_String& a, const UT_String& b) { return a.text_ == b.text_; }

 private:
  std::string text_;
};
