#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "common/src/large_storage.hpp"
#include "mesh/src/io/vtk/import_attributes.hpp"
#include "mesh/src/io/vtk/import_piece.hpp"

namespace polvane::io {

namespace {

namespace model = skelda::model;
using common::Err;
using model::CellType;

// How many indices of a checked list its cells use: those up to the last cell's end.
std::uint64_t used_indices(const skelda::XmlCellVertices& cells) {
  return cells.offsets.empty() ? 0 : cells.offsets.back();
}

// The faces of one piece as they are made, in the polygon mesh's own layout; per face the VTK
// cell it came from and, when the piece has a face-vertex field to import, per corner the
// connectivity position it copies.
class FaceList {
 public:
  FaceList(std::size_t num_points, bool corner_sources) : num_points_(num_points), corner_sources_(corner_sources) {}

  // One face of the connectivity positions [begin, end) of `conn` (end within it), made from
  // cell `cell`; its corners are positions first_position + begin ... of the piece.
  void add_face(std::span<const std::uint64_t> conn, std::uint64_t begin, std::uint64_t end, std::uint64_t cell,
                std::uint64_t first_position) {
    source_cell_indices_.push_back(cell);
    for (std::uint64_t p = begin; p < end; ++p) {
      if (conn[p] >= num_points_ && !missing_point_) missing_point_ = names_missing_point(cell, conn[p], num_points_);
      indices_.push_back(conn[p]);
      if (corner_sources_) face_vertex_sources_.push_back(first_position + p);
    }
    offsets_.push_back(indices_.size());
  }
  // One two-corner face per segment of the poly-line at [begin, end).
  void add_segments(std::span<const std::uint64_t> conn, std::uint64_t begin, std::uint64_t end, std::uint64_t cell,
                    std::uint64_t first_position) {
    for (std::uint64_t p = begin; p + 1 < end; ++p) add_face(conn, p, p + 2, cell, first_position);
  }
  void reserve(std::size_t faces, std::size_t corners) {
    common::reserve_large(source_cell_indices_, source_cell_indices_.size() + faces);
    common::reserve_large(offsets_, offsets_.size() + faces);
    common::reserve_large(indices_, indices_.size() + corners);
    if (corner_sources_) common::reserve_large(face_vertex_sources_, face_vertex_sources_.size() + corners);
  }
  // One face per cell of `cells` (checked offsets), made from cells first_cell ...; their
  // corners are positions first_position ... of the piece. A list whose indices all name
  // points is taken whole.
  void add_faces(const skelda::XmlCellVertices& cells, std::uint64_t first_cell, std::uint64_t first_position) {
    reserve(cells.offsets.size(), cells.connectivity.size());
    const std::span<const std::uint64_t> conn(cells.connectivity);
    const std::uint64_t used = used_indices(cells);
    if (!all_below(conn.first(used), num_points_)) {
      std::uint64_t begin = 0;
      for (std::size_t k = 0; k < cells.offsets.size(); ++k) {
        add_face(conn, begin, cells.offsets[k], first_cell + k, first_position);
        begin = cells.offsets[k];
      }
      return;
    }
    const std::uint64_t base = indices_.size();
    indices_.insert(indices_.end(), conn.begin(), conn.begin() + static_cast<std::ptrdiff_t>(used));
    add_ends(cells, base, first_cell, first_position);
  }
  // add_faces of the first faces, from a list whose indices all name points: its connectivity
  // becomes the faces' own.
  void take_faces(skelda::XmlCellVertices& cells, std::uint64_t first_cell, std::uint64_t first_position) {
    const std::uint64_t used = used_indices(cells);
    reserve(cells.offsets.size(), 0);
    indices_ = std::move(cells.connectivity);
    indices_.resize(used);
    add_ends(cells, 0, first_cell, first_position);
  }

  std::size_t num_faces() const { return source_cell_indices_.size(); }
  // The first face corner that names a point the piece lacks.
  const std::optional<LeftOut>& missing_point() const { return missing_point_; }

  // The piece's mesh with its point data, cell data and face-vertex field imported.
  PolyMesh into_mesh(common::LargeVector<Position> positions, skelda::Attributes data) && {
    PolyMesh mesh;
    mesh.vertex_positions.data = std::move(positions);
    mesh.indices = std::move(indices_);
    mesh.offsets = std::move(offsets_);
    import_vtk_attributes<VertexIndex>(std::move(data.point), mesh);
    auto reserved = import_vtk_attributes<FaceIndex>(std::move(data.cell), mesh, source_cell_indices_);
    import_face_vertex_field(std::move(reserved), mesh, face_vertex_sources_);
    return mesh;
  }

