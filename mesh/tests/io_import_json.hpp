/*
 * Parses a JSON text into a tree of Json values that callers walk with find and at. parse_text
 * runs one Reader over the text; its value() calls itself for items and members, with a single
 * position that moves forward. The nodes copy what they keep, so the tree may outlive the text.
 * Numbers are merely cut out while reading, and the typed accessors convert them, so a malformed
 * number is reported when it is asked for.
 */
#pragma once
// A small JSON reader for the expected descriptions of the reference corpus. Numbers keep
// their text, so that 64-bit integers and doubles are read exactly by whoever needs them.

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace polvane::test {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  // Null is the default, so value() can return a fresh Json untouched for the word null.
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // a number's text, or a string's value
  std::vector<Json> items;
  // A vector rather than a map keeps the order of the text and also keeps repeated keys.
  std::vector<std::pair<std::string, Json>> members;

  bool is_number() const { return kind == Kind::Number; }
  // The member `key` of an object; none when absent.
  const Json* find(std::string_view key) const {
    // A linear scan that gives the first of repeated keys. On a value that is not an object the
    // list is empty, so the answer is null. The pointer is into this node.
    for (const auto& [k, v] : members) {
      if (k == key) return &v;
    }
    return nullptr;
  }
  const Json& at(std::string_view key) const {
    if (const Json* v = find(key)) return *v;
    throw std::runtime_error("JSON: no member " + std::string(key));
  }
  // Takes digits alone: "-1", "1.5" and "1e3" throw instead of being wrapped or rounded.
  std::uint64_t as_u64() const { return parse<std::uint64_t>(); }
  std::int64_t as_i64() const { return parse<std::int64_t>(); }
  // A number, or one of the strings "nan", "inf" and "-inf".
  double as_double() const {
    // Any other string falls through to parse, which throws because the kind is not Number.
    if (kind == Kind::String) {
      if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
      if (text == "inf") return std::numeric_limits<double>::infinity();
      if (text == "-inf") return -std::numeric_limits<double>::infinity();
    }
    return parse<double>();
  }

  static Json parse_text(std::string_view text) {
    Reader r{text};
    Json v = r.value();
    r.blanks();
    // Blanks may follow the value, but a second value or stray text is an error.
    if (r.pos != text.size()) throw std::runtime_error("JSON: text after the value");
    return v;
  }

 private:
  template <class T>
  T parse() const {
    if (kind != Kind::Number) throw std::runtime_error("JSON: not a number: " + text);
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The conversion must use the whole text and stay in range, so neither a leftover tail nor an
    // overflow yields a number.
    if (ec != std::errc() || end != text.data() + text.size()) throw std::runtime_error("JSON: bad number " + text);
    return v;
  }

  struct Reader {
    std::string_view s;
    std::size_t pos = 0;

    void blanks() {
      while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\r' || s[pos] == '\t')) ++pos;
    }
    // Skips blanks and leaves the character unread, so a caller can choose by it and then consume
    // it.
    char peek() {
      blanks();
      if (pos >= s.size()) throw std::runtime_error("JSON: unexpected end");
      return s[pos];
    }
    void expect(char c) {
      if (peek() != c) throw std::runtime_error(std::string("JSON: expected ") + c);
      ++pos;
    }
    // Moves the position on a match alone, so a failed try leaves the next word to be tested from
    // the same place.
    bool word(std::string_view w) {
      if (s.substr(pos, w.size()) != w) return false;
      pos += w.size();
      return true;
    }
    std::string string() {
      expect('"');
      std::string out;
      while (pos < s.size() && s[pos] != '"') {
        char c = s[pos++];
        if (c == '\\') {
          // A backslash at the very end leaves the loop, and the expect below then throws for the
          // absent quote.
          if (pos >= s.size()) break;
          c = s[pos++];
          switch (c) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
              const unsigned code = std::stoul(std::string(s.substr(pos, 4)), nullptr, 16);
              pos += 4;
              // Writes the code as UTF-8. 0xE9 takes two bytes, C3 A9; 0x20AC takes three, E2 82
              // AC.
              if (code < 0x80) {
                out += static_cast<char>(code);
              } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
              } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
              }
              break;
            }
            default: out += c;
          }
        } else {
          out += c;
        }
      }
      expect('"');
      return out;
    }
    Json value() {
      Json v;
      const char c = peek();
      if (c == '{') {
        v.kind = Kind::Object;
        ++pos;
        // An empty object is handled first, because the loop below begins by requiring a key.
        if (peek() == '}') {
          ++pos;
          return v;
        }
        for (;;) {
          std::string key = string();
          expect(':');
          v.members.emplace_back(std::move(key), value());
          if (peek() == ',') {
            ++pos;
            continue;
          }
          expect('}');
          return v;
        }
      }
      if (c == '[') {
        v.kind = Kind::Array;
        ++pos;
        if (peek() == ']') {
          ++pos;
          return v;
        }
        for (;;) {
          v.items.push_back(value());
          if (peek() == ',') {
            ++pos;
            continue;
          }
          expect(']');
          return v;
        }
      }
      if (c == '"') {
        v.kind = Kind::String;
        v.text = string();
        return v;
      }
      if (word("true") || word("false")) {
        v.kind = Kind::Bool;
        // Tells the words apart by their last two letters: "true" ends in "ue" and "false" in
        // "se".
        v.boolean = s[pos - 1] == 'e' && s[pos - 2] == 'u';
        return v;
      }
      if (word("null")) return v;
      v.kind = Kind::Number;
      const std::size_t start = pos;
      // Gathers the characters a number may contain without checking their order, which is left to
      // parse.
      while (pos < s.size() && (std::isdigit(static_cast<unsigned char>(s[pos])) || s[pos] == '-' || s[pos] == '+' ||
                                s[pos] == '.' || s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
      }
      if (pos == start) throw std::runtime_error("JSON: unexpected character");
      v.text = std::string(s.substr(start, pos - start));
      return v;
    }
  };
};

}  // namespace polvane::test
