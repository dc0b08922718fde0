#include <GA/GA_Detail.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include <UT/UT_String.h>
#include <GA/GA_ATIString.h>
#include <GA/GA_ElementGroup.h>

#include "../UT/UT_ParallelUtil.h"

namespace {

bool isValidOwner(GA_AttributeOwner owner) { return owner >= GA_ATTRIB_VERTEX && owner < GA_ATTRIB_OWNER_N; }

bool isValidName(const UT_StringHolder& name) {
  UT_String copy(name.toStdString());
  return name.isstring() && name.view().find('\0') == std::string_view::npos && !copy.forceValidVariableName();
}

}  // namespace

GA_Detail::GA_Detail()
    : maps_{GA_IndexMap(*this, GA_ATTRIB_VERTEX), GA_IndexMap(*this, GA_ATTRIB_POINT),
            GA_IndexMap(*this, GA_ATTRIB_PRIMITIVE), GA_IndexMap(*this, GA_ATTRIB_DETAIL)},
      dicts_{GA_AttributeDict(GA_ATTRIB_VERTEX), GA_AttributeDict(GA_ATTRIB_POINT),
             GA_AttributeDict(GA_ATTRIB_PRIMITIVE), GA_AttributeDict(GA_ATTRIB_DETAIL)},
      primitives_(*this) {
  maps_[GA_ATTRIB_DETAIL].addElementBlock(1);
  p_ = GA_ATINumeric::cast(
      createTupleAttribute(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "P", 3, GA_Defaults(0.0)));
}

GA_Detail::~GA_Detail() = default;

const GA_IndexMap& GA_Detail::getIndexMap(GA_AttributeOwner owner) const {
  if (!isValidOwner(owner)) throw std::invalid_argument("GA_Detail::getIndexMap: invalid owner");
  return maps_[owner];
}

const GA_AttributeDict& GA_Detail::getAttributeDict(GA_AttributeOwner owner) const {
  if (!isValidOwner(owner)) throw std::invalid_argument("GA_Detail::getAttributeDict: invalid owner");
  return dicts_[owner];
}

GA_AttributeDict& GA_Detail::getAttributeDict(GA_AttributeOwner owner) {
  return const_cast<GA_AttributeDict&>(static_cast<const GA_Detail*>(this)->getAttributeDict(owner));
}

void GA_Detail::destroyPointOffset(GA_Offset offset) { getPointMap().destroyOffset(offset); }

void GA_Detail::setVertexPoint(GA_Offset vertex, GA_Offset point) {
  checkVertex(vertex);
  if (point != GA_INVALID_OFFSET && !getPointMap().isOffsetActive(point)) {
    throw std::out_of_range("GA_Detail::setVertexPoint: no live point at offset " + std::to_string(point));
  }
  primitives_.vertex_point_[static_cast<std::size_t>(vertex)] = point;
}

GA_Attribute* GA_Detail::findAttribute(GA_AttributeOwner owner, GA_AttributeScope scope, const UT_StringRef& name) {
  return isValidOwner(owner) && scope != GA_SCOPE_GROUP ? dicts_[owner].find(scope, name) : nullptr;
}

const GA_Attribute* GA_Detail::findAttribute(GA_AttributeOwner owner, GA_AttributeScope scope,
                                             const UT_StringRef& name) const {
  return isValidOwner(owner) && scope != GA_SCOPE_GROUP ? dicts_[owner].find(scope, name) : nullptr;
}

GA_ElementGroup* GA_Detail::createElementGroup(GA_AttributeOwner owner, const UT_StringHolder& name) {
  if (!isValidOwner(owner) || owner == GA_ATTRIB_DETAIL || !isValidName(name)) return nullptr;
  GA_AttributeDict& dict = dicts_[owner];
  if (dict.findAny(true, name.toStdString())) return nullptr;
  std::unique_ptr<GA_Attribute> group(new GA_ElementGroup(*this, owner, name));
  group->resizeSlots(maps_[owner].offsetSize());
  return static_cast<GA_ElementGroup*>(dict.insert(std::move(group)));
}

GA_ElementGroup* GA_Detail::findElementGroup(GA_AttributeOwner owner, const UT_StringRef& name) {
  return isValidOwner(owner) ? static_cast<GA_ElementGroup*>(dicts_[owner].find(GA_SCOPE_GROUP, name)) : nullptr;
}

