/*
 * Picks a reader from a path's extension and returns the model it makes. The extension is split
 * off first, then mapped to the legacy format or to a storage and data set kind, and only then is
 * the file opened. An XML document must also declare the type that its extension promised, which
 * is checked between parsing the document and converting it into a model. An optional allowance is
 * passed down to limit what a repeated read may decode.
 */
#include "vtk/src/load/import.hpp"

#include "common/src/file.hpp"
#include "common/src/utf8.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/model/to_model.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda {


void debug_fmt(common::DebugOut& o, StorageFormat s) { o.raw(s == StorageFormat::Parallel ? "Parallel" : "Serial"); }

// The value indexes the table, so the names must stay in the order of the enumerators.
void debug_fmt(common::DebugOut& o, DataSetKind k) {
  constexpr std::string_view kNames[] = {"ImageData", "PolyData", "RectilinearGrid", "StructuredGrid",
                                         "UnstructuredGrid"};
  o.raw(kNames[static_cast<std::size_t>(k)]);
}

// The position in either table is the DataSetKind value: "pvtr" is found at 2 and gives Parallel
// with RectilinearGrid. Matching is case-sensitive, so "VTU" gives none.
std::optional<FileType> FileType::from_extension(std::string_view extension) {
  constexpr std::string_view kSerial[] = {"vti", "vtp", "vtr", "vts", "vtu"};
  constexpr std::string_view kParallel[] = {"pvti", "pvtp", "pvtr", "pvts", "pvtu"};
  for (std::size_t k = 0; k < 5; ++k) {
    if (extension == kSerial[k]) return FileType{StorageFormat::Serial, static_cast<DataSetKind>(k)};
    if (extension == kParallel[k]) return FileType{StorageFormat::Parallel, static_cast<DataSetKind>(k)};
  }
  return std::nullopt;
}

FileType FileType::of(xml::DataSetType type) {
  // The five serial types come first, then the parallel ones in the same order.
  const auto n = static_cast<std::size_t>(type);
  // For example, 7 is not below 5, so it is Parallel, and 7 % 5 = 2 is RectilinearGrid.
  return FileType{n < 5 ? StorageFormat::Serial : StorageFormat::Parallel, static_cast<DataSetKind>(n % 5)};
}

std::optional<std::string> path_extension(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  if (ext.empty() || !common::is_utf8(ext)) return std::nullopt;
  // Drops the dot that std::filesystem keeps. For "a." the extension is "." and the result is an
  // empty string, which is not the same as none.
  return ext.substr(1);
}

common::Result<std::optional<FileType>, VtkError> file_format(const std::filesystem::path& path) {
  const auto extension = path_extension(path);
  if (!extension) return common::Err{VtkError(vtk_error::UnknownFileExtension{std::nullopt})};
  if (*extension == "vtk") return std::optional<FileType>{};
  const auto type = FileType::from_extension(*extension);
  if (!type) return common::Err{VtkError(vtk_error::UnknownFileExtension{*extension})};
  return std::optional<FileType>{*type};
}

common::Result<void, VtkError> check_fits(xml::DataSetType type, FileType file_type) {
  if (FileType::of(type) != file_type) return common::Err{XmlError(xml_error::TypeExtensionMismatch{})};
  return common::Ok;
}

common::Result<Vtk, VtkError> import_file(const std::filesystem::path& path, ValueAllowance* allowance) {
  const std::optional<FileType> file_type = SKELDA_TRY(file_format(path));
  if (!file_type) {
    const std::vector<std::uint8_t> bytes = SKELDA_TRY(common::read_file(path.string()));
    // Charged before parsing, so a refused file costs its read but no decoded model.
    if (allowance && !allowance->take(bytes.size())) return common::Err{ModelError(model_error::FailedToLoadPieceData{})};
    auto parsed = parser::parse_legacy(bytes);
    if (!parsed.is_done()) return common::Err{parser::to_vtk_error(parsed.failure())};
    return std::move(parsed).done().value;
  }
  auto bytes = common::read_file(path.string());
  if (!bytes) return common::Err{XmlError(std::move(bytes).error())};
  auto file = xml::read_vtk_file(bytes.value(), xml::ReadContents::Borrowed);
  if (!file) return common::Err{XmlError(std::move(file).error())};
  // Checked before into_vtk, which is where the allowance is drawn on, so a document of the wrong
  // type fails without spending any of it. `bytes` stays in scope until the return because the
  // document was read as Borrowed.
  SKELDA_TRY(check_fits(file->data_set_type, *file_type));
  Vtk vtk = SKELDA_TRY(xml::into_vtk(std::move(file).value(), allowance));
  // Relative piece paths in this model are later resolved against the directory of this path.
  vtk.file_path = path.string();
  return vtk;
}

}  // namespace skelda
