/*
 * Turns a VTKFile record into the bytes of an XML document. Control enters at the serialize
 * overloads for a whole file, passes through serialize_into and descends field by field, each
 * record opening an ElementBuilder and ending it, until text, Base64 or raw bytes reach the
 * XmlSerializer. The order of the write_field calls is the order of the output. The first failing
 * field stops the write, since TRY returns its error to the caller. Records that hold array values
 * share one template between const and rvalue arguments, and the rvalue form passes the values on
 * with std::move.
 */
#include "skelda/xml/write.hpp"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "common/utf8.hpp"

namespace skelda::xml {

namespace {

// A record's member, handed on as the record was given: by rvalue when it is consumed.
#define SKELDA_FIELD(r, member) std::forward<decltype(r)>(r).member

// The five role names of a point or cell data record, then its arrays as content.
template <class Record>
Written role_names_and_arrays(ElementBuilder& b, Record&& r) {
  TRY(b.write_field("Scalars", r.scalars));
  TRY(b.write_field("Vectors", r.vectors));
  TRY(b.write_field("Normals", r.normals));
  TRY(b.write_field("Tensors", r.tensors));
  TRY(b.write_field("TCoords", r.tcoords));
  // The arrays come last because the names belong to the start tag, which XML closes before any
  // content. For an rvalue record only this member is handed on as an rvalue; the names above are
  // passed as lvalues.
  return b.write_field(kValueKey, SKELDA_FIELD(r, data_array));
}

// The content of an appended data element: "_" and the bytes as they are; nothing without
// bytes, whatever the encoding.
struct AppendedContent {
  // A view, not a copy: the AppendedData it was made from must stay alive and unchanged until the
  // write returns.
  std::span<const std::uint8_t> bytes;
};
Written serialize(XmlSerializer& s, AppendedContent c) {
  if (c.bytes.empty()) return common::Ok;
  // The underscore marks where the data begins and is not part of it: an array with offset 0
  // starts at the byte after it. The bytes 41 42 (hex) come out as "_AB".
  s.raw(std::string_view("_"));
  s.raw(c.bytes);
  return common::Ok;
}

// The point and cell data groups of a parallel data set.
template <class Record>
Written parallel_groups(ElementBuilder& b, const Record& r) {
  // Both groups are optional, and each parallel data set writes them before its points or
  // coordinates and its pieces.
  TRY(b.write_field("PPointData", r.point_data));
  return b.write_field("PCellData", r.cell_data);
}

// ---- arrays -------------------------------------------------------------------------------

template <class Item>
Written data_item_text(XmlSerializer& s, Item&& item) {
  // The view serves owned and borrowed text alike; borrowed text needs the document it was read
  // from to be still alive here.
  if (const auto* text = std::get_if<data_item::Data>(&item)) return serialize(s, text->text.view());
  if (auto* binary = std::get_if<data_item::Binary>(&item)) {
    // Item is deduced as a reference for an lvalue argument and as a plain type for an rvalue, so
    // this picks the branch at compile time. Moving in the lvalue case would not take the values
    // from a const item.
    if constexpr (std::is_lvalue_reference_v<Item>) {
      s.base64(binary->head, binary->values, binary->order);
    } else {
      // The values are given up here, so the item must not be written a second time. The head is
      // passed as an lvalue in both branches.
      s.base64(binary->head, std::move(binary->values), binary->order);
    }
    return common::Ok;
  }
  // What remains is a Meta item. It kept neither the name nor the content of the element it was
  // read from, so an element without fields stands in its place.
  return ElementBuilder(s, "Data").end();
}

template <class Array>
Written data_array(XmlSerializer& s, Array&& a) {
  ElementBuilder b(s, "DataArray");
  TRY(b.write_field("type", a.scalar_type));
  TRY(b.write_field("Name", a.name));
  TRY(b.write_field("format", a.format));
  // The offset is optional, as are the two range limits below; an array that carries its values
  // inline has no need of one.
  TRY(b.write_field("offset", a.offset));
  TRY(b.write_field("NumberOfComponents", a.num_comp));
  TRY(b.write_field("RangeMin", a.range_min));
  TRY(b.write_field("RangeMax", a.range_max));
  // The items follow all the attributes and are the only part of the array that is handed on as an
  // rvalue.
  TRY(b.write_field(kValueKey, SKELDA_FIELD(a, data)));
  return std::move(b).end();
}

template <class Data>
Written attribute_data(XmlSerializer& s, Data&& d) {
  ElementBuilder b(s, "AttributeData");
  TRY(role_names_and_arrays(b, std::forward<Data>(d)));
  return std::move(b).end();
}

template <class P>
Written points(XmlSerializer& s, P&& p) {
  ElementBuilder b(s, "Points");
  TRY(b.write_field("DataArray", SKELDA_FIELD(p, data)));
  return std::move(b).end();
}

template <class C>
Written coordinates(XmlSerializer& s, C&& c) {
  ElementBuilder b(s, "Coordinates");
  // The loop variable is an lvalue even when the record is being consumed, hence the explicit move
  // below. Position alone tells x, y and z apart, so the array order must be kept.
  for (auto& a : c.arrays) {
    if constexpr (std::is_lvalue_reference_v<C>) {
      TRY(b.write_field("DataArray", a));
    } else {
      TRY(b.write_field("DataArray", std::move(a)));
    }
  }
  return std::move(b).end();
}

template <class C>
Written cells(XmlSerializer& s, C&& c) {
  ElementBuilder b(s, "Cells");
  // All three arrays are written under the same key. A reader tells them apart by the Name each
  // DataArray stores, so those names must already be "connectivity", "offsets" and "types".
  TRY(b.write_field("DataArray", SKELDA_FIELD(c, connectivity)));
  TRY(b.write_field("DataArray", SKELDA_FIELD(c, offsets)));
  TRY(b.write_field("DataArray", SKELDA_FIELD(c, types)));
  return std::move(b).end();
}

template <class T>
Written topo(XmlSerializer& s, T&& t) {
  // One body for the verts, lines, strips and polys of a piece; which of them it is shows only in
  // the key that piece passes.
  ElementBuilder b(s, "Topo");
  TRY(b.write_field("DataArray", SKELDA_FIELD(t, connectivity)));
  TRY(b.write_field("DataArray", SKELDA_FIELD(t, offsets)));
  return std::move(b).end();
}

template <class P>
Written piece(XmlSerializer& s, P&& p) {
  ElementBuilder b(s, "Piece");
  TRY(b.write_field("Extent", p.extent));
  TRY(b.write_field("NumberOfPoints", p.number_of_points));
  // The one count left out when it is 0, except beside a Cells element: readers of
  // unstructured grids refuse a piece without it.
  const bool with_cells = p.number_of_cells != 0 || p.cells;
  // An empty optional leaves the attribute out. With 0 cells and no Cells section nothing is
  // written, with 0 cells and a Cells section "0" is, and 12 cells give "12" either way. The test
  // on cells has to come before that section is handed on below.
  TRY(b.write_field("NumberOfCells", with_cells ? std::optional(p.number_of_cells) : std::nullopt));
  TRY(b.write_field("NumberOfLines", p.number_of_lines));
  TRY(b.write_field("NumberOfStrips", p.number_of_strips));
  TRY(b.write_field("NumberOfPolys", p.number_of_polys));
  TRY(b.write_field("NumberOfVerts", p.number_of_verts));
  // From here on each section is forwarded separately. Forwarding p repeatedly is sound because
  // every call names a different member, so none is used after it was given up.
  TRY(b.write_field("PointData", SKELDA_FIELD(p, point_data)));
  TRY(b.write_field("CellData", SKELDA_FIELD(p, cell_data)));
  TRY(b.write_field("Points", SKELDA_FIELD(p, points)));
  TRY(b.write_field("Cells", SKELDA_FIELD(p, cells)));
  TRY(b.write_field("Verts", SKELDA_FIELD(p, verts)));
  TRY(b.write_field("Lines", SKELDA_FIELD(p, lines)));
  TRY(b.write_field("Strips", SKELDA_FIELD(p, strips)));
  TRY(b.write_field("Polys", SKELDA_FIELD(p, polys)));
  TRY(b.write_field("Coordinates", SKELDA_FIELD(p, coordinates)));
  return std::move(b).end();
}

template <class D>
Written image_data(XmlSerializer& s, D&& d) {
  ElementBuilder b(s, "ImageData");
  TRY(b.write_field("WholeExtent", d.whole_extent));
  TRY(b.write_field("Origin", d.origin));
  TRY(b.write_field("Spacing", d.spacing));
  TRY(b.write_field("Piece", SKELDA_FIELD(d, pieces)));
  return std::move(b).end();
}

template <class D>
Written grid(XmlSerializer& s, D&& d) {
  ElementBuilder b(s, "Grid");
  TRY(b.write_field("WholeExtent", d.whole_extent));
  TRY(b.write_field("Piece", SKELDA_FIELD(d, pieces)));
  return std::move(b).end();
}

template <class D>
Written unstructured(XmlSerializer& s, D&& d) {
  ElementBuilder b(s, "Unstructured");
  TRY(b.write_field("Piece", SKELDA_FIELD(d, pieces)));
  return std::move(b).end();
}

}  // namespace

Written serialize(XmlSerializer& s, const Data& item) { return data_item_text(s, item); }
// A named rvalue parameter is itself an lvalue; without std::move the template would deduce a
// reference and take the const path's branch. The same holds for the other rvalue overloads.
Written serialize(XmlSerializer& s, Data&& item) { return data_item_text(s, std::move(item)); }
Written serialize(XmlSerializer& s, const DataArray& a) { return data_array(s, a); }
Written serialize(XmlSerializer& s, DataArray&& a) { return data_array(s, std::move(a)); }

// Describes an array without holding values, so one const overload is enough; it also binds to
// rvalues.
Written serialize(XmlSerializer& s, const PDataArray& a) {
  ElementBuilder b(s, "PDataArray");
  TRY(b.write_field("type", a.scalar_type));
  TRY(b.write_field("Name", a.name));
  TRY(b.write_field("NumberOfComponents", a.num_comp));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const AttributeData& d) { return attribute_data(s, d); }
Written serialize(XmlSerializer& s, AttributeData&& d) { return attribute_data(s, std::move(d)); }

Written serialize(XmlSerializer& s, const PAttributeData& d) {
  ElementBuilder b(s, "PAttributeData");
  TRY(role_names_and_arrays(b, d));
  return std::move(b).end();
}

// ---- points, coordinates, cells -----------------------------------------------------------

Written serialize(XmlSerializer& s, const Points& p) { return points(s, p); }
Written serialize(XmlSerializer& s, Points&& p) { return points(s, std::move(p)); }

Written serialize(XmlSerializer& s, const PPoints& p) {
  ElementBuilder b(s, "PPoints");
  TRY(b.write_field("PDataArray", p.data));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const Coordinates& c) { return coordinates(s, c); }
Written serialize(XmlSerializer& s, Coordinates&& c) { return coordinates(s, std::move(c)); }

Written serialize(XmlSerializer& s, const PCoordinates& c) {
  ElementBuilder b(s, "PCoordinates");
  for (const PDataArray& a : c.arrays) TRY(b.write_field("PDataArray", a));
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
  TRY(b.write_field("Extent", p.extent));
  TRY(b.write_field("Source", p.source));
  return std::move(b).end();
}

// ---- data sets and the root ---------------------------------------------------------------

Written serialize(XmlSerializer& s, const AppendedData& a) {
  ElementBuilder b(s, "AppendedData");
  TRY(b.write_field("encoding", a.encoding));
  // The encoding is not passed along with the bytes: nothing is encoded at this point, so for
  // Base64 they must already be Base64 text.
  TRY(b.write_field(kValueKey, AppendedContent{a.data.bytes.view()}));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const ImageData& d) { return image_data(s, d); }
Written serialize(XmlSerializer& s, ImageData&& d) { return image_data(s, std::move(d)); }
Written serialize(XmlSerializer& s, const Grid& d) { return grid(s, d); }
Written serialize(XmlSerializer& s, Grid&& d) { return grid(s, std::move(d)); }
Written serialize(XmlSerializer& s, const Unstructured& d) { return unstructured(s, d); }
Written serialize(XmlSerializer& s, Unstructured&& d) { return unstructured(s, std::move(d)); }

Written serialize(XmlSerializer& s, const PImageData& d) {
  ElementBuilder b(s, "PImageData");
  TRY(b.write_field("GhostLevel", d.ghost_level));
  TRY(b.write_field("WholeExtent", d.whole_extent));
  TRY(b.write_field("Origin", d.origin));
  TRY(b.write_field("Spacing", d.spacing));
  TRY(parallel_groups(b, d));
  TRY(b.write_field("Piece", d.pieces));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const PRectilinearGrid& d) {
  ElementBuilder b(s, "PRectilinearGrid");
  TRY(b.write_field("GhostLevel", d.ghost_level));
  TRY(b.write_field("WholeExtent", d.whole_extent));
  TRY(parallel_groups(b, d));
  TRY(b.write_field("PCoordinates", d.coords));
  TRY(b.write_field("Piece", d.pieces));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const PStructuredGrid& d) {
  ElementBuilder b(s, "PStructuredGrid");
  TRY(b.write_field("GhostLevel", d.ghost_level));
  TRY(b.write_field("WholeExtent", d.whole_extent));
  TRY(parallel_groups(b, d));
  TRY(b.write_field("PPoints", d.points));
  TRY(b.write_field("Piece", d.pieces));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const PUnstructured& d) {
  ElementBuilder b(s, "PUnstructured");
  TRY(b.write_field("GhostLevel", d.ghost_level));
  TRY(parallel_groups(b, d));
  TRY(b.write_field("PPoints", d.points));
  TRY(b.write_field("Piece", d.pieces));
  return std::move(b).end();
}

Written serialize(XmlSerializer& s, const DataSet& set) {
  // The cast names the std::variant base that std::visit works on. Only the record is passed on,
  // so the kind is lost here: a RectilinearGrid and a StructuredGrid both arrive as Grid, and
  // serialize_into supplies the kind through its key.
  return std::visit([&](const auto& d) { return serialize(s, d.record); }, static_cast<const DataSet::variant&>(set));
}
Written serialize(XmlSerializer& s, DataSet&& set) {
  // The variant is visited as an lvalue, and the move is applied to the record inside the active
  // alternative.
  return std::visit([&](auto& d) { return serialize(s, std::move(d.record)); }, static_cast<DataSet::variant&>(set));
}

namespace {

template <class File>
Written serialize_into(File&& file, Sink out) {
  ElementBuilder b(out, "VTKFile");
  // This attribute comes from data_set_type, while the key of the data set below comes from the
  // active alternative of data_set. Nothing here compares the two, so whoever fills the record
  // must keep them equal.
  TRY(b.write_field("type", file.data_set_type));
  TRY(b.write_field("version", file.version));
  TRY(b.write_field("byte_order", file.byte_order));
  TRY(b.write_field("header_type", file.header_type));
  TRY(b.write_field("compressor", file.compressor));
  TRY(b.write_field("AppendedData", file.appended_data));
  // The alternative index gives the name: index 1 is PolyData. Reading type() in the same call as
  // the forwarding is harmless, because a moved-from variant keeps its alternative.
  TRY(b.write_field(xml_name(file.data_set.type()), SKELDA_FIELD(file, data_set)));
  return std::move(b).end();
}

}  // namespace

Written serialize(const VTKFile& file, std::string& out) { return serialize_into(file, out); }
Written serialize(const VTKFile& file, std::vector<std::uint8_t>& out) { return serialize_into(file, out); }
// Consumes the file: its array values may be gone afterwards, even when the write fails part way.
Written serialize(VTKFile&& file, std::vector<std::uint8_t>& out) { return serialize_into(std::move(file), out); }

common::Result<std::string, DeError> to_display_string(const VTKFile& file) {
  std::string text;
  // On an error the partial text is dropped with this local string, and the caller receives the
  // error alone.
  TRY(serialize(file, text));
  // Raw appended data can hold any byte; a single FF (hex), which never occurs in UTF-8, makes the
  // whole document fail here, though the same file can still be written to a byte vector.
  if (!common::is_utf8(text)) return common::Err{DeError{"the document is not valid UTF-8"}};
  return text;
}

#undef SKELDA_FIELD

}  // namespace skelda::xml
