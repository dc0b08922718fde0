#pragma once
// The one debug-form formatter of the project. Every record, enumeration and error prints
// through it, in one shape:
//   record   Name { a: 1, b: "x" }
//   tuple    Name(1, 2)
//   unit     Name
//   optional Some(x) / None
//   list     [a, b]
//   text     "a \"quoted\" line\n"
//
// A type opts in with a function `void debug_fmt(common::DebugOut&, const T&)` found by
// argument-dependent lookup, usually written with one of the macros at the end of this file.
// Types derived from std::variant print the alternative they hold.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/src/box.hpp"

namespace common {

class DebugOut;

namespace detail {
template <class T>
concept HasDebugFmt = requires(DebugOut& o, const T& v) { debug_fmt(o, v); };

template <class... Ts>
void as_variant(const std::variant<Ts...>&);
template <class T>
concept DerivedFromVariant = requires(const T& v) { detail::as_variant(v); };
}  // namespace detail

// How write_quoted reads a text. Bytes: byte by byte, as debug forms show strings: NUL as "\0",
// bytes from 0x80 up as they are. Characters: as UTF-8, as the XML reader's messages show values,
// which name characters rather than bytes: NUL as "\u{0}", a byte that is not UTF-8 as the
// character of its value. In both, the other C0 controls, DEL and the C1 controls (U+0080 to
// U+009F, and bytes 0x80 to 0x9F that are not UTF-8) are "\u{..}", so no text quoted reaches a
// terminal as a control sequence.
enum class QuoteMode : std::uint8_t { Bytes, Characters };

// How much of a text a quote shows: the first kQuoteLimit bytes (cut back to the start of a
// character), then "..." to mark the cut, so that a message quoting file content stays short.
inline constexpr std::size_t kQuoteLimit = 256;

// Appends `text` in double quotes, with quotes and backslashes escaped by a backslash, tab, line
// feed and carriage return as "\t", "\n", "\r", and other control characters as `mode` says;
// a text beyond kQuoteLimit is cut, with "..." before the closing quote. The one way every
// debug form and message quotes a text.
void write_quoted(std::string& out, std::string_view text, QuoteMode mode = QuoteMode::Bytes);
// The same without the quotes, for a text a message sets between other marks (`name`) or none:
// only control characters are escaped, and a long text is cut the same way.
void write_escaped(std::string& out, std::string_view text, QuoteMode mode = QuoteMode::Bytes);
// write_quoted and write_escaped into a new string.
std::string quoted(std::string_view text, QuoteMode mode = QuoteMode::Bytes);
std::string escaped(std::string_view text, QuoteMode mode = QuoteMode::Bytes);
// Appends the debug form of a float: shortest round-trip digits, always with a point or an
// exponent ("1.0", "0.1", "1e20", "NaN", "inf").
void write_float_debug(std::string& out, double value, bool is_single);
// Appends the shortest decimal form that reads back to the same value ("1", "0.1", "1e+20").
void write_float_shortest(std::string& out, double value);
void write_float_shortest(std::string& out, float value);

// A bare name printed as it is, for enumeration members in debug forms.
struct RawName {
  std::string_view name;
};

class DebugOut {
 public:
  explicit DebugOut(std::string& out) : out_(out) {}

  std::string& str() { return out_; }
  void raw(std::string_view text) { out_.append(text); }

  template <class T>
  DebugOut& value(const T& v);

  class Record {
   public:
    template <class T>
    Record& field(std::string_view name, const T& v) {
      o_.raw(first_ ? " { " : ", ");
      first_ = false;
      o_.raw(name);
      o_.raw(": ");
      o_.value(v);
      return *this;
    }
    void finish() { o_.raw(first_ ? "" : " }"); }

   private:
    friend class DebugOut;
    explicit Record(DebugOut& o) : o_(o) {}
    DebugOut& o_;
    bool first_ = true;
  };

  class Tuple {
   public:
    template <class T>
    Tuple& item(const T& v) {
      o_.raw(first_ ? "(" : ", ");
      first_ = false;
      o_.value(v);
      return *this;
    }
    void finish() { o_.raw(first_ ? "" : ")"); }

