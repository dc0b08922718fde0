#pragma once
// The inner error an error value wraps, found by one rule for every error type: an error is a
// type derived from std::variant, and an alternative that wraps an inner error holds it in one
// member, the same in every alternative of the type (`error` in the VTK package, `source` in
// the mesh package).

#include <type_traits>
#include <variant>

#include "common/src/box.hpp"

namespace common {

namespace detail {
template <class T>
struct Unboxed {
  using type = T;
  static const T* of(const T& v) { return &v; }
};
template <class T>
struct Unboxed<Box<T>> {
  using type = T;
  static const T* of(const Box<T>& v) { return &*v; }
};

// Whether the alternative A wraps an error Source can point to.
template <class Source, class A, class Member>
constexpr bool wraps() {
  if constexpr (requires(const A& a, Member m) { m(a); }) {
    using Held = std::remove_cvref_t<std::invoke_result_t<Member, const A&>>;
    return std::is_constructible_v<Source, const typename Unboxed<Held>::type*>;
  } else {
    return false;
  }
}
}  // namespace detail

// The inner error of `e` as `Source`, a std::variant of pointers to the wrapped error types
// whose default value means none. `member` names the member of an alternative
// (`[](const auto& a) -> decltype((a.error)) { return a.error; }`); an alternative without
// it, or whose member's type Source does not list, wraps none. A Box member is looked through.
template <class Source, class Error, class Member>
Source wrapped_error(const Error& e, Member member) {
  Source inner;
  std::visit(
      [&](const auto& alternative) {
        using A = std::remove_cvref_t<decltype(alternative)>;
        if constexpr (detail::wraps<Source, A, Member>()) {
          using Held = std::remove_cvref_t<decltype(member(alternative))>;
          inner = detail::Unboxed<Held>::of(member(alternative));
        }
      },
      static_cast<const typename Error::variant&>(e));
  return inner;
}

}  // namespace common
