#pragma once
// Small VTK models and attribute lists for the tests of the VTK-to-mesh conversions.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/attrib/attribute_map.hpp"
#include "vtk/src/model/vtk.hpp"

namespace polvane::test {

namespace model = skelda::model;
using skelda::CellVertices;
using skelda::DataBuffer;
using skelda::LegacyCellVertices;
using skelda::XmlCellVertices;
using CellType = model::CellType;

// Points 0, 1, 2, ... as x, with y = 10 x and z = -x.
inline DataBuffer points(std::size_t n) {
  std::vector<float> xyz;
  for (std::size_t i = 0; i < n; ++i) xyz.insert(xyz.end(), {float(i), 10.0f * float(i), -float(i)});
  return xyz;
}

// The XML layout of a list of cells.
inline XmlCellVertices xml_cells(const std::vector<std::vector<std::uint64_t>>& cells) {
  XmlCellVertices out;
  for (const auto& cell : cells) {
    out.connectivity.insert(out.connectivity.end(), cell.begin(), cell.end());
    out.offsets.push_back(out.connectivity.size());
  }
  return out;
}

// The legacy layout of a list of cells.
inline LegacyCellVertices legacy_cells(const std::vector<std::vector<std::uint32_t>>& cells) {
  LegacyCellVertices out{static_cast<std::uint32_t>(cells.size()), {}};
  for (const auto& cell : cells) {
    out.vertices.push_back(static_cast<std::uint32_t>(cell.size()));
    out.vertices.insert(out.vertices.end(), cell.begin(), cell.end());
  }
  return out;
}

struct TypedCell {
  CellType type;
  std::vector<std::uint64_t> points;
};

inline skelda::UnstructuredGridPiece ugrid_piece(std::size_t num_points, const std::vector<TypedCell>& cells,
                                                 skelda::Attributes data = {}) {
  std::vector<std::vector<std::uint64_t>> lists;
  std::vector<CellType> types;
  for (const auto& c : cells) {
    lists.push_back(c.points);
    types.push_back(c.type);
  }
  return {points(num_points), model::Cells{xml_cells(lists), types}, std::move(data)};
}

inline skelda::Vtk vtk_of(model::DataSet data) {
  skelda::Vtk vtk;
  vtk.data = std::move(data);
  return vtk;
}

inline skelda::Vtk ugrid(std::vector<skelda::UnstructuredGridPiece> pieces) {
  model::data_set::UnstructuredGrid grid;
  for (auto& p : pieces) grid.pieces.emplace_back(std::move(p));
  return vtk_of(std::move(grid));
}

inline skelda::Vtk poly_data(std::vector<skelda::PolyDataPiece> pieces) {
  model::data_set::PolyData poly;
  for (auto& p : pieces) poly.pieces.emplace_back(std::move(p));
  return vtk_of(std::move(poly));
}

// Built in place: moving a finished DataArray into an Attribute trips a false
// -Wmaybe-uninitialized of g++ 12 about the lookup-table name of the Scalars alternative.
inline model::Attribute data_array(std::string name, skelda::ElementKind kind, DataBuffer data) {
  model::Attribute out{std::in_place_type<model::DataArray>};
  auto& array = std::get<model::DataArray>(out);
  array.name = std::move(name);
  array.elem = std::move(kind);
  array.data = std::move(data);
  return out;
}
inline model::Attribute generic(std::string name, std::uint32_t n, DataBuffer data) {
  return data_array(std::move(name), skelda::element_kind::Generic{n}, std::move(data));
}
inline model::Attribute field(std::string name, std::vector<skelda::FieldArray> arrays) {
  return model::Field{std::move(name), std::move(arrays)};
}
inline skelda::FieldArray field_array(std::string name, std::uint32_t n, DataBuffer data) {
  return {std::move(name), n, std::move(data)};
}

// The values 0, 1, 2, ... of a buffer of T.
template <class T>
DataBuffer iota(std::size_t n) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<T>(i);
  return v;
}

// What `run` writes to standard error.
inline std::string stderr_of(const std::function<void()>& run) {
  testing::internal::CaptureStderr();
  run();
  return testing::internal::GetCapturedStderr();
}

// The elements of a direct attribute of element type T; fails the test for another type.
template <class T>
std::vector<T> values_of(const AttributeMap& map, std::string_view name) {
  const Attribute* a = map.find(name);
  if (a == nullptr) {
    ADD_FAILURE() << "no attribute " << name;
    return {};
  }
  auto values = a->direct_values_to_vec<T>();
  if (!values) {
    ADD_FAILURE() << name << ": " << values.error().to_string();
    return {};
  }
  return std::move(values).value();
}

// The names of a map in insertion order.
inline std::vector<std::string> names_of(const AttributeMap& map) {
  std::vector<std::string> out;
  for (const auto& e : map) out.push_back(e.name);
  return out;
}

}  // namespace polvane::test
