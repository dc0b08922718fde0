/*
 * Turns values into XML text and puts that text together into elements. The serialize overloads
 * write one value each at the end of a string, either through XmlSerializer::text, which escapes
 * and checks it, or raw for numbers and fixed names that need no escaping. An ElementBuilder
 * collects each field in field_, and place_field then moves it to the attributes or the children
 * by looking at its key and first byte. Nothing reaches the builder's sink until end() runs. For a
 * nested element that sink is the parent's field_, so the parent can still rename the finished
 * element.
 */
#include "skelda/xml/se/serializer.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "common/debug.hpp"
#include "common/utf8.hpp"
#include "skelda/xml/text.hpp"

namespace skelda::xml {

namespace {

// The shortest digits that read back, from the scientific form, placed around the point.
template <class F>
std::string positional(F v) {
  // NaN and the infinities leave here because their to_chars text has no exponent, and the code
  // below relies on finding one.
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
  // from_chars accepts a minus sign but no plus, so "e+03" is read from the "0" and "e-02" from
  // the "-".
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // 1234.5 is "1.2345e+03": digits "12345", point 4, giving "1234.5". 0.05 is "5e-02": digits "5",
  // point -1, giving "0.", one zero and "5". 1e20 has point 21 and one digit, so 20 zeros follow.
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
  // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
  // room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.raw(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
  return common::Ok;
}

}  // namespace

Written XmlSerializer::text(std::string_view text) {
  // A refusal cuts the sink back to this length, which drops the parts already written but keeps
  // what was there before the call.
  const std::size_t start = sink_.size();
  const auto refuse = [&](std::string message) -> Written {
    sink_.resize(start);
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
      // The pending plain bytes go out before the reference, and run then skips the replaced byte.
      // For "a<b" this writes "a" and "&lt;", and the append after the loop writes "b".
      sink_.append(text.substr(run, i - run)).append(reference);
      run = ++i;
      continue;
    }
    char32_t c = b;
    const std::size_t n = b < 0x80 ? 1 : common::decode_utf8(text, i, c);
    if (n == 0) return refuse("text is not valid UTF-8");
    // Tab, line feed and carriage return were replaced above, so just the other control characters
    // get this far.
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
      std::string message = "text " + quoted_name(text);
      return refuse(message + fmt::format(" holds U+{:04X}, which XML cannot hold", static_cast<std::uint32_t>(c)));
    }
    i += n;
  }
  sink_.append(text.substr(run));
  return common::Ok;
}

// Each width has its own overload because the shortest digits depend on it: 0.1f gives "0.1", but
// widened to double first it would give "0.10000000149011612".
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
    TRY(integer(s, e.ranges[i]));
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
    // With no text written, write_field leaves the attribute out altogether.
    case Compressor::None: break;
  }
  return common::Ok;
}

Written ElementBuilder::place_field(std::string_view key) {
  // An empty text means an absent value, so neither an attribute nor an empty child appears.
  if (field_.empty()) return common::Ok;
  if (key == kValueKey) {
    if (children_.empty()) {
      // The first content is taken over by swapping buffers, which spares a copy of what may be a
      // large text.
      children_.swap(field_);
    } else {
      children_.append(field_);
    }
  } else if (field_.front() != '<') {
    // Text from XmlSerializer::text can neither start with "<" nor hold a bare quote, so it cannot
    // be taken for an element or end the attribute value early.
    attributes_.append(" ").append(key).append("=\"").append(field_).append("\"");
  } else {
    // An element: its start and end tags take the key as name.
    const std::size_t p = field_.find_first_of(" />", 1);
    if (p == std::string::npos) {
      children_.append("<").append(key).append(">").append(field_).append("</").append(key).append(">");
    } else if (field_.ends_with("/>")) {
      children_.append("<").append(key).append(field_, p);
    } else {
      const std::size_t slash = field_.rfind('/');
      if (slash == std::string::npos || slash < p) {
        field_.clear();
        return common::Err{DeError{"end tag not found"}};
      }
      // With key "B", `<A n="1">x</A>` keeps everything from the space after "A" up to the last
      // slash, and the key goes in on both sides: `<B n="1">x</B>`.
      children_.append("<").append(key).append(field_, p, slash - p + 1).append(key).append(">");
    }
  }
  // A large field (a whole data set, a long array) gives its memory back at once instead of
  // holding it as spare room while its parent is written out.
  constexpr std::size_t kSpareRoom = 1 << 16;
  if (field_.capacity() > kSpareRoom) {
    // clear() would keep the buffer, while the swapped temporary frees it on destruction.
    std::string().swap(field_);
  } else {
    field_.clear();
  }
  return common::Ok;
}

Written ElementBuilder::end() && {
  // Attributes and children are gathered apart, so a record may write an attribute field after a
  // child. name_ is a view, so the name has to outlive the builder.
  sink_.append("<").append(name_).append(attributes_);
  if (children_.empty()) {
    sink_.append("/>");
  } else {
    sink_.append(">").append(children_).append("</").append(name_).append(">");
  }
  return common::Ok;
}

}  // namespace skelda::xml
