#pragma once
// Errors of the VTK package. Each is a value with a display text (`to_string`), a debug form
// (through common::debug_string) and a source (the inner error it wraps, if any). The
// alternative index of each error is its code.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "common/src/box.hpp"
#include "common/src/debug.hpp"
#include "common/src/io_error.hpp"
#include "common/src/parse_number.hpp"
#include "vtk/src/model/codec_errors.hpp"
#include "vtk/src/model/compressor.hpp"
#include "vtk/src/model/xml_errors.hpp"

namespace skelda {

struct VtkError;
struct ModelError;
struct XmlError;
struct ValidationError;
struct WriteError;

// The inner error that caused an error; monostate when there is none.
using ErrorSource =
    std::variant<std::monostate, const common::IoError*, const WriteError*, const VtkError*, const ModelError*, const XmlError*,
                 const ValidationError*, const xml::SyntaxError*, const xml::DeError*,
                 const codec::Base64DecodeError*, const codec::Lz4DecompressError*, const common::ParseIntError*,
                 const common::ParseFloatError*>;

// ---- legacy parser failure kinds --------------------------------------------------------

enum class ParseErrorKind : std::uint8_t {
  Mismatch, Conversion, OutOfRange, NoAlternative, NotFound, NoDigit, BadSection, LineEnd, Truncated, BadValue, ItemSet,
};

std::string_view parse_error_kind_name(ParseErrorKind k);
inline void debug_fmt(common::DebugOut& o, ParseErrorKind k) { o.raw(parse_error_kind_name(k)); }

// ---- legacy writer ----------------------------------------------------------------------

namespace entry_item {
SKELDA_DEBUG_UNIT_STRUCT(Tags);
SKELDA_DEBUG_UNIT_STRUCT(Sizes);
SKELDA_DEBUG_UNIT_STRUCT(Header);
// Present when the item failed because the output failed.
SKELDA_DEBUG_TUPLE_STRUCT(Data, (std::optional<common::IoErrorKind>, io_kind));
SKELDA_DEBUG_UNIT_STRUCT(LookupTable);
}  // namespace entry_item

struct EntryItem : std::variant<entry_item::Tags, entry_item::Sizes, entry_item::Header, entry_item::Data,
                                entry_item::LookupTable> {
  using variant::variant;
  std::string to_string() const;
};

enum class HeaderSection : std::uint8_t { Version = 0, Title = 1, FileType = 2 };
std::string_view header_section_name(HeaderSection s);
inline void debug_fmt(common::DebugOut& o, HeaderSection s) { o.raw(header_section_name(s)); }

// One attribute item of a legacy file, with the entry that failed.
struct AttributeSection {
  enum class Kind : std::uint8_t {
    Scalars, ColorScalars, LookupTable, Vectors, Normals, TextureCoordinates, Tensors, Field, FieldArray,
    UnrecognizedAttributeType,
  };
  Kind kind = Kind::Scalars;
  EntryItem item;  // unused for UnrecognizedAttributeType

  bool operator==(const AttributeSection&) const = default;
  std::string to_string() const;
  friend void debug_fmt(common::DebugOut& o, const AttributeSection& s);
};

// One entry of a data-set section of a legacy file.
struct DataSetEntry {
  enum class Kind : std::uint8_t {
    Tags, Points, Cells, CellTypes, Dimensions, Origin, Spacing, XCoordinates, YCoordinates, ZCoordinates,
  };
  Kind kind = Kind::Tags;
  EntryItem item;  // unused for Tags, Dimensions and Origin

  bool operator==(const DataSetEntry&) const = default;
  std::string to_string() const;
  friend void debug_fmt(common::DebugOut& o, const DataSetEntry& e);
};

struct DataSetSection {
  enum class Kind : std::uint8_t {
    FieldDataHeader, FieldArray, PolyData, UnstructuredGrid, StructuredGrid, StructuredPoints, RectilinearGrid,
    PieceDataMismatch, MissingPieceData,
  };
  Kind kind = Kind::FieldDataHeader;
  EntryItem item;      // for FieldArray
  DataSetEntry entry;  // for the five data-set kinds

