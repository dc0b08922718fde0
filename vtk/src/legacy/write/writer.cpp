/*
 * Turns a model data set into the bytes of a binary legacy VTK file: header lines, the geometry of
 * the first piece, then point and cell attributes. write_legacy loads the piece, makes room for
 * the output and calls the geometry writer for its kind; the Counts that writer returns become the
 * POINT_DATA and CELL_DATA headings and the lengths the attributes are checked against. Arrays are
 * moved into write_data_buffer as they are written, so a size needed later has to be read before
 * the move. Some checks run after earlier parts are already appended, so after an error the output
 * may hold an incomplete file.
 */
#include "vtk/src/legacy/write/writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"
#include "common/src/utf8.hpp"
#include "vtk/src/load/piece_loading.hpp"

namespace skelda::writer {

namespace {

using Bytes = std::vector<std::uint8_t>;
using SectionKind = DataSetSection::Kind;
using EntryKind = DataSetEntry::Kind;
using AttributeKind = AttributeSection::Kind;

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Outside text such as names goes in as an argument, never as the format, so braces in it are
// copied literally.
template <class... Args>
void line(Bytes& out, fmt::format_string<Args...> format, Args&&... args) {
  append(out, fmt::format(format, std::forward<Args>(args)...));
  out.push_back('\n');
}

std::string_view type_word(const DataBuffer& buffer) { return model::legacy_name(buffer.scalar_type()); }

// The error nests three levels: the section, the entry inside it, and the item inside the entry.
WriteError data_set_error(SectionKind section, EntryKind entry, EntryItem item) {
  return WriteError::data_set(DataSetSection{section, {}, DataSetEntry{entry, std::move(item)}});
}
WriteError missing_piece(SectionKind kind) { return WriteError::data_set(DataSetSection{kind, {}, {}}); }


// ---- the first piece --------------------------------------------------------------------

// The record of the first piece, loaded as piece loading does (a piece kept in another file
// is read from it, relative to the model's file path). A piece of another kind fails with
// PieceDataMismatch, every other failure with MissingPieceData.
template <class P>
common::Result<P, WriteError> first_piece(std::vector<model::Piece<P>>& pieces, const std::optional<std::string>& base) {
  // Only the front piece is used, and its record is moved out of the vector.
  if (pieces.empty()) return common::Err{missing_piece(SectionKind::MissingPieceData)};
  auto record = load_piece_data(std::move(pieces.front()), base);
  if (record) return std::move(record).value();
  const bool mismatch = std::holds_alternative<model_error::PieceDataMismatch>(record.error());
  return common::Err{missing_piece(mismatch ? SectionKind::PieceDataMismatch : SectionKind::MissingPieceData)};
}

// ---- sizes ------------------------------------------------------------------------------

// At least the bytes a piece takes in the file, made room for at once: its values, and for the
// text around them a few kilobytes and, per attribute, its names three times over (each byte
// may be written as "%" and two hex digits) and its keywords and counts.
std::size_t value_bytes(const CellVertices& cells) {
  if (const auto* legacy = std::get_if<LegacyCellVertices>(&cells)) return 4 * legacy->vertices.size();
  const auto& xml = std::get<XmlCellVertices>(cells);
  // The legacy form puts each cell's point count in front of its point ids, so one word per offset
  // stands for the counts. Two triangles have 6 ids and 2 offsets: 8 words, 32 bytes.
  return 4 * (xml.connectivity.size() + xml.offsets.size());
}
constexpr std::size_t kItemText = 256;
std::size_t file_bytes(const std::vector<model::Attribute>& attributes) {
  std::size_t n = 0;
  for (const model::Attribute& a : attributes) {
    if (const auto* array = std::get_if<model::DataArray>(&a)) {
      const auto* scalars = std::get_if<element_kind::Scalars>(&array->elem);
      // Without a table name the heading says "default", which the fixed text allowance covers.
      const std::size_t table = scalars && scalars->lookup_table ? scalars->lookup_table->size() : 0;
      // An array of 300 floats with a five-byte name and no table counts as 1200 + 15 + 512 = 1727
      // bytes.
      n += array->data.num_bytes() + 3 * (array->name.size() + table) + 2 * kItemText;
      continue;
    }
    const auto& field = std::get<model::Field>(a);
    n += 3 * field.name.size() + kItemText;
    for (const FieldArray& f : field.data_array) n += f.data.num_bytes() + 3 * f.name.size() + kItemText;
  }
  return n;
}
template <class P>
std::size_t file_bytes(const P& piece) {
  // The 65536 bytes added here cover the header, the title and the geometry's own heading lines.
  std::size_t n = (std::size_t{1} << 16) + file_bytes(piece.data.point) + file_bytes(piece.data.cell);
  // Only piece kinds with a points member take this branch; the others are left out at compile
  // time.
  if constexpr (requires { piece.points; }) n += piece.points.num_bytes();
  if constexpr (std::is_same_v<P, UnstructuredGridPiece>) n += value_bytes(piece.cells.cell_verts) + 4 * piece.cells.types.size();
  if constexpr (std::is_same_v<P, PolyDataPiece>) {
    for (const auto* cells : {&piece.verts, &piece.lines, &piece.polys, &piece.strips}) {
      // A section that is absent is not written and needs no room.
      if (*cells) n += value_bytes(**cells);
    }
  }
  if constexpr (std::is_same_v<P, RectilinearGridPiece>) {
    n += piece.coords.x.num_bytes() + piece.coords.y.num_bytes() + piece.coords.z.num_bytes();
  }
  return n;
}

// ---- fields -----------------------------------------------------------------------------

// The entry item at fault in the arrays of a FIELD block: Header for an array without a name
// or without components, Sizes for one whose values are not whole tuples (the reader reads
// whole tuples, and would misread everything after a block of another length); none when the
// block can be written.
std::optional<EntryItem> field_arrays_fault(const std::vector<FieldArray>& arrays) {
  for (const FieldArray& array : arrays) {
    // The zero test has to come first, because the next line divides by elem.
    if (array.name.empty() || array.elem == 0) return entry_item::Header{};
    // Ten values in tuples of three leave a remainder of 1 and are refused; nine pass as three
    // tuples.
    if (array.data.len() % array.elem != 0) return entry_item::Sizes{};
  }
  return std::nullopt;
}

// The arrays of a FIELD block that field_arrays_fault passes.
void write_field_arrays(Bytes& out, std::vector<FieldArray> arrays, ByteOrder order) {
  for (FieldArray& array : arrays) {
    // The heading gives components before tuples: 12 floats of 3 components each read "name 3 4
    // float". It is built before the data is moved away on the next line.
    line(out, "{} {} {} {}", encode_name(array.name), array.elem, array.data.len() / array.elem, type_word(array.data));
    write_data_buffer(out, std::move(array.data), order);
  }
}

// ---- data sets --------------------------------------------------------------------------

void write_points(Bytes& out, DataBuffer points, ByteOrder order) {
  // The heading counts points, not values, so 12 coordinates are announced as 4.
  line(out, "POINTS {} {}", points.len() / 3, type_word(points));
  write_data_buffer(out, std::move(points), order);
}

void write_dimensions(Bytes& out, const std::array<std::uint32_t, 3>& d) {
  line(out, "DIMENSIONS {} {} {}", d[0], d[1], d[2]);
}

// The type numbers as 32-bit words in `order`, then "\n"; the types are let go.
void write_cell_types(Bytes& out, std::vector<model::CellType> types, ByteOrder order) {
  const std::size_t start = out.size();
  common::prepare_room(out, 4 * types.size());
  // The output gets its full size before the parallel runs start, so that no run can move the
  // storage another is writing to.
  out.resize(start + 4 * types.size());
  // Type i goes to the four bytes at start + 4 * i, so runs over separate index ranges write
  // separate bytes and need no lock.
  common::parallel_runs(types.size(), std::size_t{1} << 16, 4 * types.size(), [&](std::size_t first, std::size_t last) {
    const bool turn = order != native_byte_order();
    for (std::size_t i = first; i < last; ++i) {
      std::uint32_t word = static_cast<std::uint32_t>(types[i]);
      // For big-endian output on a little-endian machine, type 5 becomes 0x05000000 and lands in
      // memory as 00 00 00 05.
      if (turn) word = __builtin_bswap32(word);
      // Copied bytewise because the text before this block can leave the position at any
      // alignment.
      std::memcpy(out.data() + start + 4 * i, &word, 4);
    }
  });
  // Has to wait until the runs are finished, since they read the types.
  common::free_large(types);
  out.push_back('\n');
}

// The count-prefixed form of `cells`, or the error of the section that holds them.
common::Result<LegacyCellVertices, WriteError> legacy_cells(CellVertices cells, SectionKind section) {
  // The cells are used up by the conversion, even when the caller goes on to need their number;
  // that comes from the result's num_cells.
  auto legacy = std::move(cells).into_legacy();
  if (!legacy) return common::Err{data_set_error(section, EntryKind::Cells, entry_item::Data{})};
  return std::move(*legacy);
}

// What a geometry writer reports back, and what every point and cell array is then measured
// against in write_attributes.
struct Counts {
  std::uint64_t points = 0;
  std::uint64_t cells = 0;
};

// A float the reader takes back: the text of NaN and the infinities is no number to it.
bool all_finite(const std::array<float, 3>& v) {
  return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

// The DIMENSIONS of a structured set and its counts; a Dimensions error of `section` when an
// axis has more points than a legacy count holds or the counts do not fit in 64 bits.
struct Lattice {
  std::array<std::uint32_t, 3> dims{};
  Counts counts;
};

common::Result<Lattice, WriteError> lattice_of(const model::Extent& extent, SectionKind section) {
  const auto dims = extent.into_dims();
  const auto points = extent.num_points();
  const auto cells = extent.num_cells();
  // Any one of the three missing is enough to refuse, so the dereferences below always have a
  // value.
  if (!dims || !points || !cells) return common::Err{data_set_error(section, EntryKind::Dimensions, {})};
  return Lattice{*dims, Counts{*points, *cells}};
}

common::Result<Counts, WriteError> write_image_data(Bytes& out, const model::data_set::ImageData& set, Version version) {
  // All checks of this function come before its first append, so a refused image adds no data set
  // text.
  if (!all_finite(set.origin)) return common::Err{data_set_error(SectionKind::StructuredPoints, EntryKind::Origin, {})};
  if (!all_finite(set.spacing)) {
    return common::Err{data_set_error(SectionKind::StructuredPoints, EntryKind::Spacing, entry_item::Header{})};
  }
  const Lattice lattice = SKELDA_TRY(lattice_of(set.extent, SectionKind::StructuredPoints));
  append(out, "DATASET STRUCTURED_POINTS\n");
  write_dimensions(out, lattice.dims);
  const auto& o = set.origin;
  const auto& s = set.spacing;
  line(out, "ORIGIN {} {} {}", positional_float(o[0]), positional_float(o[1]), positional_float(o[2]));
  // The same three numbers follow either keyword; a file of major version 1 gets ASPECT_RATIO,
  // version 2 and up SPACING.
  line(out, "{} {} {} {}", version.major >= 2 ? "SPACING" : "ASPECT_RATIO", positional_float(s[0]),
       positional_float(s[1]), positional_float(s[2]));
  return lattice.counts;
}

common::Result<Counts, WriteError> write_structured_grid(Bytes& out, StructuredGridPiece& piece,
                                                         const model::Extent& extent, ByteOrder order) {
  const Lattice lattice = SKELDA_TRY(lattice_of(extent, SectionKind::StructuredGrid));
  append(out, "DATASET STRUCTURED_GRID\n");
  write_dimensions(out, lattice.dims);
  // Taken now because the next line gives the points away.
  const std::uint64_t n = piece.points.len() / 3;
  write_points(out, std::move(piece.points), order);
  // The file's DIMENSIONS fix how many points belong to the grid: 2 by 2 by 1 needs 4 points, 12
  // coordinates. The points are already appended when this fails.
  if (n != lattice.counts.points) {
    return common::Err{data_set_error(SectionKind::StructuredGrid, EntryKind::Points, entry_item::Sizes{})};
  }
  return lattice.counts;
}

common::Result<Counts, WriteError> write_rectilinear_grid(Bytes& out, RectilinearGridPiece& piece,
                                                          const model::Extent& extent, ByteOrder order) {
  const Lattice lattice = SKELDA_TRY(lattice_of(extent, SectionKind::RectilinearGrid));
  append(out, "DATASET RECTILINEAR_GRID\n");
  write_dimensions(out, lattice.dims);
  // The three arrays below run in parallel: index i picks the same axis in the buffers, the
  // keywords, the error entries and the dimensions.
  DataBuffer* axes[] = {&piece.coords.x, &piece.coords.y, &piece.coords.z};
  constexpr std::string_view kWords[] = {"X_COORDINATES", "Y_COORDINATES", "Z_COORDINATES"};
  constexpr EntryKind kEntries[] = {EntryKind::XCoordinates, EntryKind::YCoordinates, EntryKind::ZCoordinates};
  for (std::size_t i = 0; i < 3; ++i) {
    // One coordinate per point along the axis, as the dimensions say.
    if (axes[i]->len() != lattice.dims[i]) {
      // The error names the axis at fault; axes before it have been written by then.
      return common::Err{data_set_error(SectionKind::RectilinearGrid, kEntries[i], entry_item::Sizes{})};
    }
    line(out, "{} {} {}", kWords[i], axes[i]->len(), type_word(*axes[i]));
    write_data_buffer(out, std::move(*axes[i]), order);
  }
  return lattice.counts;
}

common::Result<Counts, WriteError> write_poly_data(Bytes& out, PolyDataPiece& piece, ByteOrder order) {
  append(out, "DATASET POLYDATA\n");
  const std::uint64_t n = piece.points.len() / 3;
  write_points(out, std::move(piece.points), order);
  out.push_back('\n');
  std::uint64_t total = 0;
  // The section order also numbers the cells: cell attributes cover vertices first, then lines,
  // polygons and strips, so changing it would attach values to the wrong cells.
  const std::pair<std::string_view, std::optional<CellVertices>*> sections[] = {
      {"VERTICES", &piece.verts}, {"LINES", &piece.lines}, {"POLYGONS", &piece.polys}, {"TRIANGLE_STRIPS", &piece.strips}};
  for (const auto& [word, cells] : sections) {
    // Each section adds its cells to total, and an absent one adds none. With 2 lines and 3
    // polygons the result is 5, the count CELL_DATA will show.
    if (*cells) SKELDA_TRY(write_cell_section(out, word, std::move(**cells), total, order));
  }
  return Counts{n, total};
}

common::Result<Counts, WriteError> write_unstructured_grid(Bytes& out, UnstructuredGridPiece& piece, ByteOrder order) {
  append(out, "DATASET UNSTRUCTURED_GRID\n");
  const std::uint64_t n = piece.points.len() / 3;
  write_points(out, std::move(piece.points), order);
  // A failed conversion stops here, after the points but before any CELLS text.
  auto cells = SKELDA_TRY(legacy_cells(std::move(piece.cells.cell_verts), SectionKind::UnstructuredGrid));
  const std::uint64_t c = cells.num_cells;
  // The second number counts words, including the count in front of each cell: two triangles give
  // "CELLS 2 8".
  line(out, "\nCELLS {} {}", c, cells.vertices.size());
  write_data_buffer(out, DataBuffer(std::move(cells.vertices)), order);
  line(out, "\nCELL_TYPES {}", piece.cells.types.size());
  write_cell_types(out, std::move(piece.cells.types), order);
  return Counts{n, c};
}

// ---- attributes -------------------------------------------------------------------------

WriteError attribute_error(AttributeKind kind, EntryItem item) {
  return write_error::Attribute{AttributeSection{kind, std::move(item)}};
}

// Picks the keyword by element kind, writes the heading and then the values. It expects an array
// that check_item has passed, and does not test lengths itself.
common::Result<void, WriteError> write_array(Bytes& out, model::DataArray array, ByteOrder order) {
  // An encoded copy, for the headings below. array.name stays raw, since the Generic cases pass it
  // on to a call that encodes it; encoding it here in place would escape each "%" twice.
  const std::string name = encode_name(array.name);
  return std::visit(
      [&](auto& elem) -> common::Result<void, WriteError> {
        using E = std::decay_t<decltype(elem)>;
        if constexpr (std::is_same_v<E, element_kind::Generic>) {
          // Generic arrays have no item of their own.
          if (elem.n == 1 || elem.n == 2 || elem.n == 4) {
            return write_array(out, model::DataArray{std::move(array.name), element_kind::Scalars{elem.n, std::nullopt},
                                                     std::move(array.data)},
                               order);
          }
          if (elem.n == 3) {
            return write_array(out, model::DataArray{std::move(array.name), element_kind::Vectors{}, std::move(array.data)},
                               order);
          }
          // Other widths become a field holding one array, so 6 components are written as FIELD. A
          // width of 0 also comes here and is refused by check_item inside write_attribute.
          return write_attribute(
              out, model::Field{"Skelda_auxiliary", {FieldArray{std::move(array.name), elem.n, std::move(array.data)}}},
              order);
        } else if constexpr (std::is_same_v<E, element_kind::ColorScalars>) {
          // The heading has no type word, because the format fixes binary colour values as bytes.
          line(out, "COLOR_SCALARS {} {}", name, elem.n);
          write_data_buffer(out, DataBuffer(color_bytes(array.data)), order);
        } else if constexpr (std::is_same_v<E, element_kind::LookupTable>) {
          // The size is in colours of four values, so 1024 values are announced as 256; check_item
          // has already refused a partial colour.
          line(out, "LOOKUP_TABLE {} {}", name, array.data.len() / 4);
          write_data_buffer(out, DataBuffer(color_bytes(array.data)), order);
        } else {
          if constexpr (std::is_same_v<E, element_kind::Scalars>) {
            line(out, "SCALARS {} {} {}", name, type_word(array.data), elem.num_comp);
            // This second heading line is written for every scalar array and only names a table. A
            // table's own values are a separate item, whose heading ends in a size.
            line(out, "LOOKUP_TABLE {}", elem.lookup_table ? encode_name(*elem.lookup_table) : "default");
          } else if constexpr (std::is_same_v<E, element_kind::Vectors>) {
            line(out, "VECTORS {} {}", name, type_word(array.data));
          } else if constexpr (std::is_same_v<E, element_kind::Normals>) {
            line(out, "NORMALS {} {}", name, type_word(array.data));
          } else if constexpr (std::is_same_v<E, element_kind::TCoords>) {
            // Texture coordinates vary in width, so the count is written; vectors, normals and
            // tensors have theirs fixed by the keyword.
            line(out, "TEXTURE_COORDINATES {} {} {}", name, elem.n, type_word(array.data));
          } else {
            // A new element kind would land in this last branch, and the assertion stops the build
            // until it is given a heading.
            static_assert(std::is_same_v<E, element_kind::Tensors>);
            line(out, "TENSORS {} {}", name, type_word(array.data));
          }
          write_data_buffer(out, std::move(array.data), order);
        }
        return common::Ok;
      },
      static_cast<ElementKind::variant&>(array.elem));
}

}  // namespace

// Writes the values in `order` and a closing line end. Bits are packed eight to a byte, most
// significant first, which is the layout binary_block unpacks; the reader gives them back as one
// byte each.
void write_data_buffer(Bytes& out, DataBuffer buffer, ByteOrder order) {
  if (const auto* bits = std::get_if<Values<Bit>>(&buffer)) {
    const std::size_t start = out.size();
    // Whole bytes are added, zeroed, because the loop only sets bits and never clears them.
    out.resize(start + (bits->size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits->size(); ++i) {
      // The bits 1, 0, 1 set 0x80 and 0x20, giving the single byte 0xA0.
      if (static_cast<std::uint8_t>((*bits)[i]) != 0) out[start + i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
    }
  } else {
    std::move(buffer).write_bytes(out, order);
  }
  // Added after an empty buffer too, so that the next heading starts on a line of its own.
  out.push_back('\n');
}

namespace {

// The item a data array is written as.
AttributeKind item_kind(const ElementKind& elem) {
  // Generic arrays follow the choice in write_array: width 3 is vectors, widths 1, 2 and 4 are
  // scalars, and 0 or anything above 4 is a field array.
  return std::visit(
      [](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, element_kind::ColorScalars>) return AttributeKind::ColorScalars;
        else if constexpr (std::is_same_v<E, element_kind::LookupTable>) return AttributeKind::LookupTable;
        else if constexpr (std::is_same_v<E, element_kind::Scalars>) return AttributeKind::Scalars;
        else if constexpr (std::is_same_v<E, element_kind::Vectors>) return AttributeKind::Vectors;
        else if constexpr (std::is_same_v<E, element_kind::Normals>) return AttributeKind::Normals;
        else if constexpr (std::is_same_v<E, element_kind::TCoords>) return AttributeKind::TextureCoordinates;
        else if constexpr (std::is_same_v<E, element_kind::Tensors>) return AttributeKind::Tensors;
        else return e.n == 3 ? AttributeKind::Vectors : e.n <= 4 && e.n != 0 ? AttributeKind::Scalars : AttributeKind::FieldArray;
      },
      static_cast<const ElementKind::variant&>(elem));
}

// An attribute item the file can hold in any section: names of one token of at least one byte
// (an empty one would shift every word after it), field arrays as field_arrays_fault passes
// them, and lookup tables of whole colours of four values.
common::Result<void, WriteError> check_item(const model::Attribute& attribute) {
  if (const auto* field = std::get_if<model::Field>(&attribute)) {
    if (field->name.empty()) return common::Err{attribute_error(AttributeKind::Field, entry_item::Header{})};
    if (auto fault = field_arrays_fault(field->data_array)) return common::Err{attribute_error(AttributeKind::FieldArray, *fault)};
    return common::Ok;
  }
  const auto& array = std::get<model::DataArray>(attribute);
  const auto* scalars = std::get_if<element_kind::Scalars>(&array.elem);
  // A missing table name is fine, as "default" is written for it; one that is present but empty is
  // refused.
  if (array.name.empty() || (scalars && scalars->lookup_table && scalars->lookup_table->empty())) {
    return common::Err{attribute_error(item_kind(array.elem), entry_item::Header{})};
  }
  if (std::holds_alternative<element_kind::LookupTable>(array.elem) && array.data.len() % 4 != 0) {
    return common::Err{attribute_error(AttributeKind::LookupTable, entry_item::Sizes{})};
  }
  return common::Ok;
}

// An attribute the file can hold in a section of `count` points or cells: check_item, and a
// data array of one tuple per point or cell (the count line comes from the geometry, and a
// block of another length would be misread with everything after it).
common::Result<void, WriteError> check_array(const model::Attribute& attribute, std::uint64_t count) {
  SKELDA_TRY(check_item(attribute));
  const auto* array = std::get_if<model::DataArray>(&attribute);
  // Fields and lookup tables carry their lengths in their own headings, so they need not match the
  // number of points or cells.
  if (!array || std::holds_alternative<element_kind::LookupTable>(array->elem)) return common::Ok;
  std::uint64_t values = 0;
  // 100 points with 3 components need exactly 300 values. The product is checked for overflow
  // because a wrapped one could happen to equal the array's length.
  if (__builtin_mul_overflow(count, std::uint64_t{array->elem.num_comp()}, &values) || array->data.len() != values) {
    return common::Err{attribute_error(item_kind(array->elem), entry_item::Sizes{})};
  }
  return common::Ok;
}

}  // namespace

common::Result<void, WriteError> write_attributes(Bytes& out, Attributes attributes, std::uint64_t points,
                                                  std::uint64_t cells, ByteOrder order) {
  // Both headings are written even when there are no attributes to follow them.
  line(out, "\nPOINT_DATA {}", points);
  for (model::Attribute& a : attributes.point) {
    // Checked before the move below, while the attribute still has its data. Attributes ahead of a
    // refused one stay in the output.
    SKELDA_TRY(check_array(a, points));
    out.push_back('\n');
    SKELDA_TRY(write_attribute(out, std::move(a), order));
  }
  line(out, "\nCELL_DATA {}", cells);
  for (model::Attribute& a : attributes.cell) {
    // Measured against the cell count; otherwise the steps are those of the point attributes.
    SKELDA_TRY(check_array(a, cells));
    out.push_back('\n');
    SKELDA_TRY(write_attribute(out, std::move(a), order));
  }
  return common::Ok;
}

common::Result<void, WriteError> write_attribute(Bytes& out, model::Attribute attribute, ByteOrder order) {
  // Repeated here because not every caller has been through check_array: write_array comes back
  // with the field it builds for a wide generic array.
  SKELDA_TRY(check_item(attribute));
  if (auto* array = std::get_if<model::DataArray>(&attribute)) return write_array(out, std::move(*array), order);
  auto& field = std::get<model::Field>(attribute);
  // The number of arrays is read before they are moved out on the next line.
  line(out, "FIELD {} {}", encode_name(field.name), field.data_array.size());
  write_field_arrays(out, std::move(field.data_array), order);
  return common::Ok;
}

common::Result<void, WriteError> write_cell_section(Bytes& out, std::string_view word, CellVertices cells,
                                                    std::uint64_t& total, ByteOrder order) {
  // Errors are reported under PolyData, so this function serves only the cell sections of that
  // data set.
  auto legacy = SKELDA_TRY(legacy_cells(std::move(cells), SectionKind::PolyData));
  line(out, "{} {} {}", word, legacy.num_cells, legacy.vertices.size());
  write_data_buffer(out, DataBuffer(std::move(legacy.vertices)), order);
  // Added only once the section is written, on top of what earlier sections left in total.
  total += legacy.num_cells;
  return common::Ok;
}

common::Result<void, WriteError> write_legacy(Bytes& out, Vtk vtk) {
  // The title is one line, read up to its line end and refused when it is not UTF-8.
  if (vtk.title.find_first_of("\r\n") != std::string::npos || !common::is_utf8(vtk.title)) {
    return common::Err{WriteError(write_error::Header{HeaderSection::Title})};
  }
  // No line of the file records the byte order, so a reader has to be given the same one.
  const ByteOrder order = vtk.byte_order;
  line(out, "# vtk DataFile Version {}", vtk.version.to_string());
  // Appended as plain bytes and not through line, so braces in a title have no meaning.
  append(out, vtk.title);
  append(out, "\nBINARY\n\n");

  // The geometry writer runs as the argument of this call, so it has finished before any attribute
  // is written, and its error returns from the visitor before the call is made.
  auto with_attributes = [&](auto& piece, Counts counts) {
    return write_attributes(out, std::move(piece.data), counts.points, counts.cells, order);
  };
  auto written = std::visit(
      [&](auto& set) -> common::Result<void, WriteError> {
        using S = std::decay_t<decltype(set)>;
        if constexpr (std::is_same_v<S, model::Field>) {
          // A field data set has no pieces, points or cells, so it ends after its arrays, without
          // POINT_DATA or CELL_DATA.
          if (set.name.empty()) return common::Err{WriteError::data_set(DataSetSection{SectionKind::FieldDataHeader, {}, {}})};
          if (auto fault = field_arrays_fault(set.data_array)) {
            return common::Err{WriteError::data_set(DataSetSection{SectionKind::FieldArray, *fault, {}})};
          }
          line(out, "FIELD {} {}", encode_name(set.name), set.data_array.size());
          write_field_arrays(out, std::move(set.data_array), order);
          return common::Ok;
        } else {
          // Loading comes before the size estimate, which needs the arrays in memory, and before
          // any data set text.
          auto piece = SKELDA_TRY(first_piece(set.pieces, vtk.file_path));
          // Room for the whole file at once, whose pages are touched only as each array is
          // written, while the arrays written are let go.
          common::reserve_untouched(out, out.size() + file_bytes(piece));
          // Image, structured and rectilinear sets take their dimensions from the set's extent,
          // not from the piece.
          if constexpr (std::is_same_v<S, model::data_set::ImageData>) {
            return with_attributes(piece, SKELDA_TRY(write_image_data(out, set, vtk.version)));
          } else if constexpr (std::is_same_v<S, model::data_set::StructuredGrid>) {
            return with_attributes(piece, SKELDA_TRY(write_structured_grid(out, piece, set.extent, order)));
          } else if constexpr (std::is_same_v<S, model::data_set::RectilinearGrid>) {
            return with_attributes(piece, SKELDA_TRY(write_rectilinear_grid(out, piece, set.extent, order)));
          } else if constexpr (std::is_same_v<S, model::data_set::PolyData>) {
            return with_attributes(piece, SKELDA_TRY(write_poly_data(out, piece, order)));
          } else {
            return with_attributes(piece, SKELDA_TRY(write_unstructured_grid(out, piece, order)));
          }
        }
      },
      static_cast<model::DataSet::variant&>(vtk.data));
  SKELDA_TRY(std::move(written));
  // Reached only when the data set and its attributes were all written.
  out.push_back('\n');
  return common::Ok;
}

// Makes a name a single token that decode_name turns back into the same bytes: a space becomes
// "%20".
std::string encode_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    // Unsigned, so that a byte above 0x7F prints as its two hex digits and not as a negative
    // number.
    const auto c = static_cast<unsigned char>(ch);
    // "%" itself has to be escaped, or a name holding "%41" would be read back as "A"; it is
    // written "%2541". Bytes of multi-byte UTF-8 characters lie above "~" and are escaped one by
    // one.
    if (c < '!' || c > '~' || c == '"' || c == '%') {
      out += fmt::format("%{:02X}", c);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

// Writes the shortest digits that give the same float back, laid out without an exponent.
std::string positional_float(float value) {
  // write_image_data refuses such values with all_finite before it calls this.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  // "-d.ddde+XX": sign, significant digits, and the exponent of the first digit.
  const bool negative = text.front() == '-';
  const std::size_t e = text.find('e');
  std::string digits;
  // Collects the digits between the sign and the "e", leaving out the point: "1.25e-03" gives
  // "125".
  for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  // from_chars accepts a minus sign but no plus, so a "+" is stepped over.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  std::string out = negative ? "-" : "";
  const int point = exponent + 1;  // digits before the decimal point
  // Negative zero keeps its sign and comes out as "-0".
  if (digits == "0") {
    out += "0";
  } else if (point <= 0) {
    // 0.00125 has digits "125" and exponent -3, so point is -2: "0." with two zeros, then the
    // digits.
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    // 1500 has digits "15" and point 4, so two zeros fill it up and no decimal point is written.
    out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    // 12.5 has digits "125" and point 2, which splits them into "12" and "5".
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

}  // namespace skelda::writer
