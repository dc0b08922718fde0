/*
 * Checks how the attribute adders of the point cloud, polygon, tetrahedral and unstructured meshes
 * answer good and bad input: by adding, by a warning line on standard output, by an exception or
 * by silence. Many tests are tables of calls with the exact text each should print, run in order
 * on shared meshes, so an attribute added by one row is there for the rows after it. Afterwards
 * the tests read names, values or stored strings back, either through the exports or from the
 * inner mesh, to show that a refused call changed nothing.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/tetmesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"
#include "test_util.hpp"

namespace bridge {
namespace {

using L = AttribLocation;
using test::stdout_of;
using Values = std::vector<float>;

// Numbers used as locations that the meshes under test do not have; the warning text shows such a
// value as AttribLocation(9).
const L kSeven = static_cast<L>(7);
const L kNine = static_cast<L>(9);

// One call with its expected output. The lambdas capture meshes and lists by reference, so these
// must outlive the table.
struct Case {
  const char* what;
  // Kept as a function so that the call runs only while its output is being captured.
  std::function<void()> run;
  std::string want;  // what the call writes to standard output
};

// Runs the rows in the order given and goes on after a mismatch. The comparison is exact, so an
// empty `want` asserts that nothing at all was printed.
void check_output(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(stdout_of(c.run), c.want);
  }
}

// The name goes into the line as it is, while an error that repeats it escapes it: a name holding
// a quote appears raw between the outer quotes and with a backslash inside AlreadyExists. The
// location is given as its printed text.
std::string line(const char* name, const char* location, const char* error) {
  return fmt::format("Warning: failed to add attribute \"{}\" at {}, with error: {}\n", name, location, error);
}
// String adders use their own wording, and many of their errors come wrapped in Attrib(...).
std::string string_line(const char* name, const char* location, const char* error) {
  return fmt::format("Warning: failed to add string attribute \"{}\" at {}, with error: {}\n", name, location, error);
}

// Sizes in the messages count tuples, not values: six doubles of tuple size 2 are reported as 3,
// and sixteen bytes of tuple size 16 as 1. The rows about the quoted name depend on their order,
// since the first adds the attribute that the next one collides with. A wrong count is reported
// even when the name is taken as well.
TEST(NumericInsertion, WarningLines) {
  PolyMesh eight = make_polymesh(test::coords(8), std::vector<std::uint64_t>{3, 0, 1, 2, 3, 3, 4, 5});
  PolyMesh poly = test::small_polymesh();  // 4 vertices, 2 faces, 7 corners
  TetMesh tets = test::small_tetmesh();    // 5 vertices, 2 cells, 8 corners
  UnstructuredMesh mixed = test::small_unstructured_mesh();  // 6 vertices, 3 cells, 10 corners
  check_output({
      {"6 values for 8 vertices", [&] { eight.add_attrib_f32(L::VERTEX, "Cd", 1, Values(6)); },
       "Warning: failed to add attribute \"Cd\" at VERTEX, with error: WrongSize { expected_size: 8, given_size: 6 }\n"},
      {"no values for 2 faces", [&] { poly.add_attrib_i8(L::FACE, "f", 1, {}); },
       line("f", "FACE", "WrongSize { expected_size: 2, given_size: 0 }")},
      {"3 tuples for 7 corners", [&] { poly.add_attrib_f64(L::FACEVERTEX, "uv", 2, std::vector<double>(6)); },
       line("uv", "FACEVERTEX", "WrongSize { expected_size: 7, given_size: 3 }")},
      {"a name with a quote", [&] { poly.add_attrib_i32(L::FACE, "a\"b", 1, std::vector<std::int32_t>(2)); }, ""},
      {"the same name again", [&] { poly.add_attrib_i64(L::FACE, "a\"b", 3, std::vector<std::int64_t>(6)); },
       line("a\"b", "FACE", "AlreadyExists(\"a\\\"b\")")},
      {"the same name, a wrong count", [&] { poly.add_attrib_i64(L::FACE, "a\"b", 1, std::vector<std::int64_t>(5)); },
       line("a\"b", "FACE", "WrongSize { expected_size: 2, given_size: 5 }")},
      {"the same name at another location", [&] { poly.add_attrib_f32(L::VERTEX, "a\"b", 1, Values(4)); }, ""},
      {"tetrahedra, cells", [&] { tets.add_attrib_f32(L::CELL, "c", 1, Values(3)); },
       line("c", "CELL", "WrongSize { expected_size: 2, given_size: 3 }")},
      {"tetrahedra, corners", [&] { tets.add_attrib_f32(L::CELLVERTEX, "c", 1, Values(2)); },
       line("c", "CELLVERTEX", "WrongSize { expected_size: 8, given_size: 2 }")},
      {"tetrahedra, the same name twice at CELL",
       [&] {
         // Both calls print into the same capture, so the single expected line also shows that the
         // first one was silent.
         tets.add_attrib_f32(L::CELL, "twice", 1, Values{1, 2});
         tets.add_attrib_f32(L::CELL, "twice", 1, Values{3, 4});
       },
       line("twice", "CELL", "AlreadyExists(\"twice\")")},
      {"unstructured mesh, corners", [&] { mixed.add_attrib_i8(L::CELLVERTEX, "k", 16, std::vector<std::int8_t>(16)); },
       line("k", "CELLVERTEX", "WrongSize { expected_size: 10, given_size: 1 }")},
      {"unstructured mesh, vertices", [&] { mixed.add_attrib_i8(L::VERTEX, "k", 1, std::vector<std::int8_t>(5)); },
       line("k", "VERTEX", "WrongSize { expected_size: 6, given_size: 5 }")},
  });
  // The first attribute kept its values.
  const Attribute twice = test::attribute_at(tets, L::CELL, "twice");
  // The values are those of the first call, 1 and 2, and not 3 and 4.
  EXPECT_EQ(twice.get_data_f32(), (TupleVecF32{{1, 2}, 1}));
  EXPECT_EQ(test::names_at(poly, L::FACE), std::vector<std::string>{"a\"b"});
  // The refused calls under this name carried 64-bit integers, so I32 proves that the first
  // attribute was not replaced.
  EXPECT_EQ(test::attribute_at(poly, L::FACE, "a\"b").data_type(), DataType::I32);
  // Names are unique per location only, so the vertices can hold the name that the faces already
  // use.
  EXPECT_EQ(test::names_at(poly, L::VERTEX), std::vector<std::string>{"a\"b"});
}

// Tuple sizes the bridge does not carry are warned; locations the mesh lacks return silently.
TEST(NumericInsertion, UnsupportedTupleSizesAndLocations) {
  PolyMesh poly = test::small_polymesh();
  TetMesh tets = test::small_tetmesh();
  UnstructuredMesh mixed = test::small_unstructured_mesh();
  PointCloud cloud = make_pointcloud(test::coords(4));
  // Seven values do not fit 4 vertices and are no multiple of 17 either, yet the warnings name the
  // tuple size alone, because it is checked first.
  const Values seven(7);
  // The rows for missing locations use tuple size 1 and, for the most part, a count that matches
  // some element count of the mesh, so their silence comes from the location. No row here adds
  // anything.
  check_output({
      {"tuple size 0", [&] { poly.add_attrib_f32(L::VERTEX, "t", 0, seven); },
       line("t", "VERTEX", "UnsupportedTupleSize(0)")},
      {"tuple size 17", [&] { poly.add_attrib_f32(L::VERTEX, "t", 17, seven); },
       line("t", "VERTEX", "UnsupportedTupleSize(17)")},
      {"tuple size 0, point cloud", [&] { cloud.add_attrib_f64(L::VERTEX, "t", 0, std::vector<double>(7)); },
       line("t", "VERTEX", "UnsupportedTupleSize(0)")},
      {"tuple size 17, point cloud", [&] { cloud.add_attrib_i8(L::VERTEX, "t", 17, std::vector<std::int8_t>(7)); },
       line("t", "VERTEX", "UnsupportedTupleSize(17)")},
      {"polygon mesh, CELL", [&] { poly.add_attrib_f32(L::CELL, "t", 1, Values(2)); }, ""},
      {"polygon mesh, CELLVERTEX", [&] { poly.add_attrib_f32(L::CELLVERTEX, "t", 1, seven); }, ""},
      {"polygon mesh, 7", [&] { poly.add_attrib_f32(kSeven, "t", 1, Values(4)); }, ""},
      {"tetrahedral mesh, FACE", [&] { tets.add_attrib_f32(L::FACE, "t", 1, Values(2)); }, ""},
      {"tetrahedral mesh, FACEVERTEX", [&] { tets.add_attrib_f32(L::FACEVERTEX, "t", 1, Values(8)); }, ""},
      {"unstructured mesh, FACE", [&] { mixed.add_attrib_f32(L::FACE, "t", 1, Values(3)); }, ""},
      {"unstructured mesh, 7", [&] { mixed.add_attrib_f32(kSeven, "t", 1, Values(6)); }, ""},
      {"point cloud, FACE", [&] { cloud.add_attrib_i32(L::FACE, "t", 1, std::vector<std::int32_t>(4)); }, ""},
      {"point cloud, 7", [&] { cloud.add_attrib_i64(kSeven, "t", 1, std::vector<std::int64_t>(4)); }, ""},
  });
  // Silence alone could also mean success, so the locations that do exist are read to show that
  // nothing was stored there instead.
  for (const L l : {L::VERTEX, L::FACE, L::FACEVERTEX}) EXPECT_TRUE(test::names_at(poly, l).empty());
  for (const L l : {L::VERTEX, L::CELL, L::CELLVERTEX}) EXPECT_TRUE(test::names_at(tets, l).empty());
  for (const L l : {L::VERTEX, L::CELL, L::CELLVERTEX}) EXPECT_TRUE(test::names_at(mixed, l).empty());
  EXPECT_TRUE(test::names_at(cloud, L::VERTEX).empty());
}

// The checks in order: tuple size, regrouping, location, element count, name. Each row breaks
// the check it names and every later one.
TEST(NumericInsertion, CheckOrder) {
  TetMesh tets = test::small_tetmesh();  // 5 vertices
  // Makes the name taken for the rows below; the last row meets no other obstacle.
  tets.add_attrib_f32(L::VERTEX, "taken", 1, Values(5));
  // A row gives both outcomes, the exception's message and the printed text. The location row
  // expects both to be empty.
  struct Row {
    const char* what;
    std::function<void()> run;
    const char* thrown;
    std::string printed;
  };
  // Going down the table, one obstacle is removed at a time: 5 values by 17, then 5 by 2, then 4
  // by 1 at a location the mesh lacks, then 4 values for 5 vertices, and last 5 values under a
  // taken name. An answer from a later check in an earlier row would mean that the order had
  // changed.
  const Row rows[] = {
      {"tuple size", [&] { tets.add_attrib_f32(L::FACE, "taken", 17, Values(5)); }, "",
       line("taken", "FACE", "UnsupportedTupleSize(17)")},
      {"regrouping", [&] { tets.add_attrib_f32(L::FACE, "taken", 2, Values(5)); },
       "Given value array size is not a multiple of the tuple size.", ""},
      {"location", [&] { tets.add_attrib_f32(L::FACE, "taken", 1, Values(4)); }, "", ""},
      {"element count", [&] { tets.add_attrib_f32(L::VERTEX, "taken", 1, Values(4)); }, "",
       line("taken", "VERTEX", "WrongSize { expected_size: 5, given_size: 4 }")},
      {"name", [&] { tets.add_attrib_f32(L::VERTEX, "taken", 1, Values(5)); }, "",
       line("taken", "VERTEX", "AlreadyExists(\"taken\")")},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string thrown;
    // The exception is turned into text inside the capture, so one run of the call yields both
    // results; `thrown` is filled before the next line reads it.
    EXPECT_EQ(stdout_of([&] { thrown = test::thrown_by(r.run); }), r.printed);
    EXPECT_EQ(thrown, r.thrown);
  }
  // One entry: the attribute added at the start and nothing from the rows.
  EXPECT_EQ(test::names_at(tets, L::VERTEX), std::vector<std::string>{"taken"});
}

// A value count that no tuple size divides throws, for every mesh kind and value type, and at
// a location the mesh lacks as well; nothing is printed or added.
TEST(NumericInsertion, ValueCountNotAMultipleOfTheTupleSizeThrows) {
  PolyMesh poly = test::small_polymesh();
  TetMesh tets = test::small_tetmesh();
  UnstructuredMesh mixed = test::small_unstructured_mesh();
  PointCloud cloud = make_pointcloud(test::coords(4));
  // Includes counts smaller than one tuple, such as 15 values by 16 and 1 by 2. CELL on the
  // polygon mesh, location 7 on the unstructured mesh and FACE on the cloud would be passed over
  // in silence if the values divided evenly, so the throw shows that regrouping comes before the
  // location.
  const std::vector<std::function<void()>> calls = {
      [&] { poly.add_attrib_i8(L::VERTEX, "v", 3, std::vector<std::int8_t>(4)); },
      [&] { poly.add_attrib_i32(L::CELL, "v", 2, std::vector<std::int32_t>(3)); },
      [&] { tets.add_attrib_i64(L::VERTEX, "v", 16, std::vector<std::int64_t>(15)); },
      [&] { mixed.add_attrib_f32(kSeven, "v", 4, Values(6)); },
      [&] { mixed.add_attrib_f64(L::CELL, "v", 2, std::vector<double>(1)); },
      [&] { cloud.add_attrib_f32(L::VERTEX, "v", 3, Values(4)); },
      [&] { cloud.add_attrib_f64(L::FACE, "v", 3, std::vector<double>(4)); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    std::string thrown;
    // The adder must throw without printing its warning line first.
    EXPECT_EQ(stdout_of([&] { thrown = test::thrown_by(calls[i]); }), "");
    EXPECT_EQ(thrown, "Given value array size is not a multiple of the tuple size.");
  }
  EXPECT_TRUE(test::names_at(poly, L::VERTEX).empty());
  EXPECT_TRUE(test::names_at(cloud, L::VERTEX).empty());
}

TEST(NumericInsertion, ValuesBecomeTuples) {
  PolyMesh mesh = make_polymesh(test::coords(8), {});
  std::vector<float> values(24);
  // Ascending values make a wrong grouping or order visible in the comparison below.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = float(i);
  EXPECT_EQ(stdout_of([&] { mesh.add_attrib_f32(L::VERTEX, "N", 3, values); }), "");
  // Reads the stored attribute itself and not its export. The pointer is used unchecked, so the
  // test relies on the add above having worked.
  const polvane::Attribute& attribute = *mesh.mesh().vertex_attributes.find("N");
  // The elements are stored as arrays of three floats, one per vertex: 24 values become 8
  // elements.
  const auto elements = attribute.direct_values<std::array<float, 3>>().value();
  ASSERT_EQ(elements.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    // Element 2, for example, must be {6, 7, 8}.
    EXPECT_EQ(elements[k], (std::array<float, 3>{float(3 * k), float(3 * k + 1), float(3 * k + 2)}));
  }
  // The default has the element's own type, a zero triple and not a single zero.
  EXPECT_EQ((attribute.default_element().get<std::array<float, 3>>()), (std::array<float, 3>{0, 0, 0}));
}

TEST(NumericInsertion, EmptyValuesAtAnEmptyLocation) {
  // Neither vertices nor faces, so an empty value list has the right size at both locations.
  PolyMesh no_faces = make_polymesh({}, {});
  // Goes through the tuple sizes from 1 to 16; 0 and 17 are refused in the test of unsupported
  // sizes.
  for (std::uint64_t n = 1; n <= 16; ++n) {
    const std::string name = fmt::format("f{}", n);
    EXPECT_EQ(stdout_of([&] { no_faces.add_attrib_i32(L::FACE, name, n, {}); }), "");
    EXPECT_EQ(stdout_of([&] { no_faces.add_attrib_f64(L::VERTEX, name, n, {}); }), "");
    const Attribute a = test::attribute_at(no_faces, L::FACE, name);
    // With no values to derive it from, the tuple size must be kept by the attribute itself.
    EXPECT_EQ(a.get_data_i32(), (TupleVecI32{{}, n}));
  }
  EXPECT_EQ(test::names_at(no_faces, L::FACE).size(), 16u);
  EXPECT_EQ(test::names_at(no_faces, L::VERTEX).size(), 16u);
}

TEST(PointCloudInsertion, NumericAdders) {
  PointCloud cloud = make_pointcloud(test::coords(4));
  // The row of four triples adds "t", and the two rows about a taken name rely on it. Five triples
  // are reported as 5, not as 15 values. "T" is accepted next to "t", since names are compared
  // with their letter case.
  check_output({
      {"three values for four points", [&] { cloud.add_attrib_f32(L::VERTEX, "a", 1, Values(3)); },
       line("a", "VERTEX", "WrongSize { expected_size: 4, given_size: 3 }")},
      {"four triples", [&] { cloud.add_attrib_i32(L::VERTEX, "t", 3, std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); },
       ""},
      {"five triples", [&] { cloud.add_attrib_i32(L::VERTEX, "u", 3, std::vector<std::int32_t>(15)); },
       line("u", "VERTEX", "WrongSize { expected_size: 4, given_size: 5 }")},
      {"a taken name", [&] { cloud.add_attrib_f64(L::VERTEX, "t", 1, std::vector<double>(4)); },
       line("t", "VERTEX", "AlreadyExists(\"t\")")},
      {"a taken name, a wrong count", [&] { cloud.add_attrib_i8(L::VERTEX, "t", 1, std::vector<std::int8_t>(2)); },
       line("t", "VERTEX", "WrongSize { expected_size: 4, given_size: 2 }")},
      {"another letter case", [&] { cloud.add_attrib_i64(L::VERTEX, "T", 2, std::vector<std::int64_t>(8)); }, ""},
  });
  const polvane::Attribute& t = *cloud.mesh().vertex_attributes.find("t");
  const auto triples = t.direct_values<std::array<std::int32_t, 3>>().value();
  // Values 4, 5, 6 of the flat list form the second point's triple.
  EXPECT_EQ(triples[1], (std::array<std::int32_t, 3>{4, 5, 6}));
  const auto zeros = std::array<std::int32_t, 3>{0, 0, 0};
  EXPECT_EQ((t.default_element().get<std::array<std::int32_t, 3>>()), zeros);
  // In the order of adding, and without the refused "a" and "u".
  EXPECT_EQ(test::names_at(cloud, L::VERTEX), (std::vector<std::string>{"t", "T"}));

  // A cloud without points accepts empty lists at any of the tuple sizes tried here.
  PointCloud empty = make_pointcloud({});
  EXPECT_EQ(stdout_of([&] {
              empty.add_attrib_f32(L::VERTEX, "one", 1, {});
              empty.add_attrib_f32(L::VERTEX, "three", 3, {});
            }),
            "");
  EXPECT_EQ(test::names_at(empty, L::VERTEX), (std::vector<std::string>{"one", "three"}));
}

TEST(PointCloudInsertion, StringsAreRefused) {
  PointCloud cloud = make_pointcloud(test::coords(2));
  const std::vector<std::string_view> table{"a"};
  // Three indices for two points, two of them past the one-entry table. The expected lines mention
  // neither fault, because the call is refused before the list is looked at.
  const std::vector<std::int64_t> indices{0, 5, 9};
  // A bad tuple size is reported first, then a location other than VERTEX as Internal; a call
  // right in both still ends at the missing value cache. Strings take tuple size 1 only: 2 is
  // refused here, though the numeric adders take it.
  check_output({
      {"VERTEX", [&] { cloud.add_attrib_str(L::VERTEX, "s", 1, table, indices); },
       string_line("s", "VERTEX", "Attrib(MissingAttributeValueCache)")},
      {"VERTEX, nothing given", [&] { cloud.add_attrib_str(L::VERTEX, "s", 1, {}, {}); },
       string_line("s", "VERTEX", "Attrib(MissingAttributeValueCache)")},
      {"FACE", [&] { cloud.add_attrib_str(L::FACE, "s", 1, table, indices); }, string_line("s", "FACE", "Internal")},
      {"9", [&] { cloud.add_attrib_str(kNine, "s", 1, table, indices); },
       string_line("s", "AttribLocation(9)", "Internal")},
      {"tuple size 0", [&] { cloud.add_attrib_str(L::VERTEX, "s", 0, table, indices); },
       string_line("s", "VERTEX", "UnsupportedTupleSize(0)")},
      {"tuple size 2", [&] { cloud.add_attrib_str(L::VERTEX, "s", 2, table, indices); },
       string_line("s", "VERTEX", "UnsupportedTupleSize(2)")},
  });
  EXPECT_TRUE(test::names_at(cloud, L::VERTEX).empty());
}

// The shared strings of the elements of a string attribute.
const polvane::SharedString* strings_of(const polvane::AttributeMap& map, const char* name) {
  // Points into the attribute's own storage, so it holds only while that attribute is in place.
  // The name must exist, as the lookup is not checked for null.
  return map.find(name)->buf().view<polvane::SharedString>().data();
}

TEST(StringInsertion, Refusals) {
  PolyMesh poly = test::small_polymesh();  // 4 vertices, 2 faces, 7 corners
  TetMesh tets = test::small_tetmesh();
  UnstructuredMesh mixed = test::small_unstructured_mesh();
  const std::vector<std::string_view> table{"x", "y", "z"};
  const std::vector<std::int64_t> two{0, 1};
  // Six indices serve several rows: grouped by 3 they would fit the 2 faces, so only the tuple
  // size is at fault; for the 7 corners they are one short; and for the 4 vertices the two extra
  // ones are accepted.
  const std::vector<std::int64_t> six{0, 1, 2, 0, 1, 2};
  // Unlike the numeric adders, a string adder warns about a location the mesh lacks, with the
  // error Internal. The row named "added" must stay ahead of the one that takes its name again.
  check_output({
      {"tuple size 0", [&] { poly.add_attrib_str(L::FACE, "s", 0, table, two); },
       string_line("s", "FACE", "UnsupportedTupleSize(0)")},
      {"tuple size 3", [&] { poly.add_attrib_str(L::FACE, "s", 3, table, six); },
       string_line("s", "FACE", "UnsupportedTupleSize(3)")},
      {"FACE of a tetrahedral mesh", [&] { tets.add_attrib_str(L::FACE, "s", 1, table, two); },
       string_line("s", "FACE", "Internal")},
      {"CELL of a polygon mesh", [&] { poly.add_attrib_str(L::CELL, "s", 1, table, two); },
       string_line("s", "CELL", "Internal")},
      {"FACEVERTEX of an unstructured mesh", [&] { mixed.add_attrib_str(L::FACEVERTEX, "s", 1, table, six); },
       string_line("s", "FACEVERTEX", "Internal")},
      {"location 9", [&] { mixed.add_attrib_str(kNine, "s", 1, table, six); },
       string_line("s", "AttribLocation(9)", "Internal")},
      {"one index short", [&] { poly.add_attrib_str(L::FACEVERTEX, "s", 1, table, six); },
       string_line("s", "FACEVERTEX", "Attrib(WrongSize { expected_size: 7, given_size: 6 })")},
      {"added", [&] { poly.add_attrib_str(L::FACE, "s", 1, table, two); }, ""},
      {"a taken name", [&] { poly.add_attrib_str(L::FACE, "s", 1, table, two); },
       string_line("s", "FACE", "Attrib(AlreadyExists(\"s\"))")},
      {"a taken numeric name", [&] {
         // The numeric add succeeds in silence, so the expected line comes from the string call
         // alone: both kinds share the names of a location.
         poly.add_attrib_f32(L::VERTEX, "n", 1, Values(4));
         poly.add_attrib_str(L::VERTEX, "n", 1, table, six);
       },
       string_line("n", "VERTEX", "Attrib(AlreadyExists(\"n\"))")},
      {"the name at another location", [&] { poly.add_attrib_str(L::VERTEX, "s", 1, table, six); }, ""},
  });
  EXPECT_EQ(test::names_at(poly, L::FACE), std::vector<std::string>{"s"});
  // The "n" here is still the numeric attribute; "s" could be added because only the faces had
  // that name.
  EXPECT_EQ(test::names_at(poly, L::VERTEX), (std::vector<std::string>{"n", "s"}));
  EXPECT_TRUE(test::names_at(poly, L::FACEVERTEX).empty());
  EXPECT_TRUE(test::names_at(tets, L::CELL).empty());
  // The first "s" kept its strings.
  const TupleVecStr s = test::attribute_at(poly, L::FACE, "s").get_data_str();
  // One string per face, taken from table entries 0 and 1.
  ASSERT_EQ(s.len(), 2u);
  EXPECT_EQ(s.get_str(0), "x");
  EXPECT_EQ(s.get_str(1), "y");
}

// The checks in order: tuple size, location, element count, name, indices inside the table.
// Each row breaks the check it names and every later one.
TEST(StringInsertion, CheckOrder) {
  PolyMesh poly = test::small_polymesh();  // 4 vertices
  const std::vector<std::string_view> table{"x", "y", "z"};
  // Adds the name that the rows below find taken.
  poly.add_attrib_str(L::VERTEX, "taken", 1, table, std::vector<std::int64_t>{0, 1, 2, 0});
  // One index short for 4 vertices, and 9 is past the table of 3.
  const std::vector<std::int64_t> three_past{0, 1, 9};
  // The right count with the same bad index, so only the name and the index can be at fault.
  const std::vector<std::int64_t> four_past{0, 1, 9, 0};
  // The obstacles fall away one by one: tuple size 2, then CELL on a polygon mesh, then three
  // indices for 4 vertices, then the taken name. Only the last row, with a free name, gets as far
  // as the indices and reports 9 against a table of 3.
  check_output({
      {"tuple size", [&] { poly.add_attrib_str(L::CELL, "taken", 2, table, three_past); },
       string_line("taken", "CELL", "UnsupportedTupleSize(2)")},
      {"location", [&] { poly.add_attrib_str(L::CELL, "taken", 1, table, three_past); },
       string_line("taken", "CELL", "Internal")},
      {"element count", [&] { poly.add_attrib_str(L::VERTEX, "taken", 1, table, three_past); },
       string_line("taken", "VERTEX", "Attrib(WrongSize { expected_size: 4, given_size: 3 })")},
      {"name", [&] { poly.add_attrib_str(L::VERTEX, "taken", 1, table, four_past); },
       string_line("taken", "VERTEX", "Attrib(AlreadyExists(\"taken\"))")},
      {"indices", [&] { poly.add_attrib_str(L::VERTEX, "free", 1, table, four_past); },
       string_line("free", "VERTEX", "Attrib(IndexOutOfBounds { len: 3, index: 9 })")},
  });
  EXPECT_EQ(test::names_at(poly, L::VERTEX), std::vector<std::string>{"taken"});
}

// An index past the table is refused like the other faults, with the warning line and nothing
// added, instead of stopping the process.
TEST(StringInsertion, IndexPastTheTableIsRefused) {
  TetMesh tets = test::small_tetmesh();  // 2 cells
  UnstructuredMesh mixed = test::small_unstructured_mesh();  // 3 cells
  PolyMesh poly = test::small_polymesh();
  const std::vector<std::string_view> table{"a", "b", "c"};
  // Index 3 is the first one outside a table of three. In the row with the empty table, the -1
  // ahead of the 0 means no string and is passed over, so 0 is the index reported. In the last row
  // the 99 stands third for a mesh of 2 cells, behind the indices that are read, and the attribute
  // is added.
  check_output({
      {"index 3 of 3", [&] { tets.add_attrib_str(L::CELL, "s", 1, table, std::vector<std::int64_t>{0, 3}); },
       string_line("s", "CELL", "Attrib(IndexOutOfBounds { len: 3, index: 3 })")},
      {"an empty table", [&] { mixed.add_attrib_str(L::CELL, "s", 1, {}, std::vector<std::int64_t>{-1, 0, -1}); },
       string_line("s", "CELL", "Attrib(IndexOutOfBounds { len: 0, index: 0 })")},
      {"past the table after the first elements",
       [&] { poly.add_attrib_str(L::VERTEX, "s", 1, table, std::vector<std::int64_t>{0, 1, 2, 1000}); },
       string_line("s", "VERTEX", "Attrib(IndexOutOfBounds { len: 3, index: 1000 })")},
      {"past the table after the elements: not read",
       [&] { tets.add_attrib_str(L::CELL, "t", 1, table, std::vector<std::int64_t>{0, 1, 99}); }, ""},
  });
  EXPECT_EQ(test::names_at(tets, L::CELL), std::vector<std::string>{"t"});
  EXPECT_TRUE(test::names_at(mixed, L::CELL).empty());
  EXPECT_TRUE(test::names_at(poly, L::VERTEX).empty());
  // Three of the four indices of the refused call were valid, yet none of their texts stayed in
  // the mesh's cache.
  EXPECT_TRUE(poly.mesh().attribute_value_cache.empty());
  // The texts "a" and "b" of the accepted attribute "t"; nothing was added for the refused one.
  EXPECT_EQ(tets.mesh().attribute_value_cache.size(), 2u);
}

TEST(StringInsertion, EqualTextsAreStoredOnce) {
  PolyMesh poly = test::small_polymesh();  // 4 vertices, 2 faces, 7 corners
  // The same text at entries 0 and 2, so that sharing has to follow the text and not the table
  // position.
  const std::vector<std::string_view> table{"red", "green", "red"};
  EXPECT_EQ(stdout_of([&] { poly.add_attrib_str(L::VERTEX, "c", 1, table, std::vector<std::int64_t>{0, 2, 1, 0}); }), "");
  const polvane::SharedString* c = strings_of(poly.mesh().vertex_attributes, "c");
  // Elements 0 and 1 come from entries 0 and 2, and still hold one object.
  EXPECT_TRUE(c[0].same_object(c[1]));
  EXPECT_TRUE(c[0].same_object(c[3]));
  EXPECT_EQ(c[0].view(), "red");
  EXPECT_EQ(c[2].view(), "green");
  // Two distinct texts from a table of three entries.
  EXPECT_EQ(poly.mesh().attribute_value_cache.size(), 2u);

  // Another attribute of the mesh shares the stored text.
  const std::vector<std::string_view> other{"green"};
  poly.add_attrib_str(L::FACE, "d", 1, other, std::vector<std::int64_t>{0, 0});
  const polvane::SharedString* d = strings_of(poly.mesh().face_attributes, "d");
  // The faces were given their own table, and the text is still found in the mesh's cache. `c` can
  // be read here because the second add went to the face attributes and left the vertex attribute
  // alone.
  EXPECT_TRUE(d[0].same_object(c[2]));
  EXPECT_TRUE(d[1].same_object(c[2]));
  // The count stays at 2, as "green" was already stored.
  EXPECT_EQ(poly.mesh().attribute_value_cache.size(), 2u);
}

TEST(StringInsertion, EmptyTextsAndMissingIndices) {
  PolyMesh poly = test::small_polymesh();
  const std::vector<std::string_view> table{"", "x"};
  // Negative indices and the empty text leave the elements on the attribute's default.
  poly.add_attrib_str(L::VERTEX, "e", 1, table, std::vector<std::int64_t>{-1, 0, -7, 0, 1, 1});
  const polvane::Attribute& e = *poly.mesh().vertex_attributes.find("e");
  const auto elements = e.buf().view<polvane::SharedString>();
  ASSERT_EQ(elements.size(), 4u);  // the surplus indices are ignored
  const polvane::SharedString& fallback = e.default_element().get<polvane::SharedString>();
  // Object identity, not just equal text: the elements share the default's string instead of
  // holding empty strings of their own.
  for (const auto& s : elements) EXPECT_TRUE(s.same_object(fallback));
  EXPECT_EQ(fallback.view(), "");
  // The empty text is not cached, and neither is "x", which only the two surplus indices refer to.
  EXPECT_TRUE(poly.mesh().attribute_value_cache.empty());

  // No elements: added, and neither list is read.
  PolyMesh no_faces = make_polymesh(test::coords(3), {});
  // The empty name is accepted like any other, and with no faces an empty table and an empty index
  // list are the right size.
  EXPECT_EQ(stdout_of([&] { no_faces.add_attrib_str(L::FACE, "", 1, {}, {}); }), "");
  EXPECT_EQ(test::names_at(no_faces, L::FACE), std::vector<std::string>{""});
  // The tuple size is kept although there is no string to read it from.
  EXPECT_EQ(test::attribute_at(no_faces, L::FACE, "").get_data_str().tuple_size(), 1u);
}

}  // namespace
}  // namespace bridge
