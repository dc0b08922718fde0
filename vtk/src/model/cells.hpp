#pragma once
// Cell connectivity in its two layouts, VTK cell types and structured extents.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"

namespace skelda {

// Count-prefixed layout of legacy files: per cell its vertex count, then its point indices.
struct LegacyCellVertices {
  std::uint32_t num_cells = 0;
  common::LargeVector<std::uint32_t> vertices;

  // The count every cell has when all have the first one's and the words hold exactly the
  // cells, checked on several threads; none otherwise (and for no cells).
  std::optional<std::uint32_t> common_count() const;

  bool operator==(const LegacyCellVertices&) const = default;
  SKELDA_DEBUG_RECORD_NAMED("Legacy", LegacyCellVertices, num_cells, vertices)
};

// XML layout: all cells' point indices back to back, and per cell its end offset.
struct XmlCellVertices {
  common::LargeVector<std::uint64_t> connectivity;
  common::LargeVector<std::uint64_t> offsets;

  std::size_t num_cells() const { return offsets.size(); }
  bool operator==(const XmlCellVertices&) const = default;
  SKELDA_DEBUG_RECORD_NAMED("XML", XmlCellVertices, connectivity, offsets)
};

// The point indices of a sequence of cells. The default is the empty XML layout.
struct CellVertices : std::variant<LegacyCellVertices, XmlCellVertices> {
  using variant::variant;
  CellVertices() : variant(XmlCellVertices{}) {}

  // Number of cells in either layout.
  std::size_t num_cells() const;

  // The legacy layout. Fails (no result) on an end offset or point index of 2^32 or more,
  // on decreasing end offsets, on an end offset beyond the connectivity and on 2^32 cells or
  // more. Connectivity after the last end offset is dropped.
  std::optional<LegacyCellVertices> into_legacy() &&;
  // The XML layout. Fails when the counts and indices of the legacy list do not add up to
  // `num_cells` cells. A legacy list is only read, also when the conversion fails. Only word counts are compared: consumers check end offsets against
  // the connectivity before they index it.
  std::optional<XmlCellVertices> into_xml() &&;
};

// The end offsets of the XML layout of a count-prefixed list (XmlCellVertices::offsets), as
// into_xml makes them; none where into_xml fails.
std::optional<common::LargeVector<std::uint64_t>> end_offsets(const LegacyCellVertices& cells);

// The connectivity of the XML layout of a count-prefixed list (every point index, without the
// counts), made a run at a time from the list it takes over, so that it is never held whole:
// for a writer that encodes it as it makes it. The default holds no index.
class LegacyConnectivity {
 public:
  LegacyConnectivity() = default;
  // `offsets`: the list's end_offsets, whose last entry is the number of indices the words hold.
  LegacyConnectivity(LegacyCellVertices cells, std::span<const std::uint64_t> offsets);
  // A list whose cells all have `count` indices (LegacyCellVertices::common_count).
  LegacyConnectivity(LegacyCellVertices cells, std::uint32_t count);

  std::size_t size() const { return size_; }
  // The indices [first, last) (last <= size()) into `out`.
  void copy(std::size_t first, std::size_t last, std::uint64_t* out) const;
  // The list's words, and how many of them come before every word that a copy of indices from
  // `index` on reads (all of them for size()).
  std::span<const std::uint32_t> words() const { return cells_.vertices; }
  std::size_t words_before(std::size_t index) const;
  // Frees the list: the default's state.
  void clear();

  // The same indices.
  bool operator==(const LegacyConnectivity& o) const { return cells_ == o.cells_; }
  friend void debug_fmt(common::DebugOut& o, const LegacyConnectivity& c) {
    o.tuple("LegacyConnectivity").item(c.cells_).finish();
  }

 private:
  // Where the walk through the words stands at an index: the index's word, and how many indices
  // of its cell are left from it on.
  struct Place {
    std::size_t word = 0;
    std::uint64_t left = 0;
  };
  Place place(std::size_t index) const;
  // The anchors, from the cell that holds each and the offset that cell ends at.
  template <class CellOf>
  void anchor(CellOf cell_of);

  LegacyCellVertices cells_;
  std::size_t size_ = 0;
  std::vector<Place> anchors_;  // the place of every kAnchorStride-th index
};

// The end offsets of a count-prefixed list whose `num_cells` cells all have `count` indices,
// made as they are written: (c + 1) * count for cell c.
struct CommonCountOffsets {
  std::uint64_t num_cells = 0;
  std::uint32_t count = 0;

