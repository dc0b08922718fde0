#include "mesh/src/io/vtk/load_order.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "common/src/internal_error.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/io/vtk/import.hpp"
#include "mesh/src/io/vtk/import_piece.hpp"

namespace polvane::io {

namespace {

namespace model = skelda::model;

// The mesh kinds as the warning lines name them.
constexpr const char* kUnstructuredMesh = "mesh of triangles and tetrahedra";
constexpr const char* kPolygonMesh = "polygon mesh";
constexpr const char* kPointCloud = "point cloud";

// The cells of the pieces a load kept, of those the vertex cells (which a point cloud keeps),
// and their points.
struct CellCount {
  std::uint64_t all = 0;
  std::uint64_t points = 0;
};

CellCount cells_of(const ModelPieces& pieces) {
  CellCount n;
  const auto add_grid = [&](const skelda::UnstructuredGridPiece& p, PiecePoints points) {
    n.all += p.cells.types.size();
    n.points += points.count;
  };
  const auto add_poly = [&](const skelda::PolyDataPiece& p, PiecePoints points) {
    n.all += p.num_cells();
    n.points += points.count;
  };
  if (const auto* grid = std::get_if<LoadedPieces<skelda::UnstructuredGridPiece>>(&pieces)) grid->for_each_kept(add_grid);
  if (const auto* poly = std::get_if<LoadedPieces<skelda::PolyDataPiece>>(&pieces)) poly->for_each_kept(add_poly);
  return n;
}

// What a point cloud keeps of the kept pieces: the vertex cells, and the points that none of them
// names, which it leaves out. Their cell lists are in the XML layout once the look has found the
// cloud.
struct CloudCount {
  std::uint64_t vertex_cells = 0;
  std::uint64_t unnamed_points = 0;
};

CloudCount cloud_count(const ModelPieces& pieces) {
  CloudCount n;
  const auto count = [&](std::uint64_t num_points, const skelda::XmlCellVertices& cells, auto&& keep) {
    std::vector<bool> named(num_points, false);
    std::uint64_t begin = 0;
    for (std::size_t c = 0; c < cells.offsets.size(); ++c) {
      const std::uint64_t end = cells.offsets[c];
      if (keep(c, end - begin) && end <= cells.connectivity.size()) {
        ++n.vertex_cells;
        for (std::uint64_t p = begin; p < end; ++p) {
          if (cells.connectivity[p] < num_points) named[cells.connectivity[p]] = true;
        }
      }
      begin = end;
    }
    n.unnamed_points += static_cast<std::uint64_t>(std::count(named.begin(), named.end(), false));
  };
  const auto add_grid = [&](const skelda::UnstructuredGridPiece& p, PiecePoints points) {
    const auto* cells = std::get_if<skelda::XmlCellVertices>(&p.cells.cell_verts);
    if (cells == nullptr) return;
    count(points.count, *cells, [&](std::size_t c, std::uint64_t n) {
      return c < p.cells.types.size() && is_cloud_vertex_cell(p.cells.types[c], n);
    });
  };
  const auto add_poly = [&](const skelda::PolyDataPiece& p, PiecePoints points) {
    // Without vertex cells the cloud takes every point.
    if (p.num_verts() == 0) return;
    if (const auto* verts = std::get_if<skelda::XmlCellVertices>(&*p.verts)) {
      count(points.count, *verts, [](std::size_t, std::uint64_t) { return true; });
    }
  };
  if (const auto* grid = std::get_if<LoadedPieces<skelda::UnstructuredGridPiece>>(&pieces)) grid->for_each_kept(add_grid);
  if (const auto* poly = std::get_if<LoadedPieces<skelda::PolyDataPiece>>(&pieces)) poly->for_each_kept(add_poly);
  return n;
}

// What a mesh of each kind keeps besides its points and their data.
KeptArrays kept_arrays(MeshKind kind) {
  switch (kind) {
    case MeshKind::UnstructuredMesh: return {kUnstructuredMesh, true, false};
    case MeshKind::PolygonMesh: return {kPolygonMesh, true, true};
    case MeshKind::PointCloud: return {kPointCloud, false, false};
    case MeshKind::None: break;
  }
  throw common::InternalError("No arrays are kept without a mesh");
}

// Names in one warning line the cells of the kept pieces that the mesh made has no place for.
void warn_cells_left_out(std::uint64_t kept, std::uint64_t all, const char* kind) {
  if (kept >= all) return;
  common::warn(fmt::format("WARNING: {} of the data set's {} cells are left out: a {} has no place for them",
                           all - kept, all, kind));
}

const char* data_set_label(const model::DataSet& data) {
  switch (data.index()) {
    case 0: return "image data";
    case 1: return "a structured grid";
    case 2: return "a rectilinear grid";
    case 5: return "a field";
    default: return "this data set";
  }
}

}  // namespace

FirstAttempt first_attempt_for_extension(std::string_view extension) {
  return extension == "vtp" || extension == "pvtp" ? FirstAttempt::PolygonMesh : FirstAttempt::UnstructuredMesh;
}

common::Result<LoadPlan, MeshIoError> LoadPlan::of(skelda::xml::CellsFirst model, FirstAttempt first) {
  LoadPlan plan;
  plan.label_ = data_set_label(model.vtk.data);
  plan.pieces_ = SKELDA_TRY(load_model_pieces(std::move(model)));
  if (std::holds_alternative<std::monostate>(plan.pieces_)) return plan;
  plan.label_ = nullptr;
  plan.first_ = first;
  SKELDA_TRY(plan.choose_kind());
  return plan;
}

common::Result<void, MeshIoError> LoadPlan::choose_kind() {
  // The first kind of the load order whose conversion makes a mesh, told by its look.
  kind_ = MeshKind::None;
  if (first_ == FirstAttempt::UnstructuredMesh && unstructured_mesh_fits(pieces_)) {
    kind_ = MeshKind::UnstructuredMesh;
  } else if (polymesh_fits(pieces_)) {
    kind_ = MeshKind::PolygonMesh;
  } else if (point_cloud_fits(pieces_)) {
    kind_ = MeshKind::PointCloud;
  } else if (any_left_out(pieces_)) {
    return common::Err{MeshIoError(mesh_io_error::MissingMeshData{})};
  }
  // Counted before the conversion frees the records.
  const CellCount cells = cells_of(pieces_);
  points_ = cells.points;
  cells_ = cells.all;
  return common::Ok;
}

common::Result<void, ReadFailure> LoadPlan::read_arrays() {
  if (kind_ == MeshKind::None) return common::Ok;
  const auto arrays = kind_ == MeshKind::PointCloud ? skelda::xml::PieceArrays::PointsAndPointData
                                                    : skelda::xml::PieceArrays::All;
  const bool left_out = SKELDA_TRY(std::visit(
      [&](auto& pieces) -> common::Result<bool, ReadFailure> {
        if constexpr (std::is_same_v<std::decay_t<decltype(pieces)>, std::monostate>) {
          return false;
        } else {
          return pieces.fill_arrays(arrays);
        }
      },
      pieces_));
  // Without the piece files left out, the kind may be a later one, which keeps no more.
  if (left_out) {
    if (auto chosen = choose_kind(); !chosen) return common::Err{ReadFailure(std::move(chosen).error())};
  }
  // Checked for the kind made, once it is known.
  if (kind_ != MeshKind::None) {
    std::visit(
        [&](auto& pieces) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(pieces)>, std::monostate>) {
            pieces.check_arrays(kept_arrays(kind_));
          }
        },
        pieces_);
  }
  // Counted once the points are decoded, which bounds the pieces' point counts by their bytes.
  if (kind_ == MeshKind::PointCloud) {
    const CloudCount cloud = cloud_count(pieces_);
    vertex_cells_ = cloud.vertex_cells;
    unnamed_points_ = cloud.unnamed_points;
  }
  return common::Ok;
}

