#pragma once
// Helpers of the host side's tests: details built by hand, and plain descriptions of what a
// detail or a mesh holds, for exact comparisons.

#include <cstdint>
#include <string>
#include <vector>

#include <GA/GA_Types.h>
#include <GU/GU_Detail.h>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/host.hpp"

namespace bridge::host::test {

// The stand-in's text dump of the detail.
std::string dump(const GA_Detail& detail);

// Appends closed polygons over the points from `first_point` on: per polygon its vertex count,
// then its point numbers; one block build. Returns the first primitive's offset.
GA_Offset add_polygons(GU_Detail& detail, GA_Offset first_point, const std::vector<int>& counted);
// Appends tetrahedra, four point numbers each, from `first_point` on.
GA_Offset add_tetrahedra(GU_Detail& detail, GA_Offset first_point, const std::vector<int>& points);

// "point int32[2] public", or "none": the class, storage, tuple size and scope of the detail's
// attribute of that name.
std::string shape_of(const GA_Detail& detail, GA_AttributeOwner owner, const char* name);
// Every component of every element of the class, in index order, read as doubles.
std::vector<double> values_of(const GA_Detail& detail, GA_AttributeOwner owner, const char* name);
// The strings of a string attribute ("" for none), element after element.
std::vector<std::string> strings_of(const GA_Detail& detail, GA_AttributeOwner owner, const char* name);
// The names of the class's public attributes, in creation order.
std::vector<std::string> public_names(const GA_Detail& detail, GA_AttributeOwner owner);

// "Cd F32 3" per attribute of the mesh's location, in iteration order.
template <class Handle>
std::vector<std::string> mesh_attributes(const Handle& mesh, AttribLocation location);
// Every value of the mesh attribute at the location, read as doubles through its export.
template <class Handle>
std::vector<double> mesh_values(const Handle& mesh, AttribLocation location, std::string_view name);
// The strings of the mesh attribute at the location.
template <class Handle>
std::vector<std::string> mesh_strings(const Handle& mesh, AttribLocation location, std::string_view name);

}  // namespace bridge::host::test