  bool operator==(const DataSetSection&) const = default;
  std::string to_string() const;
  friend void debug_fmt(common::DebugOut& o, const DataSetSection& s);
};

namespace write_error {
SKELDA_DEBUG_UNIT_STRUCT(PointDataHeader);
SKELDA_DEBUG_UNIT_STRUCT(CellDataHeader);
SKELDA_DEBUG_TUPLE_STRUCT(Attribute, (AttributeSection, section));
SKELDA_DEBUG_TUPLE_STRUCT(Header, (HeaderSection, section));
SKELDA_DEBUG_TUPLE_STRUCT(DataSet, (DataSetSection, section));
SKELDA_DEBUG_UNIT_STRUCT(NewLine);
SKELDA_DEBUG_UNIT_STRUCT(FormatError);
SKELDA_DEBUG_TUPLE_STRUCT(IOError, (common::IoErrorKind, kind));
}  // namespace write_error

// The error of the legacy writer: a small plain value naming what was being written.
struct WriteError : std::variant<write_error::PointDataHeader, write_error::CellDataHeader, write_error::Attribute,
                                 write_error::Header, write_error::DataSet, write_error::NewLine,
                                 write_error::FormatError, write_error::IOError> {
  using variant::variant;
  WriteError(const common::IoError& e) : variant(write_error::IOError{e.kind}) {}  // NOLINT: conversion
  WriteError(DataSetSection s) : variant(write_error::DataSet{std::move(s)}) {}   // NOLINT: conversion

  static WriteError from_io(const common::IoError& e) { return WriteError(e); }
  static WriteError from_format() { return write_error::FormatError{}; }
  static WriteError data_set(DataSetSection s) { return WriteError(std::move(s)); }
  // The I/O failure kind of an IOError; none for every other variant.
  std::optional<common::IoErrorKind> io_kind() const;

  std::string to_string() const;
  ErrorSource source() const { return {}; }
};

// ---- piece loading ----------------------------------------------------------------------

namespace model_error {
SKELDA_DEBUG_TUPLE_STRUCT(InvalidCast, (common::IoError, error));
SKELDA_DEBUG_UNIT_STRUCT(FailedToLoadPieceData);
SKELDA_DEBUG_UNIT_STRUCT(MissingPieceData);
SKELDA_DEBUG_UNIT_STRUCT(PieceDataMismatch);
SKELDA_DEBUG_TUPLE_STRUCT(IO, (common::IoError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Skelda, (common::Box<VtkError>, error));
}  // namespace model_error

struct ModelError : std::variant<model_error::InvalidCast, model_error::FailedToLoadPieceData,
                                 model_error::MissingPieceData, model_error::PieceDataMismatch, model_error::IO,
                                 model_error::Skelda> {
  using variant::variant;
  ModelError(common::IoError e) : variant(model_error::IO{std::move(e)}) {}  // NOLINT: conversion
  ModelError(VtkError e);                                                     // NOLINT: conversion

  static ModelError from_io(common::IoError e) { return ModelError(std::move(e)); }
  static ModelError from_vtk(VtkError e);

  std::string to_string() const;
  ErrorSource source() const;
};

// ---- XML conversion ---------------------------------------------------------------------

namespace validation_error {
SKELDA_DEBUG_UNIT_STRUCT(MissingDataSet);
SKELDA_DEBUG_UNIT_STRUCT(DataSetMismatch);
SKELDA_DEBUG_UNIT_STRUCT(InvalidDataFormat);
SKELDA_DEBUG_TUPLE_STRUCT(IO, (common::IoError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Model, (ModelError, error));
SKELDA_DEBUG_TUPLE_STRUCT(ParseFloat, (common::ParseFloatError, error));
SKELDA_DEBUG_TUPLE_STRUCT(ParseInt, (common::ParseIntError, error));
SKELDA_DEBUG_TUPLE_STRUCT(InvalidCellType, (std::uint8_t, number));
SKELDA_DEBUG_TUPLE_STRUCT(TooManyElements, (std::uint32_t, count));
SKELDA_DEBUG_TUPLE_STRUCT(UnexpectedBytesInAppendedData, (std::uint64_t, expected), (std::uint64_t, found));
SKELDA_DEBUG_UNIT_STRUCT(MissingTopologyOffsets);
SKELDA_DEBUG_UNIT_STRUCT(MissingReferencedAppendedData);
SKELDA_DEBUG_UNIT_STRUCT(MissingCoordinates);
SKELDA_DEBUG_TUPLE_STRUCT(MissingCompressionLibrary, (xml::Compressor, compressor));
SKELDA_DEBUG_RECORD_STRUCT(DataArraySizeMismatch, (std::string, name), (std::uint64_t, expected), (std::uint64_t, actual));
SKELDA_DEBUG_TUPLE_STRUCT(Base64Decode, (codec::Base64DecodeError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Deserialize, (xml::DeError, error));
SKELDA_DEBUG_TUPLE_STRUCT(LZ4DecompressError, (codec::Lz4DecompressError, error));
SKELDA_DEBUG_UNIT_STRUCT(Unsupported);
// An appended array that would decode bytes of the appended data other arrays have decoded
// already: `bytes` asked, `left` of the appended data not yet decoded.
SKELDA_DEBUG_RECORD_STRUCT(AppendedDataReused, (std::string, name), (std::uint64_t, bytes), (std::uint64_t, left));
// A point or cell data array of a piece (`section` "PointData" or "CellData") that does not
// decode, and why.
SKELDA_DEBUG_RECORD_STRUCT(InvalidArray, (std::uint64_t, piece), (std::string, section), (std::string, name),
                    (common::Box<ValidationError>, error));
// The end offset of a cell below that of the cell before it.
SKELDA_DEBUG_RECORD_STRUCT(DecreasingOffsets, (std::uint64_t, cell), (std::uint64_t, offset), (std::uint64_t, previous));
// Points of other than 3 components.
SKELDA_DEBUG_TUPLE_STRUCT(InvalidPointComponents, (std::uint32_t, num_comp));
}  // namespace validation_error

struct ValidationError
    : std::variant<validation_error::MissingDataSet, validation_error::DataSetMismatch,
                   validation_error::InvalidDataFormat, validation_error::IO, validation_error::Model,
                   validation_error::ParseFloat, validation_error::ParseInt, validation_error::InvalidCellType,
                   validation_error::TooManyElements, validation_error::UnexpectedBytesInAppendedData,
                   validation_error::MissingTopologyOffsets, validation_error::MissingReferencedAppendedData,
                   validation_error::MissingCoordinates, validation_error::MissingCompressionLibrary,
                   validation_error::DataArraySizeMismatch, validation_error::Base64Decode,
                   validation_error::Deserialize, validation_error::LZ4DecompressError,
                   validation_error::Unsupported, validation_error::AppendedDataReused,
                   validation_error::InvalidArray, validation_error::DecreasingOffsets,
                   validation_error::InvalidPointComponents> {
  using variant::variant;
  ValidationError(common::IoError e) : variant(validation_error::IO{std::move(e)}) {}               // NOLINT
  ValidationError(ModelError e) : variant(validation_error::Model{std::move(e)}) {}                 // NOLINT
  ValidationError(common::ParseFloatError e) : variant(validation_error::ParseFloat{e}) {}          // NOLINT
  ValidationError(common::ParseIntError e) : variant(validation_error::ParseInt{e}) {}              // NOLINT
  ValidationError(codec::Base64DecodeError e) : variant(validation_error::Base64Decode{std::move(e)}) {}  // NOLINT
  ValidationError(xml::DeError e) : variant(validation_error::Deserialize{std::move(e)}) {}         // NOLINT
  ValidationError(codec::Lz4DecompressError e)                                                      // NOLINT
      : variant(validation_error::LZ4DecompressError{std::move(e)}) {}

  std::string to_string() const;
  ErrorSource source() const;
};

namespace xml_error {
SKELDA_DEBUG_TUPLE_STRUCT(XML, (xml::SyntaxError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Base64Decode, (codec::Base64DecodeError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Validation, (ValidationError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Model, (ModelError, error));
SKELDA_DEBUG_TUPLE_STRUCT(IO, (common::IoError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Deserialization, (xml::DeError, error));
SKELDA_DEBUG_UNIT_STRUCT(InvalidVersion);
SKELDA_DEBUG_UNIT_STRUCT(TypeExtensionMismatch);
SKELDA_DEBUG_UNIT_STRUCT(InvalidType);
SKELDA_DEBUG_UNIT_STRUCT(InvalidByteOrder);
SKELDA_DEBUG_TUPLE_STRUCT(UnexpectedElement, (std::string, name));
SKELDA_DEBUG_UNIT_STRUCT(Unknown);
}  // namespace xml_error

struct XmlError : std::variant<xml_error::XML, xml_error::Base64Decode, xml_error::Validation, xml_error::Model,
                               xml_error::IO, xml_error::Deserialization, xml_error::InvalidVersion,
                               xml_error::TypeExtensionMismatch, xml_error::InvalidType, xml_error::InvalidByteOrder,
                               xml_error::UnexpectedElement, xml_error::Unknown> {
  using variant::variant;
  XmlError(xml::SyntaxError e) : variant(xml_error::XML{std::move(e)}) {}                         // NOLINT
  XmlError(codec::Base64DecodeError e) : variant(xml_error::Base64Decode{std::move(e)}) {}        // NOLINT
  XmlError(ValidationError e) : variant(xml_error::Validation{std::move(e)}) {}                   // NOLINT
  XmlError(ModelError e) : variant(xml_error::Model{std::move(e)}) {}                             // NOLINT
  XmlError(common::IoError e) : variant(xml_error::IO{std::move(e)}) {}                           // NOLINT
  XmlError(xml::DeError e) : variant(xml_error::Deserialization{std::move(e)}) {}                 // NOLINT

  static XmlError from_xml_reader(xml::SyntaxError e) { return XmlError(std::move(e)); }
  static XmlError from_base64(codec::Base64DecodeError e) { return XmlError(std::move(e)); }
  static XmlError from_validation(ValidationError e) { return XmlError(std::move(e)); }
  static XmlError from_model(ModelError e) { return XmlError(std::move(e)); }
  static XmlError from_io(common::IoError e) { return XmlError(std::move(e)); }
  static XmlError from_deserialize(xml::DeError e) { return XmlError(std::move(e)); }

  std::string to_string() const;
  ErrorSource source() const;
};

// ---- whole files ------------------------------------------------------------------------

namespace vtk_error {
SKELDA_DEBUG_TUPLE_STRUCT(IO, (common::IoError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Write, (WriteError, error));
SKELDA_DEBUG_TUPLE_STRUCT(Parse, (ParseErrorKind, kind));
SKELDA_DEBUG_TUPLE_STRUCT(XML, (XmlError, error));
// The extension that named no known format; none when the path had no usable extension.
SKELDA_DEBUG_TUPLE_STRUCT(UnknownFileExtension, (std::optional<std::string>, extension));
SKELDA_DEBUG_TUPLE_STRUCT(Load, (ModelError, error));
SKELDA_DEBUG_UNIT_STRUCT(Unknown);
}  // namespace vtk_error

struct VtkError : std::variant<vtk_error::IO, vtk_error::Write, vtk_error::Parse, vtk_error::XML,
                               vtk_error::UnknownFileExtension, vtk_error::Load, vtk_error::Unknown> {
  using variant::variant;
  VtkError(common::IoError e) : variant(vtk_error::IO{std::move(e)}) {}   // NOLINT
  VtkError(WriteError e) : variant(vtk_error::Write{std::move(e)}) {}     // NOLINT
  VtkError(ParseErrorKind k) : variant(vtk_error::Parse{k}) {}            // NOLINT
  VtkError(XmlError e) : variant(vtk_error::XML{std::move(e)}) {}         // NOLINT
  VtkError(ModelError e) : variant(vtk_error::Load{std::move(e)}) {}      // NOLINT

  static VtkError from_io(common::IoError e) { return VtkError(std::move(e)); }
  static VtkError from_write(WriteError e) { return VtkError(std::move(e)); }
  static VtkError from_xml(XmlError e) { return VtkError(std::move(e)); }
  static VtkError from_model(ModelError e) { return VtkError(std::move(e)); }
  // The wrapped I/O error for IO; otherwise a new catch-all I/O error whose message is this
  // error's debug form.
  common::IoError into_io_error() &&;

  std::string to_string() const;
  ErrorSource source() const;
};

inline ModelError::ModelError(VtkError e) : variant(model_error::Skelda{common::Box<VtkError>(std::move(e))}) {}
inline ModelError ModelError::from_vtk(VtkError e) { return ModelError(std::move(e)); }

}  // namespace skelda