const GA_ElementGroup* GA_Detail::findElementGroup(GA_AttributeOwner owner, const UT_StringRef& name) const {
  return isValidOwner(owner) ? static_cast<const GA_ElementGroup*>(dicts_[owner].find(GA_SCOPE_GROUP, name))
                             : nullptr;
}

GA_Attribute* GA_Detail::createTupleAttribute(GA_Storage storage, GA_AttributeOwner owner, GA_AttributeScope scope,
                                              const UT_StringHolder& name, int tuple_size,
                                              const GA_Defaults& defaults) {
  if (!isValidOwner(owner) || (scope != GA_SCOPE_PUBLIC && scope != GA_SCOPE_PRIVATE) || tuple_size < 1 ||
      storage < GA_STORE_BOOL || storage > GA_STORE_STRING || !isValidName(name)) {
    return nullptr;
  }
  GA_AttributeDict& dict = dicts_[owner];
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

void GA_Detail::elementsAdded(GA_AttributeOwner owner, GA_Size slots) {
  for (const auto& attrib : dicts_[owner].attributes_) attrib->resizeSlots(slots);
  if (owner == GA_ATTRIB_PRIMITIVE) primitives_.resizePrimitives(slots);
  if (owner == GA_ATTRIB_VERTEX) primitives_.resizeVertices(slots);
}

GA_Offset GA_Detail::appendPrimitiveBlock(GA_PrimitiveTypeId type, GA_Size primitives, GA_Size vertices_each,
                                          bool closed, bool wired_after) {
  GA_Size vertices = 0;
  if (primitives < 0 || vertices_each < 0 || __builtin_mul_overflow(primitives, vertices_each, &vertices)) {
    throw std::invalid_argument("GA_Detail: bad primitive block");
  }
  // The new vertex slots are written once, below and by the caller that wires them.
  primitives_.vertices_written_by_block_ = true;
  GA_Offset first_vertex = 0;
  try {
    first_vertex = getVertexMap().addElementBlock(vertices);
  } catch (...) {
    primitives_.vertices_written_by_block_ = false;
    throw;
  }
  primitives_.vertices_written_by_block_ = false;
  GA_Offset first = 0;
  try {
    first = getPrimitiveMap().addElementBlock(primitives);
  } catch (...) {
    // The vertices stay, with no point and no primitive.
    const auto at = static_cast<std::ptrdiff_t>(first_vertex);
    std::fill_n(primitives_.vertex_point_.begin() + at, vertices, GA_INVALID_OFFSET);
    std::fill_n(primitives_.vertex_primitive_.begin() + at, vertices, GA_INVALID_OFFSET);
    throw;
  }
  const std::size_t bytes = static_cast<std::size_t>(primitives) * 17 + static_cast<std::size_t>(vertices) * 8;
  UTparallelForRange(static_cast<std::size_t>(primitives), bytes, [&](std::size_t begin, std::size_t end) {
    for (auto i = static_cast<GA_Size>(begin); i < static_cast<GA_Size>(end); ++i) {
      const auto at = static_cast<std::size_t>(first + i);
      const GA_Offset start = first_vertex + i * vertices_each;
      primitives_.type_[at] = type;
      primitives_.vertex_start_[at] = start;
      primitives_.vertex_count_[at] = static_cast<int32>(vertices_each);
      primitives_.closed_[at] = closed ? 1 : 0;
      GA_Offset* owners = primitives_.vertex_primitive_.data() + start;
      for (GA_Size k = 0; k < vertices_each; ++k) owners[k] = first + i;
      if (!wired_after) std::fill_n(primitives_.vertex_point_.data() + start, vertices_each, GA_INVALID_OFFSET);
    }
  });
  return first;
}

void GA_Detail::throwPointOutOfRange(GA_Offset point) const {
  throw std::out_of_range("GA_Detail: point offset " + std::to_string(point) + " outside the " +
                          std::to_string(getNumPointOffsets()) + " point offsets");
}

void GA_Detail::throwPrimitiveVertexOutOfRange(GA_Offset primitive, GA_Size i) const {
  throw std::out_of_range("GA_Detail: vertex " + std::to_string(i) + " of primitive " + std::to_string(primitive) +
                          " outside its " + std::to_string(getPrimitiveVertexCount(primitive)) + " vertices");
}

void GA_Detail::throwVertexOutOfRange(GA_Offset vertex) const {
  throw std::out_of_range("GA_Detail: vertex offset " + std::to_string(vertex) + " outside the " +
                          std::to_string(getNumVertexOffsets()) + " vertex offsets");
}
