/*
 * Builds primitives in blocks and one at a time, then checks the wiring between primitives,
 * vertices and points. A block test appends points, passes point numbers counted from a first
 * point offset, and reads the outcome back through the detail, while standin::blockBuilds shows
 * which block calls were recorded. The helpers counts and wiring turn run lists into
 * GEO_PolyCounts and a whole detail into nested point lists, so that a case can be compared in one
 * expression. The last tests edit vertex lists after building and follow when primitive objects
 * come into being.
 */
#include <GA/GA_Handle.h>
#include <GA/GA_Primitive.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PolyCounts.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>
#include <GU/GU_Detail.h>
#include <gtest/gtest.h>
#include "host/standin/builds.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PolyRun = GA_PolyCounts::Run;

// Builds faces of other types than polygons, as the host's other face classes do.
struct OtherFace : GEO_Face {
  using GEO_Face::buildBlock;
};

GEO_PolyCounts counts(const std::vector<PolyRun>& runs) {
  GEO_PolyCounts sizes;
  for (const PolyRun& run : runs) sizes.append(run.size, run.count);
  return sizes;
}

// The point offsets of every primitive's vertices, in primitive order.
std::vector<std::vector<GA_Offset>> wiring(const GU_Detail& detail) {
  // The loop runs over offsets and uses the primitive found at each one, so it expects a detail
  // from which no primitive has been deleted.
  std::vector<std::vector<GA_Offset>> all;
  for (GA_Offset prim = 0; prim < detail.getNumPrimitiveOffsets(); ++prim) {
    const GA_Primitive* primitive = detail.getPrimitive(prim);
    std::vector<GA_Offset> points;
    for (GA_Size i = 0; i < primitive->getVertexCount(); ++i) points.push_back(primitive->getPointOffset(i));
    all.push_back(points);
  }
  return all;
}

TEST(PolyCounts, KeepsRunsAsAppended) {
  GEO_PolyCounts sizes;
  sizes.append(3, 2);
  sizes.append(3);
  sizes.append(4, 0);
  sizes.append(0, 2);
  // Neighbouring runs of the same size are not merged, and a run of no polygons or of polygons
  // without vertices is kept.
  EXPECT_EQ(sizes.runs(), (std::vector<PolyRun>{{3, 2}, {3, 1}, {4, 0}, {0, 2}}));
  // 2 + 1 + 0 + 2 polygons, with 3 * 2 + 3 * 1 + 4 * 0 + 0 * 2 = 9 vertices.
  EXPECT_EQ(sizes.getNumPolygons(), 5);
  EXPECT_EQ(sizes.getNumVertices(), 9);
  EXPECT_THROW(sizes.append(-1, 1), std::invalid_argument);
  EXPECT_THROW(sizes.append(3, -1), std::invalid_argument);
  // The two refused appends left the four runs as they were.
  EXPECT_EQ(sizes.entries(), 4);
  sizes.clear();
  EXPECT_EQ(sizes.getNumVertices(), 0);
}

