// The arrays a load checks once, before any conversion reads its pieces: an array that no mesh
// attribute can hold is named in one warning line however many kinds the load tries, and an
// array that pieces give in different value types takes the first piece's type when every
// value converts exactly, or is left out of every piece with one line.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/src/warning.hpp"
#include "io_import_models.hpp"
#include "mesh/src/io/vtk/load_order.hpp"
#include "mesh/src/io/vtk/piece_arrays.hpp"

namespace polvane::io {
namespace {

namespace ek = skelda::element_kind;
using test::CellType;
using Lines = std::vector<std::string>;

Lines warnings_of(const std::function<void()>& run) {
  const common::WarningCollector collect;
  run();
  return collect.lines();
}

std::string left_out(const char* location, const char* name, const std::string& why) {
  return std::string(kArrayWarning) + location + " attribute \"" + name + "\" is left out: " + why;
}

// A quadrilateral: the unstructured mesh finds no cell of its kind, so the polygon mesh reads
// the arrays again.
TEST(PieceArrays, ArraysWithoutAnElementTypeAreNamedOnce) {
  skelda::Attributes data;
  data.point = {
      test::data_array("colours", ek::ColorScalars{3}, std::vector<std::uint8_t>(12)),
      test::data_array("five", ek::Scalars{5, std::nullopt}, std::vector<float>(20)),
      test::data_array("no uv", ek::TCoords{0}, std::vector<float>{}),
      test::data_array("table", ek::LookupTable{}, std::vector<float>(8)),
      test::generic("wide", 10000, std::vector<float>(40000)),
      test::data_array("kept", ek::Scalars{1, std::nullopt}, std::vector<float>(4)),
  };
  data.cell = {
      test::data_array("no colours", ek::ColorScalars{0}, std::vector<std::uint8_t>{}),
      test::field("fd", {test::field_array("long", 17, std::vector<float>(17)),
                         test::field_array("pair", 2, std::vector<float>(2))}),
      test::field("face_vertex_attributes", {test::field_array("uv5", 5, std::vector<float>(20)),
                                             test::field_array("uv", 2, std::vector<float>(8))}),
  };
  const auto vtk = test::ugrid({test::ugrid_piece(4, {{CellType::Quad, {0, 1, 2, 3}}}, data)});

  common::Result<LoadedMesh, MeshIoError> loaded = LoadedMesh();
  EXPECT_EQ(warnings_of([&] { loaded = mesh_in_load_order(vtk, FirstAttempt::UnstructuredMesh); }),
            (Lines{
                left_out("point", "colours", "colour scalars make no mesh attribute"),
                left_out("point", "five", "scalars take 1 to 4 components, not 5"),
                left_out("point", "no uv", "texture coordinates take 1 to 4 components, not 0"),
                left_out("point", "table", "lookup tables make no mesh attribute"),
                left_out("point", "wide", "attributes take 1 to 16 components, not 10000"),
                left_out("cell", "no colours", "colour scalars make no mesh attribute"),
                left_out("cell", "long", "attributes take 1 to 16 components, not 17"),
                left_out("face-vertex", "uv5", "face-vertex attributes take 1 to 4 components, not 5"),
            }));
  ASSERT_TRUE(loaded.ok()) << loaded.error().to_string();
  const auto& mesh = std::get<PolyMesh>(loaded.value());
  EXPECT_EQ(test::names_of(mesh.vertex_attributes), Lines{"kept"});
  EXPECT_EQ(test::names_of(mesh.face_attributes), Lines{"pair"});
  EXPECT_EQ(test::names_of(mesh.face_vertex_attributes), Lines{"uv"});
}

// The bytes of the values of a buffer.
std::vector<std::byte> bytes_of(const skelda::DataBuffer& buffer) {
  return std::visit(
      [](const auto& values) {
        std::vector<std::byte> out(values.size() * sizeof(values[0]));
        if (!out.empty()) std::memcpy(out.data(), values.data(), out.size());
        return out;
      },
      static_cast<const skelda::BufferStorage&>(buffer));
}

// A triangle over three points with the point array "a" of `components` components.
skelda::UnstructuredGridPiece triangle_with(skelda::DataBuffer a, std::uint32_t components = 1) {
  skelda::Attributes data;
  data.point.push_back(test::generic("a", components, std::move(a)));
  return test::ugrid_piece(3, {{CellType::Triangle, {0, 1, 2}}}, std::move(data));
}

std::string not_exact(const char* from, const char* to) {
  return left_out("point", "a",
                  std::string("its ") + from + " values in piece 1 do not all convert exactly to the " + to +
                      " values of piece 0");
}

TEST(PieceArrays, ValueTypesOfPiecesAgree) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  using skelda::Bit;
  using Bits = std::vector<Bit>;
  using Bytes = std::vector<std::uint8_t>;
  using Chars = std::vector<std::int8_t>;
  using Floats = std::vector<float>;
  using Doubles = std::vector<double>;
  using Ints = std::vector<std::int32_t>;
  using Longs = std::vector<std::int64_t>;
  struct Case {
    const char* what;
    skelda::DataBuffer first, second;
    std::optional<skelda::DataBuffer> joined;  // none: "a" is left out with `warning`
    std::string warning = {};
    std::uint32_t second_components = 1;
  };
  const Case cases[] = {
      {"ints that floats hold", Floats{1.5f, 2, 3}, Ints{4, 5, -16777216}, Floats{1.5f, 2, 3, 4, 5, -16777216}},
      {"2^24 + 1 as a float", Floats{1, 2, 3}, Ints{0, 0, 16777217}, std::nullopt, not_exact("int", "float")},
      {"whole floats as ints", Ints{1, 2, 3}, Floats{-2, 0, 7}, Ints{1, 2, 3, -2, 0, 7}},
      {"a fraction as an int", Ints{1, 2, 3}, Floats{0, 1.5f, 0}, std::nullopt, not_exact("float", "int")},
      {"3e9 as an int", Ints{1, 2, 3}, Floats{3e9f, 0, 0}, std::nullopt, not_exact("float", "int")},
      {"NaN as an int", Ints{1, 2, 3}, Floats{kNan, 0, 0}, std::nullopt, not_exact("float", "int")},
      {"doubles that floats hold", Floats{1, 2, 3}, Doubles{0.5, -kInf, kNan}, Floats{1, 2, 3, 0.5f, -kInf, kNan}},
      {"0.1 as a float", Floats{1, 2, 3}, Doubles{0.1, 0, 0}, std::nullopt, not_exact("double", "float")},
      {"1e300 as a float", Floats{1, 2, 3}, Doubles{1e300, 0, 0}, std::nullopt, not_exact("double", "float")},
      {"2^63 as a long", Longs{1, 2, 3}, std::vector<std::uint64_t>{0, 0, std::uint64_t{1} << 63}, std::nullopt,
       not_exact("unsigned_long", "long")},
      {"the largest long as a double", Doubles{1, 2, 3}, Longs{0, 0, std::numeric_limits<std::int64_t>::max()},
       std::nullopt, not_exact("long", "double")},
      {"bits as chars", Chars{-1, 2, 3}, Bits{Bit{0}, Bit{1}, Bit{1}}, Chars{-1, 2, 3, 0, 1, 1}},
      {"bits and bytes import alike", Bits{Bit{1}, Bit{0}, Bit{1}}, Bytes{200, 0, 1}, Bytes{1, 0, 1, 200, 0, 1}},
      {"another shape", Floats{1, 2, 3}, Floats(9), std::nullopt,
       left_out("point", "a", "piece 1 gives it 3 components, piece 0 1 component"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto vtk = test::ugrid({triangle_with(c.first), triangle_with(c.second, c.second_components)});
    common::Result<LoadedMesh, MeshIoError> loaded = LoadedMesh();
    const Lines warnings = warnings_of([&] { loaded = mesh_in_load_order(vtk, FirstAttempt::UnstructuredMesh); });
    ASSERT_TRUE(loaded.ok()) << loaded.error().to_string();
    const Attribute* a = std::get<Mesh>(loaded.value()).vertex_attributes.find("a");
    if (!c.joined) {
      EXPECT_EQ(warnings, Lines{c.warning});
      EXPECT_EQ(a, nullptr);
      continue;
    }
    EXPECT_EQ(warnings, Lines{});
    ASSERT_NE(a, nullptr);
    const auto bytes = a->buf().bytes();
    EXPECT_EQ(std::vector<std::byte>(bytes.begin(), bytes.end()), bytes_of(*c.joined));
  }
}

// A name left out stays out: a later piece that gives it again in the first piece's type does
// not bring it back with defaults for the pieces before.
TEST(PieceArrays, ANameLeftOutStaysOut) {
  const auto vtk = test::ugrid({triangle_with(std::vector<float>{1, 2, 3}),
                                triangle_with(std::vector<double>{0.1, 0, 0}),
                                triangle_with(std::vector<float>{4, 5, 6})});
  common::Result<LoadedMesh, MeshIoError> loaded = LoadedMesh();
  EXPECT_EQ(warnings_of([&] { loaded = mesh_in_load_order(vtk, FirstAttempt::UnstructuredMesh); }),
            Lines{not_exact("double", "float")});
  ASSERT_TRUE(loaded.ok()) << loaded.error().to_string();
  const Mesh& mesh = std::get<Mesh>(loaded.value());
  EXPECT_EQ(mesh.vertex_positions.size(), 9u);
  EXPECT_TRUE(mesh.vertex_attributes.empty());
}

}  // namespace
}  // namespace polvane::io
