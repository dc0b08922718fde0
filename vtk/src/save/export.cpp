#include "vtk/src/save/export.hpp"

#include <optional>
#include <vector>

#include "common/src/file.hpp"
#include "vtk/src/legacy/write/writer.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/xml/model/data_set_type.hpp"
#include "vtk/src/xml/write/from_model.hpp"
#include "vtk/src/xml/write/records.hpp"

namespace skelda {

common::Result<void, VtkError> export_file(Vtk vtk, const std::filesystem::path& path) {
  const std::optional<FileType> file_type = SKELDA_TRY(file_format(path));
  if (!file_type) {
    // Binary legacy files are big-endian, whatever file the model came from.
    std::vector<std::uint8_t> out;
    vtk.byte_order = ByteOrder::BigEndian;
    SKELDA_TRY(writer::write_legacy(out, std::move(vtk)));
    SKELDA_TRY(common::write_file(path.string(), out));
    return common::Ok;
  }
  // Before the document is built: a model that does not fit the extension costs nothing.
  SKELDA_TRY(check_fits(xml::serial_data_set_type(vtk.data), *file_type));
  std::vector<std::uint8_t> out;
  {
    // The records are let go before the file is written.
    xml::WritableFile file = SKELDA_TRY(xml::writable_file(std::move(vtk)));
    auto written = xml::serialize(std::move(file), out);
    if (!written) return common::Err{XmlError(std::move(written).error())};
  }
  auto saved = common::write_file(path.string(), out);
  if (!saved) return common::Err{XmlError(std::move(saved).error())};
  return common::Ok;
}

}  // namespace skelda
