#pragma once
// The field lists of records: for each field the key it is read from and written as, and the
// member that holds it, in field order. A record's reader and its writer both go by its list,
// so that a field is added in one place.

#include <array>
#include <string_view>
#include <tuple>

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

// Calls `f` with each field of `fields` (a std::tuple or std::array of fields), in order.
template <class Fields, class F>
constexpr void for_each_field(const Fields& fields, F&& f) {
  std::apply([&f](const auto&... each) { (f(each), ...); }, fields);
}

// The keys of `fields`, in order.
template <class Fields>
constexpr auto keys_of(const Fields& fields) {
  return std::apply([](const auto&... each) { return std::array<std::string_view, sizeof...(each)>{each.key...}; },
                    fields);
}

}  // namespace skelda::xml
