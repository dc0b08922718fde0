#pragma once
// MeshIoError: the failure of a whole mesh conversion, wrapping an I/O error, a file-format
// error (MeshFormatError) or an attribute error, or naming a mismatch between the data and the
// requested mesh kind. The alternative index is the code.

#include <string>
#include <variant>

#include "common/src/debug.hpp"
#include "common/src/io_error.hpp"
#include "mesh/src/attrib/attribute_error.hpp"

namespace polvane {

// The error of an MSH file reader.
struct MshError {
  std::string message;
  bool operator==(const MshError&) const = default;
  const std::string& to_string() const { return message; }
  SKELDA_DEBUG_RECORD(MshError, message)
};

// An error of another package, kept as its display text and its debug form so that this
// package depends on none of them (the VTK conversions fill it from a skelda::VtkError).
struct ExternalError {
  std::string display;
  std::string debug;

  template <class E>
  static ExternalError of(const E& e) {
    return ExternalError{e.to_string(), common::debug_string(e)};
  }
  bool operator==(const ExternalError&) const = default;
  const std::string& to_string() const { return display; }
  friend void debug_fmt(common::DebugOut& o, const ExternalError& e) { o.raw(e.debug); }
};

namespace mesh_format_error {
SKELDA_DEBUG_RECORD_STRUCT(Msh, (MshError, source));
SKELDA_DEBUG_RECORD_STRUCT(Vtk, (ExternalError, source));
SKELDA_DEBUG_RECORD_STRUCT(Obj, (ExternalError, source));
}  // namespace mesh_format_error

struct MeshFormatError : std::variant<mesh_format_error::Msh, mesh_format_error::Vtk, mesh_format_error::Obj> {
  using variant::variant;
  bool operator==(const MeshFormatError&) const = default;
  std::string to_string() const;
  // The wrapped error of every variant.
  std::variant<const MshError*, const ExternalError*> source() const;
};

namespace mesh_io_error {
SKELDA_DEBUG_RECORD_STRUCT(IO, (common::IoError, source));
SKELDA_DEBUG_RECORD_STRUCT(MeshIO, (MeshFormatError, source));
SKELDA_DEBUG_RECORD_STRUCT(Attrib, (AttributeError, source));
SKELDA_DEBUG_UNIT_STRUCT(UnsupportedFileFormat);
SKELDA_DEBUG_UNIT_STRUCT(UnsupportedDataFormat);
SKELDA_DEBUG_UNIT_STRUCT(MeshTypeMismatch);
SKELDA_DEBUG_UNIT_STRUCT(MissingMeshData);
}  // namespace mesh_io_error

struct MeshIoError
    : std::variant<mesh_io_error::IO, mesh_io_error::MeshIO, mesh_io_error::Attrib,
                   mesh_io_error::UnsupportedFileFormat, mesh_io_error::UnsupportedDataFormat,
                   mesh_io_error::MeshTypeMismatch, mesh_io_error::MissingMeshData> {
  using variant::variant;
  MeshIoError(common::IoError e) : variant(mesh_io_error::IO{std::move(e)}) {}              // NOLINT
  MeshIoError(MeshFormatError e) : variant(mesh_io_error::MeshIO{std::move(e)}) {}          // NOLINT
  MeshIoError(MshError e) : MeshIoError(MeshFormatError(mesh_format_error::Msh{std::move(e)})) {}  // NOLINT
  MeshIoError(AttributeError e) : variant(mesh_io_error::Attrib{std::move(e)}) {}           // NOLINT

  static MeshIoError from_attribute_error(AttributeError e) { return MeshIoError(std::move(e)); }

  bool operator==(const MeshIoError&) const = default;
  std::string to_string() const;
  // The wrapped error of IO and MeshIO; none (monostate) for the others, Attrib included.
  std::variant<std::monostate, const common::IoError*, const MeshFormatError*> source() const;
};

}  // namespace polvane
