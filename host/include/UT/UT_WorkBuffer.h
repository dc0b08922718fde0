#pragma once
// UT_WorkBuffer: a growable byte buffer, always NUL-terminated after its contents.

#include <string>
#include <string_view>

#include <SYS/SYS_Types.h>

class UT_IStream;

class UT_WorkBuffer {
 public:
  UT_WorkBuffer() = default;

  exint length() const { return static_cast<exint>(bytes_.size()); }
  bool isEmpty() const { return bytes_.empty(); }
  // The contents, followed by a NUL that is not counted in length().
  const char* buffer() const { return bytes_.c_str(); }
  std::string_view view() const { return bytes_; }
  std::string toStdString() const { return bytes_; }

  void append(const char* data, exint length) { append(std::string_view(data, static_cast<std::size_t>(length))); }
  // The text may lie in this buffer.
  void append(std::string_view text) {
    if (text.empty()) return;
    const std::string copy(text);
    bytes_ += copy;
  }
  void append(char c) { bytes_.push_back(c); }
  void clear() { bytes_.clear(); }

 private:
  friend class UT_IStream;
  std::string bytes_;
};
