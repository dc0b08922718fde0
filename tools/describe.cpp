/*
 * Turns a loaded model into one JSON object. A visitor picks the handling for the kind of data
 * set, takes its single inline piece, checks it, and only then starts writing, so a refusal leaves
 * no half-written object. Explicit cell lists are walked twice, first to validate and count, then
 * to write; structured sets have their cells, and where needed their points, computed from the
 * dimensions. Attribute arrays are written last, with lookup tables folded into the scalars that
 * name them.
 */
#include "describe.hpp"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "common/src/json_writer.hpp"

namespace vtkmodel {

using common::JsonWriter;

namespace {

using namespace skelda;  // NOLINT: the model's names throughout
using Error = common::Err<DescribeError>;

// The enumerator's value is the index, so the names must stay in the order of model::ScalarType. A
// type added there without a name here would come out as an empty string.
std::string_view type_name(model::ScalarType t) {
  constexpr std::string_view kNames[model::kNumScalarTypes] = {"Bit",   "UInt8", "Int8",   "UInt16",
                                                               "Int16", "UInt32", "Int32", "UInt64",
                                                               "Int64", "Float32", "Float64"};
  return kNames[static_cast<std::size_t>(t)];
}

// Integers are widened to 64 bits by sign, so 8-bit values are written as numbers and not as
// characters. Bit has its own branch because it has to be cast to an integer first.
template <class T>
void write_value(JsonWriter& j, T v) {
  if constexpr (std::is_floating_point_v<T>) {
    j.number(v);
  } else if constexpr (std::is_same_v<T, Bit>) {
    j.integer(std::uint64_t{static_cast<std::uint8_t>(v)});
  } else if constexpr (std::is_signed_v<T>) {
    j.integer(std::int64_t{v});
  } else {
    j.integer(std::uint64_t{v});
  }
}

template <class T>
void write_values(JsonWriter& j, std::span<const T> values) {
  j.begin_array();
  for (const T v : values) write_value(j, v);
  j.end_array();
}

// The cast gives std::visit the variant beneath the buffer; the visitor then calls the span
// overload for the element type held.
void write_values(JsonWriter& j, const DataBuffer& buffer) {
  std::visit([&](const auto& v) { write_values(j, std::span(v)); }, static_cast<const BufferStorage&>(buffer));
}

// ---- arrays -----------------------------------------------------------------------------

struct ArrayHead {
  std::optional<std::string_view> name;  // none: null
  std::string_view type;
  std::uint64_t components;
  // Counts single values, not tuples: 12 values of 3 components are 4 tuples.
  std::uint64_t values;
};

// The caller passes the writing of the values as a callback, which must write exactly one JSON
// value, since it follows the "values" key. A null `table` leaves out the "lookup_table" key
// altogether.
template <class WriteValues>
void write_array(JsonWriter& j, const ArrayHead& head, WriteValues&& write_values_of, const model::DataArray* table) {
  j.begin_object();
  j.key("name");
  if (head.name) {
    j.string(*head.name);
  } else {
    j.null();
  }
  j.key("type");
  j.string(head.type);
  j.key("components");
  j.integer(head.components);
  j.key("tuples");
  // Zero components would divide by zero, so they count as no tuples. The division rounds down: 10
  // values of 3 components report 3 tuples, though the callback may still write all 10.
  j.integer(head.components == 0 ? std::uint64_t{0} : head.values / head.components);
  if (table) {
    const auto rgba = color_bytes(table->data);
    // Four bytes make a colour, and an incomplete last one is dropped: 10 bytes give 2 colours and
    // the first 8 bytes.
    const std::size_t colors = rgba.size() / 4;
    j.key("lookup_table");
    j.begin_object();
    j.key("class");
    j.string("vtkLookupTable");
    j.key("num_colors");
    j.integer(std::uint64_t{colors});
    j.key("rgba_u8");
    write_values(j, std::span<const std::uint8_t>(rgba).first(4 * colors));
    j.end_object();
  }
  j.key("values");
  write_values_of();
  j.end_object();
}

// The lookup tables of one attribute list by name, the first of each name.
class TableIndex {
 public:
  // Keys and pointers refer into `list`, so it must outlive the index and stay unchanged.
  // try_emplace ignores a later table of a name already present.
  explicit TableIndex(const std::vector<model::Attribute>& list) {
    for (const model::Attribute& a : list) {
      const auto* t = std::get_if<model::DataArray>(&a);
      if (t && std::holds_alternative<element_kind::LookupTable>(t->elem)) tables_.try_emplace(t->name, t);
    }
  }

