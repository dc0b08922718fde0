#include "vtk/src/xml/write/serializer.hpp"

#include <fmt/format.h>

#include <charconv>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"
#include "common/src/utf8.hpp"
#include "vtk/src/codec/base64.hpp"
#include "vtk/src/xml/tokenize/text.hpp"

namespace skelda::xml {

namespace {

// The shortest digits that read back, from the scientific form, placed around the point.
template <class F>
std::string positional(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));  // "-d.ddde+XX"
  const bool negative = text.front() == '-';
  const std::size_t e = text.find('e');
  std::string digits;
  for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  const int point = exponent + 1;  // digits before the decimal point
  std::string out = negative ? "-" : "";
  if (digits == "0") {
    out += "0";
  } else if (point <= 0) {
    out.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    out.append(digits).append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(point)).append(".").append(digits, static_cast<std::size_t>(point));
  }
  return out;
}

template <class I>
Written integer(XmlSerializer& s, I v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.raw(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
  return common::Ok;
}

}  // namespace

Written XmlSerializer::text(std::string_view text) {
  const std::size_t start = sink_.size();
  const auto refuse = [&](std::string message) -> Written {
    sink_.truncate(start);
    return common::Err{DeError{std::move(message)}};
  };
  std::size_t run = 0;  // the first byte not yet written
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const char* reference = nullptr;
    switch (b) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '\'': reference = "&apos;"; break;
      case '"': reference = "&quot;"; break;
      case '\t': reference = "&#9;"; break;
      case '\n': reference = "&#10;"; break;
      case '\r': reference = "&#13;"; break;
      default: break;
    }
    if (reference) {
      sink_.append(text.substr(run, i - run));
      sink_.append(reference);
      run = ++i;
      continue;
    }
    char32_t c = b;
    const std::size_t n = b < 0x80 ? 1 : common::decode_utf8(text, i, c);
    if (n == 0) return refuse("text is not valid UTF-8");
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
      std::string message = "text " + quoted_name(text);
      return refuse(message + fmt::format(" holds U+{:04X}, which XML cannot hold", static_cast<std::uint32_t>(c)));
    }
    i += n;
  }
  sink_.append(text.substr(run));
  return common::Ok;
}

std::string float_text(float v) { return positional(v); }
std::string float_text(double v) { return positional(v); }

Written serialize(XmlSerializer& s, std::string_view text) { return s.text(text); }
Written serialize(XmlSerializer& s, const std::string& text) { return serialize(s, std::string_view(text)); }
Written serialize(XmlSerializer& s, std::uint32_t v) { return integer(s, v); }
Written serialize(XmlSerializer& s, std::uint64_t v) { return integer(s, v); }
Written serialize(XmlSerializer& s, std::int32_t v) { return integer(s, v); }
Written serialize(XmlSerializer& s, std::int64_t v) { return integer(s, v); }
Written serialize(XmlSerializer& s, float v) {
  s.raw(float_text(v));
  return common::Ok;
}
Written serialize(XmlSerializer& s, double v) {
  s.raw(float_text(v));
  return common::Ok;
}

Written serialize(XmlSerializer& s, const std::array<float, 3>& v) {
  s.raw(float_text(v[0]) + " " + float_text(v[1]) + " " + float_text(v[2]));
  return common::Ok;
}

Written serialize(XmlSerializer& s, const Extent& e) {
  for (std::size_t i = 0; i < e.ranges.size(); ++i) {
    if (i) s.raw(" ");
    SKELDA_TRY(integer(s, e.ranges[i]));
  }
  return common::Ok;
}

Written serialize(XmlSerializer& s, Version v) {
  s.raw(v.to_string());
  return common::Ok;
}

Written serialize(XmlSerializer& s, Compressor c) {
  switch (c) {
    case Compressor::LZ4: s.raw("vtkLZ4DataCompressor"); break;
    case Compressor::ZLib: s.raw("vtkZLibDataCompressor"); break;
    case Compressor::LZMA: s.raw("vtkLZMADataCompressor"); break;
    case Compressor::None: break;
  }
  return common::Ok;
}

namespace {

// The values of a Binary item as the encoder reads them: whole values copied out, and where
// their words lie in memory, for the pages of those read to be given back.
template <class T>
struct BufferValues {
  using value_type = T;
  std::span<const T> values;

  std::size_t size() const { return values.size(); }
  // The values as they lie in memory.
  const T* data() const { return values.data(); }
  void copy(std::size_t first, std::size_t last, T* out) const {
    std::copy(values.begin() + static_cast<std::ptrdiff_t>(first), values.begin() + static_cast<std::ptrdiff_t>(last), out);
  }
  std::span<const std::uint8_t> storage() const {
    return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()};
  }
  std::size_t storage_before(std::size_t index) const { return index * sizeof(T); }
};

