#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/src/internal_error.hpp"
#include "mesh/src/algo/merge/merge.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_meshes.hpp"

namespace polvane {
namespace {

template <class T>
std::vector<T> values(const AttributeMap& map, std::string_view name) {
  const Attribute* a = map.find(name);
  if (a == nullptr) return {};
  const auto span = a->direct_values<T>().value();
  return {span.begin(), span.end()};
}

std::vector<std::string> texts(const AttributeMap& map, std::string_view name) {
  std::vector<std::string> out;
  const auto elems = map.find(name)->indirect_values<SharedString>().value();
  for (const auto& s : elems) out.emplace_back(s.view());
  return out;
}

std::vector<std::string> names(const AttributeMap& map) {
  std::vector<std::string> out;
  for (const auto& e : map) out.push_back(e.name);
  return out;
}

void add_strings(PolyMesh& mesh, std::string_view name, std::vector<std::string_view> table,
                 std::vector<std::int64_t> indices) {
  Attribute& attr = mesh.vertex_attributes.insert_new(
      std::string(name), Attribute::new_indirect_filled(mesh.vertex_positions.size(), ""));
  ASSERT_TRUE(set_indirect_strings(attr, indices, table, mesh.attribute_value_cache).ok());
}

TEST(Merge, PolyMeshesJoinTopologyAndAttributes) {
  PolyMesh self = test::poly(4, {3, 0, 1, 2, 3, 1, 2, 3});
  PolyMesh other = test::poly(3, {3, 0, 1, 2});
  using F3 = std::array<float, 3>;
  using D3 = std::array<double, 3>;
  ASSERT_TRUE(insert_direct_attribute<VertexIndex>(self, "both", std::vector<float>{1, 2, 3, 4}).ok());
  ASSERT_TRUE(insert_direct_attribute<VertexIndex>(self, "self only", std::vector<std::int32_t>{5, 6, 7, 8}).ok());
  ASSERT_TRUE(insert_direct_attribute<VertexIndex>(self, "clash", std::vector<F3>(4, F3{1, 1, 1})).ok());
  ASSERT_TRUE(insert_direct_attribute<VertexIndex>(other, "other only", std::vector<std::uint16_t>{7, 8, 9}).ok());
  ASSERT_TRUE(insert_direct_attribute<VertexIndex>(other, "clash", std::vector<D3>(3, D3{2, 2, 2})).ok());
  ASSERT_TRUE(insert_direct_attribute<VertexIndex>(other, "both", std::vector<float>{10, 20, 30}).ok());
  ASSERT_TRUE(insert_direct_attribute<FaceIndex>(other, "face", std::vector<std::int8_t>{-1}).ok());
  ASSERT_TRUE(insert_direct_attribute<FaceVertexIndex>(self, "corner", std::vector<double>(6, 0.5)).ok());

  self.merge(std::move(other));

  EXPECT_EQ(self.vertex_positions.size(), 7u);
  EXPECT_EQ(self.vertex_positions.data[4], (Position{0.0, 0.0, -1.0}));
  EXPECT_EQ(self.indices, (std::vector<std::uint64_t>{0, 1, 2, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(self.offsets, (std::vector<std::uint64_t>{0, 3, 6, 9}));

  const auto& v = self.vertex_attributes;
  EXPECT_EQ(names(v), (std::vector<std::string>{"both", "self only", "clash", "other only"}));
  EXPECT_EQ(values<float>(v, "both"), (std::vector<float>{1, 2, 3, 4, 10, 20, 30}));
  EXPECT_EQ(values<std::int32_t>(v, "self only"), (std::vector<std::int32_t>{5, 6, 7, 8, 0, 0, 0}));
  EXPECT_EQ(values<F3>(v, "clash"), (std::vector<F3>{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {}, {}, {}}));
  EXPECT_EQ(values<std::uint16_t>(v, "other only"), (std::vector<std::uint16_t>{0, 0, 0, 0, 7, 8, 9}));
  EXPECT_EQ(values<std::int8_t>(self.face_attributes, "face"), (std::vector<std::int8_t>{0, 0, -1}));
  EXPECT_EQ(values<double>(self.face_vertex_attributes, "corner"),
            (std::vector<double>{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0, 0}));
  EXPECT_TRUE(self.face_edge_attributes.empty());
}

TEST(Merge, StringAttributesAndCachesJoin) {
  PolyMesh self = test::poly(2, {});
  PolyMesh other = test::poly(3, {});
  add_strings(self, "name", {"a"}, {0, -1});
  add_strings(self, "self only", {"b"}, {0, 0});
  add_strings(other, "name", {"a", "c"}, {1, 0, -1});
  ASSERT_TRUE(insert_direct_attribute<VertexIndex>(other, "self only", std::vector<std::int32_t>{1, 2, 3}).ok());
  const SharedString other_a = *other.attribute_value_cache.find("a");

  self.merge(std::move(other));

  EXPECT_EQ(texts(self.vertex_attributes, "name"), (std::vector<std::string>{"a", "", "c", "a", ""}));
  // An indirect attribute keeps its kind against a direct one of the same name: padded.
  EXPECT_EQ(texts(self.vertex_attributes, "self only"), (std::vector<std::string>{"b", "b", "", "", ""}));
  const auto& cache = self.attribute_value_cache;
  EXPECT_EQ(cache.size(), 3u);
  ASSERT_NE(cache.find("c"), nullptr);
  // Elements that came over still refer to the other mesh's text, held by no cache now.
  const auto joined = self.vertex_attributes.find("name")->indirect_values<SharedString>().value();
  EXPECT_TRUE(joined[3].same_object(other_a));
  EXPECT_FALSE(joined[3].same_object(*cache.find("a")));
  EXPECT_TRUE(joined[0].same_object(*cache.find("a")));
}

TEST(Merge, EmptyPieces) {
  struct Case {
    const char* what;
    std::function<PolyMesh()> self, other;
    std::size_t vertices;
    std::vector<std::uint64_t> indices, offsets;
    std::vector<float> vertex_values, face_values;
  };
  const auto sample = [] {
    PolyMesh m = test::poly(3, {3, 0, 1, 2});
    (void)insert_direct_attribute<VertexIndex>(m, "p", std::vector<float>{1, 2, 3});
    (void)insert_direct_attribute<FaceIndex>(m, "f", std::vector<float>{4});
    return m;
  };
  const auto vertices_only = [] {
    PolyMesh m = test::poly(2, {});
    (void)insert_direct_attribute<VertexIndex>(m, "p", std::vector<float>{8, 9});
    return m;
  };
  const Case cases[] = {
      {"into the empty mesh", [] { return PolyMesh{}; }, sample, 3, {0, 1, 2}, {0, 3}, {1, 2, 3}, {4}},
      {"the empty mesh into another", sample, [] { return PolyMesh{}; }, 3, {0, 1, 2}, {0, 3}, {1, 2, 3}, {4}},
      {"vertices without faces", sample, vertices_only, 5, {0, 1, 2}, {0, 3}, {1, 2, 3, 8, 9}, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PolyMesh self = c.self();
    self.merge(c.other());
    EXPECT_EQ(self.vertex_positions.size(), c.vertices);
    EXPECT_EQ(self.indices, c.indices);
    EXPECT_EQ(self.offsets, c.offsets);
    EXPECT_EQ(values<float>(self.vertex_attributes, "p"), c.vertex_values);
    EXPECT_EQ(values<float>(self.face_attributes, "f"), c.face_values);
  }
}

TEST(Merge, FaceEdgeMapsMergeWithCornerCounts) {
  PolyMesh self = test::poly(3, {3, 0, 1, 2});
  PolyMesh other = test::poly(4, {4, 0, 1, 2, 3});
  ASSERT_TRUE(insert_direct_attribute<FaceEdgeIndex>(other, "e", std::vector<std::int64_t>{1, 2, 3, 4}).ok());
  self.merge(std::move(other));
  EXPECT_EQ(values<std::int64_t>(self.face_edge_attributes, "e"), (std::vector<std::int64_t>{0, 0, 0, 1, 2, 3, 4}));
}

TEST(Merge, BrokenLengthsThrowNamingThem) {
  struct Case {
    const char* what;
    std::size_t a, o;
    std::string message;
  };
  // Both maps hold one 2-element attribute "x", of different element types for check A.
  const Case cases[] = {
      {"other's attribute is not o long", 2, 3, "merged attribute \"x\" holds 2 elements, 3 expected"},
      {"this attribute is not a long", 3, 2, "merged attribute \"x\" holds 6 elements, 5 expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AttributeMap self;
    AttributeMap other;
    self.insert_new("x", Attribute::new_direct(std::vector<float>(2)));
    other.insert_new("x", Attribute::new_direct(std::vector<double>(2)));
    try {
      merge_attribute_maps(self, c.a, std::move(other), c.o);
      ADD_FAILURE() << "no exception";
    } catch (const common::InternalError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace polvane
