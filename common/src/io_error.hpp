#pragma once
// The system I/O error: a failure kind plus an operating-system code or a message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/src/debug.hpp"

namespace common {

enum class IoErrorKind : std::uint8_t {
  NotFound,
  PermissionDenied,
  AlreadyExists,
  InvalidInput,
  InvalidData,
  UnexpectedEof,
  WriteZero,
  Interrupted,
  Unsupported,
  OutOfMemory,
  Other,
};

// The kind's name, as printed in debug forms ("NotFound").
std::string_view io_kind_name(IoErrorKind kind);
// A short lower-case description of the kind ("entity not found").
std::string_view io_kind_description(IoErrorKind kind);

inline void debug_fmt(DebugOut& o, IoErrorKind kind) { o.raw(io_kind_name(kind)); }

struct IoError {
  IoErrorKind kind = IoErrorKind::Other;
  std::optional<int> os_code;  // set for errors reported by the operating system
  std::string message;         // set for errors made by the program

  static IoError from_errno(int code);
  static IoError custom(IoErrorKind kind, std::string message);
  static IoError from_kind(IoErrorKind kind);

  // "No such file or directory (os error 2)", the message, or the kind's description.
  std::string to_string() const;

  bool operator==(const IoError&) const = default;
  // Os { code: 2, kind: NotFound, message: "..." } | Custom { kind: .., error: ".." } | Kind(..)
  friend void debug_fmt(DebugOut& o, const IoError& e);
};

}  // namespace common