// Cell indices made as they are read, from a list whose pages go back as it is read (none for
// offsets made from a count).
template <class Made>
struct MadeValues {
  using value_type = std::uint64_t;
  const Made& made;

  std::size_t size() const { return made.size(); }
  // Nowhere in memory.
  const std::uint64_t* data() const { return nullptr; }
  void copy(std::size_t first, std::size_t last, std::uint64_t* out) const { made.copy(first, last, out); }
  std::span<const std::uint8_t> storage() const {
    if constexpr (std::is_same_v<Made, LegacyConnectivity>) {
      const auto words = made.words();
      return {reinterpret_cast<const std::uint8_t*>(words.data()), words.size_bytes()};
    }
    return {};
  }
  std::size_t storage_before(std::size_t index) const {
    if constexpr (std::is_same_v<Made, LegacyConnectivity>) return made.words_before(index) * sizeof(std::uint32_t);
    return 0;
  }
};

// Calls f with the encoder's view of `values`.
template <class F>
void visit_values(const BinaryValues& values, F&& f) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, DataBuffer>) {
          std::visit([&](const auto& b) { f(BufferValues<typename std::decay_t<decltype(b)>::value_type>{std::span(b.data(), b.size())}); },
                     static_cast<const BufferStorage&>(v));
        } else {
          f(MadeValues<V>{v});
        }
      },
      values);
}

// The values [first, last) of `values` in `order`, in storage of the caller's that they fill.
template <class Values>
void copy_values(const Values& values, ByteOrder order, std::size_t first, std::size_t last,
                 common::LargeVector<typename Values::value_type>& out) {
  out.resize(last - first);
  values.copy(first, last, out.data());
  to_byte_order(std::span(out.data(), out.size()), order);
}

// The bytes [begin, end) of `head` followed by `values` in `order`, copied to `out`.
template <class Values>
void copy_stream_bytes(std::span<const std::uint8_t> head, const Values& values, ByteOrder order, std::size_t begin,
                       std::size_t end, std::uint8_t* out) {
  using T = typename Values::value_type;
  for (; begin < end && begin < head.size(); ++begin) *out++ = head[begin];
  if (begin == end) return;
  const std::size_t from = begin - head.size();
  const std::size_t to = end - head.size();
  // Whole values, in `order`, then the bytes asked for.
  const std::size_t first = from / sizeof(T);
  common::LargeVector<T> whole;
  copy_values(values, order, first, (to + sizeof(T) - 1) / sizeof(T), whole);
  const auto* t = reinterpret_cast<const std::uint8_t*>(whole.data());
  std::copy(t + (from - first * sizeof(T)), t + (to - first * sizeof(T)), out);
}

// About the bytes encoded side by side at a time: the text grows, and its room is readied, a
// run of slices at a time, and the pages of the values they encode are given back after each.
constexpr std::size_t kRunBytes = std::size_t{8} << 20;

// The Base64 text of `head` then `values` in `order` at the end of `sink`; `behind`, when
// given, gets back the pages of the values encoded a run of slices at a time.
template <class Values>
void encode_base64(Sink& sink, std::span<const std::uint8_t> head, const Values& values, ByteOrder order,
                   common::ReleaseBehind* behind) {
  using T = typename Values::value_type;
  const std::size_t total = head.size() + values.size() * sizeof(T);
  // Slices of whole Base64 groups and whole values, each encoded on its own into its place in
  // the text: the text is the same whatever the number of threads.
  constexpr std::size_t kSlice = 3 * sizeof(T) << 12;
  const std::size_t slices = (total + kSlice - 1) / kSlice;
  // Values that go out as they are are encoded where they lie, past the head.
  const bool as_they_are = values.data() && (sizeof(T) == 1 || order == native_byte_order());
  const auto* value_bytes = reinterpret_cast<const std::uint8_t*>(values.data());
  constexpr std::size_t kSlicesPerRun = std::max<std::size_t>(1, kRunBytes / kSlice);
  for (std::size_t first = 0; first < slices; first += kSlicesPerRun) {
    const std::size_t n = std::min(kSlicesPerRun, slices - first);
    const std::size_t run_begin = first * kSlice;
    const std::size_t run_end = std::min(total, (first + n) * kSlice);
    char* const text = sink.grow(codec::base64_encoded_len(run_end - run_begin));
    common::parallel_for(n, run_end - run_begin, [&](std::size_t k) {
      const std::size_t begin = run_begin + k * kSlice;
      const std::size_t end = std::min(total, begin + kSlice);
      char* at = text + (begin - run_begin) / 3 * 4;
      if (as_they_are && begin >= head.size()) {
        return codec::base64_encode_to(std::span(value_bytes + (begin - head.size()), end - begin), at);
      }
      if (begin >= head.size() && head.size() % sizeof(T) == 0) {
        // Whole values, as every slice past a head of whole values is.
        common::LargeVector<T> turned;
        copy_values(values, order, (begin - head.size()) / sizeof(T), (end - head.size()) / sizeof(T), turned);
        return codec::base64_encode_to(std::span(reinterpret_cast<const std::uint8_t*>(turned.data()), end - begin), at);
      }
      common::LargeVector<std::uint8_t> bytes(end - begin);
      copy_stream_bytes(head, values, order, begin, end, bytes.data());
      codec::base64_encode_to(bytes, at);
    });
    if (behind) behind->consumed(values.storage_before(run_end > head.size() ? (run_end - head.size()) / sizeof(T) : 0));
  }
}

}  // namespace