TEST(FaceBuildBlock, BuildsTheRunsInOrderFromTheFirstPoint) {
  GU_Detail detail;
  detail.appendPointBlock(2);
  GEO_PrimPoly::build(&detail, 3);  // points 2 to 4, vertices 0 to 2, primitive 0
  const GA_Offset first_point = detail.appendPointBlock(5);
  ASSERT_EQ(first_point, 5);
  // The numbers count from first_point, so 0 means offset 5. The 11 entries are used up run by
  // run: two triangles, one quad and one polygon of a single vertex.
  const std::vector<int> numbers = {0, 1, 2, 2, 1, 3, 0, 2, 3, 4, 4};
  const GEO_PolyCounts sizes = counts({{3, 2}, {4, 1}, {1, 1}});
  // The third argument is the end of the point offsets, here 10, and not the number of points in
  // the block. With first point 5 it allows the numbers 0 to 4.
  const GA_Offset first = GEO_PrimPoly::buildBlock(&detail, first_point, detail.getNumPointOffsets(), sizes,
                                               numbers.data(), true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(detail.getNumPrimitives(), 5);
  EXPECT_EQ(detail.getNumVertices(), 14);
  // The second triangle has numbers 2, 1, 3 and so offsets 7, 6, 8.
  EXPECT_EQ(wiring(detail), (std::vector<std::vector<GA_Offset>>{{2, 3, 4}, {5, 6, 7}, {7, 6, 8}, {5, 7, 8, 9}, {9}}));
  // Vertices 0 to 2 belong to the first polygon. The block's vertices must follow without gaps, in
  // the order of the faces, which the running counter checks.
  GA_Offset vertex = 3;
  for (GA_Offset prim = 1; prim < 5; ++prim) {
    const auto* face = static_cast<const GEO_Face*>(detail.getPrimitive(prim));
    EXPECT_EQ(face->getTypeId(), GA_PRIMPOLY);
    EXPECT_TRUE(face->isClosed());
    for (GA_Size i = 0; i < face->getVertexCount(); ++i) {
      EXPECT_EQ(face->getVertexOffset(i), vertex);
      EXPECT_EQ(detail.vertexPrimitive(vertex), prim);
      EXPECT_EQ(detail.vertexPoint(vertex), face->getPointOffset(i));
      ++vertex;
    }
  }
  // The polygon made by GEO_PrimPoly::build is not listed, as the record holds block builds alone.
  ASSERT_EQ(standin::blockBuilds(detail).size(), 1u);
  const standin::BlockBuild build = standin::blockBuilds(detail)[0];
  EXPECT_EQ(build.type, GA_PRIMPOLY);
  EXPECT_EQ(build.first_primitive, 1);
  EXPECT_EQ(build.primitives, 4);
  EXPECT_EQ(build.runs, (std::vector<PolyRun>{{3, 2}, {4, 1}, {1, 1}}));
}

TEST(FaceBuildBlock, BuildsOpenFacesAndFacesOfOtherTypes) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  const std::vector<int> numbers = {0, 1, 2, 0, 1, 2};
  GEO_PrimPoly::buildBlock(&detail, 0, 3, counts({{3, 1}}), numbers.data(), false);
  // The second run is a face without vertices. It takes no point numbers but still becomes a
  // primitive, at offset 2.
  OtherFace::buildBlock(GA_PrimitiveTypeId(5), &detail, 0, 3, counts({{3, 1}, {0, 1}}), numbers.data());
  const auto* open = static_cast<const GEO_Face*>(detail.getPrimitive(0));
  EXPECT_FALSE(open->isClosed());
  const auto* other = static_cast<const GEO_Face*>(detail.getPrimitive(1));
  EXPECT_EQ(other->getTypeId(), GA_PrimitiveTypeId(5));
  EXPECT_TRUE(other->isClosed());
  EXPECT_EQ(detail.getPrimitive(2)->getVertexCount(), 0);
  EXPECT_EQ(detail.getNumVertices(), 6);
}

TEST(FaceBuildBlock, BuildsNothingForNoPolygons) {
  GU_Detail detail;
  GEO_PrimPoly::build(&detail, 3);
  // Null point numbers are accepted here because no polygon needs them. The result is the offset
  // the next primitive would get, and the call is still recorded, with 0 primitives.
  EXPECT_EQ(GEO_PrimPoly::buildBlock(&detail, 0, 3, GEO_PolyCounts(), nullptr), 1);
  EXPECT_EQ(detail.getNumPrimitives(), 1);
  ASSERT_EQ(standin::blockBuilds(detail).size(), 1u);
  EXPECT_EQ(standin::blockBuilds(detail)[0].primitives, 0);
}

// One faulty call and the kind of exception it must raise. The call gets its detail as an
// argument, so each case can run on a new one.
struct Refusal {
  const char* name;
  std::function<void(GU_Detail&)> build;
  bool out_of_range;  // else std::invalid_argument
};

