#pragma once
// The field lists of records: for each field the key it is read from and written as, and the
// member that holds it, in field order. A record with a list is read and written by it, so
// that a field is added in one place.
//
// A record whose members are of several types gives its list as a function that calls its
// argument with all of its fields, in order; being a template, it costs nothing where it is
// not called:
//   static constexpr auto fields(auto&& f) { return f(field("Key", &Record::member), ...); }

#include <array>
#include <string_view>

namespace skelda::xml {

// One field of `Record`, held by the member `member`.
template <class Record, class Member>
struct Field {
  using member_type = Member;
  std::string_view key;
  Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> field(std::string_view key, Member Record::*member) {
  return {key, member};
}

// Called with fields, gives their keys in order: `Record::fields(field_keys)`.
inline constexpr auto field_keys = [](const auto&... fields) {
  return std::array<std::string_view, sizeof...(fields)>{fields.key...};
};

// A callable that, called with fields, calls `f` with each of them in order:
// `Record::fields(each_field(f))`.
template <class F>
constexpr auto each_field(F&& f) {
  return [&f](const auto&... fields) { (f(fields), ...); };
}

}  // namespace skelda::xml
