// Adding a mesh to a detail, for a load: its points in one block, its primitives with one
// block build per polygon run list or clump, then one attribute pass per location. A topology
// that fails its checks costs the primitives and their attributes, with a warning line, and
// keeps the points; an add that something stops part-way takes back all it added and reports
// why.

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <limits>
#include <span>
#include <vector>

#include <fmt/format.h>

#include <GA/GA_Range.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>
#include <GU/GU_Detail.h>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/attributes.hpp"
#include "bridge/src/mesh/call_layer.hpp"
#include "bridge/src/mesh/elements.hpp"
#include "bridge/src/mesh/host.hpp"
#include "bridge/src/mesh/positions.hpp"
#include "bridge/src/mesh/topology.hpp"
#include "common/src/stages.hpp"
#include "common/src/warning.hpp"

namespace bridge::host {

namespace {

constexpr std::string_view kAddFailed = "The mesh was not fully added to the detail";

// What a detail held before an add: the offsets in use and the names of its public attributes,
// so that a failed add can take back what it made.
class Before {
 public:
  explicit Before(const GU_Detail& detail)
      : points_(detail.getNumPointOffsets()),
        vertices_(detail.getNumVertexOffsets()),
        primitives_(detail.getNumPrimitiveOffsets()) {
    for (const GA_AttributeOwner owner : kOwners) {
      for (auto it = detail.getAttributeDict(owner).begin(GA_SCOPE_PUBLIC); !it.atEnd(); ++it) {
        names_[owner].insert(it.attrib()->getName().toStdString());
      }
    }
  }

  // Deletes the primitives, vertices and points the add made, then the attributes it created.
  void restore(GU_Detail& detail) const {
    detail.destroyPrimitiveOffsets(GA_Range(detail.getPrimitiveMap(), primitives_, detail.getNumPrimitiveOffsets()));
    std::vector<GA_Offset> vertices;
    for (const GA_Offset vertex : GA_Range(detail.getVertexMap(), vertices_, detail.getNumVertexOffsets())) {
      vertices.push_back(vertex);
    }
    for (const GA_Offset vertex : vertices) detail.destroyVertexOffset(vertex);
    detail.destroyPointOffsets(GA_Range(detail.getPointMap(), points_, detail.getNumPointOffsets()));
    for (const GA_AttributeOwner owner : kOwners) {
      std::vector<std::string> made;
      for (auto it = detail.getAttributeDict(owner).begin(GA_SCOPE_PUBLIC); !it.atEnd(); ++it) {
        const std::string name = it.attrib()->getName().toStdString();
        if (!names_[owner].contains(name)) made.push_back(name);
      }
      for (const std::string& name : made) detail.destroyAttribute(owner, GA_SCOPE_PUBLIC, name.c_str());
    }
  }

 private:
  static constexpr GA_AttributeOwner kOwners[] = {GA_ATTRIB_VERTEX, GA_ATTRIB_POINT, GA_ATTRIB_PRIMITIVE};

