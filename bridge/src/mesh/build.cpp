// Building a mesh of one kind from a detail, for a save: every point's position (mesh vertex
// k is the point of index k), the primitives of the kind in index order, each vertex read by its
// place in its primitive's list, then the detail's attributes.

#include <cstdint>
#include <span>
#include <utility>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include <GA/GA_Detail.h>
#include <GA/GA_Range.h>
#include <GU/GU_Detail.h>

#include "brannoc/lib/bridge.hpp"
#include "brannoc/mesh/elements.hpp"
#include "brannoc/mesh/export.hpp"
#include "brannoc/mesh/positions.hpp"
#include "common/large_storage.hpp"
#include "common/stages.hpp"

namespace bridge::host {

namespace {

// One primitive of a walk, read through the detail's offset accessors: a save makes no
// primitive object.
struct Primitive {
  const GA_Detail& detail;
  GA_Offset offset;
  GA_OffsetListRef vertices;

  Primitive(const GA_Detail& d, GA_Offset o) : detail(d), offset(o), vertices(d.getPrimitiveVertexList(o)) {}

  GA_PrimitiveTypeId type() const { return detail.getPrimitiveTypeId(offset); }
  GA_Size vertex_count() const { return vertices.size(); }
  // The offset of the primitive's i-th vertex, by its place in the primitive's list.
  GA_Offset vertex(GA_Size i) const { return vertices(i); }
};

// The point index of a primitive's vertex. A vertex without a point, or on a deleted one,
// fails the build: a mesh cannot name it.
class PointIndexer {
 public:
  explicit PointIndexer(const GA_Detail& detail)
      : detail_(detail), trivial_(detail.getPointMap().isTrivialMap()), offsets_(detail.getNumPointOffsets()) {}

  std::uint64_t operator()(const Primitive& primitive, GA_Size vertex) const {
    const GA_Offset point = detail_.vertexPoint(primitive.vertex(vertex));
    const GA_Index index = trivial_ ? (point >= 0 && point < offsets_ ? point : GA_INVALID_INDEX)
                                    : detail_.pointIndex(point);
    if (!GAisValid(index)) fail(primitive, vertex);
    return static_cast<std::uint64_t>(index);
  }

 private:
  [[noreturn]] void fail(const Primitive& primitive, GA_Size vertex) const {
    throw std::runtime_error(fmt::format("Vertex {} of primitive {} refers to no point", vertex,
                                         detail_.primitiveIndex(primitive.offset)));
  }

