/*
 * Fills a small detail with one helper and compares its complete text dump and JSON dump with
 * literal strings. Both tests build their own copy of the same data, so a change to the helper has
 * to be carried into both expected strings. The helper edits by offset, while the dumps number
 * points, vertex wiring and group members by index; a deleted and reordered point set makes the
 * two numberings differ.
 */
#include <GA/GA_ATIString.h>
#include <GA/GA_ElementGroup.h>
#include <GA/GA_Handle.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>
#include <GU/GU_Detail.h>
#include <gtest/gtest.h>
#include "host/standin/dump.h"

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Three live points (offset 1 deleted, the others in the index order 3, 0, 2), an open
// triangle, a tetrahedron with two vertices unwired, and one attribute or group of each kind.
void buildSample(GU_Detail& detail) {
  detail.appendPointBlock(4);
  detail.setPos3(2, 1.5f, 0.1f, -2);
  // JSON has no number for infinity, so this coordinate is expected as inf in the text and as a
  // quoted string in the JSON.
  detail.setPos3(3, 0, std::numeric_limits<float>::infinity(), 1e30f);
  GEO_PolyCounts triangle;
  triangle.append(3, 1);
  // Vertices 0, 1 and 2 use point offsets 0, 2 and 3; offset 1 stays unused so that it can be
  // deleted below.
  const std::vector<int> numbers = {0, 2, 3};
  GEO_PrimPoly::buildBlock(&detail, 0, 4, triangle, numbers.data(), false);
  GEO_PrimTetrahedron* tet = GEO_PrimTetrahedron::build(&detail, false);
  detail.setVertexPoint(tet->getVertexOffset(0), 3);
  detail.setVertexPoint(tet->getVertexOffset(1), 2);
  // Deletion comes before the reorder, whose list must name exactly the live offsets. Afterwards
  // offset 3 has index 0, offset 0 has index 1 and offset 2 has index 2, so the triangle on
  // offsets 0, 2, 3 is dumped as p1 p2 p0.
  detail.destroyPointOffset(1);
  detail.getPointMap().reorder(GA_OffsetList({3, 0, 2}));

  GA_RWHandleT<int32> n(detail.addTuple(GA_STORE_INT8, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "n", 2));
  n.set(0, 1, -5);
  // 300 does not fit in int8 storage and keeps its low eight bits: 300 - 256 = 44, the value
  // expected at index 0.
  n.set(3, 0, 300);
  GA_ATIString* name =
      GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_PRIMITIVE, GA_SCOPE_PUBLIC, "name", 1));
  name->setString(0, "tri \"one\"");
  GA_RWHandleT<fpreal64> w(detail.addTuple(GA_STORE_REAL64, GA_ATTRIB_VERTEX, GA_SCOPE_PUBLIC, "w", 1));
  // The triangle owns vertices 0 to 2 and the tetrahedron 3 to 6. The products for 3 and 6 are not
  // the doubles nearest 0.3 and 0.6, so their long digits show that no precision is dropped.
  for (GA_Offset v = 0; v < 7; ++v) w.set(v, 0.1 * fpreal64(v));
  detail.addTuple(GA_STORE_BOOL, GA_ATTRIB_POINT, GA_SCOPE_PRIVATE, "hidden", 1, GA_Defaults(1.0));
  detail.createElementGroup(GA_ATTRIB_POINT, "ends")->addOffset(3);
  // Half precision cannot hold 0.1f; the nearest value is 0.0999755859375, printed as 0.099975586.
  GA_RWHandleT<fpreal32>(detail.addTuple(GA_STORE_REAL16, GA_ATTRIB_DETAIL, GA_SCOPE_PUBLIC, "h", 1)).set(0, 0.1f);
}