TEST(BlockBuilders, RefuseBadArgumentsBeforeBuildingAnything) {
  const std::vector<int> numbers = {0, 1, 2, -1, 3, 4, 5, 6};
  const GEO_PolyCounts triangle = counts({{3, 1}});
  const std::vector<Refusal> cases = {
      {"negative point number",
       [&](GU_Detail& d) { GEO_PrimPoly::buildBlock(&d, 0, 6, counts({{3, 1}, {1, 1}}), numbers.data()); }, true},
      {"point number at the point count",
       [&](GU_Detail& d) { GEO_PrimPoly::buildBlock(&d, 2, 5, triangle, numbers.data() + 1); }, true},
      {"point number of a deleted point",
       [&](GU_Detail& d) {
         // From first point 1 the numbers 3 and 4 are offsets 4 and 5. Offset 5 is below the point
         // count of 6 but was just deleted, so the builder must check that points are live as well
         // as in range.
         d.destroyPointOffset(5);
         GEO_PrimPoly::buildBlock(&d, 1, 6, counts({{2, 2}}), numbers.data() + 4);
       },
       true},
      {"tetrahedron past the points",
       [&](GU_Detail& d) { GEO_PrimTetrahedron::buildBlock(&d, 0, 6, 2, numbers.data() + 4); }, true},
      {"point count beyond the detail",
       [&](GU_Detail& d) { GEO_PrimPoly::buildBlock(&d, 0, 7, triangle, numbers.data()); }, false},
      {"negative first point",
       [&](GU_Detail& d) { GEO_PrimPoly::buildBlock(&d, -1, 6, triangle, numbers.data() + 1); }, false},
      {"tetrahedron type for faces",
       [&](GU_Detail& d) { OtherFace::buildBlock(GA_PRIMTETRAHEDRON, &d, 0, 6, triangle, numbers.data()); }, false},
      {"no type",
       [&](GU_Detail& d) { OtherFace::buildBlock(GA_PRIMNONE, &d, 0, 6, triangle, numbers.data()); }, false},
      {"no point numbers",
       [&](GU_Detail& d) { GEO_PrimPoly::buildBlock(&d, 0, 6, triangle, nullptr); }, false},
      {"no detail", [&](GU_Detail&) { GEO_PrimPoly::buildBlock(nullptr, 0, 6, triangle, numbers.data()); },
       false},
      {"negative tetrahedron count",
       [&](GU_Detail& d) { GEO_PrimTetrahedron::buildBlock(&d, 0, 6, -1, numbers.data()); }, false},
  };
  for (const Refusal& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    // A new detail per case, because one of the cases deletes a point and the counts below must
    // start from zero.
    GU_Detail detail;
    detail.appendPointBlock(6);
    // The two exception types are siblings under std::logic_error, so neither check would accept
    // the other's type.
    if (refusal.out_of_range) {
      EXPECT_THROW(refusal.build(detail), std::out_of_range);
    } else {
      EXPECT_THROW(refusal.build(detail), std::invalid_argument);
    }
    // Offsets are counted, not live elements, so a builder that created primitives and then
    // deleted them again would be noticed too.
    EXPECT_EQ(detail.getNumPrimitiveOffsets(), 0);
    EXPECT_EQ(detail.getNumVertexOffsets(), 0);
    EXPECT_TRUE(standin::blockBuilds(detail).empty());
  }
}

TEST(BlockBuilders, NameThePointNumberTheyRefuse) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  // With first point 0 and point count 3, the number 3 is the first one out of range. The entry in
  // the message is its index in this array.
  const std::vector<int> numbers = {0, 1, 3};
  try {
    GEO_PrimPoly::buildBlock(&detail, 0, 3, counts({{3, 1}}), numbers.data());
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(),
                 "GEO_Face::buildBlock: point number 3 (entry 2) names no live point below point count 3 from offset 0");
  }
}