  const GA_Detail& detail_;
  bool trivial_;
  GA_Size offsets_;
};

// Walks the primitives in index order and hands `take` each one that `keeps` accepts.
template <class Keeps, class Take>
KeptPrimitives walk_primitives(const GA_Detail& detail, Keeps&& keeps, Take&& take) {
  KeptPrimitives kept;
  const GA_IndexMap& map = detail.getPrimitiveMap();
  const GA_Range range(map, GA_Index(0), map.indexSize(), GA_Range::ordered());
  for (GA_Iterator it(range); !it.atEnd(); ++it) {
    const Primitive primitive(detail, it.getOffset());
    if (!keeps(primitive)) continue;
    take(primitive);
    kept.primitives.append(primitive.offset, 1);
    if (primitive.vertices.isTrivial()) {
      kept.vertices.append(primitive.vertices.trivialStart(), primitive.vertex_count());
    } else {
      for (GA_Size i = 0; i < primitive.vertex_count(); ++i) kept.vertices.append(primitive.vertex(i), 1);
    }
  }
  return kept;
}

bool is_tetrahedron(const Primitive& primitive) { return primitive.type() == GA_PRIMTETRAHEDRON; }
bool is_polygon(const Primitive& primitive) { return primitive.type() == GA_PRIMPOLY; }
bool is_triangle(const Primitive& primitive) { return is_polygon(primitive) && primitive.vertex_count() == 3; }

// Room for the counted list of a detail's primitives: a count and a point per vertex.
std::size_t counted_list_bound(const GA_Detail& detail) {
  return static_cast<std::size_t>(detail.getNumVertices() + detail.getNumPrimitives());
}

// The mesh `make` makes from the coordinates (releasing its topology lists), with the detail's
// attributes added; throws `nothing_kept` when the walk kept no primitive.
template <class Export, class Make>
auto finish_build(const GU_Detail& detail, const KeptPrimitives& kept, const char* nothing_kept,
                  Export&& export_attributes, Make&& make) {
  if (kept.primitives.size() == 0) throw std::runtime_error(nothing_kept);
  const ElementRuns points = point_runs(detail);
  auto mesh = make(read_positions(detail, points));
  export_attributes(detail, mesh, points, kept);
  return mesh;
}

}  // namespace

PointCloud build_pointcloud(const GU_Detail& detail) {
  const common::StageScope stage(common::Stage::HostGeometry);
  const ElementRuns points = point_runs(detail);
  PointCloud mesh = make_pointcloud(read_positions(detail, points));
  export_point_attributes(detail, mesh, points);
  return mesh;
}

PolyMesh build_polymesh(const GU_Detail& detail) {
  const common::StageScope stage(common::Stage::HostGeometry);
  const PointIndexer index(detail);
  std::vector<std::uint64_t> polygons;
  common::reserve_large(polygons, counted_list_bound(detail));
  const KeptPrimitives kept = walk_primitives(detail, is_polygon, [&](const Primitive& primitive) {
    const GA_Size n = primitive.vertex_count();
    polygons.push_back(static_cast<std::uint64_t>(n));
    for (GA_Size i = 0; i < n; ++i) polygons.push_back(index(primitive, i));
  });
  return finish_build(detail, kept, "No polygons found", export_polymesh_attributes, [&](const auto& coords) {
    return make_polymesh(coords, std::exchange(polygons, {}));
  });
}

TetMesh build_tetmesh(const GU_Detail& detail) {
  const common::StageScope stage(common::Stage::HostGeometry);
  const PointIndexer index(detail);
  std::vector<std::uint64_t> tets;
  common::reserve_large(tets, static_cast<std::size_t>(detail.getNumVertices()));
  const KeptPrimitives kept = walk_primitives(detail, is_tetrahedron, [&](const Primitive& primitive) {
    for (GA_Size i = 0; i < 4; ++i) tets.push_back(index(primitive, i));
  });
  return finish_build(detail, kept, "No tetrahedra found", export_tetmesh_attributes, [&](const auto& coords) {
    return make_tetmesh(coords, std::exchange(tets, {}));
  });
}

UnstructuredMesh build_unstructured_mesh(const GU_Detail& detail) {
  const common::StageScope stage(common::Stage::HostGeometry);
  const PointIndexer index(detail);
  std::vector<std::uint64_t> cells;
  std::vector<CellType> types;
  common::reserve_large(cells, counted_list_bound(detail));
  common::reserve_large(types, static_cast<std::size_t>(detail.getNumPrimitives()));
  const auto keeps = [](const Primitive& primitive) { return is_tetrahedron(primitive) || is_triangle(primitive); };
  const KeptPrimitives kept = walk_primitives(detail, keeps, [&](const Primitive& primitive) {
    const bool tetrahedron = is_tetrahedron(primitive);
    const GA_Size n = tetrahedron ? 4 : 3;
    types.push_back(tetrahedron ? CellType::Tetrahedron : CellType::Triangle);
    cells.push_back(static_cast<std::uint64_t>(n));
    for (GA_Size i = 0; i < n; ++i) cells.push_back(index(primitive, i));
  });
  return finish_build(detail, kept, "No primitivies found", export_unstructured_mesh_attributes,
                      [&](const auto& coords) {
                        return make_unstructured_mesh(coords, std::exchange(cells, {}), std::exchange(types, {}));
                      });
}

}  // namespace bridge::host
