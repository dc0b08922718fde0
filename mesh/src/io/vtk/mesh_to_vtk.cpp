#include "mesh/src/io/vtk/mesh_to_vtk.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/internal_error.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/io/vtk/export_attribute.hpp"

namespace polvane::io {

std::string MeshToVtkError::to_string() const {
  using mesh_to_vtk_error::Count;
  const std::string detail = std::visit(
      [](const auto& e) -> std::string {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, mesh_to_vtk_error::CountOverflow>) {
          const char* what = e.count == Count::VertexIndex       ? "vertex index"
                             : e.count == Count::CellVertexCount ? "cell vertex count"
                                                                 : "cell count";
          return fmt::format("the {} {} does not fit in 32 bits", what, e.value);
        } else {
          return e.detail;
        }
      },
      static_cast<const variant&>(*this));
  return "Cannot convert the mesh to VTK: " + detail;
}

namespace {

using mesh_to_vtk_error::Count;
using skelda::CellVertices;
using skelda::DataBuffer;
using skelda::LegacyCellVertices;
using skelda::model::CellType;
using Vertices = common::LargeVector<std::uint32_t>;
template <class T>
using Checked = common::Result<T, MeshToVtkError>;

MeshToVtkError invalid(std::string detail) { return mesh_to_vtk_error::InvalidMesh{std::move(detail)}; }

Checked<std::uint32_t> narrow(Count count, std::uint64_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max()) {
    return common::Err{MeshToVtkError(mesh_to_vtk_error::CountOverflow{count, value})};
  }
  return static_cast<std::uint32_t>(value);
}

// Appends one cell: its vertex count, then its vertex indices.
Checked<void> append_cell(Vertices& out, std::span<const std::uint64_t> ids) {
  out.push_back(SKELDA_TRY(narrow(Count::CellVertexCount, ids.size())));
  for (const std::uint64_t id : ids) out.push_back(SKELDA_TRY(narrow(Count::VertexIndex, id)));
  return common::Ok;
}

Checked<CellVertices> cell_list(std::uint64_t num_cells, Vertices vertices) {
  return CellVertices(LegacyCellVertices{SKELDA_TRY(narrow(Count::CellCount, num_cells)), std::move(vertices)});
}

DataBuffer points_of(const IntrinsicAttribute<Position, VertexIndex>& positions) {
  auto flat = common::unset_vector<double>(3 * positions.size());
  if (!flat.empty()) std::memcpy(flat.data(), positions.data.data(), flat.size() * sizeof(double));
  return DataBuffer(std::move(flat));
}

// The attributes a conversion leaves out, named in one warning line once it has succeeded.
class LeftOutAttributes {
 public:
  void add(const char* location, std::string_view name) {
    if (!text_.empty()) text_ += ", ";
    text_ += location;
    text_ += ' ';
    common::write_quoted(text_, name);
  }
  void add_all(const char* location, const AttributeMap& map) {
    for (const auto& entry : map) add(location, entry.name);
  }
  void warn() const {
    if (!text_.empty()) common::warn("WARNING: The mesh's attributes that have no VTK form here are left out: " + text_);
  }

 private:
  std::string text_;
};

// The arrays of every attribute of `map` that has a VTK form, in map order.
std::vector<skelda::model::Attribute> arrays_of(const AttributeMap& map, const char* location,
                                                LeftOutAttributes& left_out) {
  std::vector<skelda::model::Attribute> out;
  out.reserve(map.size());
  for (const auto& entry : map) {
    if (auto array = named_attribute_to_vtk(entry.name, entry.attribute)) {
      out.push_back(std::move(*array));
    } else {
      left_out.add(location, entry.name);
    }
  }
  return out;
}

skelda::Vtk make_vtk(const char* title, skelda::model::DataSet data) {
  return skelda::Vtk{skelda::Version::make(0, 1), title, skelda::ByteOrder::BigEndian, std::move(data), std::nullopt};
}