  // The table a scalars array names; none for other arrays and names without a table.
  const model::DataArray* table_of(const model::DataArray& array) const {
    const auto* scalars = std::get_if<element_kind::Scalars>(&array.elem);
    // Scalars that name no table end here, so the optional is never read while empty.
    if (!scalars || !scalars->lookup_table) return nullptr;
    const auto it = tables_.find(*scalars->lookup_table);
    return it == tables_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string_view, const model::DataArray*> tables_;
};

void write_field_arrays(JsonWriter& j, const std::vector<FieldArray>& arrays) {
  for (const FieldArray& f : arrays) {
    write_array(j, {f.name, type_name(f.data.scalar_type()), f.elem, f.data.len()}, [&] { write_values(j, f.data); },
                nullptr);
  }
}

// Every item and every field array is one array; lookup tables belong to the scalars that
// name them, and colour scalars are bytes.
void write_attributes(JsonWriter& j, const std::vector<model::Attribute>& list) {
  // Built before the loop because a table may stand later in the list than the scalars that name
  // it.
  const TableIndex tables(list);
  j.begin_array();
  for (const model::Attribute& a : list) {
    if (const auto* field = std::get_if<model::Field>(&a)) {
      // A field's arrays go straight into the enclosing JSON array, at the field's place in the
      // list.
      write_field_arrays(j, field->data_array);
      continue;
    }
    const auto& array = std::get<model::DataArray>(a);
    // Skipped here because table_of() brings the table in under its scalars; a table that no
    // scalars name is therefore not written.
    if (std::holds_alternative<element_kind::LookupTable>(array.elem)) continue;
    if (std::holds_alternative<element_kind::ColorScalars>(array.elem)) {
      const auto bytes = color_bytes(array.data);
      // The value count comes from the converted bytes, not from the stored buffer, so that it
      // agrees with the type "UInt8" and the values written.
      write_array(j, {array.name, "UInt8", array.num_comp(), bytes.size()},
                  [&] { write_values(j, std::span<const std::uint8_t>(bytes)); }, nullptr);
      continue;
    }
    write_array(j, {array.name, type_name(array.data.scalar_type()), array.num_comp(), array.data.len()},
                [&] { write_values(j, array.data); }, tables.table_of(array));
  }
  j.end_array();
}

// ---- cells ------------------------------------------------------------------------------

// Calls f(ids) for each cell, ids a span of unsigned 32- or 64-bit point indices. False when
// the list does not hold the cells it announces.
template <class F>
bool for_each_cell(const CellVertices& cells, F&& f) {
  // The legacy form is one run of words, each cell a count followed by its ids. For 3 0 1 2 2 4 5
  // with two cells, `at` goes 0, 4, 7 and the spans are {0 1 2} and {4 5}.
  if (const auto* legacy = std::get_if<LegacyCellVertices>(&cells)) {
    const std::span<const std::uint32_t> words(legacy->vertices);
    std::size_t at = 0;
    for (std::uint32_t c = 0; c < legacy->num_cells; ++c) {
      // The first test keeps the subtraction in the second from wrapping below zero. Comparing the
      // count with the words left, rather than adding it to `at`, avoids overflow as well.
      if (at >= words.size() || words[at] > words.size() - at - 1) return false;
      f(words.subspan(at + 1, words[at]));
      at += std::size_t{words[at]} + 1;
    }
    return true;
  }
  const auto& xml = std::get<XmlCellVertices>(cells);
  std::uint64_t begin = 0;
  // Each offset is the end of its cell and the start of the next: offsets 3, 5 give ids 0 to 2 and
  // 3 to 4. Equal neighbours give an empty cell; a decreasing end would make the length wrap, so
  // it is refused.
  for (const std::uint64_t end : xml.offsets) {
    if (end < begin || end > xml.connectivity.size()) return false;
    f(std::span<const std::uint64_t>(xml.connectivity).subspan(begin, end - begin));
    begin = end;
  }
  return true;
}

// Doubles as the validity check. for_each_cell may already have called back for good cells before
// it meets a bad one, so callers run this pass before they write anything.
std::optional<std::uint64_t> count_cells(const CellVertices& cells) {
  std::uint64_t n = 0;
  if (!for_each_cell(cells, [&](auto) { ++n; })) return std::nullopt;
  return n;
}

// One cell is the pair [type, [ids]]: a triangle over points 0, 1, 2 is [5, [0, 1, 2]].
template <class Ids>
void write_cell(JsonWriter& j, std::uint64_t type, const Ids& ids) {
  j.begin_array();
  j.integer(type);
  j.begin_array();
  for (const auto id : ids) j.integer(std::uint64_t{id});
  j.end_array();
  j.end_array();
}

// The cell type of a poly-data cell, by section and size.
std::uint64_t poly_cell_type(PolyDataTopology section, std::size_t size) {
  // The numbers are VTK's cell types: 1 vertex, 2 poly-vertex, 3 line, 4 poly-line, 5 triangle, 9
  // quad, 7 polygon, 6 triangle strip. Sizes outside the special cases, zero included, take the
  // general type of their section.
  switch (section) {
    case PolyDataTopology::Verts: return size == 1 ? 1 : 2;
    case PolyDataTopology::Lines: return size == 2 ? 3 : 4;
    case PolyDataTopology::Polys: return size == 3 ? 5 : size == 4 ? 9 : 7;
    case PolyDataTopology::Strips: break;
  }
  return 6;
}

// ---- structured sets --------------------------------------------------------------------

// The implicit cells of a structured set of d[0] x d[1] x d[2] points, x fastest. Voxels
// (structured points, rectilinear grids) or hexahedra (structured grids); fewer axes of more
// than one point give pixels or quads, lines, or a single vertex.
class Lattice {
 public:
  // Both counts are computed once here and are empty when they overflow, so counted() must be
  // asked before a 0 from num_points() or num_cells() is taken to mean an empty set.
  Lattice(std::array<std::uint64_t, 3> dims, bool hexahedra)
      : dims_(dims),
        hexahedra_(hexahedra),
        points_(model::structured_num_points(dims)),
        cells_(model::structured_num_cells(dims)) {}

