// Building a mesh of one kind from a detail, for a save: every point's position (mesh vertex
// k is the point of index k), the primitives of the kind in index order, each vertex read by its
// place in its primitive's list, then the detail's attributes.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include <GA/GA_Detail.h>
#include <GA/GA_Range.h>
#include <GU/GU_Detail.h>
#include <UT/UT_ParallelUtil.h>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/elements.hpp"
#include "bridge/src/mesh/export.hpp"
#include "bridge/src/mesh/host.hpp"
#include "bridge/src/mesh/positions.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/stages.hpp"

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

// The kept primitives of a walk, the values of their cells, and their cell types when asked.
struct Walked {
  KeptPrimitives kept;
  common::LargeVector<std::uint64_t> values;
  std::vector<CellType> types;
};

// Walks the primitives in index order, in pieces on the host's threads: `kind.keeps(p)` picks
// the primitives, each of which writes `kind.width(p)` values with `kind.write(p, index, out)`
// and, when the kind has one, the cell type `kind.type(p)`. The values are counted first, so
// that each piece writes its own stretch of one list. The first primitive (in index order) that
// throws throws from the walk, whatever order the host's threads run the pieces in.
template <class Kind>
Walked walk_primitives(const GA_Detail& detail, const Kind& kind) {
  constexpr bool typed = requires(const Kind& k, const Primitive& p) { k.type(p); };
  constexpr GA_Size kPiece = GA_Size(1) << 14;
  const GA_IndexMap& map = detail.getPrimitiveMap();
  const GA_Size total = map.indexSize();
  const auto pieces = static_cast<std::size_t>((total + kPiece - 1) / kPiece);
  struct Piece {
    std::size_t primitives = 0;
    std::size_t values = 0;
    KeptPrimitives kept;
  };
  std::vector<Piece> parts(pieces);
  const auto each = [&](std::size_t p, const auto& take) {
    const GA_Index end = std::min(total, GA_Index(p + 1) * kPiece);
    for (GA_Index i = GA_Index(p) * kPiece; i < end; ++i) {
      const Primitive primitive(detail, map.offsetFromIndex(i));
      if (kind.keeps(primitive)) take(primitive);
    }
  };
  const auto pieces_in = [&](auto&& body) {
    std::vector<std::exception_ptr> errors(pieces);
    UTparallelFor(UT_BlockedRange<std::size_t>(0, pieces), [&](const UT_BlockedRange<std::size_t>& range) {
      for (std::size_t p = range.begin(); p < range.end(); ++p) {
        try {
          body(p);
        } catch (...) {
          errors[p] = std::current_exception();
        }
      }
    });
    for (const std::exception_ptr& error : errors) {
      if (error) std::rethrow_exception(error);
    }
  };
  pieces_in([&](std::size_t p) {
    each(p, [&](const Primitive& primitive) {
      ++parts[p].primitives;
      parts[p].values += kind.width(primitive);
    });
  });
  std::size_t primitives = 0;
  std::size_t values = 0;
  std::vector<std::size_t> first_primitive(pieces), first_value(pieces);
  for (std::size_t p = 0; p < pieces; ++p) {
    first_primitive[p] = primitives;
    first_value[p] = values;
    primitives += parts[p].primitives;
    values += parts[p].values;
  }
  Walked walked;
  walked.values = common::unset_vector<std::uint64_t>(values);
  if constexpr (typed) walked.types.resize(primitives);
  const PointIndexer index(detail);
  pieces_in([&](std::size_t p) {
    std::uint64_t* out = walked.values.data() + first_value[p];
    std::size_t at = first_primitive[p];
    KeptPrimitives& kept = parts[p].kept;
    each(p, [&](const Primitive& primitive) {
      out = kind.write(primitive, index, out);
      if constexpr (typed) walked.types[at++] = kind.type(primitive);
      kept.primitives.append(primitive.offset, 1);
      if (primitive.vertices.isTrivial()) {
        kept.vertices.append(primitive.vertices.trivialStart(), primitive.vertex_count());
      } else {
        for (GA_Size v = 0; v < primitive.vertex_count(); ++v) kept.vertices.append(primitive.vertex(v), 1);
      }
    });
  });
  for (const Piece& part : parts) {
    walked.kept.primitives.append(part.kept.primitives);
    walked.kept.vertices.append(part.kept.vertices);
  }
  return walked;
}

// Writes a primitive's vertex count, then the point index of each of its vertices.
std::uint64_t* write_counted(const Primitive& primitive, const PointIndexer& index, std::uint64_t* out) {
  const GA_Size n = primitive.vertex_count();
  *out++ = static_cast<std::uint64_t>(n);
  for (GA_Size i = 0; i < n; ++i) *out++ = index(primitive, i);
  return out;
}

bool is_tetrahedron(const Primitive& primitive) { return primitive.type() == GA_PRIMTETRAHEDRON; }
bool is_polygon(const Primitive& primitive) { return primitive.type() == GA_PRIMPOLY; }
bool is_triangle(const Primitive& primitive) { return is_polygon(primitive) && primitive.vertex_count() == 3; }

// The mesh `make` makes from the positions of `points` (releasing its topology lists); throws
// `nothing_kept` when the walk kept no primitive.
template <class Make>
auto make_of_positions(const GU_Detail& detail, const KeptPrimitives& kept, const char* nothing_kept,
                       const ElementRuns& points, Make&& make) {
  if (kept.primitives.size() == 0) throw std::runtime_error(nothing_kept);
  return make(read_positions(detail, points));
}

