#pragma once
// Reading a file for the describe command: any file import_file reads, with the pieces of
// a data set (those of a parallel file loaded from their files first) appended into one, as
// the reference library's parallel readers give them.

#include <string>

#include "common/src/result.hpp"
#include "describe.hpp"
#include "vtk/src/model/vtk.hpp"

namespace vtkmodel {

struct ReadModel {
  skelda::Vtk vtk;
  SourceFormat format = SourceFormat::Xml;
};

// The model of `path`, read by its extension; a legacy ".vtk" file is described as legacy,
// every other one as XML. Its pieces are loaded and appended (append_pieces).
common::Result<ReadModel, DescribeError> read_for_describe(const std::string& path);

// `vtk` (consumed) with every piece kept in another file loaded, and the pieces of an
// unstructured grid or poly data set appended into one inline piece: points concatenated,
// each piece's point indices offset by the points before it, point and cell arrays
// concatenated. Unstructured cells come piece after piece; poly-data cells section by section
// (the verts of every piece, then the lines, polys and strips) with their cell data in the
// same order. Fails when the pieces hold points or arrays of different types, names or
// component counts, or when a structured data set has more than one piece.
common::Result<skelda::Vtk, DescribeError> append_pieces(skelda::Vtk vtk);

}  // namespace vtkmodel
