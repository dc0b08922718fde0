/*
 * Builds I/O errors from an errno value, a message or a bare kind, and renders them for users and
 * for debug output. Which of os_code and message is set tells the three forms apart, and both
 * renderings test them in the same order: code first, then message, then kind alone.
 */
#include "common/src/io_error.hpp"

#include <cerrno>
#include <cstring>

namespace common {

std::string_view io_kind_name(IoErrorKind kind) {
  switch (kind) {
    case IoErrorKind::NotFound: return "NotFound";
    case IoErrorKind::PermissionDenied: return "PermissionDenied";
    case IoErrorKind::AlreadyExists: return "AlreadyExists";
    case IoErrorKind::InvalidInput: return "InvalidInput";
    case IoErrorKind::InvalidData: return "InvalidData";
    case IoErrorKind::UnexpectedEof: return "UnexpectedEof";
    case IoErrorKind::WriteZero: return "WriteZero";
    case IoErrorKind::Interrupted: return "Interrupted";
    case IoErrorKind::Unsupported: return "Unsupported";
    case IoErrorKind::OutOfMemory: return "OutOfMemory";
    case IoErrorKind::Other: return "Other";
  }
  // Reached only by a value outside the enumerators. Having no default label lets compilers warn
  // when a new kind is not handled here.
  return "Other";
}

std::string_view io_kind_description(IoErrorKind kind) {
  switch (kind) {
    case IoErrorKind::NotFound: return "entity not found";
    case IoErrorKind::PermissionDenied: return "permission denied";
    case IoErrorKind::AlreadyExists: return "entity already exists";
    case IoErrorKind::InvalidInput: return "invalid input parameter";
    case IoErrorKind::InvalidData: return "invalid data";
    case IoErrorKind::UnexpectedEof: return "unexpected end of file";
    case IoErrorKind::WriteZero: return "write zero";
    case IoErrorKind::Interrupted: return "operation interrupted";
    case IoErrorKind::Unsupported: return "unsupported";
    case IoErrorKind::OutOfMemory: return "out of memory";
    case IoErrorKind::Other: return "other error";
  }
  return "other error";
}

namespace {

// Many codes share Other, EISDIR among them. The distinction is not lost, since from_errno stores
// the code beside the kind.
IoErrorKind kind_of_errno(int code) {
  switch (code) {
    case ENOENT: return IoErrorKind::NotFound;
    case EACCES:
    case EPERM: return IoErrorKind::PermissionDenied;
    case EEXIST: return IoErrorKind::AlreadyExists;
    case EINVAL: return IoErrorKind::InvalidInput;
    case EINTR: return IoErrorKind::Interrupted;
    case ENOMEM: return IoErrorKind::OutOfMemory;
    case ENOSYS:
    case EOPNOTSUPP: return IoErrorKind::Unsupported;
    default: return IoErrorKind::Other;
  }
}

}  // namespace

// Only the code is stored; its text is looked up when the error is printed. Equality therefore
// compares codes, not system wording.
IoError IoError::from_errno(int code) {
  IoError e;
  e.kind = kind_of_errno(code);
  e.os_code = code;
  return e;
}

// An empty message makes the result equal to from_kind(kind), so it prints as the kind's
// description.
IoError IoError::custom(IoErrorKind kind, std::string message) {
  IoError e;
  e.kind = kind;
  e.message = std::move(message);
  return e;
}

IoError IoError::from_kind(IoErrorKind kind) {
  IoError e;
  e.kind = kind;
  return e;
}

std::string IoError::to_string() const {
  // strerror may reuse its buffer on a later call, so the text is copied into a string at once.
  if (os_code) return std::string(std::strerror(*os_code)) + " (os error " + std::to_string(*os_code) + ")";
  if (!message.empty()) return message;
  return std::string(io_kind_description(kind));
}

void debug_fmt(DebugOut& o, const IoError& e) {
  if (e.os_code) {
    // The kind prints as a bare name through its own debug_fmt, while the message is quoted,
    // escaped and possibly cut, unlike in to_string.
    o.record("Os").field("code", *e.os_code).field("kind", e.kind).field("message", std::string(std::strerror(*e.os_code))).finish();
  } else if (!e.message.empty()) {
    o.record("Custom").field("kind", e.kind).field("error", e.message).finish();
  } else {
    o.tuple("Kind").item(e.kind).finish();
  }
}

}  // namespace common
