/*
 * Walks a detail's attribute dictionaries and sends each public attribute to the gather template
 * of its storage, which reads the values on the given element runs and adds them to the mesh. The
 * entry points differ in the mesh locations they pass; for meshes with primitives one shared
 * template keeps the class order the same for each kind. Values are laid out in run order, so the
 * runs must list the elements in the order the mesh holds them.
 */
#include "bridge/src/mesh/export.hpp"

#include <GA/GA_AIFTuple.h>
#include <GA/GA_Detail.h>

#include "bridge/src/mesh/gather.hpp"
#include "bridge/src/mesh/left_out.hpp"
#include "common/src/stages.hpp"

namespace bridge::host {

namespace {

// Adds the public attributes of one class, in the dictionary's order, on `elements`.
template <class Handle>
void export_class(const GA_Detail& detail, GA_AttributeOwner owner, const ElementRuns& elements,
                  AttribLocation location, Handle& mesh) {
  // Null for the other classes, so only the point dictionary can match it. The test is by address,
  // not name: a primitive or vertex attribute that is also called P is still exported.
  const GA_Attribute* positions = owner == GA_ATTRIB_POINT ? detail.getP() : nullptr;
  for (auto it = detail.getAttributeDict(owner).begin(GA_SCOPE_PUBLIC); !it.atEnd(); ++it) {
    const GA_Attribute& attrib = *it.attrib();
    if (&attrib == positions) continue;
    if (const GA_AIFTuple* tuple = attrib.getAIFTuple()) {
      switch (tuple->getStorage(&attrib)) {
        // Booleans share the 8-bit path, so the mesh receives them as plain i8 values.
        case GA_STORE_BOOL:
        case GA_STORE_INT8: gather_numeric<std::int8_t>(attrib, elements, location, mesh); break;
        case GA_STORE_INT32: gather_numeric<std::int32_t>(attrib, elements, location, mesh); break;
        case GA_STORE_INT64: gather_numeric<std::int64_t>(attrib, elements, location, mesh); break;
        case GA_STORE_REAL32: gather_numeric<float>(attrib, elements, location, mesh); break;
        case GA_STORE_REAL64: gather_numeric<double>(attrib, elements, location, mesh); break;
        // This leaves only the switch: the string test below still runs for the same attribute.
        default:
          warn_attribute_left_out(owner, attrib.getName().toStdString(),
                                  "its storage has no form in the files saved (unsigned 8-bit, 16-bit integer or "
                                  "16-bit float)");
          break;
      }
    }
    if (attrib.getAIFSharedStringTuple()) gather_strings(attrib, elements, location, mesh);
  }
}

// The detail's own attributes have no place in the files saved.
void warn_detail_attributes(const GA_Detail& detail) {
  for (auto it = detail.getAttributeDict(GA_ATTRIB_DETAIL).begin(GA_SCOPE_PUBLIC); !it.atEnd(); ++it) {
    warn_attribute_left_out(GA_ATTRIB_DETAIL, it.attrib()->getName().toStdString(),
                            "the files saved hold no attributes of the whole detail");
  }
}

template <class Handle>
void export_with_primitives(const GA_Detail& detail, Handle& mesh, const ElementRuns& points,
                            const KeptPrimitives& kept, AttribLocation primitives, AttribLocation vertices) {
  const common::StageScope stage(common::Stage::HostAttributes);
  export_class(detail, GA_ATTRIB_PRIMITIVE, kept.primitives, primitives, mesh);
  // The mesh's VERTEX is the host's point; the host's vertices, one per corner of a primitive, go
  // to the location passed as `vertices`.
  export_class(detail, GA_ATTRIB_POINT, points, AttribLocation::VERTEX, mesh);
  export_class(detail, GA_ATTRIB_VERTEX, kept.vertices, vertices, mesh);
  warn_detail_attributes(detail);
}

}  // namespace

// Primitive and vertex dictionaries are not visited here, so their attributes get no warning line
// either.
void export_point_attributes(const GA_Detail& detail, PointCloud& mesh, const ElementRuns& points) {
  const common::StageScope stage(common::Stage::HostAttributes);
  export_class(detail, GA_ATTRIB_POINT, points, AttribLocation::VERTEX, mesh);
  warn_detail_attributes(detail);
}

void export_polymesh_attributes(const GA_Detail& detail, PolyMesh& mesh, const ElementRuns& points,
                                const KeptPrimitives& kept) {
  export_with_primitives(detail, mesh, points, kept, AttribLocation::FACE, AttribLocation::FACEVERTEX);
}

void export_tetmesh_attributes(const GA_Detail& detail, TetMesh& mesh, const ElementRuns& points,
                               const KeptPrimitives& kept) {
  export_with_primitives(detail, mesh, points, kept, AttribLocation::CELL, AttribLocation::CELLVERTEX);
}

void export_unstructured_mesh_attributes(const GA_Detail& detail, UnstructuredMesh& mesh, const ElementRuns& points,
                                         const KeptPrimitives& kept) {
  export_with_primitives(detail, mesh, points, kept, AttribLocation::CELL, AttribLocation::CELLVERTEX);
}

}  // namespace bridge::host