  GA_Offset points_;
  GA_Offset vertices_;
  GA_Offset primitives_;
  std::array<std::set<std::string>, GA_ATTRIB_OWNER_N> names_;
};

// Runs an add. What it throws stops it: all it added is taken back, and the failure is its
// text.
template <class Body>
AddResult run_add(GU_Detail& detail, Body&& body) noexcept {
  std::optional<Before> before;
  try {
    before.emplace(detail);
    body();
    return common::Ok;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    try {
      if (before) before->restore(detail);
      return common::Err{fmt::format("{}: {}", kAddFailed, exception_message(error))};
    } catch (...) {
      // Nothing is left to take back or tell with.
      return common::Err{std::string()};
    }
  }
}

template <class Handle>
void add_location(GU_Detail& detail, const ElementRuns& elements, const Handle& mesh, AttribLocation location,
                  GA_AttributeOwner owner) {
  add_attributes(detail, elements, mesh.attrib_iter(location), owner);
}

// The points, primitives and vertices a load added, for their attributes.
struct Added {
  ElementRuns points;
  ElementRuns primitives;
  ElementRuns vertices;
};

Added added(const GU_Detail& detail, GA_Offset first_point, GA_Size points, GA_Offset first_primitive) {
  const GA_Size primitives = detail.getNumPrimitiveOffsets() - first_primitive;
  return {ElementRuns(first_point, points), ElementRuns(first_primitive, primitives),
          vertex_runs(detail, first_primitive, primitives)};
}

void warn_left_out(const TopologyFault& fault) {
  common::warn(fmt::format("WARNING: The mesh's primitives and their attributes are left out: {}", fault.message));
}

// The primitives of a topology and the attributes of what the add made, once the points from
// `first_point` on are added: `build(*topology)` makes the primitives when the topology passed
// its checks, else the warning line says why they are left out; then the attributes of the
// primitives (at `primitive_at`) and their vertices (at `vertex_at`), only with the primitives,
// and those of the points.
template <class Handle, class Topology, class Build>
void add_primitives(GU_Detail& detail, const Handle& mesh, const Topology& topology, GA_Offset first_point,
                    std::size_t npoints, AttribLocation primitive_at, AttribLocation vertex_at, Build&& build) {
  const GA_Offset first_primitive = detail.getNumPrimitiveOffsets();
  if (topology.ok()) {
    build(*topology);
  } else {
    warn_left_out(topology.error());
  }
  const Added made = added(detail, first_point, GA_Size(npoints), first_primitive);
  if (topology.ok()) {
    add_location(detail, made.primitives, mesh, primitive_at, GA_ATTRIB_PRIMITIVE);
    add_location(detail, made.vertices, mesh, vertex_at, GA_ATTRIB_VERTEX);
  }
  add_location(detail, made.points, mesh, AttribLocation::VERTEX, GA_ATTRIB_POINT);
}

}  // namespace

AddResult add_pointcloud(GU_Detail& detail, const PointCloud& mesh) {
  return run_add(detail, [&] {
    const common::StageScope stage(common::Stage::HostGeometry);
    const auto positions = mesh.point_positions();
    const GA_Offset first_point = add_points(detail, positions);
    add_location(detail, ElementRuns(first_point, GA_Size(positions.size())), mesh, AttribLocation::VERTEX,
                 GA_ATTRIB_POINT);
  });
}

namespace {

// The add of a polygon mesh; with `owned` (the mesh itself, given away) its positions are freed
// once the points are added and its polygon lists once their point numbers are made.
AddResult add_polygons(GU_Detail& detail, const PolyMesh& mesh, PolyMesh* owned) {
  return run_add(detail, [&] {
    const common::StageScope stage(common::Stage::HostGeometry);
    const auto positions = mesh.point_positions();
    if (mesh.num_faces() == 0) return;
    const GA_Offset first_point = add_points(detail, positions);
    const std::size_t npoints = positions.size();
    if (owned != nullptr) owned->release_positions();
    const auto block = polygon_block(mesh.face_indices(), mesh.face_offsets(), npoints);
    // A given-away mesh's polygon lists go once their point numbers are made.
    if (owned != nullptr) owned->release_faces();
    add_primitives(detail, mesh, block, first_point, npoints, AttribLocation::FACE, AttribLocation::FACEVERTEX,
                   [&](const PolygonBlock& polygons) {
                     GEO_PrimPoly::buildBlock(&detail, first_point, detail.getNumPointOffsets(), polygons.sizes,
                                              polygons.points.data(), true);
                   });
  });
}

}  // namespace

AddResult add_polymesh(GU_Detail& detail, const PolyMesh& mesh) { return add_polygons(detail, mesh, nullptr); }

AddResult add_polymesh(GU_Detail& detail, PolyMesh&& mesh) { return add_polygons(detail, mesh, &mesh); }

AddResult add_tetmesh(GU_Detail& detail, const TetMesh& mesh) {
  return run_add(detail, [&] {
    const common::StageScope stage(common::Stage::HostGeometry);
    const auto positions = mesh.point_positions();
    const std::vector<std::uint64_t> tets = mesh.get_indices();
    if (tets.empty()) return;
    const auto points = tetrahedron_points(tets, positions.size());
    const GA_Offset first_point = add_points(detail, positions);
    const GA_Offset first_primitive = detail.getNumPrimitiveOffsets();
    if (points.ok()) {
      GEO_PrimTetrahedron::buildBlock(&detail, first_point, detail.getNumPointOffsets(),
                                      static_cast<GA_Size>(points->size() / 4), points->data());
    } else {
      warn_left_out(points.error());
    }
    const Added made = added(detail, first_point, GA_Size(positions.size()), first_primitive);
    add_location(detail, made.points, mesh, AttribLocation::VERTEX, GA_ATTRIB_POINT);
    if (!points.ok()) return;
    add_location(detail, made.primitives, mesh, AttribLocation::CELL, GA_ATTRIB_PRIMITIVE);
    add_location(detail, made.vertices, mesh, AttribLocation::CELLVERTEX, GA_ATTRIB_VERTEX);
  });
}

namespace {

// The primitives of the clumps, clump after clump, from the point numbers of all their cells
// (clump_points): a block of tetrahedra or of polygons for each clump with cells.
void build_clumps(GU_Detail& detail, GA_Offset first_point, const Clumps& clumps, const int* numbers) {
  for (std::size_t k = 0; k < clumps.types.size(); ++k) {
    if (clumps.counts[k] == 0) continue;
    const auto cells = static_cast<GA_Size>(clumps.counts[k]);
    if (clumps.types[k] == CellType::Tetrahedron) {
      GEO_PrimTetrahedron::buildBlock(&detail, first_point, detail.getNumPointOffsets(), cells, numbers);
    } else {
      GEO_PolyCounts run;
      for (std::uint64_t left = clumps.counts[k]; left > 0;) {
        const std::uint64_t part = std::min<std::uint64_t>(left, std::numeric_limits<int>::max());
        run.append(static_cast<int>(clumps.sizes[k]), static_cast<int>(part));
        left -= part;
      }
      GEO_PrimPoly::buildBlock(&detail, first_point, detail.getNumPointOffsets(), run, numbers, true);
    }
    numbers += clumps.counts[k] * clumps.sizes[k];
  }
}

// The add of an unstructured mesh; with `owned` (the mesh itself, given away) its positions are
// freed once the points are added and its vertex indices once their point numbers are made.
AddResult add_unstructured(GU_Detail& detail, const UnstructuredMesh& mesh, UnstructuredMesh* owned) {
  return run_add(detail, [&] {
    const common::StageScope stage(common::Stage::HostGeometry);
    const auto positions = mesh.point_positions();
    const auto indices = mesh.indices();
    const std::vector<std::uint64_t> counts = mesh.get_cell_counts();
    const std::vector<std::uint64_t> sizes = mesh.get_cell_sizes();
    const std::vector<CellType> types = mesh.get_cell_types();
    if (indices.empty()) return;
    const GA_Offset first_point = add_points(detail, positions);
    const std::size_t npoints = positions.size();
    if (owned != nullptr) owned->release_positions();
    const Clumps clumps{counts, sizes, types};
    const auto points = clump_points(clumps, indices, npoints);
    // A given-away mesh's indices go once their point numbers are made.
    if (owned != nullptr) owned->release_indices();
    add_primitives(detail, mesh, points, first_point, npoints, AttribLocation::CELL, AttribLocation::CELLVERTEX,
                   [&](const std::vector<int>& numbers) { build_clumps(detail, first_point, clumps, numbers.data()); });
  });
}

}  // namespace

AddResult add_unstructured_mesh(GU_Detail& detail, const UnstructuredMesh& mesh) {
  return add_unstructured(detail, mesh, nullptr);
}

AddResult add_unstructured_mesh(GU_Detail& detail, UnstructuredMesh&& mesh) {
  return add_unstructured(detail, mesh, &mesh);
}

void update_points(GU_Detail& detail, const PointCloud& mesh) {
  run_guarded("The points were not fully updated", [&] {
    const common::StageScope stage(common::Stage::HostGeometry);
    const auto positions = mesh.point_positions();
    const auto n = static_cast<GA_Size>(positions.size());
    if (n > detail.getNumPoints()) {
      common::warn(fmt::format("WARNING: The points were not updated: the mesh has {} points, the detail {}", n,
                               detail.getNumPoints()));
      return;
    }
    write_positions_by_index(detail, positions);
    update_attributes(detail, mesh.attrib_iter(AttribLocation::VERTEX), GA_ATTRIB_POINT);
  });
}

}  // namespace bridge::host
