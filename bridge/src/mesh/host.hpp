#pragma once
// The geometry bridge, its host side: what the plug-in calls to move meshes into and out of the
// host's geometry (GU_Detail), on the handles of the mesh side (bridge/src/lib/bridge.hpp), which
// calls nothing of this side.
//
// Load: the add functions read the mesh through the handle's queries and iterators (freeing
// the arrays of a mesh given away once read), keep no reference to it and let no exception out:
// what they leave out on purpose (a topology that fails its checks) is named in a warning line;
// an add stopped part-way takes back what it added and returns its failure (AddResult).
//
// Save: a build reads the detail, makes the mesh with make_* and adds its attributes with the
// handle's adders; what stops it is its failure (BuildResult).

#include <exception>
#include <functional>
#include <string>

#include "bridge/src/lib/bridge.hpp"
#include "common/src/result.hpp"

class GU_Detail;

namespace bridge::host {

// An add that something stopped part-way (an exception, such as an allocation that failed): its
// failure text, "The mesh was not fully added to the detail: std::bad_alloc"; what the add had
// made (elements and attributes) is gone from the detail again.
using AddResult = common::Result<void, std::string>;

AddResult add_pointcloud(GU_Detail& detail, const PointCloud& mesh);
AddResult add_polymesh(GU_Detail& detail, const PolyMesh& mesh);
AddResult add_polymesh(GU_Detail& detail, PolyMesh&& mesh);
AddResult add_tetmesh(GU_Detail& detail, const TetMesh& mesh);
AddResult add_unstructured_mesh(GU_Detail& detail, const UnstructuredMesh& mesh);
AddResult add_unstructured_mesh(GU_Detail& detail, UnstructuredMesh&& mesh);

// Lends the variant's mesh to the add function of its kind; nothing, and success, for no mesh.
AddResult add_to_detail(GU_Detail& detail, const MeshVariant& mesh);
// The same, giving the mesh away: the add frees what it no longer needs once the host holds it:
// an unstructured or polygon mesh's positions once the points are added, its vertex indices once
// their point numbers are made.
AddResult give_to_detail(GU_Detail& detail, MeshVariant mesh);

// Overwrites the positions of the detail's first points with the cloud's, then writes the
// cloud's numeric vertex attributes onto them.
void update_points(GU_Detail& detail, const PointCloud& mesh);

// A failed build: the message of what stopped it.
struct BuildError {
  std::string message;
  bool operator==(const BuildError&) const = default;
  const std::string& to_string() const { return message; }
};

template <class Handle>
using BuildResult = common::Result<Handle, BuildError>;

// A mesh of the kind built from the detail, or what stopped the build ("No polygons found").
BuildResult<PointCloud> build_pointcloud(const GU_Detail& detail);
BuildResult<PolyMesh> build_polymesh(const GU_Detail& detail);
BuildResult<TetMesh> build_tetmesh(const GU_Detail& detail);
BuildResult<UnstructuredMesh> build_unstructured_mesh(const GU_Detail& detail);

// A mesh built from a detail whose attributes are still to come: add_attributes(mesh) adds them
// as the build of the mesh whole does, and throws what would have stopped that build. The
// detail must outlive it, unchanged. For a save that converts the mesh's cells first, so that
// their indices are given back before the attributes are made.
template <class Handle>
struct LateAttributes {
  Handle mesh;
  std::function<void(Handle&)> add_attributes;
};
BuildResult<LateAttributes<UnstructuredMesh>> build_unstructured_mesh_cells(const GU_Detail& detail);

// The failure of a build that `error` stopped: what() of a std::exception up to its first NUL,
// with U+FFFD for each part that is not UTF-8 (common::lossy_utf8); "Unknown error" for anything
// else.
BuildError build_error(const std::exception_ptr& error);

}  // namespace bridge::host