// Tuples `rows` of a buffer of `num_comp` values per tuple, in the order of `rows`.
DataBuffer gather_tuples(const DataBuffer& data, std::size_t num_comp, std::span<const std::uint64_t> rows) {
  return std::visit(
      [&](const auto& values) -> DataBuffer {
        using V = typename std::decay_t<decltype(values)>::value_type;
        skelda::Values<V> out;
        out.reserve(rows.size() * num_comp);
        for (const std::uint64_t row : rows) {
          if (num_comp == 0 || row >= values.size() / num_comp) {
            throw common::InternalError("Mesh-to-VTK gather past the end of an attribute");
          }
          const auto first = values.begin() + static_cast<std::ptrdiff_t>(row * num_comp);
          out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(num_comp));
        }
        return DataBuffer(std::move(out));
      },
      static_cast<const skelda::BufferStorage&>(data));
}

// ---- PolyMesh ---------------------------------------------------------------------------

// The faces of a polygon mesh as VTK cells: which faces are written, in which order, and
// their corners in that order.
struct FaceCells {
  std::vector<std::uint64_t> verts, lines, polys;  // face numbers per section (poly data)
  std::vector<std::uint64_t> cells;                // face numbers in the written order
  bool faces_in_order = true;                      // cells lists every face, in mesh order
  bool corners_in_order = true;                    // and their corners are all of `indices`
};

Checked<void> check_offsets(const PolyMesh& mesh) {
  const auto& offsets = mesh.offsets;
  if (offsets.empty()) return common::Err{invalid("the polygon mesh has no face offsets")};
  for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
    if (offsets[k + 1] < offsets[k]) {
      return common::Err{
          invalid(fmt::format("face {} ends at {}, before its start {}", k, offsets[k + 1], offsets[k]))};
    }
    SKELDA_TRY(narrow(Count::CellVertexCount, offsets[k + 1] - offsets[k]));
  }
  if (offsets.back() > mesh.indices.size()) {
    return common::Err{invalid(
        fmt::format("the faces end at {}, past the {} face-vertex indices", offsets.back(), mesh.indices.size()))};
  }
  return common::Ok;
}

FaceCells face_cells(const PolyMesh& mesh, bool as_unstructured_grid) {
  FaceCells out;
  const std::size_t num_faces = mesh.offsets.size() - 1;
  for (std::uint64_t f = 0; f < num_faces; ++f) {
    const std::uint64_t n = mesh.offsets[f + 1] - mesh.offsets[f];
    if (n == 0) continue;
    if (as_unstructured_grid) {
      out.cells.push_back(f);
    } else {
      (n == 1 ? out.verts : n == 2 ? out.lines : out.polys).push_back(f);
    }
  }
  if (!as_unstructured_grid) {
    out.cells = out.verts;
    out.cells.insert(out.cells.end(), out.lines.begin(), out.lines.end());
    out.cells.insert(out.cells.end(), out.polys.begin(), out.polys.end());
  }
  out.faces_in_order = as_unstructured_grid ? out.cells.size() == num_faces : out.polys.size() == num_faces;
  out.corners_in_order = out.faces_in_order && mesh.offsets.front() == 0 && mesh.offsets.back() == mesh.indices.size();
  return out;
}

std::span<const std::uint64_t> face_indices(const PolyMesh& mesh, std::uint64_t f) {
  return std::span(mesh.indices).subspan(mesh.offsets[f], mesh.offsets[f + 1] - mesh.offsets[f]);
}

Checked<CellVertices> section(const PolyMesh& mesh, const std::vector<std::uint64_t>& faces) {
  std::size_t words = faces.size();
  for (const std::uint64_t f : faces) words += mesh.offsets[f + 1] - mesh.offsets[f];
  Vertices vertices;
  common::reserve_large(vertices, words);
  for (const std::uint64_t f : faces) SKELDA_TRY(append_cell(vertices, face_indices(mesh, f)));
  return cell_list(faces.size(), std::move(vertices));
}

// Checks that an exported attribute covers the `count` elements of its location (`what`)
// before its tuples are gathered.
Checked<void> check_gathered(const char* location, const AttributeMap::Entry& entry, std::size_t count,
                             const char* what) {
  if (entry.attribute.len() >= count) return common::Ok;
  return common::Err{invalid(fmt::format("the {} attribute \"{}\" has {} elements for {} {}", location, common::escaped(entry.name),
                                         entry.attribute.len(), count, what))};
}

