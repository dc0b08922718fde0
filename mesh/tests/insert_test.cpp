/*
 * Checks insert_direct_attribute from two sides. Hand-written steps on small meshes cover the
 * order of the checks, the refusals and the handover of storage. A sweep then runs through the
 * locations, bridge value types and tuple sizes: check_every_combination calls the typed shims,
 * which build an InsertionProbe for each instance and call back into check_insertion at the end.
 * That function and expect_reached are defined outside the unnamed namespace because the shims are
 * compiled in other source files and must link to them.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "element_types.hpp"
#include "mesh/src/mesh/insert.hpp"
#include "test_meshes.hpp"

namespace polvane {
namespace {

using Error = std::optional<std::string>;  // the debug form of the expected error, if any

// Success becomes std::nullopt, so a step can compare its outcome with `want` whether it expects
// an error or not.
template <class T>
Error debug_error(const common::Result<T, AttributeError>& r) {
  if (r.ok()) return std::nullopt;
  return common::debug_string(r.error());
}

TEST(Insert, SizeCheckComesBeforeNameCheck) {
  // 4 vertices, 2 faces, 7 corners.
  PolyMesh mesh = test::poly(4, {3, 0, 1, 2, 4, 2, 1, 3, 0});
  // `run` is a callable, not a finished result, so each insertion happens inside the loop and
  // under its own trace.
  struct Step {
    const char* what;
    std::function<Error()> run;
    Error want;
  };
  // The steps share one mesh and depend on their order: the "taken name" steps need the "Cd" that
  // the first step put at the vertices. "Cd" at the faces still succeeds, since each location has
  // a map of its own. Five values under the taken name must give WrongSize, not AlreadyExists,
  // which shows that the size is checked first.
  const Step steps[] = {
      {"4 values at the vertices", [&] { return debug_error(insert_direct_attribute<VertexIndex>(mesh, "Cd", std::vector<float>(4))); },
       std::nullopt},
      {"2 values at the faces", [&] { return debug_error(insert_direct_attribute<FaceIndex>(mesh, "Cd", std::vector<std::int32_t>(2))); },
       std::nullopt},
      {"7 values at the corners",
       [&] { return debug_error(insert_direct_attribute<FaceVertexIndex>(mesh, "uv", std::vector<std::array<float, 2>>(7))); },
       std::nullopt},
      {"3 values at the vertices", [&] { return debug_error(insert_direct_attribute<VertexIndex>(mesh, "P2", std::vector<float>(3))); },
       "WrongSize { expected_size: 4, given_size: 3 }"},
      {"taken name, another element type",
       [&] { return debug_error(insert_direct_attribute<VertexIndex>(mesh, "Cd", std::vector<std::int64_t>(4))); },
       "AlreadyExists(\"Cd\")"},
      {"taken name, wrong count", [&] { return debug_error(insert_direct_attribute<VertexIndex>(mesh, "Cd", std::vector<float>(5))); },
       "WrongSize { expected_size: 4, given_size: 5 }"},
      {"name differing in case", [&] { return debug_error(insert_direct_attribute<VertexIndex>(mesh, "cd", std::vector<float>(4))); },
       std::nullopt},
      {"empty name", [&] { return debug_error(insert_direct_attribute<VertexIndex>(mesh, "", std::vector<double>(4))); },
       std::nullopt},
      {"12 floats as 4 triples",
       [&] {
         // Grouping 12 floats by 3 gives 4 elements, which matches the 4 vertices; the size check
         // counts elements, not single floats.
         const std::vector<float> flat(12, 1.5f);
         return debug_error(insert_direct_attribute<VertexIndex>(mesh, "N", group_values<std::array<float, 3>>(flat)));
       },
       std::nullopt},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.run(), s.want);
  }
  // The first "Cd" kept its values and element type.
  EXPECT_EQ(mesh.vertex_attributes.find("Cd")->elem_type(), elem_type_of<float>);
  EXPECT_EQ(mesh.vertex_attributes.find("Cd")->len(), 4u);
  EXPECT_EQ(mesh.face_attributes.find("Cd")->elem_type(), elem_type_of<std::int32_t>);
  // The names come out in order of insertion. "P2" is absent because its insertion was refused,
  // and "cd" stands beside "Cd" because names are case-sensitive.
  std::vector<std::string> names;
  for (const auto& e : mesh.vertex_attributes) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Cd", "cd", "", "N"}));

  const auto size_error = insert_direct_attribute<VertexIndex>(mesh, "x", std::vector<float>(3));
  EXPECT_EQ(size_error.error().to_string(), "Given attribute size: 3, does not match expected size: 4");
  const auto name_error = insert_direct_attribute<VertexIndex>(mesh, "Cd", std::vector<float>(4));
  EXPECT_EQ(name_error.error().to_string(), "An attribute named \"Cd\" already exists");
}

TEST(Insert, TakesOverTheValues) {
  // With no faces the expected size is 0, so an empty vector is accepted and makes an attribute of
  // length 0.
  PolyMesh no_faces;
  const auto empty = insert_direct_attribute<FaceIndex>(no_faces, "f", std::vector<std::array<double, 4>>{});
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value()->len(), 0u);

  TetMesh mesh = test::tets(4, 5);
  common::LargeVector<std::int8_t> values{1, 2, 3, 4, 5};
  // Read before the move, because `values` no longer says where its storage was afterwards.
  const void* storage = values.data();
  const auto r = insert_direct_attribute<CellIndex>(mesh, "id", std::move(values));
  ASSERT_TRUE(r.ok());
  // The same address means that the attribute took over the vector's buffer and did not copy the
  // five values.
  EXPECT_EQ(static_cast<const void*>(r.value()->buf().bytes().data()), storage);
  // The returned pointer is the map's own entry, not a separate object.
  EXPECT_EQ(mesh.cell_attributes.find("id"), r.value());
}

// Gives "ok" on success, so an insertion that should have been refused shows up as a plain text
// difference.
std::string display_error(const common::Result<Attribute*, AttributeError>& r) {
  return r.ok() ? "ok" : r.error().to_string();
}

// Drives every value type and tuple size at each location from the runtime codes, as the
// bridge does, and checks each instance (check_insertion below). Returns how many instances
// were checked.
template <class M>
int check_every_combination(M& mesh, std::initializer_list<Location> locations) {
  int checked = 0;
  for (const Location location : locations) {
    // The Types object only carries the list of value types: the lambda deduces them as Vs, and
    // the fold makes one call for each, adding up the counts.
    [&]<class... Vs>(test::Types<Vs...>) {
      ((checked += test::check_bridge_insertions<Vs>(mesh, location)), ...);
    }(test::BridgeValueTypes{});
  }
  return checked;
}

TEST(Insert, EveryBridgeCombination) {
  // The list holds each face's corner count followed by its vertices: 3 for 0 1 2, then 4 for 2 1
  // 3 0.
  PolyMesh polymesh = test::poly(4, {3, 0, 1, 2, 4, 2, 1, 3, 0});
  TetMesh tetmesh = test::tets(6, 3);
  Mesh mesh = test::two_triangles_one_tet();
  int checked = check_every_combination(polymesh, {Location::Vertex, Location::Face, Location::FaceVertex});
  checked += check_every_combination(tetmesh, {Location::Vertex, Location::Cell, Location::CellVertex});
  checked += check_every_combination(mesh, {Location::Vertex, Location::Cell, Location::CellVertex});
  // Three meshes with 3 locations each, 5 value types and 16 tuple sizes: 9 * 5 * 16 = 720. An
  // instance that was not reached or stopped early lowers the count.
  EXPECT_EQ(checked, 720);
  // 3 tetrahedra with 4 corners each.
  EXPECT_EQ(tetmesh.cell_vertex_attributes.find("f64x16")->len(), 12u);
  EXPECT_EQ(mesh.cell_attributes.find("i8x1")->elem_type(), elem_type_of<std::int8_t>);

  // Sizes just outside 1 to 16 must be reported as not reached.
  EXPECT_FALSE(visit_tuple_size<float>(0, [](auto) {}));
  EXPECT_FALSE(visit_tuple_size<float>(17, [](auto) {}));
}

}  // namespace

// The size check first (also under a taken name), then the name check, with their exact texts;
// a refusal leaves the map as it was.
void test::check_insertion(const InsertionProbe& probe, int& checked) {
  const std::size_t count = probe.element_count;
  // For example "f64x16". Value type and tuple size together make the name unique within a
  // location's map, so the instances of a sweep do not collide.
  const auto name = fmt::format("{}x{}", value_type_name(probe.value_type), probe.tuple_size);
  SCOPED_TRACE(fmt::format("location {}, {}", static_cast<int>(probe.location), name));
  // Earlier instances have already filled this map, so the checks compare with its size on entry
  // rather than with zero.
  const std::size_t before = probe.map.size();
  const std::string wrong_size =
      fmt::format("Given attribute size: {}, does not match expected size: {}", count + 1, count);
  EXPECT_EQ(display_error(probe.insert(name, count + 1)), wrong_size);
  EXPECT_EQ(probe.map.size(), before);

  const auto inserted = probe.insert(name, count);
  // A fatal failure returns from this function before `checked` is raised, so it also shows in the
  // caller's total. The value() calls below need this success.
  ASSERT_TRUE(inserted.ok());
  EXPECT_EQ(inserted.value()->elem_type(), ElemType::tuple(probe.value_type, probe.tuple_size));
  EXPECT_EQ(inserted.value()->len(), count);

  // Both faults at once, a taken name and a wrong size: the size text must win.
  EXPECT_EQ(display_error(probe.insert(name, count + 1)), wrong_size);
  const auto taken = probe.insert(name, count);
  EXPECT_EQ(display_error(taken), fmt::format("An attribute named \"{}\" already exists", name));
  // Of the four insertions only the second added an entry.
  EXPECT_EQ(probe.map.size(), before + 1);
  // Failed EXPECT checks do not prevent this, so the count says that the checks ran to the end,
  // not that they passed.
  ++checked;
}

void test::expect_reached(bool reached, std::string_view code) { EXPECT_TRUE(reached) << code; }

}  // namespace polvane
