/*
 * Checks the model types without reading or writing a file: how many components each kind of array
 * has, what defaults and builder functions produce, and how a single piece is turned into a data
 * set. Further tests cover deep copying of nested data sets, the size checks for structured
 * pieces, and the exact debug text. Many cases compare whole values, so they also depend on the
 * equality operators of these types. The size rules tested here, on tuples and extents, count
 * values against points and cells.
 */
#include "vtk/src/model/vtk.hpp"

#include <gtest/gtest.h>

namespace skelda {
namespace {

using model::Attribute;
using model::DataArray;

TEST(Model, ComponentCounts) {
  struct Case {
    ElementKind kind;
    std::uint32_t n;
  };
  // Vectors, normals, tensors and lookup tables have a fixed count, while the other kinds return
  // the number they hold. A zero in Scalars is returned as it is and not raised to 1, so code that
  // divides by the count has to deal with it. A default kind counts as one component.
  const Case cases[] = {
      {element_kind::ColorScalars{3}, 3}, {element_kind::LookupTable{}, 4},
      {element_kind::Scalars{0, {}}, 0},  {element_kind::Scalars{2, "lut"}, 2},
      {element_kind::Vectors{}, 3},       {element_kind::Normals{}, 3},
      {element_kind::TCoords{2}, 2},      {element_kind::Tensors{}, 9},
      {element_kind::Generic{7}, 7},      {ElementKind{}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(common::debug_string(c.kind));
    EXPECT_EQ(c.kind.num_comp(), c.n);
    EXPECT_EQ((DataArray{"a", c.kind, {}}).num_comp(), c.n);
  }
  EXPECT_EQ((FieldArray{"f", 5, {}}).num_comp(), 5u);
}

TEST(Model, Defaults) {
  const DataArray a;
  EXPECT_EQ(a.name, "");
  EXPECT_EQ(a.elem, ElementKind(element_kind::Generic{1}));
  // A default array holds an empty buffer of floats, so its number type is already set before any
  // data arrives.
  EXPECT_EQ(a.data, DataBuffer(std::vector<float>{}));
  const FieldArray f;
  EXPECT_EQ(f.elem, 1u);
  EXPECT_EQ(f.data.scalar_type(), model::ScalarType::F32);
  // from_buffer keeps the number type of the buffer and leaves the name empty and the component
  // count at 1.
  const DataArray b = DataArray::from_buffer(DataBuffer(std::vector<std::int32_t>{1}));
  EXPECT_EQ(b.name, "");
  EXPECT_EQ(b.num_comp(), 1u);
  EXPECT_EQ(b.data.scalar_type(), model::ScalarType::I32);
  const Attributes attrs;
  EXPECT_TRUE(attrs.point.empty() && attrs.cell.empty());
}

TEST(Model, Builders) {
  struct Case {
    Attribute attr;
    ElementKind elem;
  };
  const Case cases[] = {
      {DataArray::scalars("s", 2), element_kind::Scalars{2, std::nullopt}},
      {DataArray::vectors("s"), element_kind::Vectors{}},
      {DataArray::normals("s"), element_kind::Normals{}},
      {DataArray::tcoords("s", 3), element_kind::TCoords{3}},
      {DataArray::tensors("s"), element_kind::Tensors{}},
      {DataArray::generic("s", 11), element_kind::Generic{11}},
  };
  for (const auto& c : cases) {
    // std::get throws if the attribute holds a field, so this also checks which alternative the
    // builder made.
    const auto& arr = std::get<DataArray>(c.attr);
    EXPECT_EQ(arr.name, "s");
    EXPECT_EQ(arr.elem, c.elem);
    EXPECT_EQ(arr.data, DataBuffer());
  }
  const Attribute with = DataArray::vectors("v").with_data(DataBuffer(std::vector<double>{1, 2, 3}));
  EXPECT_EQ(std::get<DataArray>(with).data, DataBuffer(std::vector<double>{1, 2, 3}));
  const Attribute field = model::Field{"F", {FieldArray{"x", 1, DataBuffer(std::vector<std::int8_t>{1})}}};
  // with_data replaces the buffer of a data array but leaves a field as it was: the 9 appears
  // nowhere in the result.
  EXPECT_EQ(Attribute(field).with_data(DataBuffer(std::vector<double>{9})), field);
  EXPECT_EQ(field.name(), "F");
  EXPECT_EQ(DataArray::generic("", 1).name(), "");
}

TEST(Model, DataSetFromPiece) {
  ImageDataPiece img;
  img.extent = model::ExtentDims{{2, 3, 4}};
  const auto ds = model::DataSet::from_piece(img);
  const auto& d = std::get<model::data_set::ImageData>(ds);
  // An image piece has no origin or spacing, so the data set gets 0 and 1 along each axis; its
  // extent is taken over from the piece.
  EXPECT_EQ(d.origin, (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(d.spacing, (std::array<float, 3>{1, 1, 1}));
  EXPECT_EQ(d.extent, img.extent);
  EXPECT_FALSE(d.meta.has_value());
  ASSERT_EQ(d.pieces.size(), 1u);
  // The piece is held inline behind a pointer-like member, hence the dereference before comparing.
  EXPECT_EQ(*std::get<model::piece::Inline<ImageDataPiece>>(d.pieces[0]).data, img);

  UnstructuredGridPiece ug;
  ug.points = DataBuffer(std::vector<float>{0, 0, 0});
  const auto ds2 = model::DataSet::from_piece(ug);
  // The index is the position in the variant, so reordering the data set alternatives breaks these
  // checks.
  EXPECT_EQ(ds2.index(), 3u);
  EXPECT_EQ(model::DataSet::from_piece(PolyDataPiece{}).index(), 4u);
  EXPECT_EQ(model::DataSet::from_piece(StructuredGridPiece{}).index(), 1u);
  EXPECT_EQ(model::DataSet::from_piece(RectilinearGridPiece{}).index(), 2u);
}

TEST(Model, CopiesAreDeep) {
  model::data_set::UnstructuredGrid inner;
  inner.pieces.emplace_back(UnstructuredGridPiece{});
  model::data_set::PolyData outer;
  // The inner grid sits in a Box inside a piece, the place where a shallow copy would share it
  // between two models.
  outer.pieces.emplace_back(model::piece::Loaded{common::Box<model::DataSet>(model::DataSet(inner))});
  const Vtk a{Version::make(4, 2), "t", ByteOrder::BigEndian, model::DataSet(outer), std::nullopt};
  Vtk b = a;
  auto& loaded = std::get<model::piece::Loaded>(std::get<model::data_set::PolyData>(b.data).pieces[0]);
  // Changes the copy alone. If the Box were shared, the original would lose its piece too, and the
  // two would still compare equal.
  std::get<model::data_set::UnstructuredGrid>(*loaded.data_set).pieces.clear();
  EXPECT_NE(a, b);
  EXPECT_EQ(std::get<model::data_set::UnstructuredGrid>(
                *std::get<model::piece::Loaded>(std::get<model::data_set::PolyData>(a.data).pieces[0]).data_set)
                .pieces.size(),
            1u);
}

// One tuple per point and cell, one coordinate per point along each axis, one point per lattice
// point; lookup tables hold colours and are left aside.
TEST(Model, StructuredPiecesFitTheirExtent) {
  const model::Extent extent = model::ExtentDims{{2, 2, 1}};  // 4 points, 1 cell
  const auto floats = [](std::size_t n) { return DataBuffer(std::vector<float>(n)); };
  // Eight values at two per tuple are 4 tuples, one for each point.
  const Attribute scalars = DataArray{"s", element_kind::Scalars{2, {}}, floats(8)};
  // Twelve values are three colours, which match neither the points nor the cells, yet the array
  // must not cause a refusal.
  const Attribute table = DataArray{"t", element_kind::LookupTable{}, floats(12)};
  // Three values at three per tuple make a single tuple, right for the one cell and wrong for the
  // four points.
  const Attribute field = model::Field{"f", {FieldArray{"a", 3, floats(3)}}};
  EXPECT_TRUE(holds_tuples({scalars, table}, 4));
  EXPECT_FALSE(holds_tuples({scalars}, 3));
  EXPECT_TRUE(holds_tuples({field}, 1));
  EXPECT_FALSE(holds_tuples({field}, 4));
  // An array with no components and no values fits whatever the count, since 0 * 9 is 0.
  EXPECT_TRUE(holds_tuples({DataArray{"none", element_kind::Generic{0}, floats(0)}}, 9));

  EXPECT_TRUE(model::fits_extent(ImageDataPiece{extent, {{scalars}, {field}}}, extent));
  EXPECT_FALSE(model::fits_extent(ImageDataPiece{extent, {{field}, {}}}, extent));
  // The dimensions multiply to 2^64, which a 64-bit count cannot hold. The piece is refused even
  // though it has no arrays to compare.
  EXPECT_FALSE(model::fits_extent(ImageDataPiece{extent, {}}, model::ExtentDims{{1u << 22, 1u << 21, 1u << 21}}));
  EXPECT_TRUE(model::fits_extent(StructuredGridPiece{extent, floats(12), {}}, extent));
  EXPECT_FALSE(model::fits_extent(StructuredGridPiece{extent, floats(3), {}}, extent));
  // Thirteen values leave one over after four points. Integer division, 13 / 3 = 4, would hide
  // that, so this case needs an exact comparison.
  EXPECT_FALSE(model::fits_extent(StructuredGridPiece{extent, floats(13), {}}, extent));
  EXPECT_TRUE(model::fits_extent(RectilinearGridPiece{extent, {floats(2), floats(2), floats(1)}, {}}, extent));
  // One coordinate per axis is enough for Z, which has a single layer, but X and Y need two each.
  EXPECT_FALSE(model::fits_extent(RectilinearGridPiece{extent, {floats(1), floats(1), floats(1)}, {}}, extent));
}

TEST(Model, VersionAndDebug) {
  EXPECT_EQ(Version::make(0, 1).to_string(), "0.1");
  // 255 is the largest value of an unsigned byte and has to be printed as digits, not as a
  // character.
  EXPECT_EQ(Version::make(10, 255).to_string(), "10.255");
  const Vtk v{Version::make(4, 2), "t", ByteOrder::BigEndian, model::Field{"f", {}}, std::nullopt};
  // The debug text contains the member names, so renaming a member changes it. An absent path is
  // shown as None.
  EXPECT_EQ(common::debug_string(v),
            "Vtk { version: Version { major: 4, minor: 2 }, title: \"t\", byte_order: BigEndian, "
            "data: Field { name: \"f\", data_array: [] }, file_path: None }");
  // The type of the empty buffer is printed as well: an array without data shows F32([]).
  EXPECT_EQ(common::debug_string(Attribute(DataArray::tcoords("uv", 2))),
            "DataArray(DataArrayBase { name: \"uv\", elem: TCoords(2), data: F32([]) })");
  EXPECT_EQ(common::debug_string(model::Piece<PolyDataPiece>(model::piece::Source{"a.vtp", std::nullopt})),
            "Source(\"a.vtp\", None)");
}

}  // namespace
}  // namespace skelda
