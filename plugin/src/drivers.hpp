#pragma once
// The load and save drivers: what the translators call to turn a file's bytes into geometry in
// a detail, and a detail into a file's bytes.
//
// A load parses the bytes (legacy for load_vtk, XML for load_vtu and load_vtp, whose arrays
// other than the cells wait: skelda::xml::parse_xml_cells_first), finds the first mesh kind of
// the load order by a look at the cells (polvane::io::LoadPlan; a poly-data load starts at the
// polygon mesh), decodes the arrays that kind keeps, frees the bytes, converts the model into
// that kind alone and adds the mesh to the detail. Bytes that do
// not parse fail with the reader's error text; a model that yields no mesh adds nothing and
// succeeds, unless pieces it names were left out and nothing loads without them, or it would
// open more piece files than a load may: that fails with the load order's error text. An add
// to the detail that something stops part-way (memory running out) fails with its text, and
// the detail keeps nothing of it. The readers' and conversions' warnings go to the warning
// sink. When the bytes come from a file whose path is known, the pieces a parallel file names
// are found beside it; otherwise relative to the working folder.
//
// A save builds a mesh of its kind from the detail, converts it to a model and writes the
// model as one block of bytes: legacy binary (".vtk" drivers), or XML with inline Base64
// arrays (".vtu" and ".vtp" drivers). The conversion takes the mesh apart and the writer the
// model, each array freed once converted or written, and the block's room is made once: past
// the mesh, a save holds at its largest about the block and what is not yet written into it. A detail without primitives of the kind ("No primitivies
// found", "No polygons found", "No tetrahedra found") and a mesh the conversion refuses fail
// with that text. A writer that fails on a model the conversion made is a broken invariant:
// it throws common::InternalError("Failed to write Vtk data to byte buffer: <error>"), which the
// translators take as the driver's failure.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/src/result.hpp"
#include "mesh/src/io/vtk/mesh_to_vtk.hpp"

class GU_Detail;

namespace plugin {

using ByteView = std::span<const std::uint8_t>;
using ByteBlock = std::vector<std::uint8_t>;

// What stopped the load, as text: the reader's error ("Parse error: NoAlternative"), the load
// order's, or the add's.
using LoadResult = common::Result<void, std::string>;
// The file, or why the detail has no file of the driver's kind.
using SaveResult = common::Result<ByteBlock, std::string>;

// Called by a load once it reads the bytes no more (the model holds the values), so that their
// holder can free them before the mesh is made and added; may be empty.
using BytesRead = std::function<void()>;

// `file_path`: the path of the file the bytes were read from, when known.
using LoadDriver = LoadResult (*)(GU_Detail&, ByteView, const std::optional<std::string>& file_path,
                                  const BytesRead& bytes_read);
LoadResult load_vtk(GU_Detail& detail, ByteView bytes, const std::optional<std::string>& file_path,
                    const BytesRead& bytes_read = {});
LoadResult load_vtu(GU_Detail& detail, ByteView bytes, const std::optional<std::string>& file_path,
                    const BytesRead& bytes_read = {});
LoadResult load_vtp(GU_Detail& detail, ByteView bytes, const std::optional<std::string>& file_path,
                    const BytesRead& bytes_read = {});

// Each builds the mesh kind it is named after: an unstructured mesh of the detail's triangles
// and tetrahedra (written as an unstructured grid), a polygon mesh of its polygons (poly data,
// or for ".vtu" an unstructured grid of polygon, line and vertex cells), a tetrahedral mesh
// (an unstructured grid), or a point cloud of all its points (poly data of one vertex cell
// naming every point, or for ".vtu" an unstructured grid of one vertex cell per point).
SaveResult save_unstructured_mesh_vtk(const GU_Detail& detail);
SaveResult save_polymesh_vtk(const GU_Detail& detail);
SaveResult save_tetmesh_vtk(const GU_Detail& detail);
SaveResult save_pointcloud_vtk(const GU_Detail& detail);
SaveResult save_unstructured_mesh_vtu(const GU_Detail& detail);
SaveResult save_polymesh_vtu(const GU_Detail& detail);
SaveResult save_tetmesh_vtu(const GU_Detail& detail);
SaveResult save_pointcloud_vtu(const GU_Detail& detail);
SaveResult save_polymesh_vtp(const GU_Detail& detail);
SaveResult save_pointcloud_vtp(const GU_Detail& detail);

// The last steps of every save: the converted model written as one block, or the conversion's
// failure as text ("Cannot convert the mesh to VTK: ..."). Throws the internal error above when
// the writer fails.
enum class FileKind : bool { Legacy, Xml };
SaveResult file_of(polvane::io::VtkResult converted, FileKind kind);

}  // namespace plugin
