#pragma once
// SharedString: a handle to an immutable, reference-counted text. Copying a handle adds a
// reference, destroying one removes it; the text is freed with its last reference. The
// counts change atomically. A default handle refers to no object and reads as the empty text.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/src/debug.hpp"

namespace polvane {

class SharedString {
 public:
  SharedString() = default;
  explicit SharedString(std::string_view text) : rep_(std::make_shared<const std::string>(text)) {}

  std::string_view view() const { return rep_ ? std::string_view(*rep_) : std::string_view(); }
  // The number of handles to this text object (0 for a default handle).
  long use_count() const { return rep_.use_count(); }
  bool same_object(const SharedString& other) const { return rep_ == other.rep_; }

  // Handles to one object are equal without comparing; otherwise the texts are compared.
  friend bool operator==(const SharedString& a, const SharedString& b) {
    return a.same_object(b) || a.view() == b.view();
  }
  friend void debug_fmt(common::DebugOut& o, const SharedString& s) { o.value(s.view()); }

 private:
  std::shared_ptr<const std::string> rep_;
};

}  // namespace polvane