TEST(TetrahedronBuildBlock, WiresFourPointNumbersPerTetrahedron) {
  GU_Detail detail;
  GEO_PrimPoly::build(&detail, 3);
  const GA_Offset first_point = detail.appendPointBlock(5);
  // First point 3 turns the numbers 4, 3, 2, 1 into the offsets 7, 6, 5, 4.
  const std::vector<int> numbers = {0, 1, 2, 3, 4, 3, 2, 1};
  const GA_Offset first =
      GEO_PrimTetrahedron::buildBlock(&detail, first_point, detail.getNumPointOffsets(), 2, numbers.data());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(wiring(detail), (std::vector<std::vector<GA_Offset>>{{0, 1, 2}, {3, 4, 5, 6}, {7, 6, 5, 4}}));
  // The triangle has vertices 0 to 2 and the first tetrahedron 3 to 6, so the second starts at 7.
  EXPECT_EQ(detail.getPrimitive(2)->getVertexOffset(0), 7);
  EXPECT_EQ(detail.getPrimitive(2)->getTypeId(), GA_PRIMTETRAHEDRON);
  ASSERT_EQ(standin::blockBuilds(detail).size(), 1u);
  EXPECT_EQ(standin::blockBuilds(detail)[0].type, GA_PRIMTETRAHEDRON);
  EXPECT_EQ(standin::blockBuilds(detail)[0].first_primitive, 1);
  EXPECT_EQ(standin::blockBuilds(detail)[0].primitives, 2);
  // Runs describe faces of varying size. Tetrahedra have four vertices each, so their record has
  // none.
  EXPECT_TRUE(standin::blockBuilds(detail)[0].runs.empty());
}

// Long blocks after a primitive already there, over attributes of many pages.
TEST(BlockBuilders, WireLongBlocksAndNameTheFirstFaultyEntry) {
  constexpr GA_Size kPoints = 1000;
  constexpr GA_Size kTets = 400000;
  GU_Detail detail;
  GEO_PrimPoly::build(&detail, 3);
  const fpreal64 defaults[] = {1.5, -2, 7};
  GA_Attribute* rest =
      detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_VERTEX, GA_SCOPE_PUBLIC, "rest", 3, GA_Defaults(defaults, 3));
  const GA_Offset first_point = detail.appendPointBlock(kPoints);
  std::vector<int> numbers(static_cast<std::size_t>(4 * kTets));
  // 7919 shares no factor with 1000, so each stretch of 1000 entries names each point once, in
  // scattered order. The product passes 32 bits before the remainder is taken, hence the
  // std::size_t index.
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int>((i * 7919) % kPoints);

  std::vector<int> faulty = numbers;
  // Two faults far apart: the message must name the earlier one, even if separate parts of the
  // array are checked at the same time. Number 1000 from offset 3 is offset 1003, just at the
  // point count.
  faulty[1234567] = static_cast<int>(kPoints);
  faulty[1500000] = -1;
  try {
    GEO_PrimTetrahedron::buildBlock(&detail, first_point, detail.getNumPointOffsets(), kTets, faulty.data());
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "GEO_PrimTetrahedron::buildBlock: point number 1000 (entry 1234567) names no live point "
                           "below point count 1003 from offset 3");
  }
  EXPECT_EQ(detail.getNumPrimitiveOffsets(), 1);

  const GA_Offset first =
      GEO_PrimTetrahedron::buildBlock(&detail, first_point, detail.getNumPointOffsets(), kTets, numbers.data());
  ASSERT_EQ(first, 1);
  ASSERT_EQ(detail.getNumPrimitiveOffsets(), 1 + kTets);
  ASSERT_EQ(detail.getNumVertexOffsets(), 3 + 4 * kTets);
  // Mismatches are summed and checked once, since a separate expectation for each of the 1.6
  // million vertices would be slow and would flood the output on failure.
  std::size_t wrong = 0;
  for (GA_Offset prim = first; prim < first + kTets; ++prim) {
    const GA_Size t = prim - first;
    wrong += detail.getPrimitiveTypeId(prim) != GA_PRIMTETRAHEDRON || detail.getPrimitiveVertexCount(prim) != 4;
    for (GA_Size k = 0; k < 4; ++k) {
      const GA_Offset vertex = detail.getPrimitiveVertexOffset(prim, k);
      // Tetrahedron t owns the vertices from 3 + 4 * t on, after the 3 of the triangle. Both
      // directions are checked, from primitive to vertex and back.
      wrong += vertex != 3 + 4 * t + k || detail.vertexPrimitive(vertex) != prim ||
               detail.vertexPoint(vertex) != first_point + numbers[static_cast<std::size_t>(4 * t + k)];
    }
  }
  EXPECT_EQ(wrong, 0u);
  const GA_ROHandleT<fpreal32> values(rest);
  std::vector<fpreal32> read(static_cast<std::size_t>(detail.getNumVertexOffsets()));
  for (int c = 0; c < 3; ++c) {
    values.getBlock(0, detail.getNumVertexOffsets(), read.data(), 1, c);
    // The attribute was added before the block, so the 3 old vertices and the 1.6 million new ones
    // must all hold the defaults. These are exact in a float, which makes the comparison by
    // equality valid.
    EXPECT_EQ(std::count(read.begin(), read.end(), static_cast<fpreal32>(defaults[c])), std::ssize(read)) << c;
  }
}