  const std::array<std::uint64_t, 3>& dims() const { return dims_; }
  // Whether the counts fit in 64 bits; the two below are 0 when they do not.
  bool counted() const { return points_ && cells_; }
  std::uint64_t num_points() const { return points_.value_or(0); }
  std::uint64_t num_cells() const { return cells_.value_or(0); }

  void write_cells(JsonWriter& j) const {
    // The loops below treat an axis of 0 points like one of 1 and would write a cell for an empty
    // set. Returning here also covers counts that overflowed, so the stride products below fit in
    // 64 bits.
    if (num_points() == 0) return;
    // How far the point index moves for one step along x, y and z: 1, 4 and 12 for 4 x 3 x 2
    // points.
    const std::array<std::uint64_t, 3> stride = {1, dims_[0], dims_[0] * dims_[1]};
    std::vector<std::uint64_t> axes;  // strides of the axes with more than one point
    for (std::size_t a = 0; a < 3; ++a) {
      // An axis of a single point adds no corners. For 4 x 1 x 2 points the strides 1 and 4
      // remain, which makes the cells flat.
      if (dims_[a] > 1) axes.push_back(stride[a]);
    }
    // VTK's numbers again: 12 hexahedron, 11 voxel, 9 quad, 8 pixel, 3 line, 1 vertex.
    const std::uint64_t type = axes.size() == 3 ? (hexahedra_ ? 12 : 11)
                               : axes.size() == 2 ? (hexahedra_ ? 9 : 8)
                               : axes.size() == 1 ? 3
                                                  : 1;
    std::vector<std::uint64_t> ids;
    // Cells along an axis: one fewer than its points, but 1 for a single point so that its loop
    // still runs once.
    const auto c = [&](std::size_t a) { return dims_[a] > 1 ? dims_[a] - 1 : 1; };
    for (std::uint64_t k = 0; k < c(2); ++k) {
      for (std::uint64_t jj = 0; jj < c(1); ++jj) {
        for (std::uint64_t i = 0; i < c(0); ++i) {
          // The cell's lowest corner, numbered x fastest as implicit_points() writes the points;
          // the ids are only right while both keep that order.
          const std::uint64_t p = i + jj * stride[1] + k * stride[2];
          corners(p, axes, ids);
          write_cell(j, type, ids);
        }
      }
    }
  }

