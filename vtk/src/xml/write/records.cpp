/*
 * Turns the document's records into XML text: each record opens an ElementBuilder, writes its
 * fields in order and closes it with end(), and a field that is itself a record goes through the
 * serialize overload for its type. Control starts at the VTKFile overloads at the bottom, runs
 * through serialize_into to the data set, its pieces and their arrays, and reaches the values in
 * data_item_text. Records that hold bulk values have a const and an rvalue overload sharing one
 * template, so both produce the same elements while the rvalue one gives its values up. The first
 * failed write is returned at once through SKELDA_TRY, leaving the enclosing elements without
 * their end().
 */
#include "vtk/src/xml/write/records.hpp"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>


namespace skelda::xml {

namespace {

// Each record is written as it is given: a record given by rvalue is consumed, its members
// handed on by rvalue (std::forward<R>(r).member), so that their values are freed as they are
// written.

// The five role names of a point or cell data record, then its arrays as content.
template <class Record>
Written role_names_and_arrays(ElementBuilder& b, Record&& r) {
  // The role names are read in place through member pointers, before the arrays, since attributes
  // belong to the start tag and the arrays are its content.
  for (const auto& role : AttributeInfo::kRoleNames) SKELDA_TRY(b.write_field(role.key, r.*role.member));
  // Only data_array is handed on by rvalue, and only when Record is not a reference; the names
  // read above are untouched.
  return b.write_field(kValueKey, std::forward<Record>(r).data_array);
}

// The content of an appended data element: "_" and the bytes as they are; nothing without
// bytes, whatever the encoding.
struct AppendedContent {
  // Borrowed, not owned: the bytes must outlive the write.
  std::span<const std::uint8_t> bytes;
};
Written serialize(XmlSerializer& s, AppendedContent c) {
  // Returning before the marker keeps an element without bytes free of a lone "_".
  if (c.bytes.empty()) return common::Ok;
  // In the VTK format the underscore marks where the data starts, and array offsets count from the
  // byte after it, so nothing may come between the two.
  s.raw(std::string_view("_"));
  s.raw(c.bytes);
  return common::Ok;
}

// A data-set record as the element `name`: the fields of its list, in order.
template <class Record>
Written data_set_element(XmlSerializer& s, std::string_view name, Record&& r) {
  ElementBuilder b(s, name);
  Written written = common::Ok;
  // The callback has no way to stop the walk over the fields, so the first failure is kept in
  // written and turns the remaining calls into no-ops. Forwarding r once per field is sound
  // because each call picks a different member.
  std::remove_cvref_t<Record>::fields(each_field([&](const auto& field) {
    if (written) written = b.write_field(field.key, std::forward<Record>(r).*field.member);
  }));
  SKELDA_TRY(written);
  return std::move(b).end();
}

// Item is deduced as a reference for a kept item and as a plain type for a consumed one, which is
// what the constexpr branch tests. Text is read through a view in both cases; only binary values
// are moved out.
template <class Item>
Written data_item_text(XmlSerializer& s, Item&& item) {
  if (const auto* text = std::get_if<data_item::Data>(&item)) return serialize(s, text->text.view());
  if (auto* binary = std::get_if<data_item::Binary>(&item)) {
    if constexpr (std::is_lvalue_reference_v<Item>) {
      s.base64(binary->head, binary->values, binary->order);
    } else {
      // binary is a pointer into the item, so its values need an explicit move; without it the
      // consuming path would not release them as the text is made.
      s.base64(binary->head, std::move(binary->values), binary->order);
    }
    return common::Ok;
  }
  // Whatever item is neither text nor binary becomes an empty Data element.
  return ElementBuilder(s, "Data").end();
}

template <class Array>
Written data_array(XmlSerializer& s, Array&& a) {
  ElementBuilder b(s, "DataArray");
  SKELDA_TRY(b.write_field("type", a.scalar_type));
  SKELDA_TRY(b.write_field("Name", a.name));
  SKELDA_TRY(b.write_field("format", a.format));
  SKELDA_TRY(b.write_field("offset", a.offset));
  SKELDA_TRY(b.write_field("NumberOfComponents", a.num_comp));
  SKELDA_TRY(b.write_field("RangeMin", a.range_min));
  SKELDA_TRY(b.write_field("RangeMax", a.range_max));
  // The values come last, after all the attributes, and are the only member given up here.
  SKELDA_TRY(b.write_field(kValueKey, std::forward<Array>(a).data));
  return std::move(b).end();
}

template <class Data>
Written attribute_data(XmlSerializer& s, Data&& d) {
  ElementBuilder b(s, "AttributeData");
  SKELDA_TRY(role_names_and_arrays(b, std::forward<Data>(d)));
  return std::move(b).end();
}

template <class P>
Written points(XmlSerializer& s, P&& p) {
  ElementBuilder b(s, "Points");
  SKELDA_TRY(b.write_field("DataArray", std::forward<P>(p).data));
  return std::move(b).end();
}

template <class C>
Written coordinates(XmlSerializer& s, C&& c) {
  ElementBuilder b(s, "Coordinates");
  // The arrays are written in stored order, which is x, y, z as rectilinear_piece fills them. It
  // gives them no names, so position alone tells the axes apart.
  for (auto& a : c.arrays) {
    if constexpr (std::is_lvalue_reference_v<C>) {
      SKELDA_TRY(b.write_field("DataArray", a));
    } else {
      // The loop variable is an lvalue even when c is consumed, so each array is moved explicitly.
      SKELDA_TRY(b.write_field("DataArray", std::move(a)));
    }
  }
  return std::move(b).end();
}

// The three children share the key DataArray; what distinguishes them is their own Name, set to
// connectivity, offsets and types in unstructured_piece.
template <class C>
Written cells(XmlSerializer& s, C&& c) {
  ElementBuilder b(s, "Cells");
  SKELDA_TRY(b.write_field("DataArray", std::forward<C>(c).connectivity));
  SKELDA_TRY(b.write_field("DataArray", std::forward<C>(c).offsets));
  SKELDA_TRY(b.write_field("DataArray", std::forward<C>(c).types));
  return std::move(b).end();
}

// One writer for all four polygonal sections; piece tells them apart by the key it passes: Verts,
// Lines, Strips or Polys.
template <class T>
Written topo(XmlSerializer& s, T&& t) {
  ElementBuilder b(s, "Topo");
  SKELDA_TRY(b.write_field("DataArray", std::forward<T>(t).connectivity));
  SKELDA_TRY(b.write_field("DataArray", std::forward<T>(t).offsets));
  return std::move(b).end();
}

// Serves pieces of every kind of data set: the converter for that kind fills the members it needs.
// Each forward below takes a different member, so none is read after it was given up.
template <class P>
Written piece(XmlSerializer& s, P&& p) {
  ElementBuilder b(s, "Piece");
  SKELDA_TRY(b.write_field("Extent", p.extent));
  SKELDA_TRY(b.write_field("NumberOfPoints", p.number_of_points));
  // The one count left out when it is 0, except beside a Cells element: readers of
  // unstructured grids refuse a piece without it.
  const bool with_cells = p.number_of_cells != 0 || p.cells;
  // Decided before p.cells is given up below. A count of 5 is written as 5; a count of 0 is
  // written as 0 if the piece has a Cells record, as unstructured_piece sets even for no cells,
  // and is otherwise passed as nullopt.
  SKELDA_TRY(b.write_field("NumberOfCells", with_cells ? std::optional(p.number_of_cells) : std::nullopt));
  SKELDA_TRY(b.write_field("NumberOfLines", p.number_of_lines));
  SKELDA_TRY(b.write_field("NumberOfStrips", p.number_of_strips));
  SKELDA_TRY(b.write_field("NumberOfPolys", p.number_of_polys));
  SKELDA_TRY(b.write_field("NumberOfVerts", p.number_of_verts));
  SKELDA_TRY(b.write_field("PointData", std::forward<P>(p).point_data));
  SKELDA_TRY(b.write_field("CellData", std::forward<P>(p).cell_data));
  SKELDA_TRY(b.write_field("Points", std::forward<P>(p).points));
  SKELDA_TRY(b.write_field("Cells", std::forward<P>(p).cells));
  SKELDA_TRY(b.write_field("Verts", std::forward<P>(p).verts));
  SKELDA_TRY(b.write_field("Lines", std::forward<P>(p).lines));
  SKELDA_TRY(b.write_field("Strips", std::forward<P>(p).strips));
  SKELDA_TRY(b.write_field("Polys", std::forward<P>(p).polys));
  SKELDA_TRY(b.write_field("Coordinates", std::forward<P>(p).coordinates));
  return std::move(b).end();
}

template <class File>
Written serialize_into(File&& file, Sink out) {
  ElementBuilder b(out, "VTKFile");
  SKELDA_TRY(b.write_field("type", file.data_set_type));
  SKELDA_TRY(b.write_field("version", file.version));
  SKELDA_TRY(b.write_field("byte_order", file.byte_order));
  SKELDA_TRY(b.write_field("header_type", file.header_type));
  SKELDA_TRY(b.write_field("compressor", file.compressor));
  SKELDA_TRY(b.write_field("AppendedData", file.appended_data));
  // The tag comes from the data set itself, while the type attribute comes from data_set_type, so
  // the two must agree; convert ensures this by setting the second from the first.
  SKELDA_TRY(b.write_field(xml_name(file.data_set.type()), std::forward<File>(file).data_set));
  return std::move(b).end();
}

}  // namespace

// ---- arrays -------------------------------------------------------------------------------

Written serialize(XmlSerializer& s, const Data& item) { return data_item_text(s, item); }
// The parameter has a name and so is an lvalue: without std::move the template would take the
// keeping path. The same holds for the other rvalue overloads below.
Written serialize(XmlSerializer& s, Data&& item) { return data_item_text(s, std::move(item)); }
Written serialize(XmlSerializer& s, const DataArray& a) { return data_array(s, a); }
Written serialize(XmlSerializer& s, DataArray&& a) { return data_array(s, std::move(a)); }

// The records with a leading P describe arrays without holding values, so there is nothing to free
// and a const overload is enough.
Written serialize(XmlSerializer& s, const PDataArray& a) {
  ElementBuilder b(s, "PDataArray");
  SKELDA_TRY(b.write_field("type", a.scalar_type));
  SKELDA_TRY(b.write_field("Name", a.name));
  SKELDA_TRY(b.write_field("NumberOfComponents", a.num_comp));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const AttributeData& d) { return attribute_data(s, d); }
Written serialize(XmlSerializer& s, AttributeData&& d) { return attribute_data(s, std::move(d)); }

Written serialize(XmlSerializer& s, const PAttributeData& d) {
  ElementBuilder b(s, "PAttributeData");
  SKELDA_TRY(role_names_and_arrays(b, d));
  return std::move(b).end();
}

// ---- points, coordinates, cells -----------------------------------------------------------

Written serialize(XmlSerializer& s, const Points& p) { return points(s, p); }
Written serialize(XmlSerializer& s, Points&& p) { return points(s, std::move(p)); }

Written serialize(XmlSerializer& s, const PPoints& p) {
  ElementBuilder b(s, "PPoints");
  SKELDA_TRY(b.write_field("PDataArray", p.data));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const Coordinates& c) { return coordinates(s, c); }
Written serialize(XmlSerializer& s, Coordinates&& c) { return coordinates(s, std::move(c)); }

Written serialize(XmlSerializer& s, const PCoordinates& c) {
  ElementBuilder b(s, "PCoordinates");
  // As with Coordinates, the order of the arrays is the order of the axes.
  for (const PDataArray& a : c.arrays) SKELDA_TRY(b.write_field("PDataArray", a));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const Cells& c) { return cells(s, c); }
Written serialize(XmlSerializer& s, Cells&& c) { return cells(s, std::move(c)); }
Written serialize(XmlSerializer& s, const Topo& t) { return topo(s, t); }
Written serialize(XmlSerializer& s, Topo&& t) { return topo(s, std::move(t)); }

// ---- pieces -------------------------------------------------------------------------------

Written serialize(XmlSerializer& s, const Piece& p) { return piece(s, p); }
Written serialize(XmlSerializer& s, Piece&& p) { return piece(s, std::move(p)); }

Written serialize(XmlSerializer& s, const PieceSource& p) {
  ElementBuilder b(s, "PieceSource");
  SKELDA_TRY(b.write_field("Extent", p.extent));
  SKELDA_TRY(b.write_field("Source", p.source));
  return std::move(b).end();
}

// ---- data sets and the root ---------------------------------------------------------------

Written serialize(XmlSerializer& s, const AppendedData& a) {
  ElementBuilder b(s, "AppendedData");
  SKELDA_TRY(b.write_field("encoding", a.encoding));
  // The view borrows from a, and the bytes go out unchanged, so they must already be in the form
  // the encoding attribute states.
  SKELDA_TRY(b.write_field(kValueKey, AppendedContent{a.data.bytes.view()}));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const ImageData& d) { return data_set_element(s, "ImageData", d); }
// Grid is the record of both structured and rectilinear grids, and Unstructured of both
// unstructured grids and poly data. The name given here cannot tell them apart, so serialize_into
// passes the specific one as the field's key.
Written serialize(XmlSerializer& s, const Grid& d) { return data_set_element(s, "Grid", d); }
Written serialize(XmlSerializer& s, const Unstructured& d) { return data_set_element(s, "Unstructured", d); }
Written serialize(XmlSerializer& s, ImageData&& d) { return data_set_element(s, "ImageData", std::move(d)); }
Written serialize(XmlSerializer& s, Grid&& d) { return data_set_element(s, "Grid", std::move(d)); }
Written serialize(XmlSerializer& s, Unstructured&& d) { return data_set_element(s, "Unstructured", std::move(d)); }
Written serialize(XmlSerializer& s, const PImageData& d) { return data_set_element(s, "PImageData", d); }
Written serialize(XmlSerializer& s, const PRectilinearGrid& d) { return data_set_element(s, "PRectilinearGrid", d); }
Written serialize(XmlSerializer& s, const PStructuredGrid& d) { return data_set_element(s, "PStructuredGrid", d); }
Written serialize(XmlSerializer& s, const PUnstructured& d) { return data_set_element(s, "PUnstructured", d); }

Written serialize(XmlSerializer& s, const DataSet& set) {
  return std::visit([&](const auto& d) { return serialize(s, d.record); }, static_cast<const DataSet::variant&>(set));
}
Written serialize(XmlSerializer& s, DataSet&& set) {
  // Each alternative wraps its record, so the visitor takes it by mutable reference and moves only
  // the record on, choosing the consuming overload.
  return std::visit([&](auto& d) { return serialize(s, std::move(d.record)); }, static_cast<DataSet::variant&>(set));
}

Written serialize(const VTKFile& file, std::string& out) { return serialize_into(file, out); }
Written serialize(const VTKFile& file, std::vector<std::uint8_t>& out) { return serialize_into(file, out); }
// The path taken by write_xml_bytes, where memory matters most. After a failure the file may be
// partly consumed and must not be written again.
Written serialize(VTKFile&& file, std::vector<std::uint8_t>& out) { return serialize_into(std::move(file), out); }

}  // namespace skelda::xml
