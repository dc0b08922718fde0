#pragma once
// Gathering one host attribute's values for the elements a mesh holds, in the mesh's element
// order, and handing them to the mesh: numbers as one flat buffer of the value type, strings
// as the attribute's whole string table and one table position per value (-1 for none).
// The reading is written once per value type; the mesh kinds differ only in the adder called.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <GA/GA_Attribute.h>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/call_layer.hpp"
#include "bridge/src/mesh/elements.hpp"

namespace bridge::host {

// The attribute's values on `elements`, element after element, its components in order, read
// in blocks. T is int8 (for boolean and 8-bit storage), int32, int64, float or double.
template <class T>
std::vector<T> read_values(const GA_Attribute& attrib, const ElementRuns& elements);
extern template std::vector<std::int8_t> read_values(const GA_Attribute&, const ElementRuns&);
extern template std::vector<std::int32_t> read_values(const GA_Attribute&, const ElementRuns&);
extern template std::vector<std::int64_t> read_values(const GA_Attribute&, const ElementRuns&);
extern template std::vector<float> read_values(const GA_Attribute&, const ElementRuns&);
extern template std::vector<double> read_values(const GA_Attribute&, const ElementRuns&);

// A string attribute's values: every string of its table (entries no element uses included),
// in the table's order, as views of the host's texts (valid while the attribute is unchanged),
// and per element and component the position of its string in `table`, or -1 for none.
struct StringValues {
  std::vector<std::string_view> table;
  std::vector<std::int64_t> indices;
};
// Throws std::invalid_argument for a table string that is not valid UTF-8.
StringValues read_strings(const GA_Attribute& attrib, const ElementRuns& elements);

// The attribute's components per element, as the mesh side takes it.
inline std::uint64_t tuple_size_of(const GA_Attribute& attrib) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(attrib.getTupleSize()));
}

// The adder of the mesh for the value type.
template <class Handle, class T>
void add_values(Handle& mesh, AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                std::span<const T> values) {
  if constexpr (std::is_same_v<T, std::int8_t>) mesh.add_attrib_i8(location, name, tuple_size, values);
  if constexpr (std::is_same_v<T, std::int32_t>) mesh.add_attrib_i32(location, name, tuple_size, values);
  if constexpr (std::is_same_v<T, std::int64_t>) mesh.add_attrib_i64(location, name, tuple_size, values);
  if constexpr (std::is_same_v<T, float>) mesh.add_attrib_f32(location, name, tuple_size, values);
  if constexpr (std::is_same_v<T, double>) mesh.add_attrib_f64(location, name, tuple_size, values);
}

// Adds the numeric attribute's values on `elements` to the mesh at `location`.
template <class T, class Handle>
void gather_numeric(const GA_Attribute& attrib, const ElementRuns& elements, AttribLocation location, Handle& mesh) {
  const std::vector<T> values = read_values<T>(attrib, elements);
  add_values(mesh, location, name_view(attrib.getName().c_str()), tuple_size_of(attrib), std::span<const T>(values));
}

// Adds the string attribute's values on `elements` to the mesh at `location`.
template <class Handle>
void gather_strings(const GA_Attribute& attrib, const ElementRuns& elements, AttribLocation location, Handle& mesh) {
  const StringValues values = read_strings(attrib, elements);
  mesh.add_attrib_str(location, name_view(attrib.getName().c_str()), tuple_size_of(attrib), values.table,
                      values.indices);
}

}  // namespace bridge::host
