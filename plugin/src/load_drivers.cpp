#include "plugin/drivers.hpp"

#include <type_traits>
#include <utility>
#include <variant>

#include "brannoc/lib/bridge.hpp"
#include "common/stages.hpp"
#include "polvane/io/vtk/load_order.hpp"
#include "skelda/parser/legacy.hpp"
#include "skelda/xml/to_model.hpp"

namespace plugin {

namespace {

using common::Err;
using polvane::io::FirstAttempt;
using ModelResult = common::Result<skelda::Vtk, std::string>;

ModelResult read_legacy(ByteView bytes) {
  const common::StageScope stage(common::Stage::Decode);
  auto parsed = skelda::parser::parse_legacy(bytes);
  if (!parsed.is_done()) return Err{skelda::parser::to_vtk_error(parsed.failure()).to_string()};
  return std::move(parsed).done().value;
}

// The model of an XML document, placed at `file_path` so that the pieces of a parallel file
// are found beside it.
ModelResult read_xml(ByteView bytes, const std::optional<std::string>& file_path) {
  const common::StageScope stage(common::Stage::Decode);
  auto vtk = skelda::xml::parse_xml_bytes(bytes);
  if (!vtk) return Err{vtk.error().to_string()};
  vtk->file_path = file_path;
  return std::move(vtk).value();
}

bridge::MeshVariant mesh_variant(polvane::io::LoadedMesh mesh) {
  return std::visit(
      []<class M>(M&& m) {
        if constexpr (std::is_same_v<M, polvane::Mesh>) {
          return bridge::MeshVariant::from(bridge::UnstructuredMesh(std::move(m)));
        } else if constexpr (std::is_same_v<M, polvane::PolyMesh>) {
          return bridge::MeshVariant::from(bridge::PolyMesh(std::move(m)));
        } else if constexpr (std::is_same_v<M, polvane::PointCloud>) {
          return bridge::MeshVariant::from(bridge::PointCloud(std::move(m)));
        } else {
          return bridge::MeshVariant();
        }
      },
      std::move(mesh));
}

LoadResult add_mesh(GU_Detail& detail, ModelResult vtk, FirstAttempt first, const BytesRead& bytes_read) {
  if (bytes_read) bytes_read();
  if (!vtk) return Err{std::move(vtk).error()};
  // The model goes as soon as its mesh is made: the add reads only the mesh.
  bridge::MeshVariant mesh;
  {
    const common::StageScope stage(common::Stage::ToMesh);
    auto loaded = polvane::io::mesh_in_load_order(std::move(vtk).value(), first);
    if (!loaded) return Err{loaded.error().to_string()};
    mesh = mesh_variant(std::move(loaded).value());
  }
  return bridge::add_to_detail(detail, std::move(mesh));
}

}  // namespace

LoadResult load_vtk(GU_Detail& detail, ByteView bytes, const std::optional<std::string>&,
                    const BytesRead& bytes_read) {
  return add_mesh(detail, read_legacy(bytes), FirstAttempt::UnstructuredMesh, bytes_read);
}

LoadResult load_vtu(GU_Detail& detail, ByteView bytes, const std::optional<std::string>& file_path,
                    const BytesRead& bytes_read) {
  return add_mesh(detail, read_xml(bytes, file_path), FirstAttempt::UnstructuredMesh, bytes_read);
}

LoadResult load_vtp(GU_Detail& detail, ByteView bytes, const std::optional<std::string>& file_path,
                    const BytesRead& bytes_read) {
  return add_mesh(detail, read_xml(bytes, file_path), FirstAttempt::PolygonMesh, bytes_read);
}

}  // namespace plugin