 private:
  // The corners of the cell at p over the given axes: x-order (voxel, pixel) or around the
  // face (hexahedron, quad).
  void corners(std::uint64_t p, const std::vector<std::uint64_t>& axes, std::vector<std::uint64_t>& ids) const {
    // Starts from one corner and doubles the list per axis. With strides 1, 4, 12 and p = 0 a
    // voxel grows {0}, {0 1}, {0 1 4 5}, then the same four plus 12. For a hexahedron the swap
    // gives {0 1 5 4} before the third axis copies it, so both faces run the same way round.
    ids.assign({p});
    for (std::size_t a = 0; a < axes.size(); ++a) {
      // Fixed before the loop, because the loop makes the list longer.
      const std::size_t n = ids.size();
      for (std::size_t i = 0; i < n; ++i) ids.push_back(ids[i] + axes[a]);
      // Hexahedra and quads go round their faces: swap the last two of each face's four.
      if (hexahedra_ && a == 1) std::swap(ids[2], ids[3]);
    }
  }

  std::array<std::uint64_t, 3> dims_;
  bool hexahedra_;
  std::optional<std::uint64_t> points_;
  std::optional<std::uint64_t> cells_;
};

// The lattice of a structured set's extent, when the describe command writes it and the set's
// one piece fits it.
template <class P>
common::Result<Lattice, DescribeError> lattice_of(const model::Extent& extent, const P& piece, bool hexahedra) {
  const Lattice lattice(extent.sizes(), hexahedra);
  // counted() comes first: overflowed counts read as 0 and would pass both limits. A count equal
  // to the limit is still accepted.
  if (!lattice.counted() || lattice.num_points() > kMaxImplicitElements || lattice.num_cells() > kMaxImplicitElements) {
    return Error{{"the structured data set has more implicit points or cells than the describe command writes"}};
  }
  // The describer goes on to index coordinates by the extent's dimensions without further checks,
  // so this one must pass first.
  if (!model::fits_extent(piece, extent)) {
    return Error{{std::string(kPieceDoesNotFit)}};
  }
  return lattice;
}

// ---- the description --------------------------------------------------------------------

template <class P>
common::Result<const P*, DescribeError> only_piece(const std::vector<model::Piece<P>>& pieces) {
  // An empty list of pieces is refused here too, which makes front() below valid.
  if (pieces.size() != 1) {
    return Error{{"the data set has " + std::to_string(pieces.size()) + " pieces; only a data set of one piece is described"}};
  }
  // The pointer refers into the data set, which must outlive its use.
  if (const auto* p = std::get_if<model::piece::Inline<P>>(&pieces.front())) return &p->data.get();
  return Error{{"the data set's piece is kept in another file, which is not loaded"}};
}

// The visitor for the kinds of data set. Each overload finishes its checks before begin(), and
// whatever begin() opens must be closed on every path after it.
class Describer {
 public:
  Describer(JsonWriter& j, SourceFormat format) : j_(j), format_(format) {}

  common::Result<void, DescribeError> operator()(const model::data_set::UnstructuredGrid& set) {
    const auto* piece = SKELDA_TRY(only_piece(set.pieces));
    const auto n = count_cells(piece->cells.cell_verts);
    if (!n) return Error{{"the cell list does not hold the cells it announces"}};
    // The writing pass below takes one type per cell by position, with no bounds check of its own.
    if (*n != piece->cells.types.size()) {
      return Error{{"the grid has " + std::to_string(*n) + " cells but " + std::to_string(piece->cells.types.size()) +
                    " cell types"}};
    }
    begin("vtkUnstructuredGrid");
    explicit_points(piece->points);
    j_.key("num_cells");
    j_.integer(*n);
    j_.key("cells");
    j_.begin_array();
    std::size_t c = 0;
    // The result is dropped because count_cells has already walked the same list to its end.
    for_each_cell(piece->cells.cell_verts,
                  [&](auto ids) { write_cell(j_, static_cast<std::uint64_t>(piece->cells.types[c++]), ids); });
    j_.end_array();
    end(piece->data);
    return common::Ok;
  }

