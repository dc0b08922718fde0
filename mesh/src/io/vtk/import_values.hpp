#pragma once
// import_values: the typed imports of one value type at one location, for every element shape
// the location imports. Each value type's instances are compiled in a source file of their own
// (import_values_<type>.cpp), since every element type costs its attribute storage's code.

#include <cstdint>
#include <span>
#include <string_view>

#include "common/src/result.hpp"
#include "mesh/src/io/vtk/import_array.hpp"
#include "mesh/src/mesh/index.hpp"
#include "mesh/src/mesh/mesh_io_error.hpp"
#include "mesh/src/mesh/point_cloud.hpp"
#include "mesh/src/mesh/polymesh.hpp"
#include "mesh/src/mesh/unstructured_mesh.hpp"

namespace polvane::io::detail {

// import_vtk_array of `values` as elements of `shape` at location Loc of `mesh`. A shape the
// location does not import (kMaxImportComponents, kImportsTensors) is a broken invariant.
template <class Loc, class M, class V>
common::Result<void, MeshIoError> import_values(M& mesh, std::string_view name, std::span<const V> values,
                                                ElementShape shape, IndexList indices);

// Applies MACRO(Loc, M, V) to the six locations the conversions import into.
#define POLVANE_IO_FOR_EACH_IMPORT_LOCATION(MACRO, V)                               \
  MACRO(::polvane::VertexIndex, ::polvane::Mesh, V)                                 \
  MACRO(::polvane::CellIndex, ::polvane::Mesh, V)                                   \
  MACRO(::polvane::VertexIndex, ::polvane::PolyMesh, V)                             \
  MACRO(::polvane::FaceIndex, ::polvane::PolyMesh, V)                               \
  MACRO(::polvane::FaceVertexIndex, ::polvane::PolyMesh, V)                         \
  MACRO(::polvane::VertexIndex, ::polvane::PointCloud, V)

// Applies MACRO(V) to the ten value types.
#define POLVANE_IO_FOR_EACH_VALUE_TYPE(MACRO) \
  MACRO(std::uint8_t)                         \
  MACRO(std::int8_t)                          \
  MACRO(std::uint16_t)                        \
  MACRO(std::int16_t)                         \
  MACRO(std::uint32_t)                        \
  MACRO(std::int32_t)                         \
  MACRO(std::uint64_t)                        \
  MACRO(std::int64_t)                         \
  MACRO(float)                                \
  MACRO(double)

// The declaration of one instance, and its extern declaration and explicit instantiation.
#define POLVANE_IO_IMPORT_VALUES(Loc, M, V)                                                         \
  common::Result<void, MeshIoError> import_values<Loc, M, V>(M&, std::string_view, std::span<const V>, \
                                                             ElementShape, IndexList)
#define POLVANE_IO_EXTERN_IMPORT_VALUES(Loc, M, V) extern template POLVANE_IO_IMPORT_VALUES(Loc, M, V);
#define POLVANE_IO_INSTANTIATE_IMPORT_VALUES(Loc, M, V) template POLVANE_IO_IMPORT_VALUES(Loc, M, V);

#define POLVANE_IO_EXTERN_IMPORT_VALUES_OF(V) POLVANE_IO_FOR_EACH_IMPORT_LOCATION(POLVANE_IO_EXTERN_IMPORT_VALUES, V)
POLVANE_IO_FOR_EACH_VALUE_TYPE(POLVANE_IO_EXTERN_IMPORT_VALUES_OF)
#undef POLVANE_IO_EXTERN_IMPORT_VALUES_OF

}  // namespace polvane::io::detail
