/*
 * Walks the attributes of small meshes through AttribIter and checks what the iterator and the
 * Attribute handles it yields report. A test builds a mesh handle, gives it attributes and then
 * walks one location, either with has_next and next directly or through names_at and attribute_at.
 * The iterator is the only state that advances: next moves it on, has_next leaves it in place, and
 * past the end next throws while has_next stays false. The later tests look at the handles
 * themselves: their names, how long a view of a name lasts, and their data types.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_util.hpp"

namespace bridge {
namespace {

using test::names_at;

// The message of AttribIter::next on an iterator with nothing left.
std::string next_failure(AttribIter& iter) {
  // thrown_by returns "" when next succeeds, so comparing this with the expected message also
  // fails if the iterator still had an attribute to give.
  return test::thrown_by([&] { iter.next(); });
}

// Adds an f32 attribute "a" of `count` elements at each location.
template <class Handle>
void add_at(Handle& mesh, std::initializer_list<std::pair<AttribLocation, std::size_t>> counts) {
  // With a tuple size of 1 the vector holds one zero per element, so count is the element count of
  // the location: small_polymesh has faces of 3 and 4 corners, hence 7 at FACEVERTEX.
  for (const auto& [location, count] : counts) mesh.add_attrib_f32(location, "a", 1, std::vector<float>(count));
}

TEST(Iteration, LocationsAMeshKindLacksYieldNothing) {
  using L = AttribLocation;
  PointCloud cloud = make_pointcloud(test::coords(3));
  PolyMesh poly = test::small_polymesh();
  TetMesh tets = test::small_tetmesh();
  UnstructuredMesh mixed = test::small_unstructured_mesh();
  // This handle covers the other way to be empty: VERTEX is a location a point cloud serves, but
  // nothing was added there.
  const PointCloud empty = make_pointcloud({});
  // Every location a mesh kind serves gets an attribute before the iterators are made, so an empty
  // walk below comes from the location asked for and not from a mesh without attributes.
  add_at(cloud, {{L::VERTEX, 3}});
  add_at(poly, {{L::VERTEX, 4}, {L::FACE, 2}, {L::FACEVERTEX, 7}});
  add_at(tets, {{L::VERTEX, 5}, {L::CELL, 2}, {L::CELLVERTEX, 8}});
  add_at(mixed, {{L::VERTEX, 6}, {L::CELL, 3}, {L::CELLVERTEX, 10}});
  // A raw number cast to the location type has to give an empty walk too, just as a location the
  // mesh kind lacks does.
  const L seven = static_cast<L>(7);
  struct Case {
    const char* what;
    AttribIter iter;
  };
  Case cases[] = {
      {"point cloud FACE", cloud.attrib_iter(L::FACE)},
      {"point cloud CELL", cloud.attrib_iter(L::CELL)},
      {"point cloud FACEVERTEX", cloud.attrib_iter(L::FACEVERTEX)},
      {"point cloud CELLVERTEX", cloud.attrib_iter(L::CELLVERTEX)},
      {"point cloud 7", cloud.attrib_iter(seven)},
      {"polygon mesh CELL", poly.attrib_iter(L::CELL)},
      {"polygon mesh CELLVERTEX", poly.attrib_iter(L::CELLVERTEX)},
      {"polygon mesh 7", poly.attrib_iter(seven)},
      {"tetrahedral mesh FACE", tets.attrib_iter(L::FACE)},
      {"tetrahedral mesh FACEVERTEX", tets.attrib_iter(L::FACEVERTEX)},
      {"tetrahedral mesh 7", tets.attrib_iter(seven)},
      {"unstructured mesh FACE", mixed.attrib_iter(L::FACE)},
      {"unstructured mesh FACEVERTEX", mixed.attrib_iter(L::FACEVERTEX)},
      {"unstructured mesh 255", mixed.attrib_iter(static_cast<L>(255))},
      {"served location without attributes", empty.attrib_iter(L::VERTEX)},
      {"default iterator", AttribIter()},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.iter.has_next());
    EXPECT_EQ(next_failure(c.iter), "Attribute not found");
    // Both checks are repeated because a failed next must leave the iterator at its end, ready to
    // give the same answers again.
    EXPECT_FALSE(c.iter.has_next());
    EXPECT_EQ(next_failure(c.iter), "Attribute not found");
  }
  // Every served location has its one attribute.
  for (const L l : {L::VERTEX, L::FACE, L::FACEVERTEX}) EXPECT_EQ(names_at(poly, l), std::vector<std::string>{"a"});
  for (const L l : {L::VERTEX, L::CELL, L::CELLVERTEX}) EXPECT_EQ(names_at(tets, l), std::vector<std::string>{"a"});
  for (const L l : {L::VERTEX, L::CELL, L::CELLVERTEX}) EXPECT_EQ(names_at(mixed, l), std::vector<std::string>{"a"});
  EXPECT_EQ(names_at(cloud, L::VERTEX), std::vector<std::string>{"a"});
}

PointCloud cloud_with(std::initializer_list<const char*> names) {
  PointCloud cloud = make_pointcloud(test::coords(2));
  // The cloud has two vertices, so each attribute carries two i32 values, one per vertex.
  for (const char* name : names) cloud.add_attrib_i32(AttribLocation::VERTEX, name, 1, std::vector<std::int32_t>(2));
  return cloud;
}

TEST(Iteration, LookAheadConsumesNothing) {
  const PointCloud cloud = cloud_with({"first", "second", "third"});
  AttribIter iter = cloud.attrib_iter(AttribLocation::VERTEX);
  EXPECT_TRUE(iter.has_next());
  EXPECT_TRUE(iter.has_next());
  EXPECT_TRUE(iter.has_next());
  // Had has_next moved the iterator, the three calls above would have used up all three names and
  // this would not be "first".
  EXPECT_EQ(iter.next().name(), "first");
  EXPECT_TRUE(iter.has_next());
  EXPECT_EQ(iter.next().name(), "second");
  // No has_next comes before this call: next finds the following attribute by itself.
  EXPECT_EQ(iter.next().name(), "third");
  EXPECT_FALSE(iter.has_next());
  EXPECT_EQ(next_failure(iter), "Attribute not found");
  EXPECT_FALSE(iter.has_next());
  EXPECT_EQ(next_failure(iter), "Attribute not found");
}

TEST(Iteration, NextAloneWalksTheSameOrder) {
  const PointCloud cloud = cloud_with({"b", "a", "c", ""});
  const std::vector<std::string> walked = names_at(cloud, AttribLocation::VERTEX);
  AttribIter iter = cloud.attrib_iter(AttribLocation::VERTEX);
  std::vector<std::string> by_next;
  // names_at asks has_next before each next, while this loop never does. It is bounded by the
  // length of the first walk because one more next would throw.
  for (std::size_t i = 0; i < walked.size(); ++i) by_next.emplace_back(iter.next().name());
  EXPECT_EQ(by_next, walked);
  EXPECT_EQ(next_failure(iter), "Attribute not found");
  EXPECT_FALSE(iter.has_next());
  // The comparison above only shows that two walks agree, which two empty walks would do as well.
  // This one pins the names found, as a set, so no particular order is required.
  EXPECT_EQ(std::set<std::string>(walked.begin(), walked.end()), (std::set<std::string>{"a", "b", "c", ""}));
}

TEST(Iteration, HandlesKeepTheirNames) {
  // The name mixes non-ASCII bytes, a space and quotes, and must come back byte for byte.
  const PointCloud cloud = cloud_with({"Cd\xc3\xa9 \"x\""});
  Attribute attribute;
  {
    // The iterator is destroyed at the end of this block, before the handle is read, so the handle
    // must not depend on it. The cloud outlives both.
    AttribIter iter = cloud.attrib_iter(AttribLocation::VERTEX);
    attribute = iter.next();
  }
  EXPECT_EQ(attribute.name(), "Cd\xc3\xa9 \"x\"");
  EXPECT_EQ(attribute.data_type(), DataType::I32);
  EXPECT_EQ(Attribute().name(), "");
}

// A handle's name stays where it is when the handle moves, so a view taken before the move
// still reads it: moved into another handle, or moved by a vector that grows (the handle's old
// place then freed). The names are short, as texts a string keeps inside itself are.
TEST(Iteration, NameViewsOutliveAMoveOfTheHandle) {
  const PointCloud cloud = cloud_with({"uv", "w"});
  AttribIter iter = cloud.attrib_iter(AttribLocation::VERTEX);
  Attribute first = iter.next();
  const std::string_view uv = first.name();
  const Attribute moved = std::move(first);
  EXPECT_EQ(uv, "uv");
  EXPECT_EQ(moved.name(), "uv");

  std::vector<Attribute> kept;
  // Room for one handle is reserved so that the push_back fits and the emplace_back after it makes
  // the vector grow, which relocates the handle whose name w views.
  kept.reserve(1);
  kept.push_back(iter.next());
  const std::string_view w = kept[0].name();
  kept.emplace_back();
  EXPECT_EQ(w, "w");
}

TEST(Iteration, DataTypes) {
  // The mesh is built from the polvane types and wrapped in a handle at the end, which lets it
  // hold element types that the handle reports as UNSUPPORTED.
  polvane::PointCloud m;
  m.vertex_positions.data.resize(1, polvane::Position{});
  // The unused type_identity argument lets E be deduced, since naming a template argument in a
  // call to a lambda is awkward. The lambda returns void because ASSERT_TRUE needs that.
  const auto add = [&]<class E>(const char* name, std::type_identity<E>) {
    ASSERT_TRUE(polvane::insert_direct_attribute<polvane::VertexIndex>(m, name, std::vector<E>(1)).ok());
  };
  add("f64", std::type_identity<double>{});
  add("i32x16", std::type_identity<std::array<std::int32_t, 16>>{});
  add("i8x2", std::type_identity<std::array<std::int8_t, 2>>{});
  add("u8x3", std::type_identity<std::array<std::uint8_t, 3>>{});
  add("i16", std::type_identity<std::int16_t>{});
  add("tensor", std::type_identity<polvane::Tensor3<float>>{});
  add("str2", std::type_identity<std::array<polvane::SharedString, 2>>{});
  add("direct str", std::type_identity<polvane::SharedString>{});
  m.vertex_attributes.insert_new("indirect str", polvane::Attribute::new_indirect_filled(1, "x"));
  const PointCloud cloud{std::move(m)};
  // The scalar type decides, not the width: sixteen i32 give I32 and two i8 give I8. Strings are
  // STR only one per element, whether stored directly or indirectly; an array of two is
  // UNSUPPORTED.
  const std::pair<const char*, DataType> cases[] = {
      {"f64", DataType::F64},          {"i32x16", DataType::I32},     {"i8x2", DataType::I8},
      {"u8x3", DataType::UNSUPPORTED}, {"i16", DataType::UNSUPPORTED}, {"tensor", DataType::UNSUPPORTED},
      {"str2", DataType::UNSUPPORTED}, {"direct str", DataType::STR},  {"indirect str", DataType::STR},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(test::attribute_at(cloud, AttribLocation::VERTEX, name).data_type(), type);
  }
  EXPECT_EQ(Attribute().data_type(), DataType::UNSUPPORTED);
}

TEST(Iteration, OneAttributeClassifiesAlikeEverywhere) {
  UnstructuredMesh mesh = test::small_unstructured_mesh();
  // The spans below take three values per element: 6 vertices use 18, 3 cells use 9 and 10 corners
  // use all 30.
  const std::vector<std::int64_t> values(30, -1);
  mesh.add_attrib_i64(AttribLocation::VERTEX, "id", 3, std::span(values).first(18));
  mesh.add_attrib_i64(AttribLocation::CELL, "id", 3, std::span(values).first(9));
  mesh.add_attrib_i64(AttribLocation::CELLVERTEX, "id", 3, values);
  for (const AttribLocation l : {AttribLocation::VERTEX, AttribLocation::CELL, AttribLocation::CELLVERTEX}) {
    const Attribute a = test::attribute_at(mesh, l, "id");
    EXPECT_EQ(a.data_type(), DataType::I64);
    EXPECT_EQ(a.get_data_i64().tuple_size, 3u);
  }
}

}  // namespace
}  // namespace bridge
