#pragma once
// Result<T, E>: a value or an error, returned by every fallible operation of the project.
//
//   Result<int, ParseError> parse(std::string_view);
//   auto r = parse("12");
//   if (!r) return Err(std::move(r).error());
//   int v = SKELDA_TRY(parse("12"));          // propagates the error, converting it to the caller's E
//
// An error converts into a Result of another value type, and into another error type
// where that type is constructible from it, so SKELDA_TRY works across layers.

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "common/src/internal_error.hpp"

namespace common {

template <class E>
struct Err {
  E error;
};
template <class E>
Err(E) -> Err<E>;

struct OkTag {};

template <class T, class E>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(implicit)
  template <class U>
    requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result>)
  Result(U&& value) : v_(std::in_place_index<0>, T(std::forward<U>(value))) {}  // NOLINT
  template <class F>
    requires std::is_constructible_v<E, F &&>
  Result(Err<F>&& err) : v_(std::in_place_index<1>, E(std::move(err.error))) {}  // NOLINT

  bool ok() const noexcept { return v_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  T& value() & { check_ok(); return *std::get_if<0>(&v_); }
  const T& value() const& { check_ok(); return *std::get_if<0>(&v_); }
  T&& value() && { check_ok(); return std::move(*std::get_if<0>(&v_)); }

  E& error() & { check_err(); return *std::get_if<1>(&v_); }
  const E& error() const& { check_err(); return *std::get_if<1>(&v_); }
  E&& error() && { check_err(); return std::move(*std::get_if<1>(&v_)); }

  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }

  std::optional<T> into_optional() && {
    if (!ok()) return std::nullopt;
    return std::move(*std::get_if<0>(&v_));
  }

  template <class F>
  auto map_error(F&& f) && -> Result<T, std::invoke_result_t<F, E&&>> {
    if (ok()) return std::move(*std::get_if<0>(&v_));
    return Err{f(std::move(*std::get_if<1>(&v_)))};
  }

  bool operator==(const Result&) const = default;

 private:
  void check_ok() const {
    if (!ok()) throw InternalError("Result::value called on an error");
  }
  void check_err() const {
    if (ok()) throw InternalError("Result::error called on a value");
  }
  std::variant<T, E> v_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Result() = default;
  Result(OkTag) {}  // NOLINT
  template <class F>
    requires std::is_constructible_v<E, F &&>
  Result(Err<F>&& err) : e_(E(std::move(err.error))) {}  // NOLINT

  bool ok() const noexcept { return !e_.has_value(); }
  explicit operator bool() const noexcept { return ok(); }
  void value() const {
    if (!ok()) throw InternalError("Result::value called on an error");
  }
  E& error() & { check_err(); return *e_; }
  const E& error() const& { check_err(); return *e_; }
  E&& error() && { check_err(); return std::move(*e_); }

  template <class F>
  auto map_error(F&& f) && -> Result<void, std::invoke_result_t<F, E&&>> {
    if (ok()) return {};
    return Err{f(std::move(*e_))};
  }

  bool operator==(const Result&) const = default;

 private:
  void check_err() const {
    if (ok()) throw InternalError("Result::error called on a value");
  }
  std::optional<E> e_;
};

inline constexpr OkTag Ok{};

namespace detail {
template <class R>
auto take_value(R&& r) -> typename std::remove_cvref_t<R>::value_type {
  if constexpr (std::is_void_v<typename std::remove_cvref_t<R>::value_type>) {
    return;
  } else {
    return std::move(r).value();
  }
}
}  // namespace detail

}  // namespace common

// Evaluates a Result; on error returns it from the enclosing function (converted to the
// function's own Result type), otherwise yields the value. A GNU statement expression,
// supported by g++ and clang.
#define SKELDA_TRY(...)                                                    \
  ({                                                                \
    auto&& try_result_ = (__VA_ARGS__);                             \
    if (!try_result_.ok()) return ::common::Err{std::move(try_result_).error()}; \
    ::common::detail::take_value(std::move(try_result_));           \
  })