   private:
    friend class DebugOut;
    explicit Tuple(DebugOut& o) : o_(o) {}
    DebugOut& o_;
    bool first_ = true;
  };

  Record record(std::string_view name) {
    raw(name);
    return Record(*this);
  }
  Tuple tuple(std::string_view name) {
    raw(name);
    return Tuple(*this);
  }
  void unit(std::string_view name) { raw(name); }

  template <class It>
  void list(It first, It last) {
    raw("[");
    for (It it = first; it != last; ++it) {
      if (it != first) raw(", ");
      value(*it);
    }
    raw("]");
  }

 private:
  std::string& out_;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOptional<OptionalBox<T>> : std::true_type {};
template <class T>
struct IsBox : std::false_type {};
template <class T>
struct IsBox<Box<T>> : std::true_type {};
template <class T>
struct IsBox<LazyBox<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct IsList<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsList<std::span<T, N>> : std::true_type {};

template <class T>
DebugOut& DebugOut::value(const T& v) {
  if constexpr (std::is_same_v<T, RawName>) {
    raw(v.name);
  } else if constexpr (detail::HasDebugFmt<T>) {
    debug_fmt(*this, v);
  } else if constexpr (std::is_same_v<T, bool>) {
    raw(v ? "true" : "false");
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_signed_v<T>) {
      out_.append(std::to_string(static_cast<long long>(v)));
    } else {
      out_.append(std::to_string(static_cast<unsigned long long>(v)));
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    write_float_debug(out_, static_cast<double>(v), std::is_same_v<T, float>);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    write_quoted(out_, std::string_view(v));
  } else if constexpr (IsOptional<T>::value) {
    if (v.has_value()) {
      raw("Some(");
      value(*v);
      raw(")");
    } else {
      raw("None");
    }
  } else if constexpr (IsBox<T>::value) {
    value(*v);
  } else if constexpr (IsList<T>::value) {
    list(v.begin(), v.end());
  } else if constexpr (detail::DerivedFromVariant<T>) {
    std::visit([this](const auto& alt) { this->value(alt); }, v);
  } else {
    static_assert(sizeof(T) == 0, "type has no debug form");
  }
  return *this;
}

template <class T>
std::string debug_string(const T& v) {
  std::string s;
  DebugOut o(s);
  o.value(v);
  return s;
}

}  // namespace common

// ---- macros that give a type its debug form ---------------------------------------------

#define SKELDA_DBG_PARENS ()
#define SKELDA_DBG_EXPAND(...) SKELDA_DBG_EXPAND3(SKELDA_DBG_EXPAND3(SKELDA_DBG_EXPAND3(__VA_ARGS__)))
#define SKELDA_DBG_EXPAND3(...) SKELDA_DBG_EXPAND2(SKELDA_DBG_EXPAND2(SKELDA_DBG_EXPAND2(__VA_ARGS__)))
#define SKELDA_DBG_EXPAND2(...) SKELDA_DBG_EXPAND1(SKELDA_DBG_EXPAND1(SKELDA_DBG_EXPAND1(__VA_ARGS__)))
#define SKELDA_DBG_EXPAND1(...) __VA_ARGS__
#define SKELDA_DBG_FOR_EACH(macro, ...) \
  __VA_OPT__(SKELDA_DBG_EXPAND(SKELDA_DBG_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define SKELDA_DBG_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(SKELDA_DBG_FOR_EACH_AGAIN SKELDA_DBG_PARENS(macro, __VA_ARGS__))
#define SKELDA_DBG_FOR_EACH_AGAIN() SKELDA_DBG_FOR_EACH_HELPER
#define SKELDA_DBG_FIELD(f) debug_record_.field(#f, debug_value_.f);
#define SKELDA_DBG_ITEM(f) debug_tuple_.item(debug_value_.f);

// Inside a struct: prints as `Name { f1: .., f2: .. }` (just `Name` without fields).
#define SKELDA_DEBUG_RECORD_NAMED(Name, Type, ...)                                       \
  friend void debug_fmt(::common::DebugOut& debug_out_, const Type& debug_value_) { \
    [[maybe_unused]] const Type& debug_unused_ = debug_value_;                    \
    auto debug_record_ = debug_out_.record(Name);                                 \
    SKELDA_DBG_FOR_EACH(SKELDA_DBG_FIELD, __VA_ARGS__)                            \
    debug_record_.finish();                                                       \
  }
#define SKELDA_DEBUG_RECORD(Type, ...) SKELDA_DEBUG_RECORD_NAMED(#Type, Type, __VA_ARGS__)

// Inside a struct: prints as `Name(f1, f2)` (just `Name` without fields).
#define SKELDA_DEBUG_TUPLE_NAMED(Name, Type, ...)                                        \
  friend void debug_fmt(::common::DebugOut& debug_out_, const Type& debug_value_) { \
    [[maybe_unused]] const Type& debug_unused_ = debug_value_;                    \
    auto debug_tuple_ = debug_out_.tuple(Name);                                   \
    SKELDA_DBG_FOR_EACH(SKELDA_DBG_ITEM, __VA_ARGS__)                             \
    debug_tuple_.finish();                                                        \
  }
#define SKELDA_DEBUG_TUPLE(Type, ...) SKELDA_DEBUG_TUPLE_NAMED(#Type, Type, __VA_ARGS__)

// Inside a struct without fields: prints as `Name`.
#define SKELDA_DEBUG_UNIT(Type)                                                   \
  friend void debug_fmt(::common::DebugOut& debug_out_, const Type&) {     \
    debug_out_.unit(#Type);                                                \
  }

// ---- macros that declare a whole small struct -------------------------------------------
// For the alternatives of the error variants and other plain values: the fields, given as
// (type, name) pairs, member-wise equality and the debug form, written once.
//   SKELDA_DEBUG_UNIT_STRUCT(Name);                       struct Name {}; prints `Name`
//   SKELDA_DEBUG_TUPLE_STRUCT(Name, (T, a), (U, b));      prints `Name(a, b)`
//   SKELDA_DEBUG_RECORD_STRUCT(Name, (T, a), (U, b));     prints `Name { a: .., b: .. }`

#define SKELDA_DBG_DECLARE(pair) SKELDA_DBG_DECLARE_ pair
#define SKELDA_DBG_DECLARE_(type, name) type name;
#define SKELDA_DBG_PAIR_ITEM(pair) SKELDA_DBG_PAIR_ITEM_ pair
#define SKELDA_DBG_PAIR_ITEM_(type, name) debug_form_.item(debug_value_.name);
#define SKELDA_DBG_PAIR_FIELD(pair) SKELDA_DBG_PAIR_FIELD_ pair
#define SKELDA_DBG_PAIR_FIELD_(type, name) debug_form_.field(#name, debug_value_.name);
#define SKELDA_DBG_STRUCT(Name, form, each, ...)                                      \
  struct Name {                                                                       \
    SKELDA_DBG_FOR_EACH(SKELDA_DBG_DECLARE, __VA_ARGS__)                              \
    bool operator==(const Name&) const = default;                                     \
    friend void debug_fmt(::common::DebugOut& debug_out_, const Name& debug_value_) { \
      auto debug_form_ = debug_out_.form(#Name);                                      \
      SKELDA_DBG_FOR_EACH(each, __VA_ARGS__)                                          \
      debug_form_.finish();                                                           \
    }                                                                                 \
  }

#define SKELDA_DEBUG_UNIT_STRUCT(Name)                   \
  struct Name {                                   \
    bool operator==(const Name&) const = default; \
    SKELDA_DEBUG_UNIT(Name)                              \
  }

#define SKELDA_DEBUG_TUPLE_STRUCT(Name, ...) SKELDA_DBG_STRUCT(Name, tuple, SKELDA_DBG_PAIR_ITEM, __VA_ARGS__)
#define SKELDA_DEBUG_RECORD_STRUCT(Name, ...) SKELDA_DBG_STRUCT(Name, record, SKELDA_DBG_PAIR_FIELD, __VA_ARGS__)
