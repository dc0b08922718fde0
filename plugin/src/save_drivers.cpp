#include "plugin/src/drivers.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include <GU/GU_Detail.h>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/host.hpp"
#include "common/src/debug.hpp"
#include "common/src/internal_error.hpp"
#include "common/src/stages.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/io/vtk/mesh_to_vtk.hpp"
#include "vtk/src/legacy/write/writer.hpp"
#include "vtk/src/xml/write/from_model.hpp"

namespace plugin {

namespace {

using common::Err;
namespace io = polvane::io;

// The models the conversions make always write; a writer's failure is a fault of ours.
[[noreturn]] void fail_write(const skelda::VtkError& error) {
  throw common::InternalError("Failed to write Vtk data to byte buffer: " + common::debug_string(error));
}

ByteBlock write_model(skelda::Vtk vtk, FileKind kind) {
  const common::StageScope stage(common::Stage::Encode);
  if (kind == FileKind::Legacy) {
    ByteBlock out;
    if (auto written = skelda::writer::write_legacy(out, std::move(vtk)); !written) {
      fail_write(skelda::VtkError::from_write(std::move(written).error()));
    }
    return out;
  }
  auto out = skelda::xml::write_xml_bytes(std::move(vtk));
  if (!out) fail_write(out.error());
  return std::move(out).value();
}

// The detail's primitives a mesh holds, and what it keeps of them.
struct Kept {
  std::size_t primitives;
  const char* what;
};
Kept kept(const bridge::UnstructuredMesh& m) {
  return {static_cast<std::size_t>(m.num_cells()), "an unstructured mesh keeps triangles and tetrahedra"};
}
Kept kept(const bridge::PolyMesh& m) { return {static_cast<std::size_t>(m.num_faces()), "a polygon mesh keeps polygons"}; }
Kept kept(const bridge::TetMesh& m) { return {static_cast<std::size_t>(m.num_cells()), "a tetrahedral mesh keeps tetrahedra"}; }
template <class Handle>
Kept kept(const bridge::host::LateAttributes<Handle>& built) {
  return kept(built.mesh);
}

// The model of a built mesh, which the conversion takes apart.
template <class Handle, class Convert>
io::VtkResult convert_built(Handle& mesh, Convert& convert) {
  return convert(std::move(mesh.mesh()));
}
// A mesh whose attributes come late gets them once its cells are converted; what stops their
// making fails the save as it fails the build.
template <class Handle, class Convert>
io::VtkResult convert_built(bridge::host::LateAttributes<Handle>& built, Convert& convert) {
  return convert(std::move(built.mesh.mesh()), [&] {
    try {
      built.add_attributes(built.mesh);
    } catch (...) {
      throw std::runtime_error(bridge::host::build_error(std::current_exception()).message);
    }
  });
}

// The built mesh's file, or the build's failure. Primitives the mesh kind does not keep are
// named in a warning once the file is made; a point cloud keeps none, which its caller names.
template <class Handle, class Convert>
SaveResult save(const GU_Detail& detail, bridge::host::BuildResult<Handle> built, Convert&& convert, FileKind kind) {
  if (!built) return Err{std::move(built).error().message};
  // The conversion takes the mesh apart as it makes the model, and the write the model as it
  // writes the file.
  std::optional<Kept> k;
  io::VtkResult converted = [&] {
    Handle mesh = std::move(built).value();
    const common::StageScope stage(common::Stage::ToVtk);
    if constexpr (!std::is_same_v<Handle, bridge::PointCloud>) k = kept(mesh);
    return convert_built(mesh, convert);
  }();
  SaveResult file = file_of(std::move(converted), kind);
  if (const auto total = static_cast<std::size_t>(detail.getNumPrimitives()); file && k && k->primitives < total) {
    common::warn(fmt::format("WARNING: {} of the detail's {} primitives are left out: {} only", total - k->primitives,
                             total, k->what));
  }
  return file;
}

auto unstructured_mesh(polvane::Mesh&& mesh, const std::function<void()>& add_attributes) {
  return io::unstructured_mesh_to_vtk(std::move(mesh), add_attributes);
}
auto tetmesh(polvane::TetMesh&& mesh) { return io::tetmesh_to_vtk(std::move(mesh)); }
auto polymesh_as(bool as_unstructured_grid) {
  return [=](polvane::PolyMesh&& mesh) { return io::polymesh_to_vtk(std::move(mesh), as_unstructured_grid); };
}
auto pointcloud_as(bool as_unstructured_grid) {
  return [=](polvane::PointCloud&& cloud) { return io::point_cloud_to_vtk(std::move(cloud), as_unstructured_grid); };
}

}  // namespace

SaveResult file_of(io::VtkResult converted, FileKind kind) {
  if (!converted) return Err{converted.error().to_string()};
  return write_model(std::move(converted).value(), kind);
}

SaveResult save_unstructured_mesh_vtk(const GU_Detail& detail) {
  return save(detail, bridge::host::build_unstructured_mesh_cells(detail), unstructured_mesh, FileKind::Legacy);
}
SaveResult save_polymesh_vtk(const GU_Detail& detail) {
  return save(detail, bridge::host::build_polymesh(detail), polymesh_as(false), FileKind::Legacy);
}
SaveResult save_tetmesh_vtk(const GU_Detail& detail) {
  return save(detail, bridge::host::build_tetmesh(detail), tetmesh, FileKind::Legacy);
}
SaveResult save_pointcloud_vtk(const GU_Detail& detail) {
  return save(detail, bridge::host::build_pointcloud(detail), pointcloud_as(false), FileKind::Legacy);
}

SaveResult save_unstructured_mesh_vtu(const GU_Detail& detail) {
  return save(detail, bridge::host::build_unstructured_mesh_cells(detail), unstructured_mesh, FileKind::Xml);
}
SaveResult save_polymesh_vtu(const GU_Detail& detail) {
  return save(detail, bridge::host::build_polymesh(detail), polymesh_as(true), FileKind::Xml);
}
SaveResult save_tetmesh_vtu(const GU_Detail& detail) {
  return save(detail, bridge::host::build_tetmesh(detail), tetmesh, FileKind::Xml);
}
SaveResult save_pointcloud_vtu(const GU_Detail& detail) {
  return save(detail, bridge::host::build_pointcloud(detail), pointcloud_as(true), FileKind::Xml);
}

SaveResult save_polymesh_vtp(const GU_Detail& detail) {
  return save(detail, bridge::host::build_polymesh(detail), polymesh_as(false), FileKind::Xml);
}
SaveResult save_pointcloud_vtp(const GU_Detail& detail) {
  return save(detail, bridge::host::build_pointcloud(detail), pointcloud_as(false), FileKind::Xml);
}

}  // namespace plugin
