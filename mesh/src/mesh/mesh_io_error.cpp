/*
 * Turns mesh errors into text and gives access to the error wrapped inside them. Both to_string
 * methods visit the held alternative with a local function object that has one overload per
 * alternative, so a new alternative does not compile until it has a text. The texts nest: a Msh
 * failure inside a MeshIoError gives the mesh IO prefix, then the Msh prefix, then the reader's
 * own message.
 */
#include "mesh/src/mesh/mesh_io_error.hpp"

#include <fmt/format.h>

#include "common/src/error_source.hpp"

namespace polvane {

namespace {

// The member that holds the inner error of an alternative.
constexpr auto kWrapped = [](const auto& alternative) -> decltype((alternative.source)) { return alternative.source; };

}  // namespace

std::string MeshFormatError::to_string() const {
  using namespace mesh_format_error;
  struct Text {
    std::string operator()(const Msh& e) const { return fmt::format("A Msh IO error occurred: {}", e.source.message); }
    std::string operator()(const Vtk& e) const { return fmt::format("A Vtk IO error occurred: {}", e.source.display); }
    std::string operator()(const Obj& e) const { return fmt::format("An Obj IO error occurred: {}", e.source.display); }
  };
  // The cast picks the variant base, as this struct is a type derived from std::variant and not a
  // variant itself.
  return std::visit(Text{}, static_cast<const variant&>(*this));
}

// Each alternative here wraps an error, so the result needs no empty state. kWrapped yields a
// reference to the member, because of the doubled parentheses in its decltype, so the pointer
// leads into this object and must not outlive it.
std::variant<const MshError*, const ExternalError*> MeshFormatError::source() const {
  return common::wrapped_error<std::variant<const MshError*, const ExternalError*>>(*this, kWrapped);
}

std::string MeshIoError::to_string() const {
  using namespace mesh_io_error;
  struct Text {
    std::string operator()(const IO& e) const { return fmt::format("IO Error: {}", e.source.to_string()); }
    std::string operator()(const MeshIO& e) const {
      return fmt::format("An error in mesh IO occurred: {}", e.source.to_string());
    }
    std::string operator()(const Attrib& e) const {
      return fmt::format("An attribute error occurred: {}", e.source.to_string());
    }
    std::string operator()(const UnsupportedFileFormat&) const { return "Unsupported file format specified"; }
    std::string operator()(const UnsupportedDataFormat&) const { return "Unsupported data format specified"; }
    std::string operator()(const MeshTypeMismatch&) const { return "Mesh type doesn't match expected type"; }
    std::string operator()(const MissingMeshData&) const { return "Missing mesh data"; }
  };
  return std::visit(Text{}, static_cast<const variant&>(*this));
}

std::variant<std::monostate, const common::IoError*, const MeshFormatError*> MeshIoError::source() const {
  // An attribute error is not among the sources: Attrib wraps none.
  return common::wrapped_error<std::variant<std::monostate, const common::IoError*, const MeshFormatError*>>(*this,
                                                                                                             kWrapped);
}

}  // namespace polvane
