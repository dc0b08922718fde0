#pragma once
// The description of a VTK model as one JSON object, in the form the reference corpus's
// expected files use: data-set type, points, cells in VTK's order, and the point, cell and
// field arrays with their values.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "common/src/result.hpp"
#include "vtk/src/model/vtk.hpp"

namespace vtkmodel {

// Where the model came from: image data is vtkStructuredPoints in legacy files and
// vtkImageData in XML files.
enum class SourceFormat : std::uint8_t { Legacy, Xml };

struct DescribeError {
  std::string message;
  std::string to_string() const { return message; }
};

// Writes the description of `vtk` to `out`. Data sets are described from their one inline
// piece (structured sets from the data set's extent); a model with more pieces, or whose piece
// lives in another file, is refused, as are cell lists that do not add up, structured sets
// with more implicit points or cells than kMaxImplicitElements, and structured sets whose piece
// does not fit their extent (model::fits_extent).
common::Result<void, DescribeError> describe(const skelda::Vtk& vtk, SourceFormat format, std::ostream& out);

inline constexpr std::uint64_t kMaxImplicitElements = std::uint64_t{1} << 27;

// The refusal of a structured set whose one piece does not fit its extent, for every command.
inline constexpr std::string_view kPieceDoesNotFit =
    "the structured data set's points, coordinates or arrays do not fit its extent";

}  // namespace vtkmodel
