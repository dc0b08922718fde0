#pragma once
// GA_Detail: a geometry container: points, vertices and primitives, each class with its index
// map and its attribute dictionary, and the detail's own attributes (one element).
//
// Every detail has the point attribute "P" (positions, GA_STORE_REAL32, three components,
// public), created first. Vertices belong to primitives and refer to points; a primitive's
// vertices have consecutive offsets. Points can be deleted (their offsets stay in use and
// vertices that referred to them keep the vacant offset); vertices and primitives cannot.
//
// Accessors taking an element offset are strict: an offset that is not in use throws
// std::out_of_range. Index and offset lookups answer GA_INVALID_INDEX and GA_INVALID_OFFSET
// instead.

#include <array>
#include <vector>

#include <UT/UT_StringHolder.h>
#include <UT/UT_Vector3.h>
#include <GA/GA_ATINumeric.h>
#include <GA/GA_AttributeDict.h>
#include <GA/GA_Defaults.h>
#include <GA/GA_IndexMap.h>
#include <GA/GA_PolyCounts.h>
#include <GA/GA_Primitive.h>
#include <GA/GA_PrimitiveList.h>
#include <GA/GA_Types.h>

class GA_ElementGroup;

// One call of a block builder, as the detail records it (for tests of the callers).
struct GA_BlockBuild {
  GA_PrimitiveTypeId type;
  GA_Offset first_primitive;
  GA_Size primitives;
  // GEO_Face::buildBlock: the runs it was given; GEO_PrimTetrahedron::buildBlock: none.
  std::vector<GA_PolyCounts::Run> runs;
};

class GA_Detail {
 public:
  // The result of a load or a save.
  class IOStatus {
   public:
    IOStatus(bool success = false) : success_(success) {}
    bool success() const { return success_; }
    explicit operator bool() const { return success_; }

   private:
    bool success_;
  };

  GA_Detail(const GA_Detail&) = delete;
  GA_Detail& operator=(const GA_Detail&) = delete;
  virtual ~GA_Detail();

  // Index maps.
  const GA_IndexMap& getPointMap() const { return maps_[GA_ATTRIB_POINT]; }
  GA_IndexMap& getPointMap() { return maps_[GA_ATTRIB_POINT]; }
  const GA_IndexMap& getVertexMap() const { return maps_[GA_ATTRIB_VERTEX]; }
  GA_IndexMap& getVertexMap() { return maps_[GA_ATTRIB_VERTEX]; }
  const GA_IndexMap& getPrimitiveMap() const { return maps_[GA_ATTRIB_PRIMITIVE]; }
  GA_IndexMap& getPrimitiveMap() { return maps_[GA_ATTRIB_PRIMITIVE]; }
  // Any class's map; the detail class has one element, at offset 0.
  const GA_IndexMap& getIndexMap(GA_AttributeOwner owner) const;

  GA_Size getNumPoints() const { return getPointMap().indexSize(); }
  GA_Size getNumPointOffsets() const { return getPointMap().offsetSize(); }
  GA_Size getNumVertices() const { return getVertexMap().indexSize(); }
  GA_Size getNumVertexOffsets() const { return getVertexMap().offsetSize(); }
  GA_Size getNumPrimitives() const { return getPrimitiveMap().indexSize(); }
  GA_Size getNumPrimitiveOffsets() const { return getPrimitiveMap().offsetSize(); }

  GA_Index pointIndex(GA_Offset offset) const { return getPointMap().indexFromOffset(offset); }
  GA_Offset pointOffset(GA_Index index) const { return getPointMap().offsetFromIndex(index); }
  GA_Index vertexIndex(GA_Offset offset) const { return getVertexMap().indexFromOffset(offset); }
  GA_Offset vertexOffset(GA_Index index) const { return getVertexMap().offsetFromIndex(index); }
  GA_Index primitiveIndex(GA_Offset offset) const { return getPrimitiveMap().indexFromOffset(offset); }
  GA_Offset primitiveOffset(GA_Index index) const { return getPrimitiveMap().offsetFromIndex(index); }

