/*
 * Checks how one mesh attribute becomes a VTK array: which kind the array gets from the shape of
 * its elements and from the names N and uv, and that the values stay in a buffer of their own
 * type. Samples of the numeric element types run through check_by_shape, while tables of cases
 * cover the special names, the inputs with no VTK form and the field arrays of face-vertex
 * attributes. Expected buffers are built apart from the attributes from the same counting values,
 * so whole arrays can be compared. The tests share no state.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "io_export_element_types.hpp"
#include "io_export_test_util.hpp"
#include "mesh/src/io/vtk/export_attribute.hpp"

namespace polvane::io {
namespace {

using skelda::DataBuffer;
using skelda::FieldArray;
using skelda::model::DataArray;
using test::counting_attribute;
using test::counting_buffer;
using Expected = std::optional<skelda::model::Attribute>;

// The kind the rule gives N-tuples: scalars of 1, 2 or 4, vectors of 3, generic otherwise.
skelda::ElementKind kind_of_tuple(std::size_t n) {
  // The kinds store their count in 32 bits, hence the narrowing. A 9-tuple gives Generic{9} and
  // not tensors, although both hold nine values; tensors are chosen by the caller, from a tuple
  // size of 0.
  const auto count = static_cast<std::uint32_t>(n);
  if (n == 3) return skelda::element_kind::Vectors{};
  if (n == 1 || n == 2 || n == 4) return skelda::element_kind::Scalars{count, std::nullopt};
  return skelda::element_kind::Generic{count};
}

// One sample of the element-type table, counted in `checked` when every check ran.
void check_by_shape(const test::ShapeSample& s, int& checked) {
  // One loop runs through all the samples, so the trace is what tells which element type failed.
  SCOPED_TRACE(common::debug_string(s.type));
  const skelda::ElementKind kind =
      s.tuple_size == 0 ? skelda::ElementKind(skelda::element_kind::Tensors{}) : kind_of_tuple(s.tuple_size);
  const auto got = attribute_to_vtk("a", s.attribute);
  // A refused attribute leaves this function here, before the count goes up. A failed EXPECT
  // further down does not return, so such a sample is still counted.
  ASSERT_TRUE(got);
  const auto& array = std::get<DataArray>(*got);
  EXPECT_EQ(array.name, "a");
  EXPECT_EQ(array.elem, kind);
  EXPECT_EQ(array.data, s.values);
  // "a" is not a special name, so the conversion that looks at names must agree with the one that
  // goes by shape alone.
  EXPECT_EQ(named_attribute_to_vtk("a", s.attribute), got);
  ++checked;
}

// The element-type table: every numeric element type of every value type, 3 elements, under
// an ordinary name, gives the array of its shape with the values in a buffer of their own type.
TEST(ExportAttribute, EveryElementTypeByShape) {
  std::vector<test::ShapeSample> samples;
  // The Types argument carries no data; it only lets the compiler deduce Vs. The fold then appends
  // the samples of one value type after another.
  [&]<class... Vs>(test::Types<Vs...>) {
    (std::ranges::move(test::shape_samples<Vs>(), std::back_inserter(samples)), ...);
  }(test::NumericValueTypes{});
  int checked = 0;
  for (const test::ShapeSample& s : samples) check_by_shape(s, checked);
  // Each value type has 17 shapes, 16 tuple sizes and the tensor, so ten types make 170. Without
  // this check a shortened type list would pass unnoticed.
  EXPECT_EQ(checked, 170);
}

// One row of the table: `what` labels failures, and an empty `want` means that the attribute has
// no VTK form.
struct NamedCase {
  const char* what;
  std::string name;
  Attribute attribute;
  Expected want;
};

// A name counts only together with a fitting shape: N needs three floating-point values to give
// normals, uv needs two or three to give texture coordinates. Otherwise the shape decides, so N of
// three i64 gives vectors and uv of four f32 gives scalars. Names must match exactly, including
// case and blanks, and an attribute without elements still gets its kind and a typed, empty
// buffer.
TEST(ExportAttribute, NamesAndKinds) {
  using F3 = std::array<float, 3>;
  using D3 = std::array<double, 3>;
  using F2 = std::array<float, 2>;
  using D2 = std::array<double, 2>;
  const NamedCase cases[] = {
      {"N of 3 f32: normals", "N", counting_attribute<F3>(2),
       DataArray::normals("N").with_data(counting_buffer<F3>(2))},
      {"N of 3 f64: normals", "N", counting_attribute<D3>(2),
       DataArray::normals("N").with_data(counting_buffer<D3>(2))},
      {"N of 2 f32: scalars", "N", counting_attribute<F2>(2),
       DataArray::scalars("N", 2).with_data(counting_buffer<F2>(2))},
      {"N of single f32: scalars", "N", counting_attribute<float>(2),
       DataArray::scalars("N", 1).with_data(counting_buffer<float>(2))},
      {"N of 3 i64: vectors", "N", counting_attribute<std::array<std::int64_t, 3>>(2),
       DataArray::vectors("N").with_data(counting_buffer<std::array<std::int64_t, 3>>(2))},
      {"N of 3 u8: vectors", "N", counting_attribute<std::array<std::uint8_t, 3>>(2),
       DataArray::vectors("N").with_data(counting_buffer<std::array<std::uint8_t, 3>>(2))},
      {"N of f32 tensors: tensors", "N", counting_attribute<Tensor3<float>>(2),
       DataArray::tensors("N").with_data(counting_buffer<Tensor3<float>>(2))},
      {"lower-case n of 3 f32: vectors", "n", counting_attribute<F3>(2),
       DataArray::vectors("n").with_data(counting_buffer<F3>(2))},
      {"N with a blank: vectors", "N ", counting_attribute<F3>(2),
       DataArray::vectors("N ").with_data(counting_buffer<F3>(2))},
      {"uv of 2 f32: tcoords 2", "uv", counting_attribute<F2>(2),
       DataArray::tcoords("uv", 2).with_data(counting_buffer<F2>(2))},
      {"uv of 2 f64: tcoords 2", "uv", counting_attribute<D2>(2),
       DataArray::tcoords("uv", 2).with_data(counting_buffer<D2>(2))},
      {"uv of 3 f32: tcoords 3", "uv", counting_attribute<F3>(2),
       DataArray::tcoords("uv", 3).with_data(counting_buffer<F3>(2))},
      {"uv of 3 f64: tcoords 3", "uv", counting_attribute<D3>(2),
       DataArray::tcoords("uv", 3).with_data(counting_buffer<D3>(2))},
      {"uv of 4 f32: scalars 4", "uv", counting_attribute<std::array<float, 4>>(2),
       DataArray::scalars("uv", 4).with_data(counting_buffer<std::array<float, 4>>(2))},
      {"uv of 2 i32: scalars 2", "uv", counting_attribute<std::array<std::int32_t, 2>>(2),
       DataArray::scalars("uv", 2).with_data(counting_buffer<std::array<std::int32_t, 2>>(2))},
      {"UV of 2 f32: scalars", "UV", counting_attribute<F2>(2),
       DataArray::scalars("UV", 2).with_data(counting_buffer<F2>(2))},
      {"uvw of 2 f32: scalars", "uvw", counting_attribute<F2>(2),
       DataArray::scalars("uvw", 2).with_data(counting_buffer<F2>(2))},
      {"empty name", "", counting_attribute<double>(2),
       DataArray::scalars("", 1).with_data(counting_buffer<double>(2))},
      {"no elements, 3 f32", "v", counting_attribute<F3>(0),
       DataArray::vectors("v").with_data(DataBuffer(std::vector<float>{}))},
      {"no elements, 16 u16", "g", counting_attribute<std::array<std::uint16_t, 16>>(0),
       DataArray::generic("g", 16).with_data(DataBuffer(std::vector<std::uint16_t>{}))},
      {"no elements, N of 3 f64", "N", counting_attribute<D3>(0),
       DataArray::normals("N").with_data(DataBuffer(std::vector<double>{}))},
      {"strings named N", "N", Attribute::new_indirect_filled(2, "x"), std::nullopt},
      {"strings named uv", "uv", Attribute::new_indirect_filled(2, "x"), std::nullopt},
      {"strings", "s", Attribute::new_indirect_filled(2, "x"), std::nullopt},
      {"direct shared strings", "s", Attribute::new_direct(std::vector<SharedString>(2)), std::nullopt},
      {"direct tuples of shared strings", "s", Attribute::new_direct(std::vector<std::array<SharedString, 3>>(2)),
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing the optionals covers both outcomes at once: an unexpected array fails as well as a
    // missing one.
    EXPECT_EQ(named_attribute_to_vtk(c.name, c.attribute), c.want);
  }
}

TEST(ExportAttribute, FloatBitsAreKept) {
  // A quiet NaN with a payload in its low bits; arithmetic or a round trip through another type
  // could change that payload.
  const double nan = std::bit_cast<double>(std::uint64_t{0x7ff8'0000'dead'beefULL});
  // A single element of nine values, so that the flattened array has nine entries in the order
  // written here.
  const std::vector<std::array<double, 9>> elements{
      {-0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), nan, 1, 2, 3, 4, 5}};
  const auto got = attribute_to_vtk("x", Attribute::new_direct(elements));
  ASSERT_TRUE(got);
  const auto values = std::get<DataArray>(*got).data.as_slice<double>();
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 9u);
  // Comparing bits is needed because == finds a NaN unequal to itself and -0.0 equal to 0.0, so it
  // would fail on the first and miss a lost sign on the second.
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>((*values)[i]), std::bit_cast<std::uint64_t>(elements[0][i])) << i;
  }
}

// Flattening must compare element types, not sizes: the wrong types asked for below take up as
// many bytes as the right ones.
TEST(ExportAttribute, LongArrayFlatteningMatchesOnlyItsOwnType) {
  const Attribute i16 = counting_attribute<std::array<std::int16_t, 12>>(2);
  // The extra parentheses keep the commas between template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((flatten_long_array_attribute<std::int16_t, 12>(i16).value()),
            (counting_buffer<std::array<std::int16_t, 12>>(2)));
  const auto same_size = flatten_long_array_attribute<std::uint16_t, 12>(i16);
  ASSERT_FALSE(same_size.ok());
  EXPECT_EQ(common::debug_string(same_size.error()), "TypeMismatch { expected: [u16; 12], actual: [i16; 12] }");
  // Nine floats and a 3 by 3 float tensor have the same 36 bytes, yet the tensor is not accepted
  // as a long array.
  const auto tensor = flatten_long_array_attribute<float, 9>(counting_attribute<Tensor3<float>>(1));
  ASSERT_FALSE(tensor.ok());
  EXPECT_EQ(common::debug_string(tensor.error()), "TypeMismatch { expected: [f32; 9], actual: [[f32; 3]; 3] }");
  // An indirect attribute is reported by its kind, with no element types in the error.
  const auto strings = flatten_long_array_attribute<std::uint8_t, 9>(Attribute::new_indirect_filled(1, "x"));
  ASSERT_FALSE(strings.ok());
  EXPECT_EQ(common::debug_string(strings.error()), "KindMismatchFoundIndirect");
}

// An empty `want` means that no field array can be made from the attribute.
struct FieldCase {
  const char* what;
  std::string name;
  Attribute attribute;
  std::optional<FieldArray> want;
};

// Field arrays take one to four components and nothing wider, so five floats, tensors and strings
// give none. The name plays no part: uv stays a plain array of two components. Without corners the
// component count is kept and the buffer is empty but typed.
TEST(ExportAttribute, FaceVertexFieldArrays) {
  const FieldCase cases[] = {
      {"single f32", "a", counting_attribute<float>(5), FieldArray{"a", 1, counting_buffer<float>(5)}},
      {"2 i8 stay signed", "b", counting_attribute<std::array<std::int8_t, 2>>(5),
       FieldArray{"b", 2, counting_buffer<std::array<std::int8_t, 2>>(5)}},
      {"3 u64", "c", counting_attribute<std::array<std::uint64_t, 3>>(5),
       FieldArray{"c", 3, counting_buffer<std::array<std::uint64_t, 3>>(5)}},
      {"4 f32", "d", counting_attribute<std::array<float, 4>>(5),
       FieldArray{"d", 4, counting_buffer<std::array<float, 4>>(5)}},
      {"uv is a plain array", "uv", counting_attribute<std::array<float, 2>>(5),
       FieldArray{"uv", 2, counting_buffer<std::array<float, 2>>(5)}},
      {"no corners", "e", counting_attribute<std::array<std::uint16_t, 2>>(0),
       FieldArray{"e", 2, DataBuffer(std::vector<std::uint16_t>{})}},
      {"5 f32", "f", counting_attribute<std::array<float, 5>>(5), std::nullopt},
      {"tensors", "g", counting_attribute<Tensor3<double>>(5), std::nullopt},
      {"strings", "h", Attribute::new_indirect_filled(5, "x"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(face_vertex_attribute_to_field_array(c.name, c.attribute), c.want);
  }
}

}  // namespace
}  // namespace polvane::io