TEST(PrimitiveBuild, AppendsPointsOrLeavesVerticesUnwired) {
  GU_Detail detail;
  GEO_PrimPoly* open = GEO_PrimPoly::build(&detail, 2, true);
  EXPECT_FALSE(open->isClosed());
  EXPECT_EQ(open->getPointOffset(1), 1);
  // Without points of its own the tetrahedron has four vertices whose point is GA_INVALID_OFFSET,
  // and the point count stays at 2.
  GEO_PrimTetrahedron* tet = GEO_PrimTetrahedron::build(&detail, false);
  EXPECT_EQ(detail.getNumPoints(), 2);
  EXPECT_EQ(tet->getVertexCount(), 4);
  EXPECT_EQ(tet->getPointOffset(0), GA_INVALID_OFFSET);

  detail.setVertexPoint(tet->getVertexOffset(0), 1);
  EXPECT_EQ(tet->getPointOffset(0), 1);
  EXPECT_EQ(detail.appendPoint(), 2);
  // Point 2 has no vertex on it and can go. Point 0 is still used by the open polygon, so its
  // deletion is refused with false.
  EXPECT_TRUE(detail.destroyPointOffset(2));
  EXPECT_FALSE(detail.destroyPointOffset(0));
  // Offset 2 was deleted and offset 3 did not exist yet. Both are refused as points for a vertex.
  EXPECT_THROW(detail.setVertexPoint(tet->getVertexOffset(1), 2), std::out_of_range);
  EXPECT_THROW(detail.setVertexPoint(tet->getVertexOffset(1), 3), std::out_of_range);
  EXPECT_THROW(detail.setVertexPoint(6, 1), std::out_of_range);
  // GA_INVALID_OFFSET is the one value outside the points that is accepted: it takes the vertex
  // off its point.
  detail.setVertexPoint(tet->getVertexOffset(0), GA_INVALID_OFFSET);
  EXPECT_EQ(tet->getPointOffset(0), GA_INVALID_OFFSET);
  EXPECT_THROW(GEO_PrimPoly::build(&detail, -1), std::invalid_argument);
  EXPECT_TRUE(standin::blockBuilds(detail).empty());
}

