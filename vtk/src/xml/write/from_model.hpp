#pragma once
// The conversion of the model (`Vtk`) into a whole XML VTK document (`VTKFile`), and the
// writing of a document into memory built on it.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/src/result.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/model/data_set_type.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"
#include "vtk/src/xml/write/serializer.hpp"

namespace skelda::xml {

// The records of `vtk` (consumed) as a serial document of inline binary arrays with 8-byte
// size headers in the model's byte order, compressed with `compressor` at `level`. Every piece
// is first loaded (pieces in other files are read, relative to the model's file path); one
// that cannot be loaded fails with XmlError::Model.
//
// Fails with XmlError::Validation for what the document cannot hold: TooManyElements for a
// count beyond its attribute's range (4,294,967,295 points or cells, or an extent beyond the
// 32-bit signed range), InvalidDataFormat for a cell list that does not convert, cell types
// that differ in number from the cells, and a piece that has cells but no points,
// DecreasingOffsets, DataArraySizeMismatch when the last end offset is not the length of the
// connectivity, and IO for an array too large for one LZ4 block.
common::Result<VTKFile, XmlError> from_vtk(Vtk vtk, Compressor compressor, std::uint32_t level);
// from_vtk without compression.
common::Result<VTKFile, XmlError> from_vtk_uncompressed(Vtk vtk);

// A document made for writing: the records of from_vtk_uncompressed, whose arrays hold their
// values as binary items for the writer to encode straight into the text (a count-prefixed
// cell list whole, its connectivity made as it is written), the Base64 length of them all, and
// at least the bytes of the text around them.
struct WritableFile {
  VTKFile file;
  std::size_t base64_chars = 0;
  std::size_t text_bytes = 0;
};
common::Result<WritableFile, XmlError> writable_file(Vtk vtk);
// Appends the document of `file` (consumed) to `out`, into room made for all of it at once,
// each array's values freed as its text is written: at its largest, the memory holds the
// document and the values not yet written.
Written serialize(WritableFile&& file, std::vector<std::uint8_t>& out);

// `vtk` (consumed) as an uncompressed XML document, the bytes of from_vtk_uncompressed and
// serialize.
common::Result<std::vector<std::uint8_t>, VtkError> write_xml_bytes(Vtk vtk);

}  // namespace skelda::xml