// The face arrays in map order, tuples in the order of the written cells.
Checked<std::vector<skelda::model::Attribute>> face_arrays(const PolyMesh& mesh, const FaceCells& cells,
                                                           LeftOutAttributes& left_out) {
  std::vector<skelda::model::Attribute> out;
  out.reserve(mesh.face_attributes.size() + 1);
  for (const auto& entry : mesh.face_attributes) {
    auto array = named_attribute_to_vtk(entry.name, entry.attribute);
    if (!array) {
      left_out.add("face", entry.name);
      continue;
    }
    if (!cells.faces_in_order) {
      SKELDA_TRY(check_gathered("face", entry, mesh.num_faces(), "faces"));
      auto& data_array = std::get<skelda::model::DataArray>(*array);
      data_array.data = gather_tuples(data_array.data, data_array.num_comp(), cells.cells);
    }
    out.push_back(std::move(*array));
  }
  return out;
}

// The "face_vertex_attributes" field, one tuple per corner of the written cells; none when no
// face-vertex attribute converts.
Checked<std::optional<skelda::model::Field>> face_vertex_field(const PolyMesh& mesh, const FaceCells& cells,
                                                               LeftOutAttributes& left_out) {
  std::vector<std::uint64_t> corners;
  if (!cells.corners_in_order) {
    for (const std::uint64_t f : cells.cells) {
      for (std::uint64_t c = mesh.offsets[f]; c < mesh.offsets[f + 1]; ++c) corners.push_back(c);
    }
  }
  skelda::model::Field field{"face_vertex_attributes", {}};
  for (const auto& entry : mesh.face_vertex_attributes) {
    auto array = face_vertex_attribute_to_field_array(entry.name, entry.attribute);
    if (!array) {
      left_out.add("face-vertex", entry.name);
      continue;
    }
    if (!cells.corners_in_order) {
      SKELDA_TRY(check_gathered("face-vertex", entry, mesh.indices.size(), "face corners"));
      array->data = gather_tuples(array->data, array->elem, corners);
    }
    field.data_array.push_back(std::move(*array));
  }
  if (field.data_array.empty()) return std::optional<skelda::model::Field>();
  return std::optional(std::move(field));
}

Checked<skelda::Attributes> polymesh_data(const PolyMesh& mesh, const FaceCells& cells,
                                          LeftOutAttributes& left_out) {
  skelda::Attributes data{arrays_of(mesh.vertex_attributes, "vertex", left_out),
                          SKELDA_TRY(face_arrays(mesh, cells, left_out))};
  if (auto field = SKELDA_TRY(face_vertex_field(mesh, cells, left_out))) data.cell.push_back(std::move(*field));
  left_out.add_all("face-edge", mesh.face_edge_attributes);
  return data;
}

Checked<skelda::model::DataSet> polymesh_as_poly_data(const PolyMesh& mesh, const FaceCells& cells,
                                                      LeftOutAttributes& left_out) {
  skelda::PolyDataPiece piece;
  piece.points = points_of(mesh.vertex_positions);
  if (!cells.verts.empty()) piece.verts = SKELDA_TRY(section(mesh, cells.verts));
  if (!cells.lines.empty()) piece.lines = SKELDA_TRY(section(mesh, cells.lines));
  piece.polys = SKELDA_TRY(section(mesh, cells.polys));
  piece.data = SKELDA_TRY(polymesh_data(mesh, cells, left_out));
  return skelda::model::DataSet::from_piece(std::move(piece));
}

Checked<skelda::model::DataSet> polymesh_as_unstructured_grid(const PolyMesh& mesh, const FaceCells& cells,
                                                              LeftOutAttributes& left_out) {
  skelda::UnstructuredGridPiece piece;
  piece.points = points_of(mesh.vertex_positions);
  Vertices vertices;
  common::reserve_large(vertices, cells.cells.size() + mesh.indices.size());
  std::vector<CellType> types;
  common::reserve_large(types, cells.cells.size());
  for (const std::uint64_t f : cells.cells) {
    const auto ids = face_indices(mesh, f);
    SKELDA_TRY(append_cell(vertices, ids));
    types.push_back(ids.size() == 1 ? CellType::Vertex : ids.size() == 2 ? CellType::Line : CellType::Polygon);
  }
  piece.cells = skelda::model::Cells{SKELDA_TRY(cell_list(cells.cells.size(), std::move(vertices))), std::move(types)};
  piece.data = SKELDA_TRY(polymesh_data(mesh, cells, left_out));
  return skelda::model::DataSet::from_piece(std::move(piece));
}

