/*
 * Turns the error values of the package into display text, debug output and a link to the error
 * they wrap. The small legacy-writer types pick their wording from constant tables indexed by
 * their kind, and two predicates decide whether the nested item or entry is shown. The larger
 * errors are variants, so their text comes from a visit with one lambda per alternative, and a
 * nested error adds its own text after a prefix. The source functions share one accessor that
 * reaches the wrapped error, so they need no list of alternatives of their own.
 */
#include "vtk/src/model/errors.hpp"

#include <fmt/format.h>

#include "common/src/error_source.hpp"

namespace skelda {

namespace {

// Merges several lambdas into one callable, so std::visit picks the lambda whose parameter matches
// the active alternative. An alternative that no lambda accepts stops the build, so a new one
// cannot be forgotten in the to_string functions.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
// Lets Overloaded{...} take its template arguments from the lambdas, whose types cannot be written
// out.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Indexed by AttributeSection::Kind: these names go to the debug form and the table below to the
// display text. Both must keep the order of the enumerators, because nothing checks that they
// match.
constexpr std::string_view kAttributeKindNames[] = {
    "Scalars", "ColorScalars", "LookupTable", "Vectors", "Normals", "TextureCoordinates",
    "Tensors", "Field", "FieldArray", "UnrecognizedAttributeType"};
// A text ending in ": " expects the item's text after it; the last one has no such ending because
// its kind shows no item.
constexpr std::string_view kAttributeKindTexts[] = {
    "Scalars: ", "Color scalars: ", "Lookup table: ", "Vectors: ", "Normals: ", "Texture coordinates: ",
    "Tensors: ", "Field: ", "Field array: ", "Unrecognized attribute type"};

constexpr std::string_view kEntryKindNames[] = {"Tags", "Points", "Cells", "CellTypes", "Dimensions",
                                                "Origin", "Spacing", "XCoordinates", "YCoordinates", "ZCoordinates"};
// The texts without a trailing ": " are those of the kinds for which entry_has_item is false. A
// change to one needs the same change to the other.
constexpr std::string_view kEntryKindTexts[] = {"Tags", "Points: ", "Cells: ", "Cell types: ", "Dimensions",
                                                "Origin", "Spacing: ", "X coords: ", "Y coords: ", "Z coords: "};

constexpr std::string_view kSectionKindNames[] = {"FieldDataHeader", "FieldArray", "PolyData", "UnstructuredGrid",
                                                  "StructuredGrid", "StructuredPoints", "RectilinearGrid",
                                                  "PieceDataMismatch", "MissingPieceData"};
// Entries ending in ": " are followed by an item (Field array) or by an entry (the five data-set
// kinds); the others stand alone.
constexpr std::string_view kSectionKindTexts[] = {"Field data header", "Field array: ", "Poly data: ",
                                                  "Unstructured grid: ", "Structured grid: ", "Structured points: ",
                                                  "Rectilinear grid: ", "Piece data mismatch", "Missing piece data"};

// The member that holds the inner error of an alternative.
constexpr auto kWrapped = [](const auto& alternative) -> decltype((alternative.error)) { return alternative.error; };

// Turns an enumerator into a table index. The lookups have no bounds check, so an enum used here
// must count up from 0 without gaps and have a table entry for each enumerator.
template <class E>
std::size_t idx(E e) {
  // The cast is spelled out because a scoped enum does not convert to an integer by itself.
  return static_cast<std::size_t>(e);
}

bool entry_has_item(DataSetEntry::Kind k) {
  using K = DataSetEntry::Kind;
  // Lists the exceptions, so a kind added later counts as having an item unless it is named here.
  return k != K::Tags && k != K::Dimensions && k != K::Origin;
}

bool section_has_entry(DataSetSection::Kind k) {
  using K = DataSetSection::Kind;
  // Lists the kinds that do have an entry, so a kind added later shows none until it is named
  // here. FieldArray is left out because it carries an item instead.
  return k == K::PolyData || k == K::UnstructuredGrid || k == K::StructuredGrid || k == K::StructuredPoints ||
         k == K::RectilinearGrid;
}

}  // namespace

std::string_view parse_error_kind_name(ParseErrorKind k) {
  // The array is local, but the returned view stays valid: it points at the characters of a string
  // literal, which live as long as the program.
  constexpr std::string_view kNames[] = {"Mismatch", "Conversion", "OutOfRange", "NoAlternative",
                                         "NotFound", "NoDigit",    "BadSection", "LineEnd",
                                         "Truncated", "BadValue",  "ItemSet"};
  return kNames[idx(k)];
}

std::string_view header_section_name(HeaderSection s) {
  constexpr std::string_view kNames[] = {"Version", "Title", "FileType"};
  return kNames[idx(s)];
}

// ---- WriteError -------------------------------------------------------------------------

std::string EntryItem::to_string() const {
  // The lambdas that return a literal spell out std::string because std::visit needs the same
  // return type from each one. The cast passes the std::variant base that EntryItem derives from.
  return std::visit(Overloaded{
                        [](const entry_item::Tags&) -> std::string { return "Tags"; },
                        [](const entry_item::Sizes&) -> std::string { return "Sizes"; },
                        [](const entry_item::Header&) -> std::string { return "Header"; },
                        [](const entry_item::Data& d) -> std::string { return "Data: " + common::debug_string(d.io_kind); },
                        [](const entry_item::LookupTable&) -> std::string { return "Lookup table"; },
                    },
                    static_cast<const variant&>(*this));
}

std::string AttributeSection::to_string() const {
  // The item member still exists for this kind but has no meaning, so it is kept out of the text.
  // For another kind, such as Scalars with a Header item, the result is "Scalars: Header".
  if (kind == Kind::UnrecognizedAttributeType) return std::string(kAttributeKindTexts[idx(kind)]);
  return std::string(kAttributeKindTexts[idx(kind)]) + item.to_string();
}

void debug_fmt(common::DebugOut& o, const AttributeSection& s) {
  auto t = o.tuple(kAttributeKindNames[idx(s.kind)]);
  // Uses the same condition as to_string, so an unused item shows up in neither form.
  if (s.kind != AttributeSection::Kind::UnrecognizedAttributeType) t.item(s.item);
  t.finish();
}

std::string DataSetEntry::to_string() const {
  if (!entry_has_item(kind)) return std::string(kEntryKindTexts[idx(kind)]);
  return std::string(kEntryKindTexts[idx(kind)]) + item.to_string();
}

void debug_fmt(common::DebugOut& o, const DataSetEntry& e) {
  auto t = o.tuple(kEntryKindNames[idx(e.kind)]);
  if (entry_has_item(e.kind)) t.item(e.item);
  t.finish();
}

std::string DataSetSection::to_string() const {
  std::string out(kSectionKindTexts[idx(kind)]);
  // At most one of the two appends runs, as FieldArray is not among the kinds of
  // section_has_entry. PolyData with a Points entry whose item is Sizes gives "Poly data: " and
  // then "Points: Sizes".
  if (kind == Kind::FieldArray) out += item.to_string();
  if (section_has_entry(kind)) out += entry.to_string();
  return out;
}

void debug_fmt(common::DebugOut& o, const DataSetSection& s) {
  auto t = o.tuple(kSectionKindNames[idx(s.kind)]);
  if (s.kind == DataSetSection::Kind::FieldArray) t.item(s.item);
  if (section_has_entry(s.kind)) t.item(s.entry);
  t.finish();
}

std::optional<common::IoErrorKind> WriteError::io_kind() const {
  // Looks only at the outermost alternative. An I/O kind held deeper, in the Data item of an
  // Attribute or DataSet error, is not reported here.
  if (const auto* e = std::get_if<write_error::IOError>(this)) return e->kind;
  return std::nullopt;
}

std::string WriteError::to_string() const {
  // Nested sections add their own prefixes from the outside in: a DataSet error for the Sizes of
  // the Points of a PolyData section reads "Data set: Poly data: Points: Sizes".
  return std::visit(
      Overloaded{
          [](const write_error::PointDataHeader&) -> std::string { return "POINT_DATA header"; },
          [](const write_error::CellDataHeader&) -> std::string { return "CELL_DATA header"; },
          [](const write_error::Attribute& a) { return "Attribute: " + a.section.to_string(); },
          [](const write_error::Header& h) {
            // Indexed by HeaderSection. These are display texts and differ from
            // header_section_name, which serves the debug form: FileType is "File type (BINARY or
            // ASCII)" here and "FileType" there.
            constexpr std::string_view kTexts[] = {"Version", "Title", "File type (BINARY or ASCII)"};
            return "Header: " + std::string(kTexts[idx(h.section)]);
          },
          [](const write_error::DataSet& d) { return "Data set: " + d.section.to_string(); },
          [](const write_error::NewLine&) -> std::string { return "New line"; },
          [](const write_error::FormatError&) -> std::string { return "Format error"; },
          [](const write_error::IOError& e) { return "IO Error: " + std::string(common::io_kind_name(e.kind)); },
      },
      static_cast<const variant&>(*this));
}

// ---- ModelError -------------------------------------------------------------------------

std::string ModelError::to_string() const {
  // Wrapped errors appear in their debug form here, not their display text. The Skelda alternative
  // is dereferenced first because it holds its VtkError in a Box: VtkError can itself contain a
  // ModelError, so neither could hold the other by value.
  return std::visit(
      Overloaded{
          [](const model_error::InvalidCast& e) { return "Invalid cast error: " + common::debug_string(e.error); },
          [](const model_error::FailedToLoadPieceData&) -> std::string { return "Failed to load piece data"; },
          [](const model_error::MissingPieceData&) -> std::string { return "Missing piece data"; },
          [](const model_error::PieceDataMismatch&) -> std::string { return "Piece type doesn't match data set type"; },
          [](const model_error::IO& e) { return "IO error: " + common::debug_string(e.error); },
          [](const model_error::Skelda& e) { return "Skelda error: " + common::debug_string(*e.error); },
      },
      static_cast<const variant&>(*this));
}

// The result holds pointers, not copies, so it must not be used after this error is changed or
// destroyed. Alternatives without an `error` member, such as MissingPieceData, have no source.
ErrorSource ModelError::source() const { return common::wrapped_error<ErrorSource>(*this, kWrapped); }

// ---- ValidationError --------------------------------------------------------------------

std::string ValidationError::to_string() const {
  namespace v = validation_error;
  // Most wrapped errors add their display text here, while Deserialize adds the debug form. The
  // number in InvalidCellType is a std::uint8_t, which fmt prints as a number and not as a
  // character.
  return std::visit(
      Overloaded{
          [](const v::MissingDataSet&) -> std::string { return "Missing a data set definition"; },
          [](const v::DataSetMismatch&) -> std::string { return "VTKFile type doesn't match internal data set definition"; },
          [](const v::InvalidDataFormat&) -> std::string { return "Invalid data format"; },
          [](const v::IO& e) { return "IO Error: " + e.error.to_string(); },
          [](const v::Model& e) { return "Failed to convert model to xml: " + e.error.to_string(); },
          [](const v::ParseFloat& e) { return "Failed to parse a float: " + e.error.to_string(); },
          [](const v::ParseInt& e) { return "Failed to parse an int: " + e.error.to_string(); },
          [](const v::InvalidCellType& e) { return fmt::format("Invalid cell type: {}", e.number); },
          [](const v::TooManyElements& e) { return fmt::format("Too many elements: {}", e.count); },
          [](const v::UnexpectedBytesInAppendedData& e) {
            return fmt::format("Expected {} bytes in appended data array but found {} in header", e.expected, e.found);
          },
          [](const v::MissingTopologyOffsets&) -> std::string { return "Missing topology offsets"; },
          [](const v::MissingReferencedAppendedData&) -> std::string {
            return "Appended data is referenced but missing from the file";
          },
          [](const v::MissingCoordinates&) -> std::string { return "Missing coordinates in rectilinear grid definition"; },
          [](const v::MissingCompressionLibrary& e) {
            return fmt::format("Cannot compress/decompress data: {} compression is unsupported",
                               xml::compressor_name(e.compressor));
          },
          [](const v::DataArraySizeMismatch& e) {
            // The quotes around the name are part of the format string, so the name itself is only
            // escaped. The actual count comes before the expected one, the reverse of the member
            // order.
            return fmt::format("Data array \"{}\" has {} elements, but should have {}",
                               common::escaped(e.name, common::QuoteMode::Characters), e.actual, e.expected);
          },
          [](const v::Base64Decode& e) { return "Base64 decode error: " + e.error.to_string(); },
          [](const v::Deserialize& e) { return "Failed to deserialize data: " + common::debug_string(e.error); },
          [](const v::LZ4DecompressError& e) { return "LZ4 deompression error: " + e.error.to_string(); },
          [](const v::Unsupported&) -> std::string { return "Unsupported data set format"; },
          [](const v::AppendedDataReused& e) {
            return fmt::format("Data array {} reads {} bytes of appended data, but only {} are left: each byte of "
                               "the appended data is decoded at most once",
                               common::debug_string(e.name), e.bytes, e.left);
          },
          [](const v::InvalidArray& e) {
            // Any section other than "CellData" is worded as point data. The boxed inner error is
            // a ValidationError too, so its to_string runs through this same visit and its text
            // ends the message.
            return fmt::format("{} array {} of piece {} does not decode: {}",
                               e.section == "CellData" ? "Cell data" : "Point data", common::debug_string(e.name),
                               e.piece, e.error->to_string());
          },
          [](const v::DecreasingOffsets& e) {
            // The arguments follow the sentence, not the member order: cell 2 with offset 4 after
            // an offset of 6 gives "Offset 4 of cell 2 is below the offset 6 of the cell before
            // it".
            return fmt::format("Offset {} of cell {} is below the offset {} of the cell before it", e.offset, e.cell,
                               e.previous);
          },
          [](const v::InvalidPointComponents& e) {
            return fmt::format("Points must have 3 components, not {}", e.num_comp);
          },
      },
      static_cast<const variant&>(*this));
}

// For InvalidArray the accessor yields the Box around the inner error, while the other wrapping
// alternatives yield the error itself.
ErrorSource ValidationError::source() const { return common::wrapped_error<ErrorSource>(*this, kWrapped); }

// ---- XmlError ---------------------------------------------------------------------------

std::string XmlError::to_string() const {
  namespace x = xml_error;
  // Each wrapped error is shown in its debug form, so the display wording of a ValidationError or
  // ModelError does not appear in this text.
  return std::visit(
      Overloaded{
          [](const x::XML& e) { return "XML error: " + common::debug_string(e.error); },
          [](const x::Base64Decode& e) { return "Base64 decode error: " + common::debug_string(e.error); },
          [](const x::Validation& e) { return "Validation error: " + common::debug_string(e.error); },
          [](const x::Model& e) { return "Model processing error: " + common::debug_string(e.error); },
          [](const x::IO& e) { return "I/O error: " + common::debug_string(e.error); },
          [](const x::Deserialization& e) { return "Deserialization error: " + common::debug_string(e.error); },
          [](const x::InvalidVersion&) -> std::string { return "VTK version must be in \"major.minor\" format"; },
          [](const x::TypeExtensionMismatch&) -> std::string {
            return "The extension of the VTK file doesn't match the type specified in the VTKFile tag";
          },
          [](const x::InvalidType&) -> std::string { return "Invalid VTKFile type detected"; },
          [](const x::InvalidByteOrder&) -> std::string {
            return "Byte order must be one of \"BigEndian\" or \"LittleEndian\"";
          },
          [](const x::UnexpectedElement& e) {
            return "Unexpected XML Element: " + common::escaped(e.name, common::QuoteMode::Characters);
          },
          [](const x::Unknown&) -> std::string { return "Internal error"; },
      },
      static_cast<const variant&>(*this));
}

ErrorSource XmlError::source() const { return common::wrapped_error<ErrorSource>(*this, kWrapped); }

// ---- VtkError ---------------------------------------------------------------------------

std::string VtkError::to_string() const {
  namespace k = vtk_error;
  // Wrapped errors add their display text here, so a Load error holding MissingPieceData reads
  // "Load error: Missing piece data". Parse has no wrapped error, only a kind, and shows that
  // kind's name.
  return std::visit(
      Overloaded{
          [](const k::IO& e) { return "IO error: " + e.error.to_string(); },
          [](const k::Write& e) { return "Write error: " + e.error.to_string(); },
          [](const k::Parse& e) { return "Parse error: " + std::string(parse_error_kind_name(e.kind)); },
          [](const k::XML& e) { return "XML error: " + e.error.to_string(); },
          [](const k::UnknownFileExtension& e) -> std::string {
            // An absent extension must be handled before the dereference below. The two returns
            // differ in type, which is why the lambda names std::string as its result.
            if (!e.extension) return "Missing file extension";
            return "Unknown file extension: " + common::debug_string(*e.extension);
          },
          [](const k::Load& e) { return "Load error: " + e.error.to_string(); },
          [](const k::Unknown&) -> std::string { return "Unknown error"; },
      },
      static_cast<const variant&>(*this));
}

// Parse keeps its value in `kind` and UnknownFileExtension in `extension`, so the accessor does
// not apply to them and they have no source.
ErrorSource VtkError::source() const { return common::wrapped_error<ErrorSource>(*this, kWrapped); }

common::IoError VtkError::into_io_error() && {
  // Only a direct IO alternative is moved out with its kind intact. An I/O failure inside Write,
  // XML or Load becomes kind Other, and its original kind is then at most part of the message
  // text.
  if (auto* e = std::get_if<vtk_error::IO>(this)) return std::move(e->error);
  return common::IoError::custom(common::IoErrorKind::Other, common::debug_string(*this));
}

}  // namespace skelda
