/*
 * Turns details and meshes into plain strings and vectors, so that a test can compare a whole
 * result with one equality, and builds small polygon and tetrahedron details from literal number
 * lists. The detail readers look an attribute up by owner and name, and the value readers then go
 * through the index map, so their results follow element indices and not storage offsets. The mesh
 * readers walk an attribute iterator and widen the typed export to doubles through one shared
 * switch. The mesh templates have their bodies here, so they link only for the handle types
 * instantiated at the end.
 */
#include "host_test_util.hpp"

#include <sstream>

#include <fmt/format.h>

#include <GA/GA_ATIString.h>
#include <GA/GA_Handle.h>
#include <GEO/GEO_Face.h>
#include <GEO/GEO_PrimPoly.h>
#include <GEO/GEO_PrimTetrahedron.h>
#include "host/standin/dump.h"

namespace bridge::host::test {

std::string dump(const GA_Detail& detail) {
  std::ostringstream out;
  standin::dumpDetail(detail, out);
  return out.str();
}

// The list is read as count, then that many numbers, again and again: {3, 0, 1, 2, 4, 0, 1, 2, 3}
// has counts at positions 0 and 4, and the next step lands on 9, the list's size, and ends the
// loop. The sizes are then 3 and 4, with seven point numbers behind them.
GA_Offset add_polygons(GU_Detail& detail, GA_Offset first_point, const std::vector<int>& counted) {
  GEO_PolyCounts sizes;
  std::vector<int> points;
  for (std::size_t at = 0; at < counted.size(); at += std::size_t(counted[at]) + 1) {
    sizes.append(counted[at], 1);
    points.insert(points.end(), counted.begin() + long(at) + 1, counted.begin() + long(at) + 1 + counted[at]);
  }
  return GEO_PrimPoly::buildBlock(&detail, first_point, detail.getNumPointOffsets(), sizes, points.data());
}

// The cell count is the list's length divided by four, rounded down, so callers pass whole groups
// of four: 8 numbers make two cells.
GA_Offset add_tetrahedra(GU_Detail& detail, GA_Offset first_point, const std::vector<int>& points) {
  return GEO_PrimTetrahedron::buildBlock(&detail, first_point, detail.getNumPointOffsets(),
                                         GA_Size(points.size() / 4), points.data());
}

std::string shape_of(const GA_Detail& detail, GA_AttributeOwner owner, const char* name) {
  // Walks the whole dictionary instead of asking for the name, so that an entry with group scope
  // can be passed over and the search goes on to an attribute of the same name.
  for (auto it = detail.getAttributeDict(owner).begin(); !it.atEnd(); ++it) {
    const GA_Attribute* attrib = it.attrib();
    if (attrib->getName().view() != name || attrib->getScope() == GA_SCOPE_GROUP) continue;
    // The cast gives null for an attribute that is not numeric, and the line below then prints the
    // string storage for it.
    const GA_ATINumeric* numeric = GA_ATINumeric::cast(attrib);
    return fmt::format("{} {}[{}] {}", GAownerName(owner),
                       GAstorageName(numeric ? numeric->getStorage() : GA_STORE_STRING), attrib->getTupleSize(),
                       GAscopeName(attrib->getScope()));
  }
  return "none";
}

std::vector<double> values_of(const GA_Detail& detail, GA_AttributeOwner owner, const char* name) {
  const GA_ROHandleT<fpreal64> handle(detail.findAttribute(owner, name));
  std::vector<double> out;
  // A missing attribute ends here as an empty vector, the same result as for a class without
  // elements.
  if (!handle.isValid()) return out;
  const GA_IndexMap& map = detail.getIndexMap(owner);
  // Offsets can have gaps after deletions, so the loop counts indices and maps each to its offset.
  // Two elements of tuple size 3 give six values, the first element's three first.
  for (GA_Index i = 0; i < map.indexSize(); ++i) {
    for (int c = 0; c < handle.getTupleSize(); ++c) out.push_back(handle.get(map.offsetFromIndex(i), c));
  }
  return out;
}

std::vector<std::string> strings_of(const GA_Detail& detail, GA_AttributeOwner owner, const char* name) {
  const GA_ATIString* strings = GA_ATIString::cast(detail.findAttribute(owner, name));
  std::vector<std::string> out;
  // Covers both a missing attribute and one that holds no strings.
  if (!strings) return out;
  const GA_IndexMap& map = detail.getIndexMap(owner);
  for (GA_Index i = 0; i < map.indexSize(); ++i) {
    for (int c = 0; c < strings->getTupleSize(); ++c) {
      const char* text = strings->getString(map.offsetFromIndex(i), c);
      // An element without a string still takes its place in the result, so positions stay in step
      // with the elements.
      out.emplace_back(text ? text : "");
    }
  }
  return out;
}

std::vector<std::string> public_names(const GA_Detail& detail, GA_AttributeOwner owner) {
  std::vector<std::string> out;
  for (auto it = detail.getAttributeDict(owner).begin(GA_SCOPE_PUBLIC); !it.atEnd(); ++it) {
    out.emplace_back(it.attrib()->getName().view());
  }
  return out;
}

namespace {

// The values of an exported attribute as doubles, and its tuple size.
std::vector<double> as_doubles(const Attribute& attribute, std::uint64_t& tuple_size) {
  // Sets the caller's tuple size as a side effect, then copies the values. Doubles hold 64-bit
  // integers exactly only up to 2^53, which limits the values a test can compare this way.
  const auto widen = [&](const auto& values) {
    tuple_size = values.tuple_size;
    return std::vector<double>(values.vec.begin(), values.vec.end());
  };
  switch (attribute.data_type()) {
    case DataType::I8: return widen(attribute.get_data_i8());
    case DataType::I32: return widen(attribute.get_data_i32());
    case DataType::I64: return widen(attribute.get_data_i64());
    case DataType::F32: return widen(attribute.get_data_f32());
    case DataType::F64: return widen(attribute.get_data_f64());
    // Strings have no numeric form, so only the tuple size is reported. An empty result therefore
    // does not tell a string attribute from one without values.
    case DataType::STR: tuple_size = attribute.get_data_str().tuple_size(); return {};
    default: tuple_size = 0; return {};
  }
}

}  // namespace

template <class Handle>
std::vector<std::string> mesh_attributes(const Handle& mesh, AttribLocation location) {
  std::vector<std::string> out;
  AttribIter iter = mesh.attrib_iter(location);
  while (iter.has_next()) {
    const Attribute attribute = iter.next();
    std::uint64_t tuple_size = 0;
    // Called for the tuple size alone; the converted values are dropped.
    as_doubles(attribute, tuple_size);
    out.push_back(fmt::format("{} {} {}", attribute.name(), common::debug_string(attribute.data_type()), tuple_size));
  }
  return out;
}

template <class Handle>
std::vector<double> mesh_values(const Handle& mesh, AttribLocation location, std::string_view name) {
  AttribIter iter = mesh.attrib_iter(location);
  while (iter.has_next()) {
    const Attribute attribute = iter.next();
    std::uint64_t tuple_size = 0;
    // The first attribute of that name decides. A string attribute gives an empty vector here, as
    // a missing name does below.
    if (attribute.name() == name) return as_doubles(attribute, tuple_size);
  }
  return {};
}

template <class Handle>
std::vector<std::string> mesh_strings(const Handle& mesh, AttribLocation location, std::string_view name) {
  AttribIter iter = mesh.attrib_iter(location);
  std::vector<std::string> out;
  while (iter.has_next()) {
    const Attribute attribute = iter.next();
    if (attribute.name() != name) continue;
    const TupleVecStr strings = attribute.get_data_str();
    for (std::uint64_t i = 0; i < strings.len(); ++i) out.emplace_back(strings.get_str(i));
  }
  return out;
}

#define HOST_TEST_MESH_QUERIES(Handle)                                                                     \
  template std::vector<std::string> mesh_attributes(const Handle&, AttribLocation);                      \
  template std::vector<double> mesh_values(const Handle&, AttribLocation, std::string_view);             \
  template std::vector<std::string> mesh_strings(const Handle&, AttribLocation, std::string_view);
HOST_TEST_MESH_QUERIES(PointCloud)
HOST_TEST_MESH_QUERIES(PolyMesh)
HOST_TEST_MESH_QUERIES(TetMesh)
HOST_TEST_MESH_QUERIES(UnstructuredMesh)
#undef HOST_TEST_MESH_QUERIES

}  // namespace bridge::host::test