  // Points (at the origin).
  GA_Offset appendPoint() { return getPointMap().addElementBlock(1); }
  GA_Offset appendPointBlock(GA_Size n) { return getPointMap().addElementBlock(n); }
  // Deletes a live point; throws std::out_of_range for any other offset.
  void destroyPointOffset(GA_Offset offset);

  // Positions.
  GA_Attribute* getP() { return p_; }
  const GA_Attribute* getP() const { return p_; }
  UT_Vector3F getPos3(GA_Offset point) const {
    const fpreal32* v = position(point);
    return UT_Vector3F(v[0], v[1], v[2]);
  }
  void setPos3(GA_Offset point, const UT_Vector3F& pos) { setPos3(point, pos.x(), pos.y(), pos.z()); }
  void setPos3(GA_Offset point, fpreal32 x, fpreal32 y, fpreal32 z) {
    fpreal32* v = const_cast<fpreal32*>(position(point));
    v[0] = x;
    v[1] = y;
    v[2] = z;
  }

  // Topology.
  const GA_PrimitiveList& getPrimitiveList() const { return primitives_; }
  GA_PrimitiveList& getPrimitiveList() { return primitives_; }
  const GA_Primitive* getPrimitive(GA_Offset offset) const { return primitives_.get(offset); }
  GA_Primitive* getPrimitive(GA_Offset offset) { return primitives_.get(offset); }
  // The vertex count of the primitive at `offset` (0 outside the primitive offsets), and the
  // offset of its vertex `i` (throws std::out_of_range unless 0 <= i < that count), read from
  // the primitive list without making the primitive object.
  GA_Size getPrimitiveVertexCount(GA_Offset offset) const {
    const auto at = static_cast<std::size_t>(offset);
    if (offset < 0 || at >= primitives_.vertex_count_.size()) return 0;
    return primitives_.vertex_count_[at];
  }
  GA_Offset getPrimitiveVertexOffset(GA_Offset offset, GA_Size i) const {
    if (i < 0 || i >= getPrimitiveVertexCount(offset)) throwPrimitiveVertexOutOfRange(offset, i);
    return primitives_.vertex_start_[static_cast<std::size_t>(offset)] + i;
  }
  // The type of the primitive at `offset` without making its primitive object; GA_PRIMNONE
  // outside the primitive offsets.
  GA_PrimitiveTypeId getPrimitiveTypeId(GA_Offset offset) const {
    const auto at = static_cast<std::size_t>(offset);
    if (offset < 0 || at >= primitives_.type_.size()) return GA_PRIMNONE;
    return static_cast<GA_PrimitiveTypeId>(primitives_.type_[at]);
  }
  // The point and the primitive of a vertex, GA_INVALID_OFFSET where it has none.
  GA_Offset vertexPoint(GA_Offset vertex) const {
    checkVertex(vertex);
    return primitives_.vertex_point_[static_cast<std::size_t>(vertex)];
  }
  GA_Offset vertexPrimitive(GA_Offset vertex) const {
    checkVertex(vertex);
    return primitives_.vertex_primitive_[static_cast<std::size_t>(vertex)];
  }
  // Wires a vertex to a live point, or unwires it with GA_INVALID_OFFSET; throws
  // std::out_of_range for any other point offset.
  void setVertexPoint(GA_Offset vertex, GA_Offset point);

  // Attributes and groups.
  const GA_AttributeDict& getAttributeDict(GA_AttributeOwner owner) const;
  GA_AttributeDict& getAttributeDict(GA_AttributeOwner owner);
  const GA_AttributeDict& pointAttribs() const { return getAttributeDict(GA_ATTRIB_POINT); }
  const GA_AttributeDict& vertexAttribs() const { return getAttributeDict(GA_ATTRIB_VERTEX); }
  const GA_AttributeDict& primitiveAttribs() const { return getAttributeDict(GA_ATTRIB_PRIMITIVE); }
  const GA_AttributeDict& attribs() const { return getAttributeDict(GA_ATTRIB_DETAIL); }