// That mesh, with the detail's attributes added.
template <class Export, class Make>
auto finish_build(const GU_Detail& detail, const KeptPrimitives& kept, const char* nothing_kept,
                  Export&& export_attributes, Make&& make) {
  const ElementRuns points = point_runs(detail);
  auto mesh = make_of_positions(detail, kept, nothing_kept, points, make);
  export_attributes(detail, mesh, points, kept);
  return mesh;
}

PointCloud build_pointcloud_or_throw(const GU_Detail& detail) {
  const common::StageScope stage(common::Stage::HostGeometry);
  const ElementRuns points = point_runs(detail);
  PointCloud mesh = make_pointcloud_taking(read_positions(detail, points));
  export_point_attributes(detail, mesh, points);
  return mesh;
}

PolyMesh build_polymesh_or_throw(const GU_Detail& detail) {
  const common::StageScope stage(common::Stage::HostGeometry);
  struct Polygons {
    bool keeps(const Primitive& p) const { return is_polygon(p); }
    std::size_t width(const Primitive& p) const { return 1 + static_cast<std::size_t>(p.vertex_count()); }
    std::uint64_t* write(const Primitive& p, const PointIndexer& index, std::uint64_t* out) const {
      return write_counted(p, index, out);
    }
  };
  Walked walked = walk_primitives(detail, Polygons{});
  return finish_build(detail, walked.kept, "No polygons found", export_polymesh_attributes, [&](Positions&& positions) {
    return make_polymesh_taking(std::move(positions), std::move(walked.values));
  });
}

TetMesh build_tetmesh_or_throw(const GU_Detail& detail) {
  const common::StageScope stage(common::Stage::HostGeometry);
  struct Tetrahedra {
    bool keeps(const Primitive& p) const { return is_tetrahedron(p); }
    std::size_t width(const Primitive&) const { return 4; }
    std::uint64_t* write(const Primitive& p, const PointIndexer& index, std::uint64_t* out) const {
      for (GA_Size i = 0; i < 4; ++i) *out++ = index(p, i);
      return out;
    }
  };
  Walked walked = walk_primitives(detail, Tetrahedra{});
  return finish_build(detail, walked.kept, "No tetrahedra found", export_tetmesh_attributes,
                      [&](Positions&& positions) {
                        return make_tetmesh_taking(std::move(positions), std::exchange(walked.values, {}));
                      });
}

// Each cell's indices alone: its type gives their count.
struct TrianglesAndTetrahedra {
  bool keeps(const Primitive& p) const { return is_tetrahedron(p) || is_triangle(p); }
  std::size_t width(const Primitive& p) const { return static_cast<std::size_t>(p.vertex_count()); }
  std::uint64_t* write(const Primitive& p, const PointIndexer& index, std::uint64_t* out) const {
    for (GA_Size i = 0; i < p.vertex_count(); ++i) *out++ = index(p, i);
    return out;
  }
  CellType type(const Primitive& p) const { return is_tetrahedron(p) ? CellType::Tetrahedron : CellType::Triangle; }
};

LateAttributes<UnstructuredMesh> build_unstructured_mesh_cells_or_throw(const GU_Detail& detail) {
  const common::StageScope stage(common::Stage::HostGeometry);
  Walked walked = walk_primitives(detail, TrianglesAndTetrahedra{});
  ElementRuns points = point_runs(detail);
  UnstructuredMesh mesh =
      make_of_positions(detail, walked.kept, "No primitivies found", points, [&](Positions&& positions) {
        return make_unstructured_mesh_of_types(std::move(positions), std::move(walked.values), walked.types);
      });
  return {std::move(mesh), [&detail, points = std::move(points), kept = std::move(walked.kept)](UnstructuredMesh& m) {
            export_unstructured_mesh_attributes(detail, m, points, kept);
          }};
}

UnstructuredMesh build_unstructured_mesh_or_throw(const GU_Detail& detail) {
  LateAttributes<UnstructuredMesh> built = build_unstructured_mesh_cells_or_throw(detail);
  built.add_attributes(built.mesh);
  return std::move(built.mesh);
}

// The build, or what stopped it.
template <class Build>
auto run_build(Build&& build, const GU_Detail& detail) -> BuildResult<decltype(build(detail))> {
  try {
    return build(detail);
  } catch (...) {
    return common::Err{build_error(std::current_exception())};
  }
}

}  // namespace

BuildResult<PointCloud> build_pointcloud(const GU_Detail& detail) { return run_build(build_pointcloud_or_throw, detail); }
BuildResult<PolyMesh> build_polymesh(const GU_Detail& detail) { return run_build(build_polymesh_or_throw, detail); }
BuildResult<TetMesh> build_tetmesh(const GU_Detail& detail) { return run_build(build_tetmesh_or_throw, detail); }
BuildResult<UnstructuredMesh> build_unstructured_mesh(const GU_Detail& detail) {
  return run_build(build_unstructured_mesh_or_throw, detail);
}
BuildResult<LateAttributes<UnstructuredMesh>> build_unstructured_mesh_cells(const GU_Detail& detail) {
  return run_build(build_unstructured_mesh_cells_or_throw, detail);
}

}  // namespace bridge::host
