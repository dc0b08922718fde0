/*
 * Pins the text, source and conversions of WriteError, ModelError, ValidationError, XmlError and
 * VtkError. The first tests build tables of to_string results and compare them through check, so a
 * changed word or capital letter is a failure. Errors nest, and the outer type decides whether the
 * inner one is printed in its display or its debug form. The last tests follow source(), which
 * gives a pointer to the wrapped error or std::monostate when nothing is wrapped, and
 * into_io_error, which turns a VtkError into an IoError.
 */
#include "vtk/src/model/errors.hpp"

#include <gtest/gtest.h>

namespace skelda {
namespace {

using common::IoError;
using common::IoErrorKind;

struct TextCase {
  std::string display;
  std::string want;
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports the failing rows of a table
// together. A failure points into this loop and not at the table, so the two strings have to
// identify the row.
void check(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(c.display, c.want);
}

// With no argument the item has no I/O kind and prints as Data: None; with IoErrorKind::Other it
// prints as Data: Some(Other).
EntryItem data_item(std::optional<IoErrorKind> k = std::nullopt) { return entry_item::Data{k}; }

TEST(Errors, WriteErrorTexts) {
  using AK = AttributeSection::Kind;
  using EK = DataSetEntry::Kind;
  using SK = DataSetSection::Kind;
  // Both lambdas wrap one section in a WriteError and return its text. ds leaves the EntryItem
  // slot of DataSetSection at its default, since the kinds it is used for print a DataSetEntry
  // instead. FieldArray does print that slot, so its row is built by hand.
  auto attr = [](AK k, EntryItem i) { return WriteError(write_error::Attribute{AttributeSection{k, i}}).to_string(); };
  auto ds = [](SK k, DataSetEntry e) { return WriteError::data_set(DataSetSection{k, {}, e}).to_string(); };
  // The text runs from outer to inner, joined by colons: the group, the section kind, then the
  // item. Some kinds end the chain early: UnrecognizedAttributeType does not print the Tags item
  // it is given, and an entry such as Dimensions or Origin prints nothing after its own name.
  check({
      {WriteError(write_error::PointDataHeader{}).to_string(), "POINT_DATA header"},
      {WriteError(write_error::CellDataHeader{}).to_string(), "CELL_DATA header"},
      {WriteError(write_error::Header{HeaderSection::Version}).to_string(), "Header: Version"},
      {WriteError(write_error::Header{HeaderSection::Title}).to_string(), "Header: Title"},
      {WriteError(write_error::Header{HeaderSection::FileType}).to_string(), "Header: File type (BINARY or ASCII)"},
      {WriteError(write_error::NewLine{}).to_string(), "New line"},
      {WriteError::from_format().to_string(), "Format error"},
      {WriteError::from_io(IoError::from_kind(IoErrorKind::WriteZero)).to_string(), "IO Error: WriteZero"},
      {attr(AK::Scalars, entry_item::Tags{}), "Attribute: Scalars: Tags"},
      {attr(AK::ColorScalars, entry_item::Sizes{}), "Attribute: Color scalars: Sizes"},
      {attr(AK::LookupTable, entry_item::Header{}), "Attribute: Lookup table: Header"},
      {attr(AK::Vectors, data_item()), "Attribute: Vectors: Data: None"},
      {attr(AK::Normals, data_item(IoErrorKind::Other)), "Attribute: Normals: Data: Some(Other)"},
      {attr(AK::TextureCoordinates, entry_item::LookupTable{}), "Attribute: Texture coordinates: Lookup table"},
      {attr(AK::Tensors, entry_item::Tags{}), "Attribute: Tensors: Tags"},
      {attr(AK::Field, entry_item::Tags{}), "Attribute: Field: Tags"},
      {attr(AK::FieldArray, entry_item::Tags{}), "Attribute: Field array: Tags"},
      {attr(AK::UnrecognizedAttributeType, entry_item::Tags{}), "Attribute: Unrecognized attribute type"},
      {WriteError::data_set(DataSetSection{SK::FieldDataHeader, {}, {}}).to_string(), "Data set: Field data header"},
      {WriteError::data_set(DataSetSection{SK::FieldArray, entry_item::Sizes{}, {}}).to_string(),
       "Data set: Field array: Sizes"},
      {WriteError::data_set(DataSetSection{SK::PieceDataMismatch, {}, {}}).to_string(), "Data set: Piece data mismatch"},
      {WriteError::data_set(DataSetSection{SK::MissingPieceData, {}, {}}).to_string(), "Data set: Missing piece data"},
      {ds(SK::PolyData, DataSetEntry{EK::Tags, {}}), "Data set: Poly data: Tags"},
      {ds(SK::UnstructuredGrid, DataSetEntry{EK::Points, data_item()}), "Data set: Unstructured grid: Points: Data: None"},
      {ds(SK::StructuredGrid, DataSetEntry{EK::Cells, entry_item::Sizes{}}), "Data set: Structured grid: Cells: Sizes"},
      {ds(SK::StructuredPoints, DataSetEntry{EK::Spacing, data_item()}),
       "Data set: Structured points: Spacing: Data: None"},
      {ds(SK::RectilinearGrid, DataSetEntry{EK::CellTypes, entry_item::Header{}}),
       "Data set: Rectilinear grid: Cell types: Header"},
      {ds(SK::PolyData, DataSetEntry{EK::Dimensions, {}}), "Data set: Poly data: Dimensions"},
      {ds(SK::PolyData, DataSetEntry{EK::Origin, {}}), "Data set: Poly data: Origin"},
      {ds(SK::RectilinearGrid, DataSetEntry{EK::XCoordinates, data_item()}), "Data set: Rectilinear grid: X coords: Data: None"},
      {ds(SK::RectilinearGrid, DataSetEntry{EK::YCoordinates, data_item()}), "Data set: Rectilinear grid: Y coords: Data: None"},
      {ds(SK::RectilinearGrid, DataSetEntry{EK::ZCoordinates, data_item()}), "Data set: Rectilinear grid: Z coords: Data: None"},
  });
  // io_kind recovers the kind from a wrapped IoError; an error such as NewLine gives std::nullopt
  // instead of a catch-all kind.
  EXPECT_EQ(WriteError::from_io(IoError::from_kind(IoErrorKind::WriteZero)).io_kind(), IoErrorKind::WriteZero);
  EXPECT_EQ(WriteError(write_error::NewLine{}).io_kind(), std::nullopt);
  EXPECT_EQ(common::debug_string(WriteError::data_set(DataSetSection{SK::StructuredPoints, {},
                                                                     DataSetEntry{EK::Spacing, data_item()}})),
            "DataSet(StructuredPoints(Spacing(Data(None))))");
}

// ModelError prints wrapped errors in debug form, which is why the I/O text shows the Custom
// structure with its kind and a VtkError appears as Unknown, not as its display text, Unknown
// error. An absent file extension likewise reads UnknownFileExtension(None) here.
TEST(Errors, ModelErrorTexts) {
  const IoError io = IoError::custom(IoErrorKind::Other, "boom");
  check({
      {ModelError(model_error::InvalidCast{io}).to_string(), "Invalid cast error: Custom { kind: Other, error: \"boom\" }"},
      {ModelError(model_error::FailedToLoadPieceData{}).to_string(), "Failed to load piece data"},
      {ModelError(model_error::MissingPieceData{}).to_string(), "Missing piece data"},
      {ModelError(model_error::PieceDataMismatch{}).to_string(), "Piece type doesn't match data set type"},
      {ModelError::from_io(io).to_string(), "IO error: Custom { kind: Other, error: \"boom\" }"},
      {ModelError::from_vtk(VtkError(vtk_error::Unknown{})).to_string(), "Skelda error: Unknown"},
      {ModelError::from_vtk(VtkError(vtk_error::UnknownFileExtension{})).to_string(),
       "Skelda error: UnknownFileExtension(None)"},
  });
}

// ValidationError prints wrapped errors in display form, unlike ModelError: a custom IoError shows
// just its message, disk. The labels differ as well: IO Error here and in WriteError, IO error in
// ModelError and VtkError, I/O error in XmlError.
TEST(Errors, ValidationErrorTexts) {
  namespace v = validation_error;
  // The two numbers in a row differ, so swapped fields would show.
  // UnexpectedBytesInAppendedData{12, 8} holds the expected size first, then the one found.
  // DataArraySizeMismatch{"Points", 9, 6} also starts with the expected count, though its text
  // names the actual count, 6, before the 9.
  check({
      {ValidationError(v::MissingDataSet{}).to_string(), "Missing a data set definition"},
      {ValidationError(v::DataSetMismatch{}).to_string(), "VTKFile type doesn't match internal data set definition"},
      {ValidationError(v::InvalidDataFormat{}).to_string(), "Invalid data format"},
      {ValidationError(IoError::custom(IoErrorKind::Other, "disk")).to_string(), "IO Error: disk"},
      {ValidationError(ModelError(model_error::MissingPieceData{})).to_string(),
       "Failed to convert model to xml: Missing piece data"},
      {ValidationError(common::ParseFloatError{common::ParseFloatError::Kind::Invalid}).to_string(),
       "Failed to parse a float: invalid float literal"},
      {ValidationError(common::ParseIntError{common::ParseIntError::Kind::Empty}).to_string(),
       "Failed to parse an int: cannot parse integer from empty string"},
      {ValidationError(v::InvalidCellType{200}).to_string(), "Invalid cell type: 200"},
      {ValidationError(v::TooManyElements{4000000000u}).to_string(), "Too many elements: 4000000000"},
      {ValidationError(v::UnexpectedBytesInAppendedData{12, 8}).to_string(),
       "Expected 12 bytes in appended data array but found 8 in header"},
      {ValidationError(v::MissingTopologyOffsets{}).to_string(), "Missing topology offsets"},
      {ValidationError(v::MissingReferencedAppendedData{}).to_string(),
       "Appended data is referenced but missing from the file"},
      {ValidationError(v::MissingCoordinates{}).to_string(), "Missing coordinates in rectilinear grid definition"},
      {ValidationError(v::MissingCompressionLibrary{xml::Compressor::LZMA}).to_string(),
       "Cannot compress/decompress data: LZMA compression is unsupported"},
      {ValidationError(v::DataArraySizeMismatch{"Points", 9, 6}).to_string(),
       "Data array \"Points\" has 6 elements, but should have 9"},
      {ValidationError(codec::Base64DecodeError(codec::base64_error::InvalidLength{})).to_string(),
       "Base64 decode error: Encoded text cannot have a 6-bit remainder."},
      {ValidationError(xml::DeError{"bad tag"}).to_string(), "Failed to deserialize data: bad tag"},
      {ValidationError(codec::Lz4DecompressError{"corrupt"}).to_string(), "LZ4 deompression error: corrupt"},
      {ValidationError(v::Unsupported{}).to_string(), "Unsupported data set format"},
  });
  // An error with named fields prints them in braces, one with positional values prints them in
  // parentheses. XmlError puts this debug form in its own text, so a change here alters that
  // message too.
  EXPECT_EQ(common::debug_string(ValidationError(v::DataArraySizeMismatch{"Points", 9, 6})),
            "DataArraySizeMismatch { name: \"Points\", expected: 9, actual: 6 }");
  EXPECT_EQ(common::debug_string(ValidationError(v::UnexpectedBytesInAppendedData{12, 8})),
            "UnexpectedBytesInAppendedData(12, 8)");
}

// XmlError mixes the two styles. Syntax and deserialization errors contribute their message,
// whereas Base64, validation, model and I/O errors are printed in debug form, so an IoError made
// from a bare kind reads Kind(NotFound).
TEST(Errors, XmlErrorTexts) {
  namespace x = xml_error;
  check({
      {XmlError(xml::SyntaxError{"unexpected end"}).to_string(), "XML error: unexpected end"},
      {XmlError(codec::Base64DecodeError(codec::base64_error::InvalidByte{3, 61})).to_string(),
       "Base64 decode error: InvalidByte(3, 61)"},
      {XmlError(ValidationError(validation_error::MissingDataSet{})).to_string(), "Validation error: MissingDataSet"},
      {XmlError(ValidationError(validation_error::DataArraySizeMismatch{"a", 2, 1})).to_string(),
       "Validation error: DataArraySizeMismatch { name: \"a\", expected: 2, actual: 1 }"},
      {XmlError(ModelError(model_error::MissingPieceData{})).to_string(), "Model processing error: MissingPieceData"},
      {XmlError(IoError::from_kind(IoErrorKind::NotFound)).to_string(), "I/O error: Kind(NotFound)"},
      {XmlError::from_deserialize(xml::DeError{"missing attribute"}).to_string(),
       "Deserialization error: missing attribute"},
      {XmlError(x::InvalidVersion{}).to_string(), "VTK version must be in \"major.minor\" format"},
      {XmlError(x::TypeExtensionMismatch{}).to_string(),
       "The extension of the VTK file doesn't match the type specified in the VTKFile tag"},
      {XmlError(x::InvalidType{}).to_string(), "Invalid VTKFile type detected"},
      {XmlError(x::InvalidByteOrder{}).to_string(), "Byte order must be one of \"BigEndian\" or \"LittleEndian\""},
      {XmlError(x::UnexpectedElement{"Foo"}).to_string(), "Unexpected XML Element: Foo"},
      {XmlError(x::Unknown{}).to_string(), "Internal error"},
  });
}

// VtkError prints wrapped errors in display form, and the inner type then applies its own style:
// the validation row shows XmlError's display text, which in turn holds the debug name
// MissingDataSet.
TEST(Errors, VtkErrorTexts) {
  // The extension is optional and printed in quotes. An empty one gives a bare pair of quotes, an
  // absent one gives Missing file extension, and a quote inside the extension is escaped.
  check({
      {VtkError(IoError::custom(IoErrorKind::Other, "x")).to_string(), "IO error: x"},
      {VtkError(WriteError(write_error::NewLine{})).to_string(), "Write error: New line"},
      {VtkError(ParseErrorKind::Truncated).to_string(), "Parse error: Truncated"},
      {VtkError(XmlError(ValidationError(validation_error::MissingDataSet{}))).to_string(),
       "XML error: Validation error: MissingDataSet"},
      {VtkError(vtk_error::UnknownFileExtension{"v\"x"}).to_string(), "Unknown file extension: \"v\\\"x\""},
      {VtkError(vtk_error::UnknownFileExtension{""}).to_string(), "Unknown file extension: \"\""},
      {VtkError(vtk_error::UnknownFileExtension{}).to_string(), "Missing file extension"},
      {VtkError(ModelError(model_error::MissingPieceData{})).to_string(), "Load error: Missing piece data"},
      {VtkError(vtk_error::Unknown{}).to_string(), "Unknown error"},
  });
}

TEST(Errors, ParseKindNames) {
  // Names are listed by enumerator value, since the loop casts 0 to 10 to ParseErrorKind.
  // Reordering the enumerators needs the same change here, and adding one needs both a new name
  // and a higher loop bound.
  const char* names[] = {"Mismatch", "Conversion", "OutOfRange", "NoAlternative", "NotFound", "NoDigit",
                         "BadSection", "LineEnd", "Truncated", "BadValue", "ItemSet"};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(VtkError(static_cast<ParseErrorKind>(i)).to_string(), std::string("Parse error: ") + names[i]);
  }
}

TEST(Errors, SourcesAndConversions) {
  const IoError io = IoError::custom(IoErrorKind::Other, "x");
  const VtkError wrapped(io);
  // source() returns a variant of pointers to the wrapped error types. wrapped is a named
  // variable, so the pointer into it stays valid while it is read.
  EXPECT_EQ(*std::get<const IoError*>(wrapped.source()), io);
  // index() is the position among the alternatives of WriteError, so 5 stands for NewLine and
  // changes if they are reordered. The temporary VtkError lives until the full expression ends,
  // long enough for this read.
  EXPECT_EQ(std::get<const WriteError*>(VtkError(WriteError(write_error::NewLine{})).source())->index(), 5u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(VtkError(ParseErrorKind::Mismatch).source()));
  // ModelError and VtkError can wrap each other. The source is the whole inner error, so its
  // display text can be read here although ModelError itself prints the debug form.
  const ModelError skelda = ModelError::from_vtk(VtkError(vtk_error::Unknown{}));
  EXPECT_EQ(std::get<const VtkError*>(skelda.source())->to_string(), "Unknown error");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ModelError(model_error::MissingPieceData{}).source()));
  EXPECT_TRUE(std::holds_alternative<const ValidationError*>(
      XmlError(ValidationError(validation_error::MissingDataSet{})).source()));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(XmlError(xml_error::Unknown{}).source()));
  EXPECT_TRUE(std::holds_alternative<const codec::Lz4DecompressError*>(
      ValidationError(codec::Lz4DecompressError{"x"}).source()));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ValidationError(validation_error::Unsupported{}).source()));

  EXPECT_EQ(VtkError(io).into_io_error(), io);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(WriteError(write_error::FormatError{}).source()));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(
      VtkError(vtk_error::UnknownFileExtension{"x"}).source()));
  // Without an I/O error inside, the result has kind Other and takes the debug name Unknown as its
  // message, not the display text.
  const IoError other = VtkError(vtk_error::Unknown{}).into_io_error();
  EXPECT_EQ(other.kind, IoErrorKind::Other);
  EXPECT_EQ(other.message, "Unknown");
}

