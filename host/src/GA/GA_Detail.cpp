/*
 * Ties together the index maps, attribute dictionaries and primitive list that make up a geometry.
 * Adding elements extends the maps, and elementsAdded brings attributes and topology arrays to the
 * same slot count, so that one offset indexes them all. Topology is kept from both sides:
 * primitives know their vertices, and vertices know their primitive and point. Destruction
 * therefore clears links before giving up offsets, and points go only when no live vertex uses
 * them.
 */
#include <GA/GA_Detail.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include <UT/UT_String.h>
#include <GA/GA_ATIString.h>
#include <GA/GA_ElementGroup.h>

#include "../internal/SI_Records.h"
#include "../internal/UT_HostState.h"

namespace {

bool isValidOwner(GA_AttributeOwner owner) { return owner >= GA_ATTRIB_VERTEX && owner < GA_ATTRIB_OWNER_N; }

// Copies the offsets out so that callers can destroy elements without changing the index map they
// are walking.
std::vector<GA_Offset> offsetsOf(const GA_Range& range) {
  std::vector<GA_Offset> offsets;
  for (const GA_Offset offset : range) offsets.push_back(offset);
  return offsets;
}

bool isValidName(const UT_StringHolder& name) {
  UT_String copy(name.toStdString());
  // The helper runs on a copy, and its returning true means the name would have needed a change:
  // "a b" and "1x" are refused, "_1x" is accepted.
  return name.isstring() && name.view().find('\0') == std::string_view::npos && !copy.forceValidVariableName();
}

}  // namespace

GA_Detail::GA_Detail(GA_Storage p_storage)
    : maps_{GA_IndexMap(*this, GA_ATTRIB_VERTEX), GA_IndexMap(*this, GA_ATTRIB_POINT),
            GA_IndexMap(*this, GA_ATTRIB_PRIMITIVE), GA_IndexMap(*this, GA_ATTRIB_DETAIL)},
      dicts_{GA_AttributeDict(GA_ATTRIB_VERTEX), GA_AttributeDict(GA_ATTRIB_POINT),
             GA_AttributeDict(GA_ATTRIB_PRIMITIVE), GA_AttributeDict(GA_ATTRIB_DETAIL)},
      primitives_(*this) {
  if (p_storage != GA_STORE_REAL32 && p_storage != GA_STORE_REAL64) {
    throw std::invalid_argument("GA_Detail: positions are 32-bit or 64-bit floats");
  }
  // The detail owner has exactly one element, created here so that detail attributes have a slot
  // to live in.
  maps_[GA_ATTRIB_DETAIL].addElementBlock(1);
  // P is made by the same route as other attributes and remembered in p_, which destroyAttribute
  // uses to refuse its removal.
  p_ = GA_ATINumeric::cast(
      createTupleAttribute(p_storage, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "P", 3, GA_Defaults(0.0)));
}

GA_Detail::~GA_Detail() { SIforgetDetail(this); }

const GA_IndexMap& GA_Detail::getIndexMap(GA_AttributeOwner owner) const {
  if (!isValidOwner(owner)) throw std::invalid_argument("GA_Detail::getIndexMap: invalid owner");
  return maps_[owner];
}

const GA_AttributeDict& GA_Detail::getAttributeDict(GA_AttributeOwner owner) const {
  if (!isValidOwner(owner)) throw std::invalid_argument("GA_Detail::getAttributeDict: invalid owner");
  return dicts_[owner];
}

GA_AttributeDict& GA_Detail::getAttributeDict(GA_AttributeOwner owner) {
  // Reuses the owner check of the const overload; the const may be cast away because this detail
  // is not const here.
  return const_cast<GA_AttributeDict&>(static_cast<const GA_Detail*>(this)->getAttributeDict(owner));
}

GA_Offset GA_Detail::appendPointBlock(GA_Size npoints) {
  const UT_HostCall call;
  return getPointMap().addElementBlock(npoints);
}

