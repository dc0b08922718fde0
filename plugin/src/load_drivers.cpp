#include "plugin/src/drivers.hpp"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/host.hpp"
#include "common/src/stages.hpp"
#include "mesh/src/io/vtk/load_order.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/xml/model/to_model.hpp"

namespace plugin {

namespace {

using common::Err;
using polvane::io::FirstAttempt;
using ModelResult = common::Result<skelda::xml::CellsFirst, std::string>;

ModelResult read_legacy(ByteView bytes) {
  const common::StageScope stage(common::Stage::Decode);
  auto parsed = skelda::parser::parse_legacy(bytes);
  if (!parsed.is_done()) return Err{skelda::parser::to_vtk_error(parsed.failure()).to_string()};
  return skelda::xml::CellsFirst{std::move(parsed).done().value, nullptr};
}

// The model of an XML document, cells first, placed at `file_path` so that the pieces of a
// parallel file are found beside it.
ModelResult read_xml(ByteView bytes, const std::optional<std::string>& file_path) {
  const common::StageScope stage(common::Stage::Decode);
  auto model = skelda::xml::parse_xml_cells_first(bytes);
  if (!model) return Err{model.error().to_string()};
  model->vtk.file_path = file_path;
  return std::move(model).value();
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

// The mesh kind is chosen from the cells before any other array is decoded, so that what the
// load will not keep is never decoded; the bytes go once the model holds what it keeps, and
// each piece's record once the mesh has taken it.
LoadResult add_mesh(GU_Detail& detail, ModelResult model, FirstAttempt first, const BytesRead& bytes_read) {
  if (!model) {
    if (bytes_read) bytes_read();
    return Err{std::move(model).error()};
  }
  std::optional<polvane::io::LoadPlan> plan;
  {
    // The piece files are read and the kept arrays decoded.
    const common::StageScope stage(common::Stage::Decode);
    auto planned = polvane::io::LoadPlan::of(std::move(model).value(), first);
    if (!planned) {
      if (bytes_read) bytes_read();
      return Err{planned.error().to_string()};
    }
    plan.emplace(std::move(planned).value());
    const auto read = plan->read_arrays();
    if (bytes_read) bytes_read();
    if (!read) return Err{std::visit([](const auto& e) { return e.to_string(); }, read.error())};
  }
  bridge::MeshVariant mesh;
  {
    const common::StageScope stage(common::Stage::ToMesh);
    mesh = mesh_variant(std::move(*plan).make());
  }
  return bridge::host::give_to_detail(detail, std::move(mesh));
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
