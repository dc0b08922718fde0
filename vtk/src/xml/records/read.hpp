#pragma once
// Reading an XML VTK document into its records.

#include <cstdint>
#include <span>

#include "common/src/result.hpp"
#include "vtk/src/model/xml_errors.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml {

// Reads the whole content of a ".vtu", ".vtp", ".pvtu", ".pvtp" (or other XML VTK) file:
// the first start tag of any name is the root, read with `VTKFile::deserialize` through its
// end tag; what comes before it is dropped unless it is markup that is not well formed, and
// nothing after it is read. Every failure is the one error met first; `XmlError` is
// constructible from it (XmlError::Deserialization).
//
// The root's "type" is read as written and not compared with the data-set element; that and
// every other check across fields is for the conversion to the model.
//
// With `ReadContents::Borrowed`, the texts of arrays without references and the appended
// bytes are views of `bytes`, which must outlive the record; else the record owns them all.
common::Result<VTKFile, DeError> read_vtk_file(std::span<const std::uint8_t> bytes,
                                               ReadContents contents = ReadContents::Copied);

}  // namespace skelda::xml
