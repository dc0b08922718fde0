/*
 * Pins the exact texts and codes of the attribute and mesh IO errors. Tables of TextCase rows go
 * through expect_texts, which compares the variant index, the display text and the debug form of
 * each error. Element types have a smaller table of debug forms alone, since type mismatch
 * messages are built from them. The last test follows source() from an outer error to the one it
 * wraps.
 */
#include <gtest/gtest.h>

#include <string>

#include "mesh/src/attrib/attribute_error.hpp"
#include "mesh/src/mesh/mesh_io_error.hpp"

namespace polvane {
namespace {

namespace ae = attribute_error;
namespace me = mesh_io_error;

// Same tuple size and different value types, so a swap of expected and actual in the mismatch
// texts would show.
constexpr ElemType kF32x3 = elem_type_of<std::array<float, 3>>;
constexpr ElemType kF64x3 = elem_type_of<std::array<double, 3>>;

// An error with its code, display text and debug form.
template <class E>
struct TextCase {
  E error;
  std::size_t code;
  std::string display;
  std::string debug;
};

// Takes the table by reference to an array, so N is deduced and a new row needs no count to be
// updated.
template <class E, std::size_t N>
void expect_texts(const TextCase<E> (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug);
    // The code is the position of the alternative in the error's variant, so reordering the
    // alternatives fails here even when every text stays the same.
    EXPECT_EQ(c.error.index(), c.code);
    EXPECT_EQ(c.error.to_string(), c.display);
    EXPECT_EQ(common::debug_string(c.error), c.debug);
  }
}

TEST(Errors, AttributeErrorTexts) {
  const TextCase<AttributeError> cases[] = {
      {ae::AlreadyExists{"Cd"}, 0, "An attribute named \"Cd\" already exists", "AlreadyExists(\"Cd\")"},
      {ae::AlreadyExists{"a\"b\\"}, 0, "An attribute named \"a\"b\\\" already exists", "AlreadyExists(\"a\\\"b\\\\\")"},
      {ae::AlreadyExists{""}, 0, "An attribute named \"\" already exists", "AlreadyExists(\"\")"},
      {ae::TypeMismatch{kF64x3, kF32x3}, 1, "Type mismatch.\nExpected: [f64; 3],\nActual: [f32; 3]",
       "TypeMismatch { expected: [f64; 3], actual: [f32; 3] }"},
      // A control character in a name is escaped, so the message stays one line.
      {ae::DoesNotExist{"x\n"}, 2, "The attribute \"x\\n\" does not exist", "DoesNotExist(\"x\\n\")"},
      {ae::WrongSize{4, 3}, 3, "Given attribute size: 3, does not match expected size: 4",
       "WrongSize { expected_size: 4, given_size: 3 }"},
      {ae::KindMismatchFoundDirect{}, 4, "Expected an indirect attribute, found a direct attribute",
       "KindMismatchFoundDirect"},
      {ae::KindMismatchFoundIndirect{}, 5, "Expected a direct attribute, found an indirect attribute",
       "KindMismatchFoundIndirect"},
      {ae::MissingAttributeValueCache{}, 6, "Missing an attribute value cache needed for indirect attributes",
       "MissingAttributeValueCache"},
      {ae::IndexOutOfBounds{2, 2}, 7, "index out of bounds: the len is 2 but the index is 2",
       "IndexOutOfBounds { len: 2, index: 2 }"},
  };
  expect_texts(cases);
}

TEST(Errors, ElementTypeDebugForms) {
  struct Case {
    ElemType type;
    const char* debug;
  };
  // Tensor3<float> and a 9-tuple of float both hold nine values, yet they must print differently:
  // the nested form keeps them apart in a mismatch message. A single value prints without
  // brackets.
  const Case cases[] = {
      {elem_type_of<std::uint8_t>, "u8"},          {elem_type_of<double>, "f64"},
      {elem_type_of<std::array<std::int16_t, 16>>, "[i16; 16]"},
      {elem_type_of<Tensor3<float>>, "[[f32; 3]; 3]"}, {elem_type_of<std::array<float, 9>>, "[f32; 9]"},
      {elem_type_of<SharedString>, "SharedString"},    {elem_type_of<std::array<SharedString, 2>>, "[SharedString; 2]"},
  };
  for (const auto& c : cases) EXPECT_EQ(common::debug_string(c.type), c.debug);
}

// Stands in for a foreign error given to ExternalError::of. Its display and debug texts differ, so
// the Vtk row below shows which of them ends up in which form.
struct OtherError {
  std::string to_string() const { return "disp"; }
  friend void debug_fmt(common::DebugOut& o, const OtherError&) { o.raw("Parse(Mismatch)"); }
};

TEST(Errors, MeshIoErrorTexts) {
  // Each wrapping layer adds its own prefix to the display text and its own `source` level to the
  // debug form. MshError goes through two layers: "An error in mesh IO occurred: ", then "A Msh IO
  // error occurred: ", then its message. Msh, Vtk and Obj errors all share code 1, because the
  // format is told apart only inside MeshFormatError.
  const TextCase<MeshIoError> cases[] = {
      {common::IoError::from_kind(common::IoErrorKind::NotFound), 0, "IO Error: entity not found",
       "IO { source: Kind(NotFound) }"},
      {MshError{"bad \"cell\""}, 1, "An error in mesh IO occurred: A Msh IO error occurred: bad \"cell\"",
       "MeshIO { source: Msh { source: MshError { message: \"bad \\\"cell\\\"\" } } }"},
      {MeshFormatError(mesh_format_error::Vtk{ExternalError::of(OtherError{})}), 1,
       "An error in mesh IO occurred: A Vtk IO error occurred: disp",
       "MeshIO { source: Vtk { source: Parse(Mismatch) } }"},
      {MeshFormatError(mesh_format_error::Obj{ExternalError{"obj", "Obj"}}), 1,
       "An error in mesh IO occurred: An Obj IO error occurred: obj", "MeshIO { source: Obj { source: Obj } }"},
      {MeshIoError::from_attribute_error(ae::WrongSize{4, 3}), 2,
       "An attribute error occurred: Given attribute size: 3, does not match expected size: 4",
       "Attrib { source: WrongSize { expected_size: 4, given_size: 3 } }"},
      {MeshIoError::from_attribute_error(ae::AlreadyExists{"Cd"}), 2,
       "An attribute error occurred: An attribute named \"Cd\" already exists",
       "Attrib { source: AlreadyExists(\"Cd\") }"},
      {me::UnsupportedFileFormat{}, 3, "Unsupported file format specified", "UnsupportedFileFormat"},
      {me::UnsupportedDataFormat{}, 4, "Unsupported data format specified", "UnsupportedDataFormat"},
      {me::MeshTypeMismatch{}, 5, "Mesh type doesn't match expected type", "MeshTypeMismatch"},
      {me::MissingMeshData{}, 6, "Missing mesh data", "MissingMeshData"},
  };
  expect_texts(cases);
}

TEST(Errors, UnderlyingCauses) {
  const MeshIoError io = common::IoError::from_kind(common::IoErrorKind::NotFound);
  // source() returns a variant of pointers. The ASSERT stops the test before std::get, which would
  // throw std::bad_variant_access on another alternative.
  ASSERT_TRUE(std::holds_alternative<const common::IoError*>(io.source()));
  EXPECT_EQ(std::get<const common::IoError*>(io.source())->kind, common::IoErrorKind::NotFound);

  const MeshIoError msh = MshError{"m"};
  ASSERT_TRUE(std::holds_alternative<const MeshFormatError*>(msh.source()));
  // Second step down the chain: the mesh IO error gives the format error, whose own source() gives
  // the MshError with its message unchanged.
  const auto inner = std::get<const MeshFormatError*>(msh.source())->source();
  EXPECT_EQ(std::get<const MshError*>(inner)->message, "m");

  // The chain ends at once for an attribute error and for an error without a payload: both give
  // std::monostate.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(MeshIoError(ae::WrongSize{1, 2}).source()));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(MeshIoError(me::MissingMeshData{}).source()));
  // The helper must give the same value as wrapping the error in Attrib by hand.
  EXPECT_EQ(MeshIoError::from_attribute_error(ae::WrongSize{1, 2}),
            MeshIoError(me::Attrib{AttributeError(ae::WrongSize{1, 2})}));
}

}  // namespace
}  // namespace polvane