LoadedMesh LoadPlan::make() && {
  switch (kind_) {
    case MeshKind::UnstructuredMesh: {
      Mesh mesh = std::move(unstructured_mesh_from_pieces(pieces_)).value();
      warn_cells_left_out(mesh.indices.num_cells(), cells_, kUnstructuredMesh);
      return LoadedMesh(std::move(mesh));
    }
    case MeshKind::PolygonMesh: {
      PolyMesh poly = std::move(polymesh_from_pieces(pieces_)).value();
      warn_cells_left_out(poly.num_faces(), cells_, kPolygonMesh);
      return LoadedMesh(std::move(poly));
    }
    case MeshKind::PointCloud: {
      PointCloud cloud = std::move(point_cloud_from_pieces(pieces_)).value();
      warn_cells_left_out(vertex_cells_, cells_, kPointCloud);
      if (unnamed_points_ > 0) {
        common::warn(fmt::format("WARNING: {} of the data set's {} points are left out: a point cloud keeps the points "
                                 "its vertex cells name",
                                 unnamed_points_, points_));
      }
      return LoadedMesh(std::move(cloud));
    }
    case MeshKind::None: break;
  }
  if (label_ != nullptr) {
    common::warn(fmt::format("WARNING: The file holds {}, which makes no mesh: nothing of it is loaded", label_));
  } else if (points_ > 0 || cells_ > 0) {
    common::warn(fmt::format("WARNING: The data set's {} points and {} cells make no mesh: nothing of it is loaded",
                             points_, cells_));
  }
  return LoadedMesh();
}

common::Result<LoadedMesh, MeshIoError> mesh_in_load_order(skelda::Vtk vtk, FirstAttempt first) {
  LoadPlan plan = SKELDA_TRY(LoadPlan::of({std::move(vtk), nullptr}, first));
  // The model is whole: what is held back is in piece files.
  if (auto read = plan.read_arrays(); !read) return common::Err{std::get<MeshIoError>(std::move(read).error())};
  return std::move(plan).make();
}

}  // namespace polvane::io
