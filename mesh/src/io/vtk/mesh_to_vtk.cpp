#include "mesh/src/io/vtk/mesh_to_vtk.hpp"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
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

// Cells appended at a time: the room of their words readied first, the pages of the indices
// they read given back after.
constexpr std::size_t kCellsPerRun = std::size_t{1} << 18;

// Appends one cell: its vertex count, then its vertex indices.
Checked<void> append_cell(Vertices& out, std::span<const std::uint64_t> ids) {
  out.push_back(SKELDA_TRY(narrow(Count::CellVertexCount, ids.size())));
  for (const std::uint64_t id : ids) out.push_back(SKELDA_TRY(narrow(Count::VertexIndex, id)));
  return common::Ok;
}

// Appends `n` cells of `size` indices each, cell_at(i) the indices of cell i (`size` 64-bit
// words read from the mesh), into room `out` has for them, a run at a time (kCellsPerRun);
// `read` is told after each run the bytes of the mesh's array read so far, past the `before`
// bytes of it that come before the cells.
template <class CellAt>
Checked<void> append_cells(Vertices& out, std::size_t n, std::size_t size, CellAt cell_at, common::ReleaseBehind& read,
                           std::size_t before) {
  for (std::size_t run = 0; run < n; run += kCellsPerRun) {
    const std::size_t end = std::min(n, run + kCellsPerRun);
    common::prepare_room(out, (end - run) * (size + 1));
    for (std::size_t c = run; c < end; ++c) SKELDA_TRY(append_cell(out, cell_at(c)));
    read.consumed(before + end * size * sizeof(std::uint64_t));
  }
  return common::Ok;
}

Checked<CellVertices> cell_list(std::uint64_t num_cells, Vertices vertices) {
  return CellVertices(LegacyCellVertices{SKELDA_TRY(narrow(Count::CellCount, num_cells)), std::move(vertices)});
}

// Whether a conversion owns the mesh it was given as `M` (by rvalue), and frees each of its
// arrays once it has converted it, its pages given back at once.
template <class M>
inline constexpr bool kOwned = !std::is_const_v<std::remove_reference_t<M>>;

template <class M, class Array>
void converted(Array& array) {
  if constexpr (kOwned<M>) common::free_large(array);
}

// Gives back the pages of an owned mesh's array as a conversion reads it front to back.
template <class M, class T>
common::ReleaseBehind release_behind(std::span<const T> array) {
  if constexpr (kOwned<M>) return common::ReleaseBehind(array.data(), array.size_bytes());
  return common::ReleaseBehind(nullptr, 0);
}


