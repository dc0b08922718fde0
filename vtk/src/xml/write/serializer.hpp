#pragma once
// The XML writer: `XmlSerializer` writes one value as XML text at the end of a sink, and an
// `ElementBuilder` turns one record into one element, field by field, front to back in the one
// sink: a field's text becomes an attribute (plain text), a child element renamed to the
// field's key (text that starts with "<") or content (the key "$value"). A child written
// through a builder takes the key as its name when it starts; other element text is renamed
// after it is written. Nothing is added but what the records write: no declaration, line
// breaks or indentation.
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
#include <type_traits>
#include <utility>
#include <vector>

#include "common/src/box.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/compressor.hpp"
#include "vtk/src/model/data_buffer.hpp"
#include "vtk/src/model/types.hpp"
#include "vtk/src/model/xml_errors.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml {

// The serializer's failures share the deserializer's error type; writing into memory, they are
// "end tag not found", for a value that wrote malformed element text, and the refusal of a text
// XML cannot hold.
using Written = common::Result<void, DeError>;

// The key under which a field's text is the element's content.
inline constexpr std::string_view kValueKey = "$value";

// The end of a byte string the writer appends to: a std::string or a byte vector.
class Sink {
 public:
  Sink(std::string& s) : s_(&s) {}                // NOLINT(google-explicit-constructor)
  Sink(std::vector<std::uint8_t>& v) : v_(&v) {}  // NOLINT(google-explicit-constructor)

  std::size_t size() const { return s_ ? s_->size() : v_->size(); }
  // The bytes from `at` to the end.
  std::string_view tail(std::size_t at) const {
    const char* d = s_ ? s_->data() : reinterpret_cast<const char*>(v_->data());
    return std::string_view(d + at, size() - at);
  }
  void append(std::string_view t) {
    if (s_) s_->append(t);
    else v_->insert(v_->end(), t.begin(), t.end());
  }
  void insert(std::size_t at, std::string_view t) {
    if (s_) s_->insert(at, t);
    else v_->insert(v_->begin() + static_cast<std::ptrdiff_t>(at), t.begin(), t.end());
  }
  // `n` more bytes at the end, to be overwritten: where they start. Room made before and not
  // yet touched is readied for them first (common::prepare_room).
  char* grow(std::size_t n) {
    const std::size_t at = size();
    if (s_) {
      common::prepare_room(*s_, n);
      s_->resize(at + n);
      return s_->data() + at;
    }
    common::prepare_room(*v_, n);
    v_->resize(at + n);
    return reinterpret_cast<char*>(v_->data() + at);
  }
  void truncate(std::size_t n) {
    if (s_) s_->resize(n);
    else v_->resize(n);
  }
  void reserve(std::size_t n) {
    if (s_) s_->reserve(n);
    else v_->reserve(n);
  }

 private:
  std::string* s_ = nullptr;
  std::vector<std::uint8_t>* v_ = nullptr;
};

// Writes values as XML text at the end of a sink.
class XmlSerializer {
 public:
  XmlSerializer(Sink sink) : sink_(sink) {}  // NOLINT(google-explicit-constructor)

  Sink& sink() { return sink_; }
  // `text` with "&", "<", ">", "'" and '"' as entities and tab, line feed and carriage return
  // as character references, so that a reader gives them back as they are (white space in an
  // attribute value is read as spaces). Text that is not UTF-8, or that holds a character XML
  // cannot hold (another control character, U+FFFE, U+FFFF), is refused and nothing written.
  Written text(std::string_view text);
  // `bytes` as they are.
  void raw(std::string_view bytes) { sink_.append(bytes); }
  void raw(std::span<const std::uint8_t> bytes) { sink_.append({reinterpret_cast<const char*>(bytes.data()), bytes.size()}); }
  // The padded Base64 text of `head` then the values of `values` in `order`, as one text;
  // Base64 needs no escaping.
  void base64(std::span<const std::uint8_t> head, const BinaryValues& values, ByteOrder order);
  // The same, consuming the values: the pages of those encoded are given back a run at a time
  // as the text grows, and the values are freed once it is written.
  void base64(std::span<const std::uint8_t> head, BinaryValues&& values, ByteOrder order);

 private:
  friend class ElementBuilder;
  // The serializer of a field's value: an element its value starts with takes `key` as name.
  XmlSerializer(Sink sink, std::string_view key) : sink_(sink), element_name_(key), element_at_(sink.size()) {}

