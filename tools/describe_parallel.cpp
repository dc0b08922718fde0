/*
 * Reads a file and reduces its model to what the describe command accepts, a data set of one
 * piece. Pieces kept in other files are loaded first, then the pieces of an unstructured grid or
 * poly data are joined: points end to end, cell indices shifted to match, and each attribute array
 * appended in the same order as the points or cells it belongs to. Structured sets of several
 * pieces are refused, and bare fields pass through unchanged.
 */
#include "describe_parallel.hpp"

#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "vtk/src/load/import.hpp"
#include "vtk/src/load/piece_loading.hpp"

namespace vtkmodel {

namespace {

using namespace skelda;  // NOLINT: the model's names throughout
using Error = common::Err<DescribeError>;
template <class T>
using Checked = common::Result<T, DescribeError>;

DescribeError mismatch(std::string_view what) { return {"the pieces hold " + std::string(what) + " that do not match"}; }

// Appends the tuples [first, first + count) of `from`, of `components` values each, to `to`.
Checked<std::monostate> append_tuples(DataBuffer& to, const DataBuffer& from, std::uint64_t components,
                                      std::uint64_t first, std::uint64_t count) {
  // Must come before the std::get below, which throws when the two buffers hold different types.
  if (to.index() != from.index()) return Error{mismatch("arrays of different types")};
  // Checks the end of the range in values: tuples 2 to 5 of 3 components need (2 + 4) * 3 = 18. A
  // longer source is accepted and its remaining values are not copied.
  if ((first + count) * components > from.len()) return Error{mismatch("arrays whose lengths")};
  std::visit(
      [&](auto& dst) {
        const auto& src = std::get<std::decay_t<decltype(dst)>>(from);
        const auto begin = src.begin() + static_cast<std::ptrdiff_t>(first * components);
        dst.insert(dst.end(), begin, begin + static_cast<std::ptrdiff_t>(count * components));
      },
      static_cast<BufferStorage&>(to));
  return std::monostate{};
}

// The arrays of one attribute list, and of a field, one by one.
struct ArraySlot {
  // A view and a pointer into an attribute list; the list must stay in place, with no items added
  // or removed, while its slots are in use.
  std::string_view name;
  std::uint64_t components;
  DataBuffer* data;
};

// Slots follow the list's order, with a field's arrays at the field's own place. join_lists pairs
// arrays by this position.
void collect(std::vector<model::Attribute>& list, std::vector<ArraySlot>& out) {
  for (model::Attribute& a : list) {
    if (auto* array = std::get_if<model::DataArray>(&a)) {
      out.push_back({array->name, array->num_comp(), &array->data});
    } else {
      for (FieldArray& f : std::get<model::Field>(a).data_array) out.push_back({f.name, f.elem, &f.data});
    }
  }
}

// Appends piece attribute lists: `ranges` gives, per piece, the tuple ranges to take in order.
using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
// The first list serves as the pattern for names, kinds and order. `lists` must not be empty, and
// each pass must hold one entry per list, since both are indexed by piece.
Checked<std::vector<model::Attribute>> join_lists(std::vector<std::vector<model::Attribute>*> lists,
                                                  const std::vector<std::vector<Ranges>>& ranges_per_pass) {
  std::vector<model::Attribute> joined = *lists.front();
  std::vector<ArraySlot> target;
  collect(joined, target);
  // Only the copy is emptied; the first piece's values are still in its own list and are appended
  // like the others.
  for (ArraySlot& t : target) *t.data = DataBuffer::empty(t.data->scalar_type());
  std::vector<std::vector<ArraySlot>> sources(lists.size());
  for (std::size_t k = 0; k < lists.size(); ++k) {
    collect(*lists[k], sources[k]);
    // Arrays are paired by position, so the same arrays in another order are refused. Element
    // types are compared later, in append_tuples.
    if (sources[k].size() != target.size()) return Error{mismatch("different arrays")};
    for (std::size_t i = 0; i < target.size(); ++i) {
      if (sources[k][i].name != target[i].name || sources[k][i].components != target[i].components) {
        return Error{mismatch("different arrays")};
      }
    }
  }
  // Passes are the outer loop so that one section of every piece comes before the next section.
  // With 1 vert and 2 polys in piece A, and 1 vert and 1 poly in B, the tuples come out as A0, B0,
  // A1, A2, B1.
  for (const std::vector<Ranges>& pass : ranges_per_pass) {
    for (std::size_t k = 0; k < lists.size(); ++k) {
      for (std::size_t i = 0; i < target.size(); ++i) {
        for (const auto& [first, count] : pass[k]) {
          SKELDA_TRY(append_tuples(*target[i].data, *sources[k][i].data, target[i].components, first, count));
        }
      }
    }
  }
  return joined;
}

// The cell lists of the pieces in one, each piece's indices offset by the points before it; an
// index that the offset would take beyond 64 bits is refused, never wrapped.
Checked<XmlCellVertices> join_cells(std::vector<std::optional<CellVertices>*> lists, const std::vector<std::uint64_t>& point_base) {
  XmlCellVertices out;
  for (std::size_t k = 0; k < lists.size(); ++k) {
    // Skipping keeps `k` in step with `point_base`, which has an entry for every piece.
    if (!*lists[k]) continue;
    // Converts a copy, so the piece's own list is left as it was.
    auto xml = CellVertices(**lists[k]).into_xml();
    if (!xml) return Error{{"a cell list does not hold the cells it announces"}};
    // Taken before this piece's ids are added. After a piece with 4 points and 3 ids, a triangle 0
    // 1 2 becomes 4 5 6 and its end 3 becomes 6.
    const std::uint64_t conn_base = out.connectivity.size();
    for (const std::uint64_t id : xml->connectivity) {
      std::uint64_t joined = 0;
      if (__builtin_add_overflow(id, point_base[k], &joined)) {
        return Error{{"a point index of a piece does not fit a 64-bit count once the pieces are joined"}};
      }
      out.connectivity.push_back(joined);
    }
    for (const std::uint64_t end : xml->offsets) {
      // An end beyond the piece's own connectivity would also wrap once offset.
      if (end > xml->connectivity.size()) return Error{{"a cell list does not hold the cells it announces"}};
      out.offsets.push_back(end + conn_base);
    }
  }
  return out;
}

template <class P>
Checked<std::vector<P*>> inline_records(std::vector<model::Piece<P>>& pieces) {
  std::vector<P*> out;
  for (auto& piece : pieces) {
    auto* in = std::get_if<model::piece::Inline<P>>(&piece);
    if (!in) return Error{{"a piece kept in another file was not loaded"}};
    // Points into `pieces`, so the vector must not be cleared or grown until the join is done.
    out.push_back(&in->data.get());
  }
  return out;
}

template <class P>
Checked<std::pair<DataBuffer, std::vector<std::uint64_t>>> join_points(const std::vector<P*>& records) {
  // Needs at least one record. The first one sets the scalar type, and a later piece of another
  // type is refused.
  DataBuffer points = DataBuffer::empty(records.front()->points.scalar_type());
  std::vector<std::uint64_t> base;
  for (P* r : records) {
    // Recorded before the append, so it counts the points of earlier pieces only: pieces of 4 and
    // 6 points give 0 and 4.
    base.push_back(points.len() / 3);
    // One component per tuple makes the count a count of plain values.
    SKELDA_TRY(append_tuples(points, r->points, 1, 0, r->points.len()));
  }
  return std::pair{std::move(points), std::move(base)};
}

Checked<UnstructuredGridPiece> join(const std::vector<UnstructuredGridPiece*>& records) {
  UnstructuredGridPiece out;
  auto [points, base] = SKELDA_TRY(join_points(records));
  out.points = std::move(points);
  std::vector<std::optional<CellVertices>> cells;
  // join_cells takes optional lists, as poly data has them, so the grid's mandatory lists are
  // copied into optionals that live until the call is over.
  for (auto* r : records) cells.emplace_back(r->cells.cell_verts);
  std::vector<std::optional<CellVertices>*> lists;
  for (auto& c : cells) lists.push_back(&c);
  out.cells.cell_verts = SKELDA_TRY(join_cells(lists, base));
  // Types follow piece order, the same order in which join_cells appends the cells.
  for (auto* r : records) out.cells.types.insert(out.cells.types.end(), r->cells.types.begin(), r->cells.types.end());
  std::vector<std::vector<model::Attribute>*> point_lists, cell_lists;
  std::vector<Ranges> point_ranges, cell_ranges;
  for (auto* r : records) {
    point_lists.push_back(&r->data.point);
    cell_lists.push_back(&r->data.cell);
    point_ranges.push_back({{0, r->num_points()}});
    // The number of types stands for the number of cells, so cell arrays shorter than that are
    // refused.
    cell_ranges.push_back({{0, r->cells.types.size()}});
  }
  out.data.point = SKELDA_TRY(join_lists(point_lists, {point_ranges}));
  out.data.cell = SKELDA_TRY(join_lists(cell_lists, {cell_ranges}));
  return out;
}

Checked<PolyDataPiece> join(const std::vector<PolyDataPiece*>& records) {
  PolyDataPiece out;
  auto [points, base] = SKELDA_TRY(join_points(records));
  out.points = std::move(points);
  // VTK's cell order: verts, lines, polys, strips.
  constexpr std::array<std::optional<CellVertices> PolyDataPiece::*, 4> kSections = {
      &PolyDataPiece::verts, &PolyDataPiece::lines, &PolyDataPiece::polys, &PolyDataPiece::strips};
  std::vector<std::vector<model::Attribute>*> point_lists, cell_lists;
  std::vector<Ranges> point_ranges;
  // One pass per section, because the joined cells run section by section while each piece's cell
  // data runs through all its own sections.
  std::vector<std::vector<Ranges>> cell_passes(kSections.size());
  for (auto* r : records) {
    point_lists.push_back(&r->data.point);
    cell_lists.push_back(&r->data.cell);
    point_ranges.push_back({{0, r->num_points()}});
    // Runs on through the sections of one piece: 1 vert, no lines and 2 polys give the ranges (0,
    // 1), (1, 0) and (1, 2), then (3, 0) for strips.
    std::uint64_t first = 0;
    for (std::size_t s = 0; s < kSections.size(); ++s) {
      const auto& section = r->*kSections[s];
      const std::uint64_t n = section ? section->num_cells() : 0;
      cell_passes[s].push_back({{first, n}});
      first += n;
    }
  }
  for (auto member : kSections) {
    std::vector<std::optional<CellVertices>*> lists;
    bool any = false;
    for (auto* r : records) {
      lists.push_back(&(r->*member));
      any = any || (r->*member).has_value();
    }
    // A section that no piece has stays absent; otherwise pieces without it simply add no cells.
    if (any) out.*member = CellVertices(SKELDA_TRY(join_cells(lists, base)));
  }
  out.data.point = SKELDA_TRY(join_lists(point_lists, {point_ranges}));
  out.data.cell = SKELDA_TRY(join_lists(cell_lists, cell_passes));
  return out;
}

struct Appender {
  template <class Set>
  Checked<std::monostate> operator()(Set& set) const {
    if constexpr (std::is_same_v<Set, model::Field>) {
      return std::monostate{};
    } else {
      // A single piece needs no joining. An empty list also passes, and describe() refuses it
      // later.
      if (set.pieces.size() <= 1) return std::monostate{};
      if constexpr (std::is_same_v<Set, model::data_set::UnstructuredGrid> ||
                    std::is_same_v<Set, model::data_set::PolyData>) {
        auto records = SKELDA_TRY(inline_records(set.pieces));
        auto joined = SKELDA_TRY(join(records));
        // Only after the join, because `records` points into these pieces.
        set.pieces.clear();
        set.pieces.emplace_back(std::move(joined));
        return std::monostate{};
      } else {
        return Error{{"a structured data set of more than one piece is not described"}};
      }
    }
  }
};

}  // namespace

common::Result<skelda::Vtk, DescribeError> append_pieces(skelda::Vtk vtk) {
  // Loading comes first because inline_records refuses a piece that is still a reference to
  // another file.
  if (auto loaded = load_all_pieces(vtk); !loaded) return Error{{loaded.error().to_string()}};
  SKELDA_TRY(std::visit(Appender{}, static_cast<model::DataSet::variant&>(vtk.data)));
  return vtk;
}

common::Result<ReadModel, DescribeError> read_for_describe(const std::string& path) {
  auto vtk = import_file(path);
  if (!vtk) return Error{{vtk.error().to_string()}};
  // The format is judged by the extension alone: "vtk" is legacy and anything else counts as XML.
  const SourceFormat format = path_extension(path) == "vtk" ? SourceFormat::Legacy : SourceFormat::Xml;
  return ReadModel{SKELDA_TRY(append_pieces(std::move(vtk).value())), format};
}

}  // namespace vtkmodel
