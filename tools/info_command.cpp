#include "info_command.hpp"

#include <variant>

#include "describe_parallel.hpp"
#include "common/json_writer.hpp"
#include "skelda/xml/vtk_file.hpp"

namespace vtkmodel {

using common::JsonWriter;

namespace {

using namespace skelda;  // NOLINT: the model's names throughout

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
      for (const FieldArray& f : std::get<model::Field>(a).data_array) write_array(j, f.name, f.data, f.elem);
    }
  }
  j.end_array();
}

// The cells VTK gives a structured set of these point counts: one per lattice cell over the
// axes of more than one point.
std::uint64_t lattice_cells(const std::array<std::uint64_t, 3>& d) {
  if (d[0] * d[1] * d[2] == 0) return 0;
  std::uint64_t n = 1;
  for (const std::uint64_t k : d) n *= k > 1 ? k - 1 : 1;
  return n;
}

struct Counts {
  std::string_view type;
  std::uint64_t points = 0;
  std::optional<model::ScalarType> points_type;
  std::uint64_t cells = 0;
  const Attributes* data = nullptr;
};

template <class P>
const P* only_inline(const std::vector<model::Piece<P>>& pieces) {
  if (pieces.size() != 1) return nullptr;
  const auto* in = std::get_if<model::piece::Inline<P>>(&pieces.front());
  return in ? &in->data.get() : nullptr;
}

std::array<std::uint64_t, 3> dims_of(const model::Extent& e) {
  const auto d = e.into_dims();
  return {d[0], d[1], d[2]};
}

struct Counter {
  SourceFormat format;

  std::optional<Counts> operator()(const model::data_set::UnstructuredGrid& s) const {
    const auto* p = only_inline(s.pieces);
    if (!p) return std::nullopt;
    return Counts{"vtkUnstructuredGrid", p->num_points(), p->points.scalar_type(), p->cells.types.size(), &p->data};
  }
  std::optional<Counts> operator()(const model::data_set::PolyData& s) const {
    const auto* p = only_inline(s.pieces);
    if (!p) return std::nullopt;
    return Counts{"vtkPolyData", p->num_points(), p->points.scalar_type(), p->num_cells(), &p->data};
  }
  std::optional<Counts> operator()(const model::data_set::StructuredGrid& s) const {
    const auto* p = only_inline(s.pieces);
    if (!p) return std::nullopt;
    return Counts{"vtkStructuredGrid", p->num_points(), p->points.scalar_type(), lattice_cells(dims_of(s.extent)), &p->data};
  }
  std::optional<Counts> operator()(const model::data_set::RectilinearGrid& s) const {
    const auto* p = only_inline(s.pieces);
    if (!p) return std::nullopt;
    const std::array<std::uint64_t, 3> d = {p->coords.x.len(), p->coords.y.len(), p->coords.z.len()};
    return Counts{"vtkRectilinearGrid", d[0] * d[1] * d[2], std::nullopt, lattice_cells(d), &p->data};
  }
  std::optional<Counts> operator()(const model::data_set::ImageData& s) const {
    const auto* p = only_inline(s.pieces);
    if (!p) return std::nullopt;
    const auto d = dims_of(s.extent);
    return Counts{format == SourceFormat::Legacy ? "vtkStructuredPoints" : "vtkImageData", d[0] * d[1] * d[2],
                  std::nullopt, lattice_cells(d), &p->data};
  }
  std::optional<Counts> operator()(const model::Field&) const { return Counts{"vtkDataObject", 0, std::nullopt, 0, nullptr}; }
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
    err << "the data set has no single piece to count\n";
    return 1;
  }
  {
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
  return out ? 0 : 1;
}

}  // namespace vtkmodel
