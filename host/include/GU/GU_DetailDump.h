#pragma once
// A deterministic description of a detail, as text and as JSON: points (index, offset,
// position), primitives (type, open or closed, vertices with their points), then every
// attribute and group of the point, primitive, vertex and detail classes in creation order,
// with its scope, kind, storage, tuple size and the values of every live element in index
// order. Floats are written in their shortest round-trip form.

#include <ostream>

class GA_Detail;

void GUdumpDetail(const GA_Detail& detail, std::ostream& out);
void GUdumpDetailJSON(const GA_Detail& detail, std::ostream& out);