 private:
  // The face ends, sources and corner sources of the cells of a list whose indices were added
  // from `base` on.
  void add_ends(const skelda::XmlCellVertices& cells, std::uint64_t base, std::uint64_t first_cell,
                std::uint64_t first_position) {
    const std::size_t first_face = source_cell_indices_.size();
    const std::size_t faces = cells.offsets.size();
    offsets_.resize(offsets_.size() + faces);
    const std::span<std::uint64_t> ends = std::span(offsets_).last(faces);
    for (std::size_t k = 0; k < faces; ++k) ends[k] = base + cells.offsets[k];
    source_cell_indices_.resize(first_face + faces);
    const std::span<std::uint64_t> sources = std::span(source_cell_indices_).subspan(first_face);
    std::iota(sources.begin(), sources.end(), std::uint64_t{first_cell});
    if (corner_sources_) {
      const std::uint64_t used = used_indices(cells);
      for (std::uint64_t p = 0; p < used; ++p) face_vertex_sources_.push_back(first_position + p);
    }
  }

  std::size_t num_points_;
  bool corner_sources_;
  common::LargeVector<std::uint64_t> indices_;
  common::LargeVector<std::uint64_t> offsets_{0};
  std::vector<std::uint64_t> source_cell_indices_;
  std::vector<std::uint64_t> face_vertex_sources_;
  std::optional<LeftOut> missing_point_;
};

// What an unstructured-grid cell of n points makes.
enum class CellRule : std::uint8_t { Face, Segments, Nothing, Dropped };

CellRule unstructured_cell_rule(CellType type, std::uint64_t n) {
  switch (type) {
    case CellType::Line: return n == 2 ? CellRule::Face : CellRule::Dropped;
    case CellType::PolyLine: return n >= 2 ? CellRule::Segments : CellRule::Nothing;
    case CellType::Triangle: return n == 3 ? CellRule::Face : CellRule::Dropped;
    case CellType::Polygon: return CellRule::Face;
    case CellType::Quad: return n == 4 ? CellRule::Face : CellRule::Dropped;
    default: return CellRule::Dropped;
  }
}

// The faces an unstructured-grid cell of n points makes under `rule`.
std::uint64_t faces_of(CellRule rule, std::uint64_t n) {
  return rule == CellRule::Face ? 1 : rule == CellRule::Segments ? n - 1 : 0;
}

// The polygon mesh's part in the conversions of import_piece.hpp.
struct PolyMeshImport {
  using Mesh = PolyMesh;

  // The faces of an unstructured-grid piece: per cell those its rule makes.
  static PieceLook look(skelda::UnstructuredGridPiece& piece, PiecePoints points) {
    if (points.bit) return Err{bit_points()};
    const GridCells grid = SKELDA_TRY(checked_grid_cells(piece));
    skelda::XmlCellVertices& cells = grid.cells;
    const std::span<const skelda::model::CellType> types = grid.types;
    std::uint64_t faces = 0;
    std::size_t dropped = 0;
    std::uint64_t begin = 0;
    for (std::size_t i = 0; i < cells.offsets.size(); ++i) {
      const CellRule rule = unstructured_cell_rule(types[i], cells.offsets[i] - begin);
      faces += faces_of(rule, cells.offsets[i] - begin);
      dropped += rule == CellRule::Dropped;
      begin = cells.offsets[i];
    }
    if (faces == 0 && dropped > 0) return std::nullopt;
    const auto makes_faces = [&](std::size_t c, std::uint64_t n) {
      return faces_of(unstructured_cell_rule(types[c], n), n) > 0;
    };
    if (auto missing = first_missing_point(cells, 0, points.count, makes_faces)) return Err{std::move(*missing)};
    return faces;
  }

  // A piece's mesh: it takes from the record what it keeps.
  static PieceMesh<PolyMesh> step(skelda::UnstructuredGridPiece& piece) {
    auto positions = SKELDA_TRY(piece_positions(piece.points));
    piece.points = skelda::DataBuffer();
    const GridCells grid = SKELDA_TRY(checked_grid_cells(piece));
    skelda::XmlCellVertices& cells = grid.cells;
    const std::span<const skelda::model::CellType> types = grid.types;
    const common::LargeVector<std::uint64_t>& conn = cells.connectivity;

    FaceList faces(positions.size(), has_face_vertex_field(piece.data.cell));
    faces.reserve(cells.offsets.size(), conn.size());
    std::size_t dropped = 0;
    std::uint64_t begin = 0;
    for (std::size_t i = 0; i < cells.offsets.size(); ++i) {
      const std::uint64_t end = cells.offsets[i];
      const CellRule rule = unstructured_cell_rule(types[i], end - begin);
      if (rule == CellRule::Face) faces.add_face(conn, begin, end, i, 0);
      if (rule == CellRule::Segments) faces.add_segments(conn, begin, end, i, 0);
      if (rule == CellRule::Dropped) ++dropped;
      begin = end;
    }
    if (faces.num_faces() == 0 && dropped > 0) return std::nullopt;
    if (faces.missing_point()) return Err{*faces.missing_point()};
    piece.cells = {};
    return std::move(faces).into_mesh(std::move(positions), std::move(piece.data));
  }

