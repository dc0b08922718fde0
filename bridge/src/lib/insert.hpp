#pragma once
// The attribute insertions behind the mesh handles' adders, over the mesh kind. The numeric one
// takes its values as bytes with their value type (insert_numeric.cpp); the typed form below
// only names them. The string one is in insert_str.cpp.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "bridge/src/lib/bridge.hpp"
#include "mesh/src/attrib/attribute/elem_type.hpp"

namespace bridge::detail {

// In this order: a tuple size outside 1 to 16 is warned; a value count that is not a multiple of
// it throws; a location the mesh kind lacks returns; the values, grouped into tuples, go to the
// mesh model's insert_direct_attribute (element count, then name), whose refusal is warned.
// `values` holds the bytes of values of type `value`.
template <class M>
void add_numeric_attribute(M& mesh, AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                           polvane::ValueType value, std::span<const std::byte> values);

template <class M, BridgeValue V>
void add_numeric_attribute(M& mesh, AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                           std::span<const V> values) {
  add_numeric_attribute(mesh, location, name, tuple_size, polvane::value_type_of<V>, std::as_bytes(values));
}

// In this order: a tuple size other than 1 is warned; a location the mesh kind lacks, fewer
// indices than elements, a taken name and an index past the table are each warned, adding
// nothing; else the attribute is filled and added.
template <class M>
void add_string_attribute(M& mesh, AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                          std::span<const std::string_view> table, std::span<const std::int64_t> indices);

// Applies MACRO(M) to the four mesh kinds.
#define BRIDGE_FOR_EACH_MESH_KIND(MACRO, ...) \
  MACRO(::polvane::PointCloud, __VA_ARGS__)   \
  MACRO(::polvane::PolyMesh, __VA_ARGS__)     \
  MACRO(::polvane::TetMesh, __VA_ARGS__)      \
  MACRO(::polvane::Mesh, __VA_ARGS__)

}  // namespace bridge::detail
