#include "polvane/mesh/mesh_io_error.hpp"

#include <fmt/format.h>

namespace polvane {

std::string MeshFormatError::to_string() const {
  using namespace mesh_format_error;
  struct Text {
    std::string operator()(const Msh& e) const { return fmt::format("A Msh IO error occurred: {}", e.source.message); }
    std::string operator()(const Vtk& e) const { return fmt::format("A Vtk IO error occurred: {}", e.source.display); }
    std::string operator()(const Obj& e) const { return fmt::format("An Obj IO error occurred: {}", e.source.display); }
  };
  return std::visit(Text{}, static_cast<const variant&>(*this));
}

std::variant<const MshError*, const ExternalError*> MeshFormatError::source() const {
  if (const auto* msh = std::get_if<mesh_format_error::Msh>(this)) return &msh->source;
  if (const auto* vtk = std::get_if<mesh_format_error::Vtk>(this)) return &vtk->source;
  return &std::get<mesh_format_error::Obj>(*this).source;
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
  if (const auto* io = std::get_if<mesh_io_error::IO>(this)) return &io->source;
  if (const auto* mesh_io = std::get_if<mesh_io_error::MeshIO>(this)) return &mesh_io->source;
  return std::monostate{};
}

}  // namespace polvane