// Looks through the vertex slots, so one call costs time in proportion to their number. For many
// points destroyUnusedPoints makes a single pass instead.
bool GA_Detail::isPointUsed(GA_Offset point) const {
  const GA_IndexMap& vertices = getVertexMap();
  for (GA_Offset v = 0; v < vertices.offsetSize(); ++v) {
    if (vertices.isOffsetActive(v) && primitives_.vertex_point_[static_cast<std::size_t>(v)] == point) return true;
  }
  return false;
}

bool GA_Detail::destroyPointOffset(GA_Offset offset) {
  checkPoint(offset);
  // A point still wired to a live vertex is kept and false is returned; an offset with no live
  // point is an error, caught by the check above.
  if (isPointUsed(offset)) return false;
  getPointMap().destroyOffset(offset);
  return true;
}

// Clears both links of the vertex and gives up its offset. The primitive's vertex list is not
// touched, so the caller must drop the vertex from it or discard the whole primitive.
void GA_Detail::destroyVertex(GA_Offset vertex) {
  primitives_.vertex_point_[static_cast<std::size_t>(vertex)] = GA_INVALID_OFFSET;
  primitives_.vertex_primitive_[static_cast<std::size_t>(vertex)] = GA_INVALID_OFFSET;
  getVertexMap().destroyOffset(vertex);
}

// Destroys a live primitive with its vertices. The vertices go first, while the entry and any list
// in listed_ still describe them; then that record is reset and the offset given up.
void GA_Detail::destroyPrimitive(GA_Offset offset) {
  const GA_OffsetListRef list = primitives_.vertexList(offset);
  for (GA_Size i = 0; i < list.size(); ++i) destroyVertex(list(i));
  primitives_.listed_.erase(offset);
  primitives_.listed_flag_[static_cast<std::size_t>(offset)] = 0;
  primitives_.entries_[static_cast<std::size_t>(offset)] = GA_PrimitiveList::Entry{};
  getPrimitiveMap().destroyOffset(offset);
}

void GA_Detail::destroyPrimitiveOffset(GA_Offset offset, bool and_points) {
  checkPrimitive(offset);
  destroyPrimitiveOffsets(GA_Range(getPrimitiveMap(), offset, offset + 1), and_points);
}

// Destroys those candidates that no live vertex refers to and returns how many went. One pass over
// the vertices marks the used points, so the cost does not multiply with the number of candidates.
GA_Size GA_Detail::destroyUnusedPoints(std::vector<GA_Offset> candidates) {
  std::vector<uint8> used(static_cast<std::size_t>(getNumPointOffsets()), 0);
  for (const GA_Offset vertex : getVertexRange()) {
    const GA_Offset point = primitives_.vertex_point_[static_cast<std::size_t>(vertex)];
    // A vertex may be unwired and hold the invalid offset, which must not be used as an index.
    if (point >= 0) used[static_cast<std::size_t>(point)] = 1;
  }
  GA_Size destroyed = 0;
  for (const GA_Offset point : candidates) {
    // Candidates may repeat: a point destroyed on its first turn is no longer active on the
    // second, so {4, 5, 4} counts 4 once.
    if (!getPointMap().isOffsetActive(point) || used[static_cast<std::size_t>(point)]) continue;
    getPointMap().destroyOffset(point);
    ++destroyed;
  }
  return destroyed;
}

GA_Size GA_Detail::destroyPointOffsets(const GA_Range& range) {
  return destroyUnusedPoints(offsetsOf(range));
}

// Destroys the primitives of the range and, if asked, the points that this leaves without a user.
void GA_Detail::destroyPrimitiveOffsets(const GA_Range& range, bool and_points) {
  std::vector<GA_Offset> points;
  for (const GA_Offset primitive : offsetsOf(range)) {
    const GA_OffsetListRef list = primitives_.vertexList(primitive);
    for (GA_Size i = 0; and_points && i < list.size(); ++i) {
      // Points are noted before the primitive goes, because destroying its vertices clears their
      // point links.
      points.push_back(primitives_.vertex_point_[static_cast<std::size_t>(list(i))]);
    }
    destroyPrimitive(primitive);
  }
  // Runs after the last primitive is gone. Two triangles over points 0 1 2 and 0 2 3 share 0 and
  // 2; testing after the first would keep those two, testing now frees all four if nothing else
  // uses them.
  if (and_points) destroyUnusedPoints(std::move(points));
}

