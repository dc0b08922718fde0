#pragma once
// Writing files by their extension.

#include <filesystem>

#include "common/src/result.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/vtk.hpp"

namespace skelda {

// Writes `vtk` (consumed) by the extension of `path`: a binary legacy file for "vtk", an XML
// document of inline binary arrays for the serial XML extensions that fit its data set. The
// whole file is written at once: a failure leaves no file, or the old one, under `path`.
common::Result<void, VtkError> export_file(Vtk vtk, const std::filesystem::path& path);

}  // namespace skelda
