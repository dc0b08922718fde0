#pragma once
// A deterministic description of a detail, as text and as JSON, for the stand-in's host program
// and tests: points (index, offset, position as its storage keeps it), primitives (type, open or
// closed, vertices with their points), then every attribute and group of the point,
// primitive, vertex and detail classes in creation order, with its scope, kind, storage,
// tuple size and the values of every live element in index order. Floats are written in their
// shortest round-trip form.

#include <ostream>

class GA_Detail;

namespace standin {

void dumpDetail(const GA_Detail& detail, std::ostream& out);
void dumpDetailJSON(const GA_Detail& detail, std::ostream& out);

}  // namespace standin
