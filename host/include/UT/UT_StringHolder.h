#pragma once
// UT_StringHolder: an owned, immutable text. UT_StringRef: a borrowed view of a text (a holder,
// a UT_String or a NUL-terminated C string) for arguments that are only looked at; it must not
// outlive what it views. Both always give a NUL-terminated c_str(); a null C string reads as
// the empty text.

#include <string>
#include <string_view>

#include <SYS/SYS_Types.h>
#include <UT/UT_String.h>

class UT_StringHolder {
 public:
  UT_StringHolder() = default;
  UT_StringHolder(const char* text) : text_(text ? text : "") {}
  // The first `length` bytes at `data`, which may hold any byte.
  UT_StringHolder(const char* data, exint length)
      : text_(data ? std::string(data, static_cast<std::size_t>(length)) : std::string()) {}
  UT_StringHolder(const std::string& text) : text_(text) {}
  UT_StringHolder(std::string&& text) : text_(std::move(text)) {}
  explicit UT_StringHolder(const UT_String& text) : text_(text.toStdString()) {}

  const char* c_str() const { return text_.c_str(); }
  exint length() const { return static_cast<exint>(text_.size()); }
  bool isstring() const { return !text_.empty(); }
  const std::string& toStdString() const { return text_; }
  std::string_view view() const { return text_; }

  friend bool operator==(const UT_StringHolder& a, const UT_StringHolder& b) {
    return a.text_ == b.text_;
  }

 private:
  std::string text_;
};

class UT_StringRef {
 public:
  UT_StringRef() = default;
  UT_StringRef(const char* text) : view_(text ? text : "") {}
  UT_StringRef(const UT_StringHolder& text) : view_(text.view()) {}
  UT_StringRef(const UT_String& text) : view_(text.toStdString()) {}

  const char* c_str() const { return view_.data(); }
  exint length() const { return static_cast<exint>(view_.size()); }
  bool isstring() const { return !view_.empty(); }
  std::string toStdString() const { return std::string(view_); }
  std::string_view view() const { return view_; }

  friend bool operator==(const UT_StringRef& a, const UT_StringRef& b) { return a.view_ == b.view_; }

 private:
  // Always followed by a NUL in the viewed storage.
  std::string_view view_ = "";
};