// Every alternative that wraps an error gives that very error as its source.
template <class Error, class Inner>
void expect_source_is_member(const Error& e, const Inner& (*member)(const Error&)) {
  // The variant holds a pointer into e. Callers pass a temporary, which outlives the call, so the
  // checks below may use the pointer.
  const ErrorSource source = e.source();
  // std::get would throw on the wrong type, so the alternative is asserted first. ASSERT_TRUE
  // returns from this helper alone, and the later calls in the test still run.
  ASSERT_TRUE(std::holds_alternative<const Inner*>(source)) << common::debug_string(e);
  // Addresses are compared, not values: an equal copy of the inner error would fail here.
  EXPECT_EQ(std::get<const Inner*>(source), &member(e));
}

// Each call names both types because a lambda is not converted to a function pointer during
// template argument deduction. The lambdas capture nothing, which that conversion requires, and
// return a reference, so that the address taken is that of the stored error and not of a copy.
TEST(Errors, EveryWrappingAlternativeIsItsSource) {
  const IoError io = IoError::custom(IoErrorKind::Other, "x");
  const ModelError model(model_error::MissingPieceData{});
  const ValidationError validation(validation_error::MissingDataSet{});
  namespace v = validation_error;
  namespace x = xml_error;
  // ModelError has two alternatives around an IoError, InvalidCast and IO. Both give the same
  // pointer type from source(), so the std::get in the lambda is what tells them apart.
  expect_source_is_member<ModelError, IoError>(
      ModelError(model_error::InvalidCast{io}), [](const ModelError& e) -> const IoError& {
        return std::get<model_error::InvalidCast>(e).error;
      });
  expect_source_is_member<ModelError, IoError>(
      ModelError(io), [](const ModelError& e) -> const IoError& { return std::get<model_error::IO>(e).error; });
  expect_source_is_member<ValidationError, IoError>(
      ValidationError(io), [](const ValidationError& e) -> const IoError& { return std::get<v::IO>(e).error; });
  expect_source_is_member<ValidationError, ModelError>(
      ValidationError(model),
      [](const ValidationError& e) -> const ModelError& { return std::get<v::Model>(e).error; });
  // A failed parse supplies the error: x is not a number, so parse_int gives a ParseIntError and,
  // in the next call, parse_float gives a ParseFloatError.
  expect_source_is_member<ValidationError, common::ParseIntError>(
      ValidationError(common::parse_int<std::uint8_t>("x").error()),
      [](const ValidationError& e) -> const common::ParseIntError& { return std::get<v::ParseInt>(e).error; });
  expect_source_is_member<ValidationError, common::ParseFloatError>(
      ValidationError(common::parse_float<double>("x").error()),
      [](const ValidationError& e) -> const common::ParseFloatError& { return std::get<v::ParseFloat>(e).error; });
  expect_source_is_member<ValidationError, codec::Base64DecodeError>(
      ValidationError(codec::Base64DecodeError(codec::base64_error::InvalidLength{})),
      [](const ValidationError& e) -> const codec::Base64DecodeError& { return std::get<v::Base64Decode>(e).error; });
  expect_source_is_member<ValidationError, xml::DeError>(
      ValidationError(xml::DeError{"d"}),
      [](const ValidationError& e) -> const xml::DeError& { return std::get<v::Deserialize>(e).error; });
  expect_source_is_member<XmlError, xml::SyntaxError>(
      XmlError(xml::SyntaxError{"s"}),
      [](const XmlError& e) -> const xml::SyntaxError& { return std::get<x::XML>(e).error; });
  expect_source_is_member<XmlError, codec::Base64DecodeError>(
      XmlError(codec::Base64DecodeError(codec::base64_error::InvalidLength{})),
      [](const XmlError& e) -> const codec::Base64DecodeError& { return std::get<x::Base64Decode>(e).error; });
  expect_source_is_member<XmlError, ValidationError>(
      XmlError(validation),
      [](const XmlError& e) -> const ValidationError& { return std::get<x::Validation>(e).error; });
  expect_source_is_member<XmlError, ModelError>(
      XmlError(model), [](const XmlError& e) -> const ModelError& { return std::get<x::Model>(e).error; });
  expect_source_is_member<XmlError, IoError>(
      XmlError(io), [](const XmlError& e) -> const IoError& { return std::get<x::IO>(e).error; });
  expect_source_is_member<XmlError, xml::DeError>(
      XmlError(xml::DeError{"d"}),
      [](const XmlError& e) -> const xml::DeError& { return std::get<x::Deserialization>(e).error; });
  expect_source_is_member<VtkError, WriteError>(
      VtkError(WriteError(write_error::NewLine{})),
      [](const VtkError& e) -> const WriteError& { return std::get<vtk_error::Write>(e).error; });
  expect_source_is_member<VtkError, XmlError>(
      VtkError(XmlError(xml_error::Unknown{})),
      [](const VtkError& e) -> const XmlError& { return std::get<vtk_error::XML>(e).error; });
  // ModelError can be wrapped by ValidationError, XmlError and VtkError. The alternative is called
  // Model in the first two and Load in VtkError.
  expect_source_is_member<VtkError, ModelError>(
      VtkError(model), [](const VtkError& e) -> const ModelError& { return std::get<vtk_error::Load>(e).error; });
}

}  // namespace
}  // namespace skelda