TEST(DetailDump, DescribesEveryElementAndAttributeAsText) {
  GU_Detail detail;
  buildSample(detail);
  std::ostringstream out;
  standin::dumpDetail(detail, out);
  // Attributes come grouped by class, not in creation order: "hidden" was added after "name" yet
  // precedes it. The group follows the point attributes.
  EXPECT_EQ(out.str(),
            "points 3 (4 offsets)\n"
            "  0 @3: 0 inf 1e+30\n"
            "  1 @0: 0 0 0\n"
            "  2 @2: 1.5 0.1 -2\n"
            "vertices 7 (7 offsets)\n"
            "primitives 2 (2 offsets)\n"
            "  0 @0: type 1 open, vertices v0:p1 v1:p2 v2:p0\n"
            "  1 @1: type 21, vertices v3:p0 v4:p2 v5:- v6:-\n"
            "attributes\n"
            "  point \"P\" public numeric real32[3]\n"
            "    0: 0 inf 1e+30\n"
            "    1: 0 0 0\n"
            "    2: 1.5 0.1 -2\n"
            "  point \"n\" public numeric int8[2]\n"
            "    0: 44 0\n"
            "    1: 0 -5\n"
            "    2: 0 0\n"
            "  point \"hidden\" private numeric bool[1]\n"
            "    0: 1\n"
            "    1: 1\n"
            "    2: 1\n"
            "  point \"ends\" group: 0\n"
            "  primitive \"name\" public string[1]\n"
            "    0: \"tri \\\"one\\\"\"\n"
            "    1: none\n"
            "  vertex \"w\" public numeric real64[1]\n"
            "    0: 0\n"
            "    1: 0.1\n"
            "    2: 0.2\n"
            "    3: 0.30000000000000004\n"
            "    4: 0.4\n"
            "    5: 0.5\n"
            "    6: 0.6000000000000001\n"
            "  detail \"h\" public numeric real16[1]\n"
            "    0: 0.099975586\n");
}

TEST(DetailDump, DescribesTheSameAsJSON) {
  GU_Detail detail;
  buildSample(detail);
  std::ostringstream out;
  standin::dumpDetailJSON(detail, out);
  // Unwired vertices and the unset string are null here, where the text has a dash and none. The
  // polygon has a "closed" key, the tetrahedron has not.
  EXPECT_EQ(out.str(),
            R"({"points":{"count":3,"offsets":4,"list":[)"
            R"({"index":0,"offset":3,"position":[0,"inf",1e+30]},)"
            R"({"index":1,"offset":0,"position":[0,0,0]},)"
            R"({"index":2,"offset":2,"position":[1.5,0.1,-2]}]},)"
            R"("vertices":{"count":7,"offsets":7},)"
            R"("primitives":{"count":2,"offsets":2,"list":[)"
            R"({"index":0,"offset":0,"type":1,"closed":false,"vertices":[)"
            R"({"offset":0,"point":1},{"offset":1,"point":2},{"offset":2,"point":0}]},)"
            R"({"index":1,"offset":1,"type":21,"vertices":[{"offset":3,"point":0},)"
            R"({"offset":4,"point":2},{"offset":5,"point":null},{"offset":6,"point":null}]}]},)"
            R"("attributes":[)"
            R"({"class":"point","name":"P","scope":"public","kind":"numeric","storage":"real32","tuple_size":3,)"
            R"("values":[[0,"inf",1e+30],[0,0,0],[1.5,0.1,-2]]},)"
            R"({"class":"point","name":"n","scope":"public","kind":"numeric","storage":"int8","tuple_size":2,)"
            R"("values":[[44,0],[0,-5],[0,0]]},)"
            R"({"class":"point","name":"hidden","scope":"private","kind":"numeric","storage":"bool","tuple_size":1,)"
            R"("values":[[1],[1],[1]]},)"
            R"({"class":"point","name":"ends","scope":"group","kind":"group","members":[0]},)"
            R"({"class":"primitive","name":"name","scope":"public","kind":"string","storage":"string","tuple_size":1,)"
            R"("values":[["tri \"one\""],[null]]},)"
            R"({"class":"vertex","name":"w","scope":"public","kind":"numeric","storage":"real64","tuple_size":1,)"
            R"("values":[[0],[0.1],[0.2],[0.30000000000000004],[0.4],[0.5],[0.6000000000000001]]},)"
            R"({"class":"detail","name":"h","scope":"public","kind":"numeric","storage":"real16","tuple_size":1,)"
            R"("values":[[0.099975586]]}]})");
}

}  // namespace