void GA_Detail::destroyVertexOffset(GA_Offset offset) {
  checkVertex(offset);
  const GA_Offset primitive = primitives_.vertex_primitive_[static_cast<std::size_t>(offset)];
  if (primitive != GA_INVALID_OFFSET) {
    std::vector<GA_Offset>& list = primitives_.listedVertices(primitive);
    // The remaining vertices keep their order: removing 5 from {4, 5, 6} leaves {4, 6}. The
    // primitive itself stays, even when its list becomes empty.
    std::erase(list, offset);
  }
  destroyVertex(offset);
}

bool GA_Detail::destroyAttribute(GA_AttributeOwner owner, GA_AttributeScope scope, const UT_StringRef& name) {
  GA_Attribute* attrib = findAttribute(owner, scope, name);
  // Position data must outlive other attributes because p_ points to it. An invalid owner or the
  // group scope finds nothing above, so the dictionary is indexed only with a valid owner.
  if (!attrib || attrib == p_) return false;
  dicts_[owner].erase(attrib);
  return true;
}

void GA_Detail::setVertexPoint(GA_Offset vertex, GA_Offset point) {
  checkVertex(vertex);
  // The invalid offset is accepted and unwires the vertex; other values must name a live point.
  if (point != GA_INVALID_OFFSET) checkPoint(point);
  primitives_.vertex_point_[static_cast<std::size_t>(vertex)] = point;
}

GA_Attribute* GA_Detail::findAttribute(GA_AttributeOwner owner, GA_AttributeScope scope, const UT_StringRef& name) {
  // Groups are deliberately out of reach here and are looked up with findElementGroup.
  return isValidOwner(owner) && scope != GA_SCOPE_GROUP ? dicts_[owner].find(scope, name) : nullptr;
}

const GA_Attribute* GA_Detail::findAttribute(GA_AttributeOwner owner, GA_AttributeScope scope,
                                             const UT_StringRef& name) const {
  return isValidOwner(owner) && scope != GA_SCOPE_GROUP ? dicts_[owner].find(scope, name) : nullptr;
}

GA_ElementGroup* GA_Detail::createElementGroup(GA_AttributeOwner owner, const UT_StringHolder& name) {
  // The detail owner has no groups. Bad arguments and a name already taken by a group give null,
  // not an exception.
  if (!isValidOwner(owner) || owner == GA_ATTRIB_DETAIL || !isValidName(name)) return nullptr;
  GA_AttributeDict& dict = dicts_[owner];
  if (dict.findAny(true, name.toStdString())) return nullptr;
  std::unique_ptr<GA_Attribute> group(new GA_ElementGroup(*this, owner, name));
  // Sized before insertion, since elementsAdded reaches only attributes already in the dictionary
  // and the owner may have elements by now.
  group->resizeSlots(maps_[owner].offsetSize());
  return static_cast<GA_ElementGroup*>(dict.insert(std::move(group)));
}

GA_ElementGroup* GA_Detail::findElementGroup(GA_AttributeOwner owner, const UT_StringRef& name) {
  // The downcast relies on createElementGroup being the one place that inserts under the group
  // scope; createTupleAttribute accepts just public and private.
  return isValidOwner(owner) ? static_cast<GA_ElementGroup*>(dicts_[owner].find(GA_SCOPE_GROUP, name)) : nullptr;
}

const GA_ElementGroup* GA_Detail::findElementGroup(GA_AttributeOwner owner, const UT_StringRef& name) const {
  return isValidOwner(owner) ? static_cast<const GA_ElementGroup*>(dicts_[owner].find(GA_SCOPE_GROUP, name))
                             : nullptr;
}