void XmlSerializer::base64(std::span<const std::uint8_t> head, const BinaryValues& values, ByteOrder order) {
  visit_values(values, [&](const auto& v) { encode_base64(sink_, head, v, order, nullptr); });
}

void XmlSerializer::base64(std::span<const std::uint8_t> head, BinaryValues&& values, ByteOrder order) {
  visit_values(values, [&](const auto& v) {
    const auto storage = v.storage();
    common::ReleaseBehind behind(storage.data(), storage.size());
    encode_base64(sink_, head, v, order, &behind);
  });
  if (auto* buffer = std::get_if<DataBuffer>(&values)) {
    std::visit([](auto& v) { common::free_large(v); }, static_cast<BufferStorage&>(*buffer));
  } else if (auto* connectivity = std::get_if<LegacyConnectivity>(&values)) {
    connectivity->clear();
  }
}

ElementBuilder::ElementBuilder(Sink sink, std::string_view name) : sink_(sink), name_(name), start_(sink.size()) {
  sink_.append("<");
  sink_.append(name_);
  tag_end_ = sink_.size();
}

ElementBuilder::ElementBuilder(XmlSerializer& s, std::string_view name)
    : ElementBuilder(s.sink_, !s.element_name_.empty() && s.sink_.size() == s.element_at_ ? s.element_name_ : name) {
  if (name_.data() == s.element_name_.data() && !s.element_name_.empty()) s.name_taken_ = true;
}

std::size_t ElementBuilder::begin_attribute(std::string_view key) {
  const std::size_t mark = sink_.size();
  if (open_) {
    sink_.append(" ");
    sink_.append(key);
    sink_.append("=\"");
  }
  return mark;
}

void ElementBuilder::end_attribute(std::string_view key, std::size_t mark) {
  if (!open_) {
    const std::string text(sink_.tail(mark));
    sink_.truncate(mark);
    if (!text.empty()) add_attribute(key, text);
    return;
  }
  if (sink_.size() == mark + key.size() + 3) {
    sink_.truncate(mark);
    return;
  }
  sink_.append("\"");
  tag_end_ = sink_.size();
}

void ElementBuilder::add_attribute(std::string_view key, std::string_view text) {
  std::string attribute = " ";
  attribute.append(key).append("=\"").append(text).append("\"");
  if (open_) {
    sink_.append(attribute);
  } else {
    sink_.insert(tag_end_, attribute);
  }
  tag_end_ += attribute.size();
}

Written ElementBuilder::place_child(std::string_view key, std::size_t mark, std::size_t at, bool named) {
  const std::string_view field = sink_.tail(at);
  if (field.empty()) {
    sink_.truncate(mark);
    return common::Ok;
  }
  if (key == kValueKey) {
    open_ = false;
    return common::Ok;
  }
  if (field.front() != '<') {
    const std::string text(field);
    sink_.truncate(mark);
    add_attribute(key, text);
    return common::Ok;
  }
  if (named) {
    open_ = false;
    return common::Ok;
  }
  // Element text written without a builder: its start and end tags take the key as name.
  std::string renamed;
  const std::size_t p = field.find_first_of(" />", 1);
  if (p == std::string_view::npos) {
    renamed.append("<").append(key).append(">").append(field).append("</").append(key).append(">");
  } else if (field.ends_with("/>")) {
    renamed.append("<").append(key).append(field.substr(p));
  } else {
    const std::size_t slash = field.rfind('/');
    if (slash == std::string_view::npos || slash < p) {
      sink_.truncate(mark);
      return common::Err{DeError{"end tag not found"}};
    }
    renamed.append("<").append(key).append(field.substr(p, slash - p + 1)).append(key).append(">");
  }
  sink_.truncate(at);
  sink_.append(renamed);
  open_ = false;
  return common::Ok;
}

Written ElementBuilder::end() && {
  ended_ = true;
  if (open_) {
    sink_.append("/>");
  } else {
    sink_.append("</");
    sink_.append(name_);
    sink_.append(">");
  }
  return common::Ok;
}

}  // namespace skelda::xml
