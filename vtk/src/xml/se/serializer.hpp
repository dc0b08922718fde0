#pragma once
// The XML writer: `XmlSerializer` writes one value as XML text into a sink, and an
// `ElementBuilder` turns one record into one element, field by field. Every nested element is
// assembled in its parent's field text; a field's text becomes an attribute (plain text), a
// child element renamed to the field's key (text that starts with "<") or content (the key
// "$value"). Nothing is added but what the records write: no declaration, line breaks or
// indentation.
//
// A record opts in with a free function `serialize(XmlSerializer&, const Record&)` in its own
// namespace, which creates a builder named after the record, writes its fields in order and
// ends it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/box.hpp"
#include "common/result.hpp"
#include "skelda/model/types.hpp"
#include "skelda/model/compressor.hpp"
#include "skelda/model/xml_errors.hpp"
#include "skelda/xml/vtk_file.hpp"

namespace skelda::xml {

// The serializer's failures share the deserializer's error type; writing into memory, they are
// "end tag not found", for a value that wrote malformed element text, and the refusal of a text
// XML cannot hold.
using Written = common::Result<void, DeError>;

// The key under which a field's text is the element's content.
inline constexpr std::string_view kValueKey = "$value";

// Writes values as XML text at the end of a byte string.
class XmlSerializer {
 public:
  explicit XmlSerializer(std::string& sink) : sink_(sink) {}

  std::string& sink() { return sink_; }
  // `text` with "&", "<", ">", "'" and '"' as entities and tab, line feed and carriage return
  // as character references, so that a reader gives them back as they are (white space in an
  // attribute value is read as spaces). Text that is not UTF-8, or that holds a character XML
  // cannot hold (another control character, U+FFFE, U+FFFF), is refused and nothing written.
  Written text(std::string_view text);
  // `bytes` as they are.
  void raw(std::string_view bytes) { sink_.append(bytes); }
  void raw(std::span<const std::uint8_t> bytes) { sink_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

 private:
  std::string& sink_;
};

// The float form: the shortest digits that read back to the same value at its own width, in
// positional notation ("1", "0.5", "0.0000001", "100000000000000000000", "-0"); "NaN", "inf",
// "-inf".
std::string float_text(float v);
std::string float_text(double v);

// ---- value forms ------------------------------------------------------------------------

Written serialize(XmlSerializer& s, std::string_view text);  // escaped; empty writes nothing
Written serialize(XmlSerializer& s, const std::string& text);
Written serialize(XmlSerializer& s, std::uint32_t v);
Written serialize(XmlSerializer& s, std::uint64_t v);
Written serialize(XmlSerializer& s, std::int32_t v);
Written serialize(XmlSerializer& s, std::int64_t v);
Written serialize(XmlSerializer& s, float v);
Written serialize(XmlSerializer& s, double v);
Written serialize(XmlSerializer& s, const std::array<float, 3>& v);  // three floats, single spaces
Written serialize(XmlSerializer& s, const Extent& e);                // six integers, single spaces
Written serialize(XmlSerializer& s, Version v);                      // "1.0"
Written serialize(XmlSerializer& s, Compressor c);                   // None has no name: nothing

// An enumeration with XML names writes its name.
template <class E>
  requires requires { XmlNames<E>::kNames; }
Written serialize(XmlSerializer& s, E value) {
  return s.text(xml_name(value));
}

// Absent writes nothing.
template <class T>
Written serialize(XmlSerializer& s, const std::optional<T>& v) {
  if (!v) return common::Ok;
  return serialize(s, *v);
}

template <class T>
Written serialize(XmlSerializer& s, const common::OptionalBox<T>& v) {
  if (!v) return common::Ok;
  return serialize(s, *v);
}
// The value, T{} when none was set.
template <class T>
Written serialize(XmlSerializer& s, const common::LazyBox<T>& v) {
  return serialize(s, *v);
}

// The items one after another.
template <class T>
Written serialize(XmlSerializer& s, const std::vector<T>& items) {
  for (const T& item : items) TRY(serialize(s, item));
  return common::Ok;
}

// ---- elements ---------------------------------------------------------------------------

class ElementBuilder {
 public:
  // A builder of an element called `name`, whose text goes to the end of `sink`.
  ElementBuilder(std::string& sink, std::string_view name) : sink_(sink), name_(name) {}
  ElementBuilder(const ElementBuilder&) = delete;
  ElementBuilder& operator=(const ElementBuilder&) = delete;

  // Writes `value` as the field `key`: nothing when its text is empty, else an attribute, a
  // child element named `key`, or content for kValueKey.
  template <class T>
  Written write_field(std::string_view key, const T& value) {
    XmlSerializer s(field_);
    if (auto r = serialize(s, value); !r) {
      field_.clear();
      return r;
    }
    return place_field(key);
  }
  // A list under an ordinary key is one field per item, all named `key`; under kValueKey its
  // items are written one after another as content.
  template <class T>
  Written write_field(std::string_view key, const std::vector<T>& items) {
    if (key == kValueKey) return write_field<std::vector<T>>(key, items);
    for (const T& item : items) TRY(write_field(key, item));
    return common::Ok;
  }

  // Writes the element to the sink: the start tag with the attributes, then "/>" when there
  // are no children, else the children and the end tag.
  Written end() &&;

 private:
  Written place_field(std::string_view key);

  std::string& sink_;
  std::string_view name_;
  std::string attributes_;
  std::string children_;
  std::string field_;
};

}  // namespace skelda::xml
