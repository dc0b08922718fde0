#pragma once
// GA_Detail: a geometry container: points, vertices and primitives, each class with its index
// map and its attribute dictionary, and the detail's own attributes (one element).
//
// Every detail has the point attribute "P" (positions, three components, public), created
// first, of the storage the detail was made with: 32-bit floats by default, or 64-bit. Vertices
// belong to primitives and refer to points; a primitive's vertices are a list of vertex offsets
// (GA_Primitive). Points, vertices and primitives can be deleted, leaving vacant offsets, and an
// index map can be reordered: offsets are not indices.
//
// Accessors taking an element offset are strict: an offset that is not live throws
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
#include <GA/GA_OffsetList.h>
#include <GA/GA_Primitive.h>
#include <GA/GA_PrimitiveList.h>
#include <GA/GA_Range.h>
#include <GA/GA_Types.h>

class GA_ElementGroup;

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

  // Every live element of a class, in offset order (GA_Range).
  GA_Range getPointRange() const { return GA_Range(getPointMap()); }
  GA_Range getVertexRange() const { return GA_Range(getVertexMap()); }
  GA_Range getPrimitiveRange() const { return GA_Range(getPrimitiveMap()); }

  // Points (at the origin), with consecutive offsets after those in use; returns the first.
  GA_Offset appendPoint() { return appendPointBlock(1); }
  GA_Offset appendPointBlock(GA_Size npoints);
  // Deletes a point that no vertex refers to and returns true; returns false, deleting
  // nothing, when a vertex refers to it. Throws std::out_of_range for an offset that is not a
  // live point.
  bool destroyPointOffset(GA_Offset offset);
  // Deletes a live primitive and its vertices; with `and_points`, also the points that no
  // other vertex refers to. Throws std::out_of_range for any other offset.
  void destroyPrimitiveOffset(GA_Offset offset, bool and_points = false);
  // The same for every point and every primitive of a range: the points that vertices refer to
  // stay; returns the points deleted.
  GA_Size destroyPointOffsets(const GA_Range& range);
  void destroyPrimitiveOffsets(const GA_Range& range, bool and_points = false);
  // Deletes a live vertex, taking it out of its primitive's list. Throws std::out_of_range for
  // any other offset.
  void destroyVertexOffset(GA_Offset offset);

  // Positions.
  GA_Attribute* getP() { return p_; }
  const GA_Attribute* getP() const { return p_; }
  // Whether the positions are kept as 64-bit floats.
  bool isPDouble() const { return p_->getStorage() == GA_STORE_REAL64; }
  // A position in the wanted precision, whatever the storage.
  template <typename T>
  UT_Vector3T<T> getPos3T(GA_Offset point) const {
    checkPoint(point);
    return UT_Vector3T<T>(p_->getValue<T>(point, 0), p_->getValue<T>(point, 1), p_->getValue<T>(point, 2));
  }
  UT_Vector3F getPos3(GA_Offset point) const { return getPos3T<fpreal32>(point); }
  UT_Vector3D getPos3D(GA_Offset point) const { return getPos3T<fpreal64>(point); }
  // Writes a position, converted to the storage as GA_ATINumeric converts values.
  void setPos3(GA_Offset point, const UT_Vector3F& pos) { setPos3T(point, pos); }
  void setPos3(GA_Offset point, const UT_Vector3D& pos) { setPos3T(point, pos); }
  void setPos3(GA_Offset point, fpreal x, fpreal y, fpreal z) { setPos3T(point, UT_Vector3D(x, y, z)); }

  // Topology.
  const GA_PrimitiveList& getPrimitiveList() const { return primitives_; }
  GA_PrimitiveList& getPrimitiveList() { return primitives_; }
  // The live primitive at `offset`, or null.
  const GA_Primitive* getPrimitive(GA_Offset offset) const { return primitives_.get(offset); }
  GA_Primitive* getPrimitive(GA_Offset offset) { return primitives_.get(offset); }
  // The same facts of the live primitive at `offset` without making its primitive object; each
  // throws std::out_of_range for any other offset.
  GA_OffsetListRef getPrimitiveVertexList(GA_Offset offset) const {
    checkPrimitive(offset);
    return primitives_.vertexList(offset);
  }
  GA_Size getPrimitiveVertexCount(GA_Offset offset) const { return getPrimitiveVertexList(offset).size(); }
  // The offset of vertex `i` (throws std::out_of_range unless 0 <= i < the vertex count).
  GA_Offset getPrimitiveVertexOffset(GA_Offset offset, GA_Size i) const { return getPrimitiveVertexList(offset)(i); }
  GA_PrimitiveTypeId getPrimitiveTypeId(GA_Offset offset) const {
    checkPrimitive(offset);
    return static_cast<GA_PrimitiveTypeId>(primitives_.entries_[static_cast<std::size_t>(offset)].type);
  }
  bool getPrimitiveClosedFlag(GA_Offset offset) const {
    checkPrimitive(offset);
    return primitives_.closed_[static_cast<std::size_t>(offset)] != 0;
  }
  // The point and the primitive of a live vertex, GA_INVALID_OFFSET where it has none.
  GA_Offset vertexPoint(GA_Offset vertex) const {
    checkVertex(vertex);
    return primitives_.vertex_point_[static_cast<std::size_t>(vertex)];
  }
  GA_Offset vertexPrimitive(GA_Offset vertex) const {
    checkVertex(vertex);
    return primitives_.vertex_primitive_[static_cast<std::size_t>(vertex)];
  }
  // Wires a live vertex to a live point, or unwires it with GA_INVALID_OFFSET; throws
  // std::out_of_range for any other offset.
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

  // Deletes the attribute of that class, scope and name (not the positions); false when there
  // is none.
  bool destroyAttribute(GA_AttributeOwner owner, GA_AttributeScope scope, const UT_StringRef& name);

  // A new empty group of points, vertices or primitives; null for the detail class, a name
  // that is not a valid variable name, or one a group of that class has.
  GA_ElementGroup* createElementGroup(GA_AttributeOwner owner, const UT_StringHolder& name);
  GA_ElementGroup* findElementGroup(GA_AttributeOwner owner, const UT_StringRef& name);
  const GA_ElementGroup* findElementGroup(GA_AttributeOwner owner, const UT_StringRef& name) const;

 protected:
  explicit GA_Detail(GA_Storage p_storage = GA_STORE_REAL32);

  // A new attribute as GEO_Detail::addTuple describes it, or the existing one it reuses, or
  // null.
  GA_Attribute* createTupleAttribute(GA_Storage storage, GA_AttributeOwner owner, GA_AttributeScope scope,
                                     const UT_StringHolder& name, int tuple_size, const GA_Defaults& defaults);

 private:
  friend class GA_IndexMap;
  friend class GA_Primitive;
  friend class GEO_Face;
  friend class GEO_PrimPoly;
  friend class GEO_PrimTetrahedron;

  // Grows the attributes and the topology of a class to `slots` elements.
  void elementsAdded(GA_AttributeOwner owner, GA_Size slots);
  // Appends `primitives` primitives of `type` with `vertices_each` vertices each (fewer than
  // 2^31), one run of vertex offsets each, after the vertex offsets in use; the vertices have no
  // point. Returns the first primitive's offset.
  GA_Offset appendPrimitiveBlock(GA_PrimitiveTypeId type, GA_Size primitives, GA_Size vertices_each, bool closed);
  // A new vertex of `primitive`, wired to `point` (or none), not yet in its list.
  GA_Offset appendVertex(GA_Offset primitive, GA_Offset point);
  // Deletes a vertex: its offset stays vacant.
  void destroyVertex(GA_Offset vertex);
  // Deletes a live primitive and its vertices.
  void destroyPrimitive(GA_Offset primitive);
  // Deletes the live points among `candidates` that no vertex refers to; returns how many.
  GA_Size destroyUnusedPoints(std::vector<GA_Offset> candidates);
  // Whether a live vertex refers to the point.
  bool isPointUsed(GA_Offset point) const;

  template <typename T>
  void setPos3T(GA_Offset point, const UT_Vector3T<T>& pos) {
    checkPoint(point);
    for (int c = 0; c < 3; ++c) p_->setValue<T>(point, c, pos[c]);
  }
  void checkPoint(GA_Offset point) const {
    if (!getPointMap().isOffsetActive(point)) throwOutOfRange("point", point);
  }
  void checkVertex(GA_Offset vertex) const {
    if (!getVertexMap().isOffsetActive(vertex)) throwOutOfRange("vertex", vertex);
  }
  void checkPrimitive(GA_Offset primitive) const {
    if (!getPrimitiveMap().isOffsetActive(primitive)) throwOutOfRange("primitive", primitive);
  }
  [[noreturn]] void throwOutOfRange(const char* what, GA_Offset offset) const;

  std::array<GA_IndexMap, GA_ATTRIB_OWNER_N> maps_;
  std::array<GA_AttributeDict, GA_ATTRIB_OWNER_N> dicts_;
  GA_PrimitiveList primitives_;
  GA_ATINumeric* p_ = nullptr;
};