// ---- Mesh -------------------------------------------------------------------------------

// Checks the clumps and returns each clump's vertex count per cell.
Checked<std::vector<std::uint64_t>> clump_sizes(const Mesh& mesh) {
  const auto& cell_offsets = mesh.indices.clump_cell_offsets;
  const auto& index_offsets = mesh.indices.clump_index_offsets;
  if (cell_offsets.empty() || index_offsets.size() != cell_offsets.size()) {
    return common::Err{
        invalid(fmt::format("the clump offsets have {} and {} entries", cell_offsets.size(), index_offsets.size()))};
  }
  const std::size_t num_clumps = cell_offsets.size() - 1;
  if (mesh.types.size() < num_clumps) {
    return common::Err{invalid(fmt::format("{} cell types for {} clumps", mesh.types.size(), num_clumps))};
  }
  std::vector<std::uint64_t> sizes;
  sizes.reserve(num_clumps);
  for (std::size_t k = 0; k < num_clumps; ++k) {
    if (cell_offsets[k + 1] < cell_offsets[k] || index_offsets[k + 1] < index_offsets[k]) {
      return common::Err{invalid(fmt::format("the offsets of clump {} decrease", k))};
    }
    const std::uint64_t cells = cell_offsets[k + 1] - cell_offsets[k];
    const std::uint64_t span = index_offsets[k + 1] - index_offsets[k];
    if (cells == 0) return common::Err{invalid(fmt::format("clump {} has no cells", k))};
    if (span % cells != 0) {
      return common::Err{invalid(fmt::format("clump {} has {} indices for {} cells", k, span, cells))};
    }
    if (span == 0) return common::Err{invalid(fmt::format("the cells of clump {} have no vertices", k))};
    const std::uint32_t size = SKELDA_TRY(narrow(Count::CellVertexCount, span / cells));
    if (size != num_vertices(mesh.types[k])) {
      return common::Err{invalid(fmt::format("the cells of clump {} have {} vertices, a {} has {}", k, size,
                                             mesh_cell_type_name(mesh.types[k]), num_vertices(mesh.types[k])))};
    }
    sizes.push_back(size);
  }
  SKELDA_TRY(narrow(Count::CellCount, cell_offsets.back() - cell_offsets.front()));
  if (index_offsets.back() > mesh.indices.flat_indices.size()) {
    return common::Err{invalid(fmt::format("the clumps end at {}, past the {} cell-vertex indices",
                                           index_offsets.back(), mesh.indices.flat_indices.size()))};
  }
  return sizes;
}

}  // namespace

VtkResult unstructured_mesh_to_vtk(const Mesh& mesh) {
  const auto sizes = SKELDA_TRY(clump_sizes(mesh));
  const auto& clumps = mesh.indices;
  const std::uint64_t num_cells = clumps.clump_cell_offsets.back() - clumps.clump_cell_offsets.front();
  const std::span<const std::uint64_t> flat(clumps.flat_indices);
  Vertices vertices;
  common::reserve_large(vertices, num_cells + (clumps.clump_index_offsets.back() - clumps.clump_index_offsets.front()));
  std::vector<CellType> types;
  common::reserve_large(types, num_cells);
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const CellType type = mesh.types[k] == MeshCellType::Tetrahedron ? CellType::Tetra : CellType::Triangle;
    for (std::uint64_t at = clumps.clump_index_offsets[k]; at < clumps.clump_index_offsets[k + 1]; at += sizes[k]) {
      SKELDA_TRY(append_cell(vertices, flat.subspan(at, sizes[k])));
      types.push_back(type);
    }
  }
  skelda::UnstructuredGridPiece piece;
  piece.points = points_of(mesh.vertex_positions);
  piece.cells = skelda::model::Cells{SKELDA_TRY(cell_list(num_cells, std::move(vertices))), std::move(types)};
  LeftOutAttributes left_out;
  piece.data = skelda::Attributes{arrays_of(mesh.vertex_attributes, "vertex", left_out),
                                  arrays_of(mesh.cell_attributes, "cell", left_out)};
  left_out.add_all("cell-vertex", mesh.cell_vertex_attributes);
  left_out.warn();
  return make_vtk("Unstructured Mesh", skelda::model::DataSet::from_piece(std::move(piece)));
}