// Creates a numeric or string attribute, or returns the one already there when storage kind and
// scope agree. Bad arguments or a conflicting holder of the name give null.
GA_Attribute* GA_Detail::createTupleAttribute(GA_Storage storage, GA_AttributeOwner owner, GA_AttributeScope scope,
                                              const UT_StringHolder& name, int tuple_size,
                                              const GA_Defaults& defaults) {
  const UT_HostCall call;
  if (!isValidOwner(owner) || (scope != GA_SCOPE_PUBLIC && scope != GA_SCOPE_PRIVATE) || tuple_size < 1 ||
      storage < GA_STORE_BOOL || storage > GA_STORE_STRING || !isValidName(name)) {
    return nullptr;
  }
  GA_AttributeDict& dict = dicts_[owner];
  // Public and private names share a table, so a private "Cd" blocks a public one. Tuple size and
  // defaults are not compared: the attribute returned may have a different size from the one asked
  // for.
  if (GA_Attribute* existing = dict.findAny(false, name.toStdString())) {
    const GA_ATINumeric* numeric = GA_ATINumeric::cast(existing);
    const bool same_kind = storage == GA_STORE_STRING ? GA_ATIString::cast(existing) != nullptr
                                                      : numeric && numeric->getStorage() == storage;
    return same_kind && existing->getScope() == scope ? existing : nullptr;
  }
  std::unique_ptr<GA_Attribute> attrib;
  if (storage == GA_STORE_STRING) {
    attrib.reset(new GA_ATIString(*this, owner, scope, name, tuple_size));
  } else {
    attrib.reset(new GA_ATINumeric(*this, owner, scope, name, storage, tuple_size, defaults));
  }
  attrib->resizeSlots(maps_[owner].offsetSize());
  return dict.insert(std::move(attrib));
}

// Brings all that is indexed by this owner's offsets to the new slot count. Attributes of either
// scope and groups are in the same list; primitives and vertices also have topology arrays to
// extend.
void GA_Detail::elementsAdded(GA_AttributeOwner owner, GA_Size slots) {
  for (const auto& attrib : dicts_[owner].attributes_) attrib->resizeSlots(slots);
  if (owner == GA_ATTRIB_PRIMITIVE) primitives_.resizePrimitives(slots);
  if (owner == GA_ATTRIB_VERTEX) primitives_.resizeVertices(slots);
}

// Adds primitives that each own a run of consecutive new vertices, and returns the first
// primitive. The vertices get their primitive here; their points are left to be wired by
// setVertexPoint.
GA_Offset GA_Detail::appendPrimitiveBlock(GA_PrimitiveTypeId type, GA_Size primitives, GA_Size vertices_each,
                                          bool closed) {
  GA_Size vertices = 0;
  // The count per primitive is limited to int32 because the entry stores it as one, and the total
  // is checked for overflow before any element is added.
  if (primitives < 0 || vertices_each < 0 || vertices_each > std::numeric_limits<int32>::max() ||
      __builtin_mul_overflow(primitives, vertices_each, &vertices)) {
    throw std::invalid_argument("GA_Detail: bad primitive block");
  }
  const GA_Offset first_vertex = getVertexMap().addElementBlock(vertices);
  const GA_Offset first = getPrimitiveMap().addElementBlock(primitives);
  for (GA_Size i = 0; i < primitives; ++i) {
    const auto at = static_cast<std::size_t>(first + i);
    // With first_vertex 10 and 4 vertices each, the primitive at i = 2 starts at 18 and owns 18 to
    // 21.
    const GA_Offset start = first_vertex + i * vertices_each;
    primitives_.entries_[at] = GA_PrimitiveList::Entry{start, static_cast<int32>(vertices_each), type};
    primitives_.closed_[at] = closed ? 1 : 0;
    for (GA_Size k = 0; k < vertices_each; ++k) {
      primitives_.vertex_primitive_[static_cast<std::size_t>(start + k)] = first + i;
    }
  }
  return first;
}

// Sets the links on the vertex's side alone and checks neither offset; adding the vertex to the
// primitive's own list is up to the caller.
GA_Offset GA_Detail::appendVertex(GA_Offset primitive, GA_Offset point) {
  const GA_Offset vertex = getVertexMap().addElementBlock(1);
  primitives_.vertex_primitive_[static_cast<std::size_t>(vertex)] = primitive;
  primitives_.vertex_point_[static_cast<std::size_t>(vertex)] = point;
  return vertex;
}

void GA_Detail::throwOutOfRange(const char* what, GA_Offset offset) const {
  throw std::out_of_range(std::string("GA_Detail: no live ") + what + " at offset " + std::to_string(offset));
}
