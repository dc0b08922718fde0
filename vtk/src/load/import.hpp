#pragma once
// Reading files by their extension, and which format an extension names.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/src/debug.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/value_allowance.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda {

enum class StorageFormat : std::uint8_t { Parallel = 0, Serial = 1 };
enum class DataSetKind : std::uint8_t { ImageData = 0, PolyData = 1, RectilinearGrid = 2, StructuredGrid = 3, UnstructuredGrid = 4 };

void debug_fmt(common::DebugOut& o, StorageFormat s);
void debug_fmt(common::DebugOut& o, DataSetKind k);

// What an XML file extension stands for.
struct FileType {
  StorageFormat storage = StorageFormat::Serial;
  DataSetKind data = DataSetKind::UnstructuredGrid;

  // "vti", "vtp", "vtr", "vts", "vtu" (serial) and "pvti" ... "pvtu" (parallel), exactly;
  // none for any other text. The legacy "vtk" is not one.
  static std::optional<FileType> from_extension(std::string_view extension);
  // The file type of a document's data-set type.
  static FileType of(xml::DataSetType type);

  bool operator==(const FileType&) const = default;
  SKELDA_DEBUG_RECORD(FileType, storage, data)
};

// The extension of a path's last component: the text after its last ".", empty when it ends
// with "."; none when it has no "." or only a leading one, or is not UTF-8.
std::optional<std::string> path_extension(const std::filesystem::path& path);

// The format a path's extension names: the legacy format (none) for "vtk", else the XML file
// type of FileType. Fails with UnknownFileExtension, naming the extension, for any other.
common::Result<std::optional<FileType>, VtkError> file_format(const std::filesystem::path& path);

// Fails with TypeExtensionMismatch when a document of `type` does not fit `file_type`.
common::Result<void, VtkError> check_fits(xml::DataSetType type, FileType file_type);

struct Vtk;

// Reads a file by its extension: "vtk" with the legacy parser, the serial and parallel XML
// extensions of FileType with the XML reader, whose type must fit the extension. An XML model's
// file_path is `path`; a legacy model has none. The values it decodes are drawn on `allowance`
// when there is one (a file that a load opens again): every XML array by the bytes of its
// values before it is decoded, a legacy file by its bytes before it is parsed. Once the
// allowance is spent the read fails with FailedToLoadPieceData.
common::Result<Vtk, VtkError> import_file(const std::filesystem::path& path, ValueAllowance* allowance = nullptr);

}  // namespace skelda