VtkResult tetmesh_to_vtk(const TetMesh& mesh) {
  const std::size_t num_tets = mesh.indices.size();
  SKELDA_TRY(narrow(Count::CellCount, num_tets));
  Vertices vertices;
  common::reserve_large(vertices, 5 * num_tets);
  for (const auto& tet : mesh.indices.data) SKELDA_TRY(append_cell(vertices, tet));
  skelda::UnstructuredGridPiece piece;
  piece.points = points_of(mesh.vertex_positions);
  piece.cells = skelda::model::Cells{SKELDA_TRY(cell_list(num_tets, std::move(vertices))),
                                     std::vector<CellType>(num_tets, CellType::Tetra)};
  LeftOutAttributes left_out;
  piece.data = skelda::Attributes{arrays_of(mesh.vertex_attributes, "vertex", left_out),
                                  arrays_of(mesh.cell_attributes, "cell", left_out)};
  left_out.add_all("cell-vertex", mesh.cell_vertex_attributes);
  left_out.add_all("cell-face", mesh.cell_face_attributes);
  left_out.warn();
  return make_vtk("Tetrahedral Mesh", skelda::model::DataSet::from_piece(std::move(piece)));
}

VtkResult polymesh_to_vtk(const PolyMesh& mesh, bool as_unstructured_grid) {
  SKELDA_TRY(check_offsets(mesh));
  const FaceCells cells = face_cells(mesh, as_unstructured_grid);
  LeftOutAttributes left_out;
  auto data = as_unstructured_grid ? SKELDA_TRY(polymesh_as_unstructured_grid(mesh, cells, left_out))
                                   : SKELDA_TRY(polymesh_as_poly_data(mesh, cells, left_out));
  left_out.warn();
  return make_vtk("Polygonal Mesh", std::move(data));
}

VtkResult point_cloud_to_vtk(const PointCloud& cloud, bool as_unstructured_grid) {
  const std::uint64_t n = cloud.vertex_positions.size();
  // Counts are checked first, so every index below n fits as well.
  Vertices vertices;
  skelda::model::DataSet data;
  LeftOutAttributes left_out;
  if (as_unstructured_grid) {
    SKELDA_TRY(narrow(Count::CellCount, n));
    vertices.reserve(2 * n);
    for (std::uint32_t i = 0; i < n; ++i) vertices.insert(vertices.end(), {1, i});
    skelda::UnstructuredGridPiece piece;
    piece.points = points_of(cloud.vertex_positions);
    piece.cells =
        skelda::model::Cells{SKELDA_TRY(cell_list(n, std::move(vertices))), std::vector<CellType>(n, CellType::Vertex)};
    piece.data.point = arrays_of(cloud.vertex_attributes, "vertex", left_out);
    data = skelda::model::DataSet::from_piece(std::move(piece));
  } else {
    vertices.reserve(n + 1);
    vertices.push_back(SKELDA_TRY(narrow(Count::CellVertexCount, n)));
    for (std::uint32_t i = 0; i < n; ++i) vertices.push_back(i);
    skelda::PolyDataPiece piece;
    piece.points = points_of(cloud.vertex_positions);
    piece.verts = SKELDA_TRY(cell_list(1, std::move(vertices)));
    piece.data.point = arrays_of(cloud.vertex_attributes, "vertex", left_out);
    data = skelda::model::DataSet::from_piece(std::move(piece));
  }
  left_out.warn();
  return make_vtk("Point Cloud", std::move(data));
}

}  // namespace polvane::io