  common::Result<void, DescribeError> operator()(const model::data_set::PolyData& set) {
    const auto* piece = SKELDA_TRY(only_piece(set.pieces));
    // The order verts, lines, polys, strips is the order of the cell data, so the counting and
    // writing loops both follow this table.
    const std::pair<PolyDataTopology, const std::optional<CellVertices>*> sections[] = {
        {PolyDataTopology::Verts, &piece->verts},
        {PolyDataTopology::Lines, &piece->lines},
        {PolyDataTopology::Polys, &piece->polys},
        {PolyDataTopology::Strips, &piece->strips}};
    std::uint64_t total = 0;
    for (const auto& [kind, cells] : sections) {
      // A section the piece does not have adds no cells; the writing loop skips it likewise.
      if (!*cells) continue;
      const auto n = count_cells(**cells);
      if (!n) return Error{{"a cell list does not hold the cells it announces"}};
      total += *n;
    }
    begin("vtkPolyData");
    explicit_points(piece->points);
    j_.key("num_cells");
    j_.integer(total);
    j_.key("cells");
    j_.begin_array();
    for (const auto& [section, cells] : sections) {
      // A plain variable for the lambda to capture, since not every compiler accepts the capture
      // of a structured binding.
      const PolyDataTopology kind = section;
      if (*cells) for_each_cell(**cells, [&](auto ids) { write_cell(j_, poly_cell_type(kind, ids.size()), ids); });
    }
    j_.end_array();
    end(piece->data);
    return common::Ok;
  }

  common::Result<void, DescribeError> operator()(const model::data_set::StructuredGrid& set) {
    const auto* piece = SKELDA_TRY(only_piece(set.pieces));
    // `true` asks for hexahedra and quads, whose corners run round the face; rectilinear grids and
    // image data pass `false`.
    const Lattice lattice = SKELDA_TRY(lattice_of(set.extent, *piece, true));
    begin("vtkStructuredGrid");
    dimensions(lattice.dims());
    explicit_points(piece->points);
    cells(lattice);
    end(piece->data);
    return common::Ok;
  }

  common::Result<void, DescribeError> operator()(const model::data_set::RectilinearGrid& set) {
    const auto* piece = SKELDA_TRY(only_piece(set.pieces));
    const model::Coordinates& xyz = piece->coords;
    const Lattice lattice = SKELDA_TRY(lattice_of(set.extent, *piece, false));
    // Only the computed points use these doubles; the "coordinates" arrays below keep their stored
    // type. Converting before begin() lets bit coordinates be refused with nothing written.
    const auto x = xyz.x.into_f64_vec(), y = xyz.y.into_f64_vec(), z = xyz.z.into_f64_vec();
    if (!x || !y || !z) return Error{{"the grid's coordinates are bits"}};
    begin("vtkRectilinearGrid");
    dimensions(lattice.dims());
    j_.key("coordinates");
    j_.begin_array();
    for (const DataBuffer* axis : {&xyz.x, &xyz.y, &xyz.z}) {
      write_array(j_, {std::nullopt, type_name(axis->scalar_type()), 1, axis->len()}, [&] { write_values(j_, *axis); },
                  nullptr);
    }
    j_.end_array();
    // The three indices run along x, y and z in that order, each bounded by the extent's dimension
    // on its axis.
    implicit_points(lattice, [&](std::uint64_t i, std::uint64_t k, std::uint64_t l) {
      return std::array<double, 3>{(*x)[i], (*y)[k], (*z)[l]};
    });
    cells(lattice);
    end(piece->data);
    return common::Ok;
  }

  common::Result<void, DescribeError> operator()(const model::data_set::ImageData& set) {
    const auto* piece = SKELDA_TRY(only_piece(set.pieces));
    const Lattice lattice = SKELDA_TRY(lattice_of(set.extent, *piece, false));
    // The source format changes nothing in the output but this name.
    begin(format_ == SourceFormat::Legacy ? "vtkStructuredPoints" : "vtkImageData");
    dimensions(lattice.dims());
    const std::array<double, 3> o = {set.origin[0], set.origin[1], set.origin[2]};
    const std::array<double, 3> s = {set.spacing[0], set.spacing[1], set.spacing[2]};
    for (const auto& [key, v] : {std::pair{"origin", &o}, std::pair{"spacing", &s}}) {
      j_.key(key);
      write_values(j_, std::span<const double>(*v));
    }
    // With origin 1 and spacing 0.5 on x, index 4 gives 1 + 4 * 0.5 = 3.
    implicit_points(lattice, [&](std::uint64_t i, std::uint64_t k, std::uint64_t l) {
      return std::array<double, 3>{o[0] + static_cast<double>(i) * s[0], o[1] + static_cast<double>(k) * s[1],
                                   o[2] + static_cast<double>(l) * s[2]};
    });
    cells(lattice);
    end(piece->data);
    return common::Ok;
  }