  Sink sink_;
  std::string_view element_name_;
  std::size_t element_at_ = 0;
  bool name_taken_ = false;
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

// The forms below that take a value by rvalue write it as the const forms do, handing each part
// on by rvalue: a record that is consumed as it is written (records.hpp) frees its arrays as it
// goes.
template <class T>
Written serialize(XmlSerializer& s, const common::OptionalBox<T>& v) {
  if (!v) return common::Ok;
  return serialize(s, *v);
}
template <class T>
Written serialize(XmlSerializer& s, common::OptionalBox<T>&& v) {
  if (!v) return common::Ok;
  return serialize(s, std::move(*v));
}
// The value, T{} when none was set.
template <class T>
Written serialize(XmlSerializer& s, const common::LazyBox<T>& v) {
  return serialize(s, *v);
}
template <class T>
Written serialize(XmlSerializer& s, common::LazyBox<T>&& v) {
  return serialize(s, std::move(*v));
}

// The items one after another.
template <class T>
Written serialize(XmlSerializer& s, const std::vector<T>& items) {
  for (const T& item : items) SKELDA_TRY(serialize(s, item));
  return common::Ok;
}
template <class T>
Written serialize(XmlSerializer& s, std::vector<T>&& items) {
  for (T& item : items) SKELDA_TRY(serialize(s, std::move(item)));
  return common::Ok;
}

// ---- elements ---------------------------------------------------------------------------

// The value types written as attribute text.
template <class T>
inline constexpr bool kAttributeForm =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
    std::is_same_v<T, std::array<float, 3>> || std::is_same_v<T, Extent> || std::is_same_v<T, Version>;
template <class T>
inline constexpr bool kAttributeForm<std::optional<T>> = kAttributeForm<T>;

template <class T>
inline constexpr bool kIsVector = false;
template <class T>
inline constexpr bool kIsVector<std::vector<T>> = true;

class ElementBuilder {
 public:
  // A builder of an element called `name`, whose text goes to the end of `sink`.
  ElementBuilder(Sink sink, std::string_view name);
  // The same inside a field's serializer: the element takes the field's key as its name.
  ElementBuilder(XmlSerializer& s, std::string_view name);
  ElementBuilder(const ElementBuilder&) = delete;
  ElementBuilder& operator=(const ElementBuilder&) = delete;
  // A builder that was not ended takes back what it wrote.
  ~ElementBuilder() {
    if (!ended_) sink_.truncate(start_);
  }

  // Writes `value` as the field `key`: nothing when its text is empty, else an attribute, a
  // child element named `key`, or content for kValueKey. A failed field leaves nothing.
  // A list under an ordinary key is one field per item, all named `key`; under kValueKey its
  // items are written one after another as content. A value given by rvalue is handed on so.
  template <class T>
  Written write_field(std::string_view key, T&& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (kIsVector<V>) {
      if (key != kValueKey) {
        for (auto& item : value) {
          if constexpr (std::is_lvalue_reference_v<T>) {
            SKELDA_TRY(write_field(key, item));
          } else {
            SKELDA_TRY(write_field(key, std::move(item)));
          }
        }
        return common::Ok;
      }
    }
    if constexpr (kAttributeForm<V>) {
      if (key != kValueKey) {
        const std::size_t mark = begin_attribute(key);
        XmlSerializer s(sink_);
        if (auto r = serialize(s, std::as_const(value)); !r) {
          sink_.truncate(mark);
          return r;
        }
        end_attribute(key, mark);
        return common::Ok;
      }
    }
    const std::size_t mark = sink_.size();
    if (open_) sink_.append(">");
    XmlSerializer s(sink_, key == kValueKey ? std::string_view() : key);
    if (auto r = serialize(s, std::forward<T>(value)); !r) {
      sink_.truncate(mark);
      return r;
    }
    return place_child(key, mark, s.element_at_, s.name_taken_);
  }

  // Ends the element: "/>" when it has no children, else the end tag.
  Written end() &&;

 private:
  // Where the attribute starts; with the start tag still open, its key is written.
  std::size_t begin_attribute(std::string_view key);
  // Ends the attribute whose value was written from `mark` on (moved into the start tag when
  // children came first); an empty value leaves nothing.
  void end_attribute(std::string_view key, std::size_t mark);
  // Places the text written from `at` on, behind a ">" from `mark` when the tag was open.
  Written place_child(std::string_view key, std::size_t mark, std::size_t at, bool named);
  // `text` as the attribute `key` in the start tag.
  void add_attribute(std::string_view key, std::string_view text);

  Sink sink_;
  std::string_view name_;
  std::size_t start_ = 0;  // where the element starts
  bool ended_ = false;
  bool open_ = true;         // the start tag has no ">" yet
  std::size_t tag_end_ = 0;  // where the start tag's attributes end
};

}  // namespace skelda::xml