// The positions as one flat buffer. An owned mesh's positions are given back as they are
// copied, the buffer's pages first touched by the copy: the two are never both held whole.
template <class M, class Positions>
DataBuffer points_of(Positions&& positions) {
  static_assert(sizeof(Position) == 3 * sizeof(double));
  const std::span<const double> from(reinterpret_cast<const double*>(positions.data.data()), 3 * positions.size());
  skelda::Values<double> flat;
  if constexpr (kOwned<M>) {
    flat.resize(from.size());
    common::ReleaseBehind read = release_behind<M>(from);
    constexpr std::size_t kRun = std::size_t{1} << 20;  // values between two releases
    for (std::size_t at = 0; at < from.size(); at += kRun) {
      const std::size_t n = std::min(kRun, from.size() - at);
      std::memcpy(flat.data() + at, from.data() + at, n * sizeof(double));
      read.consumed((at + n) * sizeof(double));
    }
  } else {
    flat = common::unset_vector<double>(from.size());
    if (!from.empty()) std::memcpy(flat.data(), from.data(), from.size_bytes());
  }
  converted<M>(positions.data);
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

// Frees an attribute of an owned mesh, its pages given back first.
void free_attribute(AttributeMap::Entry& entry) {
  const auto bytes = entry.attribute.buf().bytes();
  common::release_pages(const_cast<std::byte*>(bytes.data()), bytes.size());
  const AttributeMap::Entry gone = std::move(entry);
}

// Calls f(entry) for each entry of `map` in order; an owned map is taken apart, and each of
// its attributes freed once f has converted it.
template <class M, class Map, class F>
void for_each_converted(Map&& map, F&& f) {
  if constexpr (kOwned<M>) {
    for (AttributeMap::Entry& entry : std::move(map).into_entries()) {
      f(std::as_const(entry));
      free_attribute(entry);
    }
  } else {
    for (const auto& entry : map) f(entry);
  }
}

// The arrays of every attribute of `map` that has a VTK form, in map order.
template <class M, class Map>
std::vector<skelda::model::Attribute> arrays_of(Map&& map, const char* location, LeftOutAttributes& left_out) {
  std::vector<skelda::model::Attribute> out;
  out.reserve(map.size());
  for_each_converted<M>(map, [&](const AttributeMap::Entry& entry) {
    if (auto array = named_attribute_to_vtk(entry.name, entry.attribute)) {
      out.push_back(std::move(*array));
    } else {
      left_out.add(location, entry.name);
    }
  });
  return out;
}

skelda::Vtk make_vtk(const char* title, skelda::model::DataSet data) {
  return skelda::Vtk{skelda::Version::make(0, 1), title, skelda::ByteOrder::BigEndian, std::move(data), std::nullopt};
}

// Tuples `rows` of a buffer of `num_comp` values per tuple, in the order of `rows`: a list of
// tuple numbers with size() and operator[].
template <class Rows>
DataBuffer gather_tuples(const DataBuffer& data, std::size_t num_comp, const Rows& rows) {
  return std::visit(
      [&](const auto& values) -> DataBuffer {
        using V = typename std::decay_t<decltype(values)>::value_type;
        skelda::Values<V> out;
        out.reserve(rows.size() * num_comp);
        for (std::size_t i = 0; i < rows.size(); ++i) {
          const std::uint64_t row = rows[i];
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

// Face numbers in increasing order: a list, or every face of the mesh, which needs none.
class FaceNumbers {
 public:
  FaceNumbers() = default;
  static FaceNumbers every(std::size_t num_faces) {
    FaceNumbers all;
    all.every_ = num_faces;
    return all;
  }

  // Room for n faces of a list.
  void reserve(std::size_t n) { common::reserve_large(list_, n); }
  void push_back(std::uint64_t f) { list_.push_back(f); }
  // The faces of a list, then those of `other`.
  void append(const FaceNumbers& other) {
    for (std::size_t i = 0; i < other.size(); ++i) list_.push_back(other[i]);
  }
  void clear() {
    common::free_large(list_);
    every_ = 0;
  }

  std::size_t size() const { return every_ ? every_ : list_.size(); }
  bool empty() const { return size() == 0; }
  std::uint64_t operator[](std::size_t i) const { return every_ ? i : list_[i]; }

 private:
  std::size_t every_ = 0;
  std::vector<std::uint64_t> list_;
};

// The faces of a polygon mesh as VTK cells: which faces are written, in which order, and
// their corners in that order.
struct FaceCells {
  FaceNumbers verts, lines, polys;  // face numbers per section (poly data)
  FaceNumbers cells;                // face numbers in the written order (in poly data only to
                                    // gather corners by)
  bool faces_in_order = true;       // cells lists every face, in mesh order
  bool corners_in_order = true;     // and their corners are all of `indices`
  std::size_t num_corners = 0;      // the length of `indices`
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
  std::array<std::size_t, 4> sizes{};  // faces of no, one, two and more vertices
  for (std::uint64_t f = 0; f < num_faces; ++f) ++sizes[std::min<std::uint64_t>(3, mesh.offsets[f + 1] - mesh.offsets[f])];
  // Where every face goes into one list, that list is every face; the others get room for as
  // many faces of each size as there are.
  FaceNumbers& whole = as_unstructured_grid ? out.cells : out.polys;
  out.faces_in_order = (as_unstructured_grid ? num_faces - sizes[0] : sizes[3]) == num_faces;
  if (out.faces_in_order) {
    whole = FaceNumbers::every(num_faces);
  } else if (as_unstructured_grid) {
    out.cells.reserve(num_faces - sizes[0]);
  } else {
    out.verts.reserve(sizes[1]);
    out.lines.reserve(sizes[2]);
    out.polys.reserve(sizes[3]);
  }
  for (std::uint64_t f = 0; f < num_faces && !out.faces_in_order; ++f) {
    const std::uint64_t n = mesh.offsets[f + 1] - mesh.offsets[f];
    if (n == 0) continue;
    if (as_unstructured_grid) {
      out.cells.push_back(f);
    } else {
      (n == 1 ? out.verts : n == 2 ? out.lines : out.polys).push_back(f);
    }
  }
  out.corners_in_order = out.faces_in_order && mesh.offsets.front() == 0 && mesh.offsets.back() == mesh.indices.size();
  out.num_corners = mesh.indices.size();
  if (!as_unstructured_grid && !out.corners_in_order) {
    if (out.faces_in_order) {
      out.cells = FaceNumbers::every(num_faces);
    } else {
      out.cells.reserve(num_faces - sizes[0]);
      for (const FaceNumbers* list : {&out.verts, &out.lines, &out.polys}) out.cells.append(*list);
    }
  }
  return out;
}

std::span<const std::uint64_t> face_indices(const PolyMesh& mesh, std::uint64_t f) {
  return std::span(mesh.indices).subspan(mesh.offsets[f], mesh.offsets[f + 1] - mesh.offsets[f]);
}

// The words of faces [first, last) of `faces`.
std::size_t words_of(const PolyMesh& mesh, const FaceNumbers& faces, std::size_t first, std::size_t last) {
  std::size_t words = last - first;
  for (std::size_t i = first; i < last; ++i) words += mesh.offsets[faces[i] + 1] - mesh.offsets[faces[i]];
  return words;
}

// The cells of `faces`, a run at a time (kCellsPerRun), the room of each run's words readied
// first. `read`, for faces in increasing order whose indices are the last of the mesh's to be
// read, is told after each run that the indices before its last face's end are read.
Checked<Vertices> face_words(const PolyMesh& mesh, const FaceNumbers& faces, common::ReleaseBehind& read) {
  Vertices vertices;
  vertices.reserve(words_of(mesh, faces, 0, faces.size()));
  for (std::size_t run = 0; run < faces.size(); run += kCellsPerRun) {
    const std::size_t end = std::min(faces.size(), run + kCellsPerRun);
    common::prepare_room(vertices, words_of(mesh, faces, run, end));
    for (std::size_t i = run; i < end; ++i) SKELDA_TRY(append_cell(vertices, face_indices(mesh, faces[i])));
    read.consumed(mesh.offsets[faces[end - 1] + 1] * sizeof(std::uint64_t));
  }
  return vertices;
}

Checked<CellVertices> section(const PolyMesh& mesh, const FaceNumbers& faces, common::ReleaseBehind& read) {
  return cell_list(faces.size(), SKELDA_TRY(face_words(mesh, faces, read)));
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
template <class M>
Checked<std::vector<skelda::model::Attribute>> face_arrays(M&& mesh, const FaceCells& cells,
                                                           LeftOutAttributes& left_out) {
  std::vector<skelda::model::Attribute> out;
  out.reserve(mesh.face_attributes.size() + 1);
  const std::size_t num_faces = mesh.num_faces();
  std::optional<MeshToVtkError> failed;
  for_each_converted<M>(mesh.face_attributes, [&](const AttributeMap::Entry& entry) {
    if (failed) return;
    auto array = named_attribute_to_vtk(entry.name, entry.attribute);
    if (!array) {
      left_out.add("face", entry.name);
      return;
    }
    if (!cells.faces_in_order) {
      if (auto checked = check_gathered("face", entry, num_faces, "faces"); !checked) {
        failed = std::move(checked).error();
        return;
      }
      auto& data_array = std::get<skelda::model::DataArray>(*array);
      data_array.data = gather_tuples(data_array.data, data_array.num_comp(), cells.cells);
    }
    out.push_back(std::move(*array));
  });
  if (failed) return common::Err{std::move(*failed)};
  return out;
}

// The "face_vertex_attributes" field, one tuple per corner of the written cells; none when no
// face-vertex attribute converts.
template <class M>
Checked<std::optional<skelda::model::Field>> face_vertex_field(M&& mesh, const FaceCells& cells,
                                                               LeftOutAttributes& left_out) {
  std::vector<std::uint64_t> corners;
  if (!cells.corners_in_order && !mesh.face_vertex_attributes.empty()) {
    for (std::size_t i = 0; i < cells.cells.size(); ++i) {
      const std::uint64_t f = cells.cells[i];
      for (std::uint64_t c = mesh.offsets[f]; c < mesh.offsets[f + 1]; ++c) corners.push_back(c);
    }
  }
  skelda::model::Field field{"face_vertex_attributes", {}};
  std::optional<MeshToVtkError> failed;
  for_each_converted<M>(mesh.face_vertex_attributes, [&](const AttributeMap::Entry& entry) {
    if (failed) return;
    auto array = face_vertex_attribute_to_field_array(entry.name, entry.attribute);
    if (!array) {
      left_out.add("face-vertex", entry.name);
      return;
    }
    if (!cells.corners_in_order) {
      if (auto checked = check_gathered("face-vertex", entry, cells.num_corners, "face corners"); !checked) {
        failed = std::move(checked).error();
        return;
      }
      array->data = gather_tuples(array->data, array->elem, corners);
    }
    field.data_array.push_back(std::move(*array));
  });
  if (failed) return common::Err{std::move(*failed)};
  if (field.data_array.empty()) return std::optional<skelda::model::Field>();
  return std::optional(std::move(field));
}

template <class M>
Checked<skelda::Attributes> polymesh_data(M&& mesh, const FaceCells& cells, LeftOutAttributes& left_out) {
  skelda::Attributes data;
  data.point = arrays_of<M>(mesh.vertex_attributes, "vertex", left_out);
  data.cell = SKELDA_TRY(face_arrays(mesh, cells, left_out));
  if (auto field = SKELDA_TRY(face_vertex_field(mesh, cells, left_out))) data.cell.push_back(std::move(*field));
  left_out.add_all("face-edge", mesh.face_edge_attributes);
  return data;
}

// An owned mesh's indices go once the cells are made, its offsets once the attributes are.
template <class M>
Checked<skelda::model::DataSet> polymesh_as_poly_data(M&& mesh, const FaceCells& cells, LeftOutAttributes& left_out) {
  skelda::PolyDataPiece piece;
  piece.points = points_of<M>(mesh.vertex_positions);
  common::ReleaseBehind kept(nullptr, 0);
  if (!cells.verts.empty()) piece.verts = SKELDA_TRY(section(mesh, cells.verts, kept));
  if (!cells.lines.empty()) piece.lines = SKELDA_TRY(section(mesh, cells.lines, kept));
  // The polygons come last, in increasing order.
  common::ReleaseBehind read = release_behind<M>(std::span<const std::uint64_t>(mesh.indices));
  piece.polys = SKELDA_TRY(section(mesh, cells.polys, read));
  converted<M>(mesh.indices);
  piece.data = SKELDA_TRY(polymesh_data(mesh, cells, left_out));
  converted<M>(mesh.offsets);
  return skelda::model::DataSet::from_piece(std::move(piece));
}

template <class M>
Checked<skelda::model::DataSet> polymesh_as_unstructured_grid(M&& mesh, const FaceCells& cells,
                                                              LeftOutAttributes& left_out) {
  skelda::UnstructuredGridPiece piece;
  piece.points = points_of<M>(mesh.vertex_positions);
  std::vector<CellType> types;
  common::reserve_large(types, cells.cells.size());
  for (std::size_t i = 0; i < cells.cells.size(); ++i) {
    const std::uint64_t n = mesh.offsets[cells.cells[i] + 1] - mesh.offsets[cells.cells[i]];
    types.push_back(n == 1 ? CellType::Vertex : n == 2 ? CellType::Line : CellType::Polygon);
  }
  // The cells are the faces in increasing order.
  common::ReleaseBehind read = release_behind<M>(std::span<const std::uint64_t>(mesh.indices));
  Vertices vertices = SKELDA_TRY(face_words(mesh, cells.cells, read));
  piece.cells = skelda::model::Cells{SKELDA_TRY(cell_list(cells.cells.size(), std::move(vertices))), std::move(types)};
  converted<M>(mesh.indices);
  piece.data = SKELDA_TRY(polymesh_data(mesh, cells, left_out));
  converted<M>(mesh.offsets);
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

template <class M>
VtkResult unstructured_mesh(M&& mesh, const std::function<void()>* add_attributes = nullptr) {
  const auto sizes = SKELDA_TRY(clump_sizes(mesh));
  auto& clumps = mesh.indices;
  const std::uint64_t num_cells = clumps.clump_cell_offsets.back() - clumps.clump_cell_offsets.front();
  const std::span<const std::uint64_t> flat(clumps.flat_indices);
  // The words' room is readied as the cells reach it.
  Vertices vertices;
  vertices.reserve(num_cells + (clumps.clump_index_offsets.back() - clumps.clump_index_offsets.front()));
  std::vector<CellType> types;
  common::reserve_large(types, num_cells);
  common::ReleaseBehind read = release_behind<M>(flat);
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const CellType type = mesh.types[k] == MeshCellType::Tetrahedron ? CellType::Tetra : CellType::Triangle;
    const std::uint64_t first = clumps.clump_index_offsets[k];
    const std::uint64_t n = (clumps.clump_index_offsets[k + 1] - first) / sizes[k];
    const auto cell_at = [&](std::size_t c) { return flat.subspan(first + c * sizes[k], sizes[k]); };
    SKELDA_TRY(append_cells(vertices, n, sizes[k], cell_at, read, first * sizeof(std::uint64_t)));
    types.insert(types.end(), n, type);
  }
  // The indices and positions keep their counts until the attributes are added.
  if (add_attributes) (*add_attributes)();
  converted<M>(clumps.flat_indices);
  skelda::UnstructuredGridPiece piece;
  piece.cells = skelda::model::Cells{SKELDA_TRY(cell_list(num_cells, std::move(vertices))), std::move(types)};
  LeftOutAttributes left_out;
  piece.data.point = arrays_of<M>(mesh.vertex_attributes, "vertex", left_out);
  piece.data.cell = arrays_of<M>(mesh.cell_attributes, "cell", left_out);
  piece.points = points_of<M>(mesh.vertex_positions);
  left_out.add_all("cell-vertex", mesh.cell_vertex_attributes);
  left_out.warn();
  return make_vtk("Unstructured Mesh", skelda::model::DataSet::from_piece(std::move(piece)));
}

template <class M>
VtkResult tetmesh(M&& mesh) {
  const std::size_t num_tets = mesh.indices.size();
  SKELDA_TRY(narrow(Count::CellCount, num_tets));
  // The words' room is readied as the cells reach it.
  Vertices vertices;
  vertices.reserve(5 * num_tets);
  const std::span<const std::array<std::uint64_t, 4>> tets(mesh.indices.data);
  common::ReleaseBehind read = release_behind<M>(tets);
  SKELDA_TRY(append_cells(vertices, num_tets, 4, [&](std::size_t c) { return std::span<const std::uint64_t>(tets[c]); }, read, 0));
  converted<M>(mesh.indices.data);
  skelda::UnstructuredGridPiece piece;
  piece.points = points_of<M>(mesh.vertex_positions);
  piece.cells = skelda::model::Cells{SKELDA_TRY(cell_list(num_tets, std::move(vertices))),
                                     std::vector<CellType>(num_tets, CellType::Tetra)};
  LeftOutAttributes left_out;
  piece.data.point = arrays_of<M>(mesh.vertex_attributes, "vertex", left_out);
  piece.data.cell = arrays_of<M>(mesh.cell_attributes, "cell", left_out);
  left_out.add_all("cell-vertex", mesh.cell_vertex_attributes);
  left_out.add_all("cell-face", mesh.cell_face_attributes);
  left_out.warn();
  return make_vtk("Tetrahedral Mesh", skelda::model::DataSet::from_piece(std::move(piece)));
}

template <class M>
VtkResult polymesh(M&& mesh, bool as_unstructured_grid) {
  SKELDA_TRY(check_offsets(mesh));
  FaceCells cells = face_cells(mesh, as_unstructured_grid);
  LeftOutAttributes left_out;
  auto data = as_unstructured_grid ? SKELDA_TRY(polymesh_as_unstructured_grid(mesh, cells, left_out))
                                   : SKELDA_TRY(polymesh_as_poly_data(mesh, cells, left_out));
  for (FaceNumbers* list : {&cells.verts, &cells.lines, &cells.polys, &cells.cells}) list->clear();
  left_out.warn();
  return make_vtk("Polygonal Mesh", std::move(data));
}

template <class M>
VtkResult point_cloud(M&& cloud, bool as_unstructured_grid) {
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
    piece.points = points_of<M>(cloud.vertex_positions);
    piece.cells =
        skelda::model::Cells{SKELDA_TRY(cell_list(n, std::move(vertices))), std::vector<CellType>(n, CellType::Vertex)};
    piece.data.point = arrays_of<M>(cloud.vertex_attributes, "vertex", left_out);
    data = skelda::model::DataSet::from_piece(std::move(piece));
  } else {
    vertices.reserve(n + 1);
    vertices.push_back(SKELDA_TRY(narrow(Count::CellVertexCount, n)));
    for (std::uint32_t i = 0; i < n; ++i) vertices.push_back(i);
    skelda::PolyDataPiece piece;
    piece.points = points_of<M>(cloud.vertex_positions);
    piece.verts = SKELDA_TRY(cell_list(1, std::move(vertices)));
    piece.data.point = arrays_of<M>(cloud.vertex_attributes, "vertex", left_out);
    data = skelda::model::DataSet::from_piece(std::move(piece));
  }
  left_out.warn();
  return make_vtk("Point Cloud", std::move(data));
}

}  // namespace

VtkResult unstructured_mesh_to_vtk(const Mesh& mesh) { return unstructured_mesh(mesh); }
VtkResult unstructured_mesh_to_vtk(Mesh&& mesh) { return unstructured_mesh(std::move(mesh)); }
VtkResult unstructured_mesh_to_vtk(Mesh&& mesh, const std::function<void()>& add_attributes) {
  return unstructured_mesh(std::move(mesh), &add_attributes);
}
VtkResult tetmesh_to_vtk(const TetMesh& mesh) { return tetmesh(mesh); }
VtkResult tetmesh_to_vtk(TetMesh&& mesh) { return tetmesh(std::move(mesh)); }
VtkResult polymesh_to_vtk(const PolyMesh& mesh, bool as_unstructured_grid) { return polymesh(mesh, as_unstructured_grid); }
VtkResult polymesh_to_vtk(PolyMesh&& mesh, bool as_unstructured_grid) {
  return polymesh(std::move(mesh), as_unstructured_grid);
}
VtkResult point_cloud_to_vtk(const PointCloud& cloud, bool as_unstructured_grid) {
  return point_cloud(cloud, as_unstructured_grid);
}
VtkResult point_cloud_to_vtk(PointCloud&& cloud, bool as_unstructured_grid) {
  return point_cloud(std::move(cloud), as_unstructured_grid);
}

}  // namespace polvane::io