  // The faces of a poly-data piece: one per cell of the polys and the strips, one per segment of
  // the lines; the first corner that names no point, in that order, leaves the piece out.
  static PieceLook look(skelda::PolyDataPiece& piece, PiecePoints points) {
    if (points.bit) return Err{bit_points()};
    const std::uint64_t first_line = piece.num_verts();
    const std::uint64_t first_poly = first_line + piece.num_lines();
    const std::uint64_t first_strip = first_poly + piece.num_polys();
    SKELDA_TRY(checked_section(piece.verts, 0));
    const skelda::XmlCellVertices& lines = *SKELDA_TRY(checked_section(piece.lines, first_line));
    const skelda::XmlCellVertices& polys = *SKELDA_TRY(checked_section(piece.polys, first_poly));
    const skelda::XmlCellVertices& strips = *SKELDA_TRY(checked_section(piece.strips, first_strip));
    const auto every_cell = [](std::size_t, std::uint64_t) { return true; };
    const auto segments = [](std::size_t, std::uint64_t n) { return n >= 2; };
    if (auto missing = first_missing_point(polys, first_poly, points.count, every_cell)) return Err{std::move(*missing)};
    if (auto missing = first_missing_point(strips, first_strip, points.count, every_cell)) return Err{std::move(*missing)};
    if (auto missing = first_missing_point(lines, first_line, points.count, segments)) return Err{std::move(*missing)};
    std::uint64_t faces = polys.offsets.size() + strips.offsets.size();
    std::uint64_t begin = 0;
    for (const std::uint64_t end : lines.offsets) {
      faces += end - begin >= 2 ? end - begin - 1 : 0;
      begin = end;
    }
    return faces;
  }

  // The cells of a poly-data piece are numbered, and their corners counted, in VTK's order:
  // verts, lines, polys, strips. The faces come as polys, strips, lines.
  static PieceMesh<PolyMesh> step(skelda::PolyDataPiece& piece) {
    auto positions = SKELDA_TRY(piece_positions(piece.points));
    piece.points = skelda::DataBuffer();
    const std::uint64_t first_line = piece.num_verts();
    const std::uint64_t first_poly = first_line + piece.num_lines();
    const std::uint64_t first_strip = first_poly + piece.num_polys();
    const skelda::XmlCellVertices& verts = *SKELDA_TRY(checked_section(piece.verts, 0));
    const skelda::XmlCellVertices& lines = *SKELDA_TRY(checked_section(piece.lines, first_line));
    const skelda::XmlCellVertices& polys = *SKELDA_TRY(checked_section(piece.polys, first_poly));
    const skelda::XmlCellVertices& strips = *SKELDA_TRY(checked_section(piece.strips, first_strip));
    const std::uint64_t line_position = verts.connectivity.size();
    const std::uint64_t poly_position = line_position + lines.connectivity.size();
    const std::uint64_t strip_position = poly_position + polys.connectivity.size();

    FaceList faces(positions.size(), has_face_vertex_field(piece.data.cell));
    // One face per cell of the polys, then of the strips. When every index of the polys names a
    // point, the faces take the polys' indices; the strips and lines are checked as they are added.
    if (!polys.offsets.empty() &&
        all_below(std::span(polys.connectivity).first(used_indices(polys)), positions.size())) {
      faces.take_faces(std::get<skelda::XmlCellVertices>(*piece.polys), first_poly, poly_position);
    } else {
      faces.add_faces(polys, first_poly, poly_position);
    }
    faces.add_faces(strips, first_strip, strip_position);
    std::uint64_t begin = 0;
    for (std::size_t k = 0; k < lines.offsets.size(); ++k) {
      const std::uint64_t end = lines.offsets[k];
      faces.add_segments(lines.connectivity, begin, end, first_line + k, line_position);
      begin = end;
    }
    if (faces.missing_point()) return Err{*faces.missing_point()};
    return std::move(faces).into_mesh(std::move(positions), std::move(piece.data));
  }

  static void append(PolyMesh& joined, PolyMesh&& piece) { joined.merge(std::move(piece)); }

  // Its faces: an unstructured grid without a face makes no polygon mesh.
  static std::uint64_t elements(const PolyMesh& mesh) { return mesh.num_faces(); }

  // Poly data fits with a face, though it makes a mesh without one.
  static bool poly_data_fits(const LookedAt& looked) { return looked.made > 0; }
};

}  // namespace

common::Result<PolyMesh, MeshIoError> polymesh_from_pieces(ModelPieces& pieces) {
  return mesh_from_pieces<PolyMeshImport>(pieces);
}

bool polymesh_fits(ModelPieces& pieces) { return mesh_fits<PolyMeshImport>(pieces); }

}  // namespace polvane::io
