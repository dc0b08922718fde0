#pragma once
// Failures of reading an XML document: syntax errors of the tokenizer, and errors of reading
// the VTK schema from it (the deserializer, whose error type the serializer shares). Their
// debug form is their message, so that both descriptions agree. They live with the model, whose
// errors (XmlError, ValidationError) hold them.

#include <string>

#include "common/src/debug.hpp"

namespace skelda::xml {

struct SyntaxError {
  std::string message;
  std::string to_string() const { return message; }
  bool operator==(const SyntaxError&) const = default;
  friend void debug_fmt(common::DebugOut& o, const SyntaxError& e) { o.raw(e.message); }
};

struct DeError {
  std::string message;
  std::string to_string() const { return message; }
  bool operator==(const DeError&) const = default;
  friend void debug_fmt(common::DebugOut& o, const DeError& e) { o.raw(e.message); }
};

}  // namespace skelda::xml
