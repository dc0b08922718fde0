#pragma once
// Creating host attributes from the attributes of one location of a mesh, for a load. Each
// mesh attribute becomes a public attribute of the class under its name made a valid host
// name, of the storage its value type names (i8 as 8-bit, i32 and i64 as 32- and 64-bit
// integers, f32 and f64 as 32- and 64-bit floats, strings as strings), with its tuple size,
// created with default 0 by GEO_Detail::addTuple and its default reuse. Each attribute the
// detail cannot take is left out with one warning line: another element type, a point
// attribute named "P" (the positions), a name that a valid host name made the same as an
// earlier one's, a name the detail holds with another kind or storage. Components beyond the
// host attribute's own tuple size (when addTuple hands back an existing, smaller one) are not
// written, with one warning line.

#include <GA/GA_Types.h>

#include "bridge/src/lib/bridge.hpp"
#include "bridge/src/mesh/elements.hpp"

class GU_Detail;

namespace bridge::host {

// Writes mesh element e of every attribute of `iter` to the e-th element of `elements`.
void add_attributes(GU_Detail& detail, const ElementRuns& elements, AttribIter iter, GA_AttributeOwner owner);

// Writes mesh element e of every numeric attribute of `iter` to the class's element of index
// e; strings are passed over.
void update_attributes(GU_Detail& detail, AttribIter iter, GA_AttributeOwner owner);

}  // namespace bridge::host
