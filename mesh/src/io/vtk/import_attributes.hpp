#pragma once
// The import of a VTK piece's attribute lists into one location of the mesh made from it.
//
// Every data array and every array of a field whose kind and component count name an element
// type (import_shape) is imported with import_vtk_array under the array's own name, its value
// type taken from its buffer (Bit as u8). An array that names no element type is passed over
// (a load names it when it loads the pieces: piece_arrays.hpp); one whose import fails costs
// one warning line on standard error, and the walk goes on. Fields with a reserved name
// (special_attribute_names) are not imported but handed back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/src/result.hpp"
#include "mesh/src/io/vtk/import_array.hpp"
#include "mesh/src/mesh/index.hpp"
#include "mesh/src/mesh/mesh_io_error.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "vtk/src/model/vtk.hpp"

namespace polvane::io {

// The warning prefixes, each followed by the error's display text and a newline.
inline constexpr std::string_view kAttributeWarning = "WARNING: Attribute transfer error: ";
inline constexpr std::string_view kFieldAttributeWarning = "WARNING: Field attribute transfer error: ";
// Followed by the array's name, "\": ", the error's display text and a newline.
inline constexpr std::string_view kFaceVertexWarning = "WARNING: Face Vertex Attribute transfer error for \"";

// The shape a data array imports as: Scalars and TCoords with 1 to 4 components as that many,
// Vectors and Normals as 3, Tensors as a tensor, Generic with 1 to 16 as that many; none for
// ColorScalars, LookupTable and other counts.
std::optional<ElementShape> import_shape(const skelda::ElementKind& kind);
// The shape an array of a field that is not reserved imports as: 1 to 16 components.
std::optional<ElementShape> field_array_import_shape(std::uint32_t components);
// The shape an array of the reserved face-vertex field imports as: 1 to 4 components.
std::optional<ElementShape> face_vertex_import_shape(std::uint32_t components);
// Why each of the three gives no shape, for a warning line: "scalars take 1 to 4 components,
// not 5", "colour scalars make no mesh attribute". Empty for a kind that always has a shape.
std::string why_no_import_shape(const skelda::ElementKind& kind);
std::string why_no_field_array_shape(std::uint32_t components);
std::string why_no_face_vertex_shape(std::uint32_t components);

// Whether a field of this name is reserved (special_attribute_names).
bool is_reserved_field(std::string_view name);

// Whether every array of `attributes` that imports holds exactly `n` whole elements: reading
// them in order is then reading them through the list 0, 1, ..., n - 1.
bool reads_in_order(const std::vector<skelda::model::Attribute>& attributes, std::uint64_t n);

// Imports `attributes` (point data for the vertex location, cell data for the face and cell
// locations; every array is read through `source_cell_indices` when it is given) into location Loc of
// `mesh`, in list order, and returns the reserved fields, in order and unchanged. Members:
// VertexIndex of Mesh, PolyMesh and PointCloud; FaceIndex of PolyMesh; CellIndex of Mesh.
template <class Loc, class M>
std::vector<skelda::model::Attribute> import_vtk_attributes(std::vector<skelda::model::Attribute> attributes,
                                                            M& mesh, IndexList source_cell_indices = std::nullopt);

extern template std::vector<skelda::model::Attribute> import_vtk_attributes<VertexIndex, Mesh>(
    std::vector<skelda::model::Attribute>, Mesh&, IndexList);
extern template std::vector<skelda::model::Attribute> import_vtk_attributes<CellIndex, Mesh>(
    std::vector<skelda::model::Attribute>, Mesh&, IndexList);
extern template std::vector<skelda::model::Attribute> import_vtk_attributes<VertexIndex, PolyMesh>(
    std::vector<skelda::model::Attribute>, PolyMesh&, IndexList);
extern template std::vector<skelda::model::Attribute> import_vtk_attributes<FaceIndex, PolyMesh>(
    std::vector<skelda::model::Attribute>, PolyMesh&, IndexList);
extern template std::vector<skelda::model::Attribute> import_vtk_attributes<VertexIndex, PointCloud>(
    std::vector<skelda::model::Attribute>, PointCloud&, IndexList);

// Imports every array of 1 to 4 components of the fields named "face_vertex_attributes" in
// `reserved` (what the face import handed back; other arrays are passed over, as
// import_vtk_attributes passes over arrays without a shape) as a face-vertex attribute of
// `mesh`, reading tuple face_vertex_sources[k] for corner k. A refused array costs one warning
// line (kFaceVertexWarning).
void import_face_vertex_field(std::vector<skelda::model::Attribute> reserved, PolyMesh& mesh,
                              std::span<const std::uint64_t> face_vertex_sources);
// Some field of `cell_data` is one that import_face_vertex_field reads (the face import hands
// it back): its face-vertex sources are needed.
bool has_face_vertex_field(const std::vector<skelda::model::Attribute>& cell_data);

}  // namespace polvane::io