  std::size_t size() const { return num_cells; }
  // The offsets [first, last) (last <= size()) into `out`.
  void copy(std::size_t first, std::size_t last, std::uint64_t* out) const {
    for (std::size_t c = first; c < last; ++c) *out++ = (c + 1) * std::uint64_t{count};
  }
  bool operator==(const CommonCountOffsets&) const = default;
  SKELDA_DEBUG_RECORD(CommonCountOffsets, num_cells, count)
};

namespace model {

// The VTK cell-type number.
enum class CellType : std::uint8_t {
  Vertex = 1, PolyVertex = 2, Line = 3, PolyLine = 4, Triangle = 5, TriangleStrip = 6, Polygon = 7, Pixel = 8,
  Quad = 9, Tetra = 10, Voxel = 11, Hexahedron = 12, Wedge = 13, Pyramid = 14,
  QuadraticEdge = 21, QuadraticTriangle = 22, QuadraticQuad = 23, QuadraticTetra = 24, QuadraticHexahedron = 25,
  QuadraticWedge = 26, QuadraticPyramid = 27, BiquadraticQuad = 28, TriquadraticHexahedron = 29,
  QuadraticLinearQuad = 30, QuadraticLinearWedge = 31, BiquadraticQuadraticWedge = 32,
  BiquadraticQuadraticHexahedron = 33, BiquadraticTriangle = 34, CubicLine = 35,
  ConvexPointSet = 41, Polyhedron = 42,
  ParametricCurve = 51, ParametricSurface = 52, ParametricTriSurface = 53, ParametricQuadSurface = 54,
  ParametricTetraRegion = 55, ParametricHexRegion = 56,
  HigherOrderEdge = 60, HigherOrderTriangle = 61, HigherOrderQuad = 62, HigherOrderPolygon = 63,
  HigherOrderTetrahedron = 64, HigherOrderWedge = 65, HigherOrderPyramid = 66, HigherOrderHexahedron = 67,
  LagrangeCurve = 68, LagrangeTriangle = 69, LagrangeQuadrilateral = 70, LagrangeTetrahedron = 71,
  LagrangeHexahedron = 72, LagrangeWedge = 73, LagrangePyramid = 74,
  BezierCurve = 75, BezierTriangle = 76, BezierQuadrilateral = 77, BezierTetrahedron = 78, BezierHexahedron = 79,
  BezierWedge = 80, BezierPyramid = 81,
};

// The member with that number; none for numbers without one.
std::optional<CellType> cell_type_from_number(std::uint8_t number);
// The cell type of each number, in order, in place of what `out` held; the position of the first
// number that names none (any above 255), when there is one, and `out` is then unspecified.
std::optional<std::size_t> cell_types_from_numbers(std::span<const std::uint8_t> numbers, std::vector<CellType>& out);
std::optional<std::size_t> cell_types_from_numbers(std::span<const std::uint32_t> numbers, std::vector<CellType>& out);
// The member name ("Triangle"), also its debug text; empty for a value without a member.
std::string_view cell_type_name(CellType t);

inline void debug_fmt(common::DebugOut& o, CellType t) { o.raw(cell_type_name(t)); }

// The cells of an unstructured-grid piece, with one cell type per cell.
struct Cells {
  CellVertices cell_verts;
  std::vector<CellType> types;

  bool operator==(const Cells&) const = default;
  SKELDA_DEBUG_RECORD(Cells, cell_verts, types)
};

// An inclusive range of point indices.
struct IndexRange {
  std::int32_t start = 0;
  std::int32_t end = 0;

  bool operator==(const IndexRange&) const = default;
  friend void debug_fmt(common::DebugOut& o, const IndexRange& r) {
    o.value(r.start);
    o.raw("..=");
    o.value(r.end);
  }
};

struct ExtentDims {
  std::array<std::uint32_t, 3> dims{};
  bool operator==(const ExtentDims&) const = default;
  SKELDA_DEBUG_TUPLE_NAMED("Dims", ExtentDims, dims)
};
struct ExtentRanges {
  std::array<IndexRange, 3> ranges{};
  bool operator==(const ExtentRanges&) const = default;
  SKELDA_DEBUG_TUPLE_NAMED("Ranges", ExtentRanges, ranges)
};

// The size of a structured data set: point counts, or inclusive index ranges, along x, y, z.
// The default is ranges 0..=0 on every axis.
struct Extent : std::variant<ExtentDims, ExtentRanges> {
  using variant::variant;
  Extent() : variant(ExtentRanges{}) {}

  // Point counts along x, y, z: ranges give end - start + 1 (up to 2^32), or 0 when that is
  // negative.
  std::array<std::uint64_t, 3> sizes() const;
  // The sizes as 32-bit counts, as legacy files write them; none when an axis has 2^32 points.
  std::optional<std::array<std::uint32_t, 3>> into_dims() const;
  // Ranges: a size n gives 0..=n-1 (0 gives the empty range 0..=-1).
  std::array<IndexRange, 3> into_ranges() const;
  // The points and cells of the sizes (structured_num_points and structured_num_cells).
  std::optional<std::uint64_t> num_points() const;
  std::optional<std::uint64_t> num_cells() const;
};

// The points and cells of a structured set of `sizes` points per axis; none when the count
// does not fit in 64 bits. An axis of one point is one cell wide, as VTK counts it (a flat set is
// made of pixels, lines or a single vertex); an axis of no points leaves no cell. The one rule
// for these counts: readers, writers and tools refuse a set they give none for.
std::optional<std::uint64_t> structured_num_points(const std::array<std::uint64_t, 3>& sizes);
std::optional<std::uint64_t> structured_num_cells(const std::array<std::uint64_t, 3>& sizes);

}  // namespace model
}  // namespace skelda