// A face's vertex list stops being one run once a vertex is added, removed or moved; its
// vertices are read by their place in the list.
TEST(FaceVertices, ListsOfAnyOffsetsInAnyOrder) {
  GU_Detail detail;
  GEO_PrimPoly* first = GEO_PrimPoly::build(&detail, 3);  // points and vertices 0 to 2
  GEO_PrimPoly* second = GEO_PrimPoly::build(&detail, 3);  // points and vertices 3 to 5
  EXPECT_TRUE(first->getVertexList().isTrivial());
  EXPECT_EQ(first->getVertexList().trivialStart(), 0);

  // The argument is a point. The result is the new vertex, which takes the next free offset, 6,
  // although it joins the first face.
  const GA_Offset added = first->appendVertex(4);
  EXPECT_EQ(added, 6);
  EXPECT_FALSE(first->getVertexList().isTrivial());
  // Inserts a vertex on point 5 at place 1, so the list becomes 0, 7, 1, 2, 6. The deletion that
  // follows takes a place and not an offset, and removes vertex 0 from the front.
  EXPECT_EQ(first->insertVertex(5, 1), 7);
  first->deleteVertex(0);
  const auto vertices = [](const GA_Primitive* p) {
    std::vector<GA_Offset> list;
    for (GA_Size i = 0; i < p->getVertexCount(); ++i) list.push_back(p->getVertexOffset(i));
    return list;
  };
  EXPECT_EQ(vertices(first), (std::vector<GA_Offset>{7, 1, 2, 6}));
  EXPECT_EQ(wiring(detail), (std::vector<std::vector<GA_Offset>>{{5, 1, 2, 4}, {3, 4, 5}}));
  EXPECT_TRUE(detail.getVertexMap().isOffsetVacant(0));
  EXPECT_EQ(detail.vertexPrimitive(7), 0);

  // Reversing changes the order of the list. The vertices keep their offsets and their points.
  second->reverse();
  EXPECT_EQ(vertices(second), (std::vector<GA_Offset>{5, 4, 3}));
  EXPECT_EQ(detail.getPrimitiveVertexOffset(1, 0), 5);
  // Place 0 of the reversed face is vertex 5, so that is the vertex moved to point 0.
  second->setVertexPoint(0, 0);
  EXPECT_EQ(detail.vertexPoint(5), 0);

  // The refused calls are a place beyond the list of four, a point that does not exist, and the
  // place just past the end. The last check reads a vertex that was deleted.
  EXPECT_THROW(first->insertVertex(0, 9), std::out_of_range);
  EXPECT_THROW(first->appendVertex(42), std::out_of_range);
  EXPECT_THROW(first->deleteVertex(4), std::out_of_range);
  EXPECT_THROW(detail.vertexPoint(0), std::out_of_range);
}

TEST(PrimitiveList, HardensObjectsOnDemandAndKeepsTheirAddresses) {
  GU_Detail detail;
  detail.appendPointBlock(4);
  const std::vector<int> numbers(4 * 3000, 0);
  GEO_PrimPoly::buildBlock(&detail, 0, 4, counts({{3, 2000}}), numbers.data());
  const GA_PrimitiveList& list = detail.getPrimitiveList();
  EXPECT_FALSE(list.isHardened());
  // The block build made no primitive objects yet. Asking for one makes them, and for that reason
  // get changes isHardened even through a const list.
  const GA_Primitive* last = list.get(1999);
  EXPECT_TRUE(list.isHardened());
  GEO_PrimTetrahedron::buildBlock(&detail, 0, 4, 1000, numbers.data());
  OtherFace::buildBlock(GA_PrimitiveTypeId(7), &detail, 0, 4, counts({{2, 1}}), numbers.data());
  // Later blocks bring primitives without objects, so the list stops being hardened until the next
  // get or hardenPrimitives.
  EXPECT_FALSE(list.isHardened());
  list.hardenPrimitives();
  EXPECT_TRUE(list.isHardened());
  // Pointers taken earlier must survive later blocks and a second hardening, because callers keep
  // them.
  EXPECT_EQ(list.get(1999), last);
  EXPECT_EQ(last->getMapOffset(), 1999);
  EXPECT_NE(dynamic_cast<const GA_Primitive*>(list.get(2500)), nullptr);
  // Offsets 0 to 1999 are the triangles, 2000 to 2999 the tetrahedra and 3000 the face of the
  // other type.
  EXPECT_EQ(list.get(2500)->getTypeId(), GA_PRIMTETRAHEDRON);
  EXPECT_EQ(static_cast<const GEO_Face*>(list.get(3000))->isClosed(), true);
  // An offset outside the list gives nullptr here, whereas a vertex place outside a primitive
  // throws.
  EXPECT_EQ(list.get(3001), nullptr);
  EXPECT_EQ(list.get(-1), nullptr);
  EXPECT_THROW(last->getVertexOffset(3), std::out_of_range);
  EXPECT_THROW(last->getPointOffset(-1), std::out_of_range);
  EXPECT_EQ(&last->getDetail(), &detail);
}

}  // namespace
