/*
 * Pins the text and the numbers of the bridge's one-byte codes, the debug forms of its records and
 * errors, and the mappings between its codes and the mesh model's types. Most tests are tables or
 * short lists of expectations that set a produced value beside the wanted one. Numbers that no
 * enumerator has go through the same calls as the named ones, so the fallback of a debug form or
 * mapping is fixed too. No mesh is built and the tests share no state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/lib/convert.hpp"
#include "bridge/src/lib/error.hpp"

namespace bridge {
namespace {

using common::debug_string;

// Makes an enum value from a plain number, also from one that has no enumerator. The enums it is
// used with are one byte wide, so an argument above 255 would not survive the cast.
template <class E>
E code(int value) {
  return static_cast<E>(value);
}

TEST(Codes, DebugFormsInAndOutOfRange) {
  struct Case {
    std::string got;
    const char* want;
  };
  // FACEVERTEX is reached through 3 and UNSUPPORTED through 6, which ties a name to its number in
  // one case. A number without a name prints as the type name with the number in parentheses: 5
  // gives AttribLocation(5), while DataType 6 still has a name and 7 does not.
  const Case cases[] = {
      {debug_string(AttribLocation::VERTEX), "VERTEX"},
      {debug_string(AttribLocation::FACE), "FACE"},
      {debug_string(AttribLocation::CELL), "CELL"},
      {debug_string(code<AttribLocation>(3)), "FACEVERTEX"},
      {debug_string(AttribLocation::CELLVERTEX), "CELLVERTEX"},
      {debug_string(code<AttribLocation>(5)), "AttribLocation(5)"},
      {debug_string(code<AttribLocation>(7)), "AttribLocation(7)"},
      {debug_string(code<AttribLocation>(255)), "AttribLocation(255)"},
      {debug_string(DataType::I8), "I8"},
      {debug_string(DataType::I32), "I32"},
      {debug_string(DataType::I64), "I64"},
      {debug_string(DataType::F32), "F32"},
      {debug_string(DataType::F64), "F64"},
      {debug_string(DataType::STR), "STR"},
      {debug_string(code<DataType>(6)), "UNSUPPORTED"},
      {debug_string(code<DataType>(7)), "DataType(7)"},
      {debug_string(code<DataType>(9)), "DataType(9)"},
      {debug_string(code<DataType>(200)), "DataType(200)"},
      {debug_string(CellType::Triangle), "Triangle"},
      {debug_string(CellType::Tetrahedron), "Tetrahedron"},
      {debug_string(code<CellType>(2)), "CellType(2)"},
      {debug_string(MeshTag::TetMesh), "TetMesh"},
      {debug_string(MeshTag::PolyMesh), "PolyMesh"},
      {debug_string(MeshTag::PointCloud), "PointCloud"},
      {debug_string(MeshTag::UnstructuredMesh), "UnstructuredMesh"},
      {debug_string(MeshTag::None), "None"},
      {debug_string(code<MeshTag>(5)), "MeshTag(5)"},
      {debug_string(CookResultTag::SUCCESS), "SUCCESS"},
      {debug_string(CookResultTag::WARNING), "WARNING"},
      {debug_string(CookResultTag::ERROR), "ERROR"},
      {debug_string(code<CookResultTag>(3)), "CookResultTag(3)"},
  };
  // One side is a std::string, so this compares characters, not addresses.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Codes, CodesKeepTheirNumbers) {
  // Each enumerator checked here is the last before the numbers that print as a fallback:
  // CellType::Tetrahedron is 1 and 2 prints as CellType(2). An unnumbered enumerator put in front
  // of one would shift it and fail here.
  EXPECT_EQ(static_cast<int>(AttribLocation::CELLVERTEX), 4);
  EXPECT_EQ(static_cast<int>(DataType::UNSUPPORTED), 6);
  EXPECT_EQ(static_cast<int>(CellType::Tetrahedron), 1);
  EXPECT_EQ(static_cast<int>(MeshTag::None), 4);
  EXPECT_EQ(static_cast<int>(CookResultTag::ERROR), 2);
  // A wider underlying type stops the build here instead of failing at run time.
  static_assert(sizeof(AttribLocation) == 1 && sizeof(DataType) == 1 && sizeof(CellType) == 1);
  static_assert(sizeof(MeshTag) == 1 && sizeof(CookResultTag) == 1);
}

TEST(Codes, RecordDebugForms) {
  // 8-bit values have to print as numbers, not as characters.
  EXPECT_EQ(debug_string(TupleVecI8{{1, -2}, 1}), "TupleVecI8 { vec: [1, -2], tuple_size: 1 }");
  EXPECT_EQ(debug_string(TupleVecI32{{}, 0}), "TupleVecI32 { vec: [], tuple_size: 0 }");
  EXPECT_EQ(debug_string(TupleVecI64{{-7, 9}, 2}), "TupleVecI64 { vec: [-7, 9], tuple_size: 2 }");
  // A whole float keeps its decimal point, so 2.0f prints as 2.0 and cannot be taken for an
  // integer.
  EXPECT_EQ(debug_string(TupleVecF32{{1.5f, 2.0f}, 2}), "TupleVecF32 { vec: [1.5, 2.0], tuple_size: 2 }");
  EXPECT_EQ(debug_string(TupleVecF64{{0.1}, 1}), "TupleVecF64 { vec: [0.1], tuple_size: 1 }");
  // The message is quoted and its inner quotes are escaped, while the tag prints as a bare name.
  EXPECT_EQ(debug_string(CookResult{"a \"b\"", CookResultTag::WARNING}),
            "CookResult { message: \"a \\\"b\\\"\", tag: WARNING }");
  EXPECT_EQ(debug_string(CookResult{"", code<CookResultTag>(9)}), "CookResult { message: \"\", tag: CookResultTag(9) }");
}

TEST(Errors, DisplayAndDebugForms) {
  using namespace polvane::attribute_error;
  struct Case {
    Error error;
    const char* display;
    const char* debug;
  };
  // The display form leaves quotes and backslashes as they are but writes a line break as a
  // backslash and an n, so a message stays on one line; the debug form escapes all three.
  // WrongSize takes the expected size first, so {8, 6} displays the given 6 before the expected 8.
  const Case cases[] = {
      {Error(AlreadyExists{"Cd"}), "Attribute: An attribute named \"Cd\" already exists", "Attrib(AlreadyExists(\"Cd\"))"},
      {Error(AlreadyExists{"a\"b\\c\n"}), "Attribute: An attribute named \"a\"b\\c\\n\" already exists",
       "Attrib(AlreadyExists(\"a\\\"b\\\\c\\n\"))"},
      {Error(WrongSize{8, 6}), "Attribute: Given attribute size: 6, does not match expected size: 8",
       "Attrib(WrongSize { expected_size: 8, given_size: 6 })"},
      {Error(MissingAttributeValueCache{}), "Attribute: Missing an attribute value cache needed for indirect attributes",
       "Attrib(MissingAttributeValueCache)"},
      {Error(KindMismatchFoundDirect{}), "Attribute: Expected an indirect attribute, found a direct attribute",
       "Attrib(KindMismatchFoundDirect)"},
      {Error(IndexOutOfBounds{3, 5}), "Attribute: index out of bounds: the len is 3 but the index is 5",
       "Attrib(IndexOutOfBounds { len: 3, index: 5 })"},
      {Error(error::Internal{}), "Internal error", "Internal"},
      {Error(error::MeshMismatch{}), "Mesh mismatch error", "MeshMismatch"},
      {Error(error::AttribNotFound{}), "Attribute not found", "AttribNotFound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug);
    EXPECT_EQ(c.error.to_string(), c.display);
    EXPECT_EQ(debug_string(c.error), c.debug);
    // The exception carries the display form. The temporary exception lives until the whole
    // comparison has run, so the pointer from what() is still valid when it is read.
    EXPECT_EQ(c.error.to_exception().what(), c.error.to_string());
  }
  // An attribute error can be reached through the bridge error that wraps it; Internal wraps
  // nothing and gives null.
  EXPECT_EQ(*Error(WrongSize{8, 6}).source(), polvane::AttributeError(WrongSize{8, 6}));
  EXPECT_EQ(Error(error::Internal{}).source(), nullptr);
}

TEST(Errors, TheExceptionIsARuntimeError) {
  try {
    // The throw cannot fall through, so no failure is needed after it. An exception that is not a
    // std::runtime_error would pass the handler and fail the test.
    throw Error(error::AttribNotFound{}).to_exception();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Attribute not found");
  }
}

// Every element type of the mesh model: its DataType and tuple size, from the one table.
TEST(Classify, EveryElementType) {
  using polvane::ElemType;
  using polvane::ValueType;
  struct Kind {
    ValueType value;
    DataType type;
  };
  const Kind kinds[] = {
      {ValueType::U8, DataType::UNSUPPORTED},  {ValueType::I8, DataType::I8},
      {ValueType::U16, DataType::UNSUPPORTED}, {ValueType::I16, DataType::UNSUPPORTED},
      {ValueType::U32, DataType::UNSUPPORTED}, {ValueType::I32, DataType::I32},
      {ValueType::U64, DataType::UNSUPPORTED}, {ValueType::I64, DataType::I64},
      {ValueType::F32, DataType::F32},         {ValueType::F64, DataType::F64},
  };
  // Counts the wanted classes, not the returned ones, so it guards the table itself: a row changed
  // to UNSUPPORTED would lower the total.
  int recognised = 0;
  const auto check = [&](ElemType type, ElementClass want) {
    SCOPED_TRACE(debug_string(type));
    EXPECT_EQ(classify(type), want);
    if (want.data_type != DataType::UNSUPPORTED) ++recognised;
  };
  for (const Kind& k : kinds) {
    const bool bridged = k.type != DataType::UNSUPPORTED;
    for (std::uint64_t n = 1; n <= 16; ++n) {
      // A default ElementClass stands for every type the bridge does not carry, whatever its tuple
      // size.
      check(ElemType::tuple(k.value, n), bridged ? ElementClass{k.type, n} : ElementClass{});
    }
    check(ElemType::tensor(k.value), ElementClass{});
  }
  // Strings are carried one per element; tuples of 2 to 16 strings are unsupported.
  check(ElemType::scalar(ValueType::SharedString), ElementClass{DataType::STR, 1});
  for (std::uint64_t n = 2; n <= 16; ++n) check(ElemType::tuple(ValueType::SharedString, n), ElementClass{});
  // Five bridged number types with 16 tuple sizes each, plus the single string: 5 * 16 + 1 = 81.
  EXPECT_EQ(recognised, 81);
}

TEST(Convert, CellTypesByKindNotByNumber) {
  EXPECT_EQ(to_mesh_cell_type(CellType::Triangle), polvane::MeshCellType::Triangle);
  EXPECT_EQ(to_mesh_cell_type(CellType::Tetrahedron), polvane::MeshCellType::Tetrahedron);
  // The two directions fall back differently: the unknown bridge code 2 becomes a tetrahedron,
  // while the unknown mesh type 7 below becomes a triangle.
  EXPECT_EQ(to_mesh_cell_type(code<CellType>(2)), polvane::MeshCellType::Tetrahedron);
  EXPECT_EQ(to_cell_type(polvane::MeshCellType::Triangle), CellType::Triangle);
  EXPECT_EQ(to_cell_type(polvane::MeshCellType::Tetrahedron), CellType::Tetrahedron);
  EXPECT_EQ(to_cell_type(static_cast<polvane::MeshCellType>(7)), CellType::Triangle);
}

TEST(Convert, Locations) {
  using polvane::Location;
  EXPECT_EQ(mesh_location(AttribLocation::VERTEX), Location::Vertex);
  EXPECT_EQ(mesh_location(AttribLocation::FACE), Location::Face);
  EXPECT_EQ(mesh_location(AttribLocation::CELL), Location::Cell);
  EXPECT_EQ(mesh_location(AttribLocation::FACEVERTEX), Location::FaceVertex);
  EXPECT_EQ(mesh_location(AttribLocation::CELLVERTEX), Location::CellVertex);
  for (const int c : {5, 7, 255}) EXPECT_EQ(mesh_location(code<AttribLocation>(c)), std::nullopt);
}

}  // namespace
}  // namespace bridge
