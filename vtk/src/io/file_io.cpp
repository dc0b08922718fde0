/*
 * Reads and writes whole data files, choosing the format by the path's extension: "vtk" goes
 * through the legacy parser and writer, the ten XML extensions through the XML document layer. For
 * XML, the extension is turned into a FileType that must equal the one derived from the document
 * or model, and a mismatch stops the work before the conversion. Exports build the complete output
 * in memory first, so a model that cannot be serialized leaves the target file untouched.
 */
#include "skelda/io/file_io.hpp"

#include "common/file.hpp"
#include "common/utf8.hpp"
#include "skelda/model/vtk.hpp"
#include "skelda/parser/legacy.hpp"
#include "skelda/writer/legacy.hpp"
#include "skelda/xml/from_model.hpp"
#include "skelda/xml/read.hpp"
#include "skelda/xml/to_model.hpp"
#include "skelda/xml/write.hpp"

namespace skelda {

namespace {

using common::Err;

constexpr std::string_view kLegacyExtension = "vtk";

VtkError unknown_extension(std::optional<std::string> extension) {
  return vtk_error::UnknownFileExtension{std::move(extension)};
}

// The file type of an XML extension, or the error for an extension that names no format.
common::Result<FileType, VtkError> xml_file_type(const std::string& extension) {
  const auto type = FileType::from_extension(extension);
  if (!type) return Err{unknown_extension(extension)};
  return *type;
}

// Storage format and kind must both agree, so a serial document under a "pvtu" name fails just as
// poly data under "vtu" does.
common::Result<void, VtkError> check_fits(xml::DataSetType type, FileType file_type) {
  if (FileType::of(type) != file_type) return Err{XmlError(xml_error::TypeExtensionMismatch{})};
  return common::Ok;
}

}  // namespace

void debug_fmt(common::DebugOut& o, StorageFormat s) { o.raw(s == StorageFormat::Parallel ? "Parallel" : "Serial"); }

void debug_fmt(common::DebugOut& o, DataSetKind k) {
  // Indexed by the enum's value, so the names must stand in the order of DataSetKind.
  constexpr std::string_view kNames[] = {"ImageData", "PolyData", "RectilinearGrid", "StructuredGrid",
                                         "UnstructuredGrid"};
  o.raw(kNames[static_cast<std::size_t>(k)]);
}

std::optional<FileType> FileType::from_extension(std::string_view extension) {
  constexpr std::string_view kSerial[] = {"vti", "vtp", "vtr", "vts", "vtu"};
  constexpr std::string_view kParallel[] = {"pvti", "pvtp", "pvtr", "pvts", "pvtu"};
  // The index of the match becomes the DataSetKind, so both lists must keep that enum's order:
  // "vtr" and "pvtr" stand at 2, which is RectilinearGrid. The comparison is exact, so "VTU" names
  // no type.
  for (std::size_t k = 0; k < 5; ++k) {
    if (extension == kSerial[k]) return FileType{StorageFormat::Serial, static_cast<DataSetKind>(k)};
    if (extension == kParallel[k]) return FileType{StorageFormat::Parallel, static_cast<DataSetKind>(k)};
  }
  return std::nullopt;
}

FileType FileType::of(xml::DataSetType type) {
  // The five serial types come first, then the parallel ones in the same order.
  const auto n = static_cast<std::size_t>(type);
  // For example, 7 is past the serial types and gives Parallel with kind 7 % 5 = 2,
  // RectilinearGrid.
  return FileType{n < 5 ? StorageFormat::Serial : StorageFormat::Parallel, static_cast<DataSetKind>(n % 5)};
}

std::optional<std::string> path_extension(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  // A name such as ".vtk" counts as all stem and has no extension. A name ending in a dot has the
  // extension ".", which passes here and comes out as an empty string.
  if (ext.empty() || !common::is_utf8(ext)) return std::nullopt;
  return ext.substr(1);
}

common::Result<Vtk, VtkError> Vtk::import_file(const std::filesystem::path& path) { return skelda::import_file(path, nullptr); }

common::Result<Vtk, VtkError> import_file(const std::filesystem::path& path, ValueAllowance* allowance) {
  const auto extension = path_extension(path);
  if (!extension) return Err{unknown_extension(std::nullopt)};
  if (*extension == kLegacyExtension) {
    const std::vector<std::uint8_t> bytes = TRY(common::read_file(path.string()));
    // The whole file size is charged before parsing, so a file over the allowance costs no parse.
    // A null allowance means no charge.
    if (allowance && !allowance->take(bytes.size())) return Err{ModelError(model_error::FailedToLoadPieceData{})};
    auto parsed = parser::parse_legacy(bytes);
    if (!parsed.is_done()) return Err{parser::to_vtk_error(parsed.failure())};
    return std::move(parsed).done().value;
  }
  const FileType file_type = TRY(xml_file_type(*extension));
  auto bytes = common::read_file(path.string());
  // Read errors are wrapped in XmlError on this branch, while the legacy branch passes them on
  // unwrapped, so the same missing file reports differently by extension.
  if (!bytes) return Err{XmlError(std::move(bytes).error())};
  // The document is read in Borrowed mode, so `bytes` has to stay alive and unchanged until
  // into_vtk has consumed the document.
  auto file = xml::read_vtk_file(bytes.value(), xml::ReadContents::Borrowed);
  if (!file) return Err{XmlError(std::move(file).error())};
  TRY(check_fits(file->data_set_type, file_type));
  Vtk vtk = TRY(xml::into_vtk(std::move(file).value(), allowance));
  vtk.file_path = path.string();
  return vtk;
}

common::Result<void, VtkError> Vtk::export_file(Vtk vtk, const std::filesystem::path& path) {
  const auto extension = path_extension(path);
  if (!extension) return Err{unknown_extension(std::nullopt)};
  if (*extension == kLegacyExtension) {
    // Binary legacy files are big-endian, whatever file the model came from.
    std::vector<std::uint8_t> out;
    // Set on the by-value copy, so the caller's own model keeps its byte order.
    vtk.byte_order = ByteOrder::BigEndian;
    TRY(writer::write_legacy(out, std::move(vtk)));
    TRY(common::write_file(path.string(), out));
    return common::Ok;
  }
  const FileType file_type = TRY(xml_file_type(*extension));
  // Before the document is built: a model that does not fit the extension costs nothing.
  TRY(check_fits(xml::serial_data_set_type(vtk.data), file_type));
  std::vector<std::uint8_t> out;
  {
    // The records are let go before the file is written.
    xml::WritableFile file = TRY(xml::writable_file(std::move(vtk)));
    auto written = xml::serialize(std::move(file), out);
    if (!written) return Err{XmlError(std::move(written).error())};
  }
  auto saved = common::write_file(path.string(), out);
  if (!saved) return Err{XmlError(std::move(saved).error())};
  return common::Ok;
}

}  // namespace skelda