  // A bare field: no geometry, its arrays as field data.
  common::Result<void, DescribeError> operator()(const model::Field& field) {
    // Written key by key because end() would leave "field_data" empty, and here that is where the
    // arrays belong.
    begin("vtkDataObject");
    j_.key("num_points");
    j_.integer(std::uint64_t{0});
    j_.key("points");
    j_.begin_array();
    j_.end_array();
    j_.key("num_cells");
    j_.integer(std::uint64_t{0});
    j_.key("cells");
    j_.begin_array();
    j_.end_array();
    for (const char* key : {"point_data", "cell_data"}) {
      j_.key(key);
      j_.begin_array();
      j_.end_array();
    }
    j_.key("field_data");
    j_.begin_array();
    write_field_arrays(j_, field.data_array);
    j_.end_array();
    j_.end_object();
    return common::Ok;
  }

 private:
  // Leaves the object open; end() closes it after the attribute lists, so the keys in between
  // belong to the same object.
  void begin(std::string_view dataset_type) {
    j_.begin_object();
    j_.key("dataset_type");
    j_.string(dataset_type);
  }

  void end(const Attributes& data) {
    j_.key("point_data");
    write_attributes(j_, data.point);
    j_.key("cell_data");
    write_attributes(j_, data.cell);
    // Data-set field data are not kept in the model.
    j_.key("field_data");
    j_.begin_array();
    j_.end_array();
    j_.end_object();
  }

  void dimensions(const std::array<std::uint64_t, 3>& d) {
    j_.key("dimensions");
    write_values(j_, std::span<const std::uint64_t>(d));
  }

  void explicit_points(const DataBuffer& points) {
    // Three values make a point and a remainder is left out: 10 values give 3 points, and the loop
    // below stays within the buffer.
    const std::size_t n = points.len() / 3;
    j_.key("num_points");
    j_.integer(std::uint64_t{n});
    j_.key("points_type");
    j_.string(type_name(points.scalar_type()));
    j_.key("points");
    j_.begin_array();
    std::visit(
        [&](const auto& v) {
          for (std::size_t i = 0; i < n; ++i) write_values(j_, std::span(v).subspan(3 * i, 3));
        },
        static_cast<const BufferStorage&>(points));
    j_.end_array();
  }

  // Points computed from their indices, x fastest.
  template <class PointAt>
  void implicit_points(const Lattice& lattice, PointAt&& point_at) {
    // Writes d[0] * d[1] * d[2] points, for 4 x 3 x 2 the numbers 0 to 23, which are the ids that
    // Lattice::write_cells() refers to.
    const auto& d = lattice.dims();
    j_.key("num_points");
    j_.integer(lattice.num_points());
    j_.key("points_type");
    j_.null();
    j_.key("points");
    j_.begin_array();
    // An axis of no points leaves no point, however long the others are.
    for (std::uint64_t l = 0; lattice.num_points() > 0 && l < d[2]; ++l) {
      for (std::uint64_t k = 0; k < d[1]; ++k) {
        for (std::uint64_t i = 0; i < d[0]; ++i) {
          const std::array<double, 3> p = point_at(i, k, l);
          write_values(j_, std::span<const double>(p));
        }
      }
    }
    j_.end_array();
  }

  void cells(const Lattice& lattice) {
    j_.key("num_cells");
    j_.integer(lattice.num_cells());
    j_.key("cells");
    j_.begin_array();
    lattice.write_cells(j_);
    j_.end_array();
  }

  JsonWriter& j_;
  SourceFormat format_;
};

}  // namespace

common::Result<void, DescribeError> describe(const Vtk& vtk, SourceFormat format, std::ostream& out) {
  JsonWriter j(out);
  Describer describer(j, format);
  // A refusal returns from here, before the flush and the closing newline, with no JSON call made.
  SKELDA_TRY(std::visit(describer, static_cast<const model::DataSet::variant&>(vtk.data)));
  j.flush();
  out << '\n';
  return common::Ok;
}

}  // namespace vtkmodel