  GA_Attribute* findAttribute(GA_AttributeOwner owner, GA_AttributeScope scope, const UT_StringRef& name);
  const GA_Attribute* findAttribute(GA_AttributeOwner owner, GA_AttributeScope scope,
                                    const UT_StringRef& name) const;
  GA_Attribute* findAttribute(GA_AttributeOwner owner, const UT_StringRef& name) {
    return findAttribute(owner, GA_SCOPE_PUBLIC, name);
  }
  const GA_Attribute* findAttribute(GA_AttributeOwner owner, const UT_StringRef& name) const {
    return findAttribute(owner, GA_SCOPE_PUBLIC, name);
  }

  // A new empty group of points, vertices or primitives; null for the detail class, a name
  // that is not a valid variable name, or one a group of that class has.
  GA_ElementGroup* createElementGroup(GA_AttributeOwner owner, const UT_StringHolder& name);
  GA_ElementGroup* findElementGroup(GA_AttributeOwner owner, const UT_StringRef& name);
  const GA_ElementGroup* findElementGroup(GA_AttributeOwner owner, const UT_StringRef& name) const;

  // Every block-builder call on this detail, in order.
  const std::vector<GA_BlockBuild>& getBlockBuilds() const { return block_builds_; }
  void clearBlockBuilds() { block_builds_.clear(); }

 protected:
  GA_Detail();

  // A new attribute as GEO_Detail::addTuple describes it, or the existing one it reuses, or
  // null.
  GA_Attribute* createTupleAttribute(GA_Storage storage, GA_AttributeOwner owner, GA_AttributeScope scope,
                                     const UT_StringHolder& name, int tuple_size, const GA_Defaults& defaults);

 private:
  friend class GA_IndexMap;
  friend class GEO_Face;
  friend class GEO_PrimPoly;
  friend class GEO_PrimTetrahedron;

  // Grows the attributes and the topology of a class to `slots` elements.
  void elementsAdded(GA_AttributeOwner owner, GA_Size slots);
  // Appends `primitives` primitives of `type` with `vertices_each` vertices each (fewer than
  // 2^31), their vertices after the vertex offsets in use; returns the first. The vertices are
  // not wired, unless `wired_after`: then the caller wires every one of them before anything
  // else reads the detail.
  GA_Offset appendPrimitiveBlock(GA_PrimitiveTypeId type, GA_Size primitives, GA_Size vertices_each, bool closed,
                                 bool wired_after = false);
  void recordBlockBuild(GA_BlockBuild build) { block_builds_.push_back(std::move(build)); }

  const fpreal32* position(GA_Offset point) const {
    if (point < 0 || point >= p_->getElementSlots()) throwPointOutOfRange(point);
    return static_cast<const fpreal32*>(p_->rawData()) + 3 * point;
  }
  void checkVertex(GA_Offset vertex) const {
    if (vertex < 0 || vertex >= getNumVertexOffsets()) throwVertexOutOfRange(vertex);
  }
  [[noreturn]] void throwPointOutOfRange(GA_Offset point) const;
  [[noreturn]] void throwVertexOutOfRange(GA_Offset vertex) const;
  [[noreturn]] void throwPrimitiveVertexOutOfRange(GA_Offset primitive, GA_Size i) const;

  std::array<GA_IndexMap, GA_ATTRIB_OWNER_N> maps_;
  std::array<GA_AttributeDict, GA_ATTRIB_OWNER_N> dicts_;
  GA_PrimitiveList primitives_;
  GA_ATINumeric* p_ = nullptr;
  std::vector<GA_BlockBuild> block_builds_;
};
