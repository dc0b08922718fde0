#pragma once
// UT_WorkBuffer: a growable byte buffer, always NUL-terminated after its contents.

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include <SYS/SYS_Types.h>
#include <UT/UT_BigVector.h>

class UT_IStream;

class UT_WorkBuffer {
 public:
  UT_WorkBuffer() = default;

  exint length() const { return bytes_.empty() ? 0 : static_cast<exint>(bytes_.size() - 1); }
  bool isEmpty() const { return length() == 0; }
  // The contents, followed by a NUL that is not counted in length().
  const char* buffer() const { return bytes_.empty() ? "" : bytes_.data(); }
  std::string_view view() const { return {buffer(), static_cast<std::size_t>(length())}; }
  std::string toStdString() const { return std::string(view()); }

  void append(const char* data, exint length) { append(std::string_view(data, static_cast<std::size_t>(length))); }
  void append(std::string_view text) {
    if (text.empty()) return;
    const char* begin = bytes_.data();
    const bool inside = !bytes_.empty() && std::greater_equal<const char*>()(text.data(), begin) &&
                        std::less<const char*>()(text.data(), begin + bytes_.size());
    const std::size_t from = inside ? static_cast<std::size_t>(text.data() - begin) : 0;
    const auto at = static_cast<std::size_t>(length());
    bytes_.resize(at + text.size() + 1);
    std::memmove(bytes_.data() + at, inside ? bytes_.data() + from : text.data(), text.size());
    bytes_[at + text.size()] = '\0';
  }
  void append(char c) { append(std::string_view(&c, 1)); }
  void clear() { bytes_.clear(); }

 private:
  friend class UT_IStream;
  // The contents and their NUL; empty while there are none.
  UT_BigVector<char> bytes_;
};
