/*
 * Writes JSON piece by piece into a buffer that is passed to the output stream in large chunks.
 * Values and keys go through separate(), which places commas using first_, a stack with one flag
 * per open object or array, and after_key_, which marks a value that follows its key.
 */
#include "common/src/json_writer.hpp"

#include <charconv>
#include <cmath>

namespace common {

namespace {
constexpr std::size_t kFlushSize = 1 << 16;
}  // namespace

// For {"a":1,"b":2}, "a" clears the object's first flag, 1 only consumes after_key_, and "b" gets
// the comma. At top level the stack is empty and no comma is written.
void JsonWriter::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) buf_.push_back(',');
    first_.back() = false;
  }
  if (buf_.size() >= kFlushSize) flush();
}

void JsonWriter::open(char bracket) {
  separate();
  buf_.push_back(bracket);
  first_.push_back(true);
}

void JsonWriter::close(char bracket) {
  // Needs a matching open: popping an empty stack is undefined behaviour.
  first_.pop_back();
  buf_.push_back(bracket);
}

void JsonWriter::begin_object() { open('{'); }
void JsonWriter::end_object() { close('}'); }
void JsonWriter::begin_array() { open('['); }
void JsonWriter::end_array() { close(']'); }

void JsonWriter::key(std::string_view name) {
  string(name);
  buf_.push_back(':');
  after_key_ = true;
}

void JsonWriter::string(std::string_view text) {
  separate();
  buf_.push_back('"');
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      buf_.push_back('\\');
      buf_.push_back(ch);
    } else if (c < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      buf_ += "\\u00";
      buf_.push_back(kHex[c >> 4]);
      buf_.push_back(kHex[c & 15]);
    } else {
      buf_.push_back(ch);
    }
  }
  buf_.push_back('"');
}

void JsonWriter::null() {
  separate();
  buf_ += "null";
}

void JsonWriter::boolean(bool v) {
  separate();
  buf_ += v ? "true" : "false";
}

template <class T>
void JsonWriter::write_number(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    // Tested before separate(), because string() calls it too; a second call could add a stray
    // comma.
    if (std::isnan(v)) return string("nan");
    if (std::isinf(v)) return string(v < 0 ? "-inf" : "inf");
  }
  separate();
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  buf_.append(text, r.ptr);
}

void JsonWriter::integer(std::int64_t v) { write_number(v); }
void JsonWriter::integer(std::uint64_t v) { write_number(v); }
void JsonWriter::number(float v) { write_number(v); }
void JsonWriter::number(double v) { write_number(v); }

void JsonWriter::flush() {
  out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  buf_.clear();
}

}  // namespace common
