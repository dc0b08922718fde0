#pragma once
// A small streaming JSON writer: compact output, floats in their shortest round-trip form.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter() { flush(); }

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The key of the next member of the enclosing object.
  void key(std::string_view name);

  void string(std::string_view text);
  void null();
  void boolean(bool v);
  void integer(std::int64_t v);
  void integer(std::uint64_t v);
  // The shortest text that reads back as the same value; NaN and infinities as the strings
  // "nan", "inf" and "-inf".
  void number(float v);
  void number(double v);

  // Hands the text written so far to the stream.
  void flush();

 private:
  void separate();
  void open(char bracket);
  void close(char bracket);
  template <class T>
  void write_number(T v);

  std::ostream& out_;
  std::string buf_;
  std::vector<bool> first_;  // per open object or array: no member yet
  bool after_key_ = false;
};

}  // namespace common
