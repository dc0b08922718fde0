/*
 * Prints the counts of one file's model and the shape of its arrays as a single JSON object,
 * leaving out the values. read_for_describe gives a model whose pieces are already loaded and
 * appended, and visiting it with Counter reduces it to a Counts or to an error text. The JSON is
 * started only after both steps succeed, so a failure there leaves `out` untouched. Counts borrows
 * from the model, which therefore has to stay alive until the last array is written.
 */
#include "info_command.hpp"

#include <type_traits>
#include <variant>

#include "common/src/json_writer.hpp"
#include "describe_parallel.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace vtkmodel {

using common::JsonWriter;

namespace {

using namespace skelda;  // NOLINT: the model's names throughout

// Bit is answered before the conversion, so to_xml_type is not asked for it here; the other types
// take their XML name.
std::string_view type_name(model::ScalarType t) {
  return t == model::ScalarType::Bit ? "Bit" : xml::xml_name(xml::to_xml_type(t));
}

void write_array(JsonWriter& j, std::string_view name, const DataBuffer& data, std::uint64_t components) {
  j.begin_object();
  j.key("name");
  j.string(name);
  j.key("type");
  j.string(type_name(data.scalar_type()));
  j.key("components");
  j.integer(components);
  j.key("tuples");
  // A length of 12 with 3 components gives 4 tuples, and a remainder is dropped. Zero components
  // must not reach the division, so they count as 0 tuples.
  j.integer(components == 0 ? std::uint64_t{0} : std::uint64_t{data.len()} / components);
  j.end_object();
}

void write_arrays(JsonWriter& j, std::string_view key, const std::vector<model::Attribute>& list) {
  j.key(key);
  j.begin_array();
  for (const model::Attribute& a : list) {
    if (const auto* array = std::get_if<model::DataArray>(&a)) {
      write_array(j, array->name, array->data, array->num_comp());
    } else {
      // A field attribute is flattened: its arrays join the same list in their order, and the
      // field itself leaves no trace in the output.
      for (const FieldArray& f : std::get<model::Field>(a).data_array) write_array(j, f.name, f.data, f.elem);
    }
  }
  j.end_array();
}

struct Counts {
  std::string_view type;
  std::uint64_t points = 0;
  // Empty when the points have no stored array whose type could be given, as in image data; the
  // output then has null.
  std::optional<model::ScalarType> points_type;
  std::uint64_t cells = 0;
  // Points into the model and is not owned. Null for a bare field, which has neither point nor
  // cell data.
  const Attributes* data = nullptr;
};

using Counted = common::Result<Counts, std::string_view>;
constexpr std::string_view kNoSinglePiece = "the data set has no single piece to count";
constexpr std::string_view kTooManyToCount = "the structured data set has more points or cells than a 64-bit count holds";

// Null when there are no pieces, several pieces, or one piece that is not held inline. Otherwise
// the result points into `pieces` and is valid only as long as they are.
template <class P>
const P* only_inline(const std::vector<model::Piece<P>>& pieces) {
  if (pieces.size() != 1) return nullptr;
  const auto* in = std::get_if<model::piece::Inline<P>>(&pieces.front());
  return in ? &in->data.get() : nullptr;
}

// The counts of a structured set of one piece, which must fit the set's extent, as the model
// counts them: a count beyond 64 bits is refused, not wrapped.
template <class P>
Counted structured(std::string_view type, const std::vector<model::Piece<P>>& pieces, const model::Extent& extent) {
  const P* p = only_inline(pieces);
  if (!p) return common::Err{kNoSinglePiece};
  const auto points = extent.num_points();
  const auto cells = extent.num_cells();
  if (!points || !cells) return common::Err{kTooManyToCount};
  // The counts below come from the extent and not from the piece, so a piece that disagrees with
  // it has to be refused before they are reported.
  if (!model::fits_extent(*p, extent)) return common::Err{kPieceDoesNotFit};
  std::optional<model::ScalarType> points_type;
  if constexpr (std::is_same_v<P, StructuredGridPiece>) points_type = p->points.scalar_type();
  return Counts{type, *points, points_type, *cells, &p->data};
}

// Holds one overload for each kind of data set; std::visit does not compile for an alternative
// that no overload accepts.
struct Counter {
  // Affects only the name given to image data, which differs between legacy and XML files.
  SourceFormat format;

  Counted operator()(const model::data_set::UnstructuredGrid& s) const {
    const auto* p = only_inline(s.pieces);
    if (!p) return common::Err{kNoSinglePiece};
    // Each cell has one entry in `types`, so its size is the cell count.
    return Counts{"vtkUnstructuredGrid", p->num_points(), p->points.scalar_type(), p->cells.types.size(), &p->data};
  }
  Counted operator()(const model::data_set::PolyData& s) const {
    const auto* p = only_inline(s.pieces);
    if (!p) return common::Err{kNoSinglePiece};
    return Counts{"vtkPolyData", p->num_points(), p->points.scalar_type(), p->num_cells(), &p->data};
  }
  Counted operator()(const model::data_set::StructuredGrid& s) const {
    return structured("vtkStructuredGrid", s.pieces, s.extent);
  }
  Counted operator()(const model::data_set::RectilinearGrid& s) const {
    return structured("vtkRectilinearGrid", s.pieces, s.extent);
  }
  Counted operator()(const model::data_set::ImageData& s) const {
    return structured(format == SourceFormat::Legacy ? "vtkStructuredPoints" : "vtkImageData", s.pieces, s.extent);
  }
  Counted operator()(const model::Field&) const { return Counts{"vtkDataObject", 0, std::nullopt, 0, nullptr}; }
};

}  // namespace

int info_command(const std::string& path, std::ostream& out, std::ostream& err) {
  auto model = read_for_describe(path);
  if (!model) {
    err << model.error().to_string() << '\n';
    return 1;
  }
  const Vtk& vtk = model->vtk;
  const auto counts = std::visit(Counter{model->format}, static_cast<const model::DataSet::variant&>(vtk.data));
  if (!counts) {
    err << counts.error() << '\n';
    return 1;
  }
  {
    // The writer lives only in this block, so it is destroyed before the newline is written and
    // the stream's state is read.
    JsonWriter j(out);
    j.begin_object();
    j.key("dataset_type");
    j.string(counts->type);
    j.key("num_points");
    j.integer(counts->points);
    j.key("points_type");
    if (counts->points_type) {
      j.string(type_name(*counts->points_type));
    } else {
      j.null();
    }
    j.key("num_cells");
    j.integer(counts->cells);
    // Used when there are no attributes, so that both keys still appear, with empty arrays.
    const std::vector<model::Attribute> none;
    write_arrays(j, "point_data", counts->data ? counts->data->point : none);
    write_arrays(j, "cell_data", counts->data ? counts->data->cell : none);
    j.key("field_data");
    j.begin_array();
    if (const auto* field = std::get_if<model::Field>(&vtk.data)) {
      for (const FieldArray& f : field->data_array) write_array(j, f.name, f.data, f.elem);
    }
    j.end_array();
    j.end_object();
  }
  out << '\n';
  // A failed write shows only in the exit status; no text goes to `err` for it.
  return out ? 0 : 1;
}

}  // namespace vtkmodel
