/*
 * Writes the full content of a detail to a stream, once as indented text and once as JSON. Both
 * forms go through points, vertex counts, primitives and then attributes by owner, and they share
 * the helpers that pick the element order and read numeric components. Elements are visited in
 * index order, while offsets are written beside the indices of points and primitives so that gaps
 * in the storage stay visible. Reals keep the precision of their storage on the way out.
 */
#include "host/standin/dump.h"

#include <string>
#include <string_view>

#include <GA/GA_ATINumeric.h>
#include <GA/GA_ATIString.h>
#include <GA/GA_Detail.h>
#include <GA/GA_ElementGroup.h>
#include <GA/GA_Range.h>
#include <GEO/GEO_Face.h>

#include "common/src/debug.hpp"
#include "common/src/json_writer.hpp"

namespace {

// This order decides how attributes are grouped in both outputs, so changing it changes each dump
// that has attributes of several owners.
constexpr GA_AttributeOwner kOwnerOrder[] = {GA_ATTRIB_POINT, GA_ATTRIB_PRIMITIVE, GA_ATTRIB_VERTEX,
                                             GA_ATTRIB_DETAIL};

// Every live element of the class, in index order.
GA_Range inIndexOrder(const GA_IndexMap& map) { return GA_Range(map, GA_Index(0), map.indexSize(), GA_Range::ordered()); }

// Each type other than these two is taken to be a face, and the casts to GEO_Face below depend on
// that. A new primitive type that is not a GEO_Face must be excluded here.
bool isFace(GA_PrimitiveTypeId type) { return type != GA_PRIMNONE && type != GA_PRIMTETRAHEDRON; }

bool isRealStorage(GA_Storage storage) {
  return storage == GA_STORE_REAL16 || storage == GA_STORE_REAL32 || storage == GA_STORE_REAL64;
}

// One component in the widest type of its kind: reals of 16 and 32 bits as fpreal32, so that
// they print in their own shortest form.
struct Component {
  // Says which field holds the value: integer when false, real when true. is_double matters only
  // for reals.
  bool is_real;
  bool is_double;
  int64 integer;
  fpreal64 real;
};

Component readComponent(const GA_ATINumeric& attrib, GA_Offset offset, int c) {
  const GA_Storage storage = attrib.getStorage();
  // Any storage that is not real is read as int64, so a new real storage must be added to
  // isRealStorage or its fractions would be lost.
  if (!isRealStorage(storage)) return {false, false, attrib.getValue<int64>(offset, c), 0};
  if (storage == GA_STORE_REAL64) return {true, true, 0, attrib.getValue<fpreal64>(offset, c)};
  return {true, false, 0, attrib.getValue<fpreal32>(offset, c)};
}

// A point's position as its storage keeps it.
Component positionComponent(const GA_Detail& detail, GA_Offset point, int c) {
  // P must be a numeric attribute, since the result of the cast is used directly.
  return readComponent(*GA_ATINumeric::cast(detail.getP()), point, c);
}

void appendNumber(std::string& out, int64 v) { out += std::to_string(v); }
void appendNumber(std::string& out, fpreal32 v) { common::write_float_shortest(out, v); }
void appendNumber(std::string& out, fpreal64 v) { common::write_float_shortest(out, v); }

void appendComponent(std::string& out, const Component& v) {
  if (!v.is_real) return appendNumber(out, v.integer);
  if (v.is_double) return appendNumber(out, v.real);
  // The value was widened from fpreal32, so narrowing it back is exact. Printed as a double, a
  // stored 0.1 would come out as 0.10000000149011612.
  appendNumber(out, static_cast<fpreal32>(v.real));
}

// The two sizes differ when offsets are vacant: 3 live points spread over 5 offsets print as
// "points 3 (5 offsets)".
void appendCounts(std::string& out, const char* what, const GA_IndexMap& map) {
  out += what;
  out.push_back(' ');
  appendNumber(out, map.indexSize());
  out += " (";
  appendNumber(out, map.offsetSize());
  out += " offsets)\n";
}

// "p<index>", "-" for no point, "@<offset>" for a vacant point offset.
void appendVertexPoint(std::string& out, const GA_Detail& detail, GA_Offset point) {
  // Handled before the index lookup, which leaves an invalid index below to mean a vacant offset.
  // A point at offset 7 with index 4 prints "p4"; once vacated, it prints "@7".
  if (point == GA_INVALID_OFFSET) return void(out.push_back('-'));
  const GA_Index index = detail.pointIndex(point);
  out.push_back(index == GA_INVALID_INDEX ? '@' : 'p');
  appendNumber(out, index == GA_INVALID_INDEX ? point : index);
}

void appendAttribute(std::string& out, const GA_Detail& detail, const GA_Attribute& attrib) {
  out += "  ";
  out += GAownerName(attrib.getOwner());
  out.push_back(' ');
  common::write_quoted(out, attrib.getName().view());
  out.push_back(' ');
  out += GAscopeName(attrib.getScope());
  const GA_Range range = inIndexOrder(detail.getIndexMap(attrib.getOwner()));
  // Groups are recognised by the identity of their type object, which is what makes the static
  // cast valid. They list the indices of their members and return before the value code.
  if (&attrib.getType() == &GA_ElementGroup::theAttributeType()) {
    const auto& group = static_cast<const GA_ElementGroup&>(attrib);
    out += ":";
    for (const GA_Offset offset : range) {
      if (!group.contains(offset)) continue;
      out.push_back(' ');
      appendNumber(out, detail.getIndexMap(attrib.getOwner()).indexFromOffset(offset));
    }
    out.push_back('\n');
    return;
  }
  const GA_ATINumeric* numeric = GA_ATINumeric::cast(&attrib);
  // An attribute that is neither a group nor numeric must be a string attribute, because strings
  // is used without a test whenever numeric is null.
  const GA_ATIString* strings = GA_ATIString::cast(&attrib);
  out += numeric ? " numeric " : " ";
  out += GAstorageName(numeric ? numeric->getStorage() : GA_STORE_STRING);
  out.push_back('[');
  appendNumber(out, int64{attrib.getTupleSize()});
  out += "]\n";
  // Counting is enough to get the index, as the range visits the live elements in index order from
  // 0.
  GA_Index index = 0;
  for (const GA_Offset offset : range) {
    out += "    ";
    appendNumber(out, index++);
    out.push_back(':');
    for (int c = 0; c < attrib.getTupleSize(); ++c) {
      out.push_back(' ');
      if (numeric) {
        appendComponent(out, readComponent(*numeric, offset, c));
      } else if (const char* text = strings->getString(offset, c)) {
        common::write_quoted(out, text);
      } else {
        // Written without quotes, so a missing string differs from a string whose text is "none".
        out += "none";
      }
    }
    out.push_back('\n');
  }
}

}  // namespace

// Builds the whole text in memory and hands it to the stream in one write. A closed primitive's
// line ends like " closed, vertices v5:p0 v6:p1", pairing each vertex offset with its point.
void standin::dumpDetail(const GA_Detail& detail, std::ostream& stream) {
  std::string out;
  appendCounts(out, "points", detail.getPointMap());
  GA_Index index = 0;
  for (const GA_Offset point : inIndexOrder(detail.getPointMap())) {
    out += "  ";
    appendNumber(out, index++);
    out += " @";
    appendNumber(out, point);
    out += ":";
    for (int c = 0; c < 3; ++c) {
      out.push_back(' ');
      appendComponent(out, positionComponent(detail, point, c));
    }
    out.push_back('\n');
  }
  appendCounts(out, "vertices", detail.getVertexMap());
  appendCounts(out, "primitives", detail.getPrimitiveMap());
  index = 0;
  for (const GA_Offset offset : inIndexOrder(detail.getPrimitiveMap())) {
    const GA_Primitive& primitive = *detail.getPrimitive(offset);
    out += "  ";
    appendNumber(out, index++);
    out += " @";
    appendNumber(out, offset);
    out += ": type ";
    appendNumber(out, int64{primitive.getTypeId()});
    // Only faces can be open or closed; for other types the word is left out.
    if (isFace(primitive.getTypeId())) out += static_cast<const GEO_Face&>(primitive).isClosed() ? " closed" : " open";
    out += ", vertices";
    for (GA_Size i = 0; i < primitive.getVertexCount(); ++i) {
      out += " v";
      appendNumber(out, primitive.getVertexOffset(i));
      out.push_back(':');
      appendVertexPoint(out, detail, primitive.getPointOffset(i));
    }
    out.push_back('\n');
  }
  out += "attributes\n";
  for (const GA_AttributeOwner owner : kOwnerOrder) {
    for (auto it = detail.getAttributeDict(owner).begin(); !it.atEnd(); ++it) appendAttribute(out, detail, *it.attrib());
  }
  // An unformatted write by length, so the width and fill set on the stream do not affect it.
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}

namespace {

// Adds its two keys to an object the caller has already begun and must end.
void writeCounts(common::JsonWriter& json, const GA_IndexMap& map) {
  json.key("count");
  json.integer(std::int64_t{map.indexSize()});
  json.key("offsets");
  json.integer(std::int64_t{map.offsetSize()});
}

void writeComponent(common::JsonWriter& json, const Component& v) {
  if (!v.is_real) return json.integer(std::int64_t{v.integer});
  if (v.is_double) return json.number(v.real);
  // Narrowed as in appendComponent, so the writer receives the value as a float.
  json.number(static_cast<float>(v.real));
}

void writeAttribute(common::JsonWriter& json, const GA_Detail& detail, const GA_Attribute& attrib) {
  const GA_IndexMap& map = detail.getIndexMap(attrib.getOwner());
  const GA_Range range = inIndexOrder(map);
  json.begin_object();
  json.key("class");
  json.string(GAownerName(attrib.getOwner()));
  json.key("name");
  json.string(attrib.getName().view());
  json.key("scope");
  json.string(GAscopeName(attrib.getScope()));
  const GA_ATINumeric* numeric = GA_ATINumeric::cast(&attrib);
  const GA_ATIString* strings = GA_ATIString::cast(&attrib);
  // A group's object ends after "members"; it carries no "storage", "tuple_size" or "values", so
  // readers should look at "kind" first.
  if (&attrib.getType() == &GA_ElementGroup::theAttributeType()) {
    const auto& group = static_cast<const GA_ElementGroup&>(attrib);
    json.key("kind");
    json.string("group");
    json.key("members");
    json.begin_array();
    for (const GA_Offset offset : range) {
      if (group.contains(offset)) json.integer(std::int64_t{map.indexFromOffset(offset)});
    }
    json.end_array();
    json.end_object();
    return;
  }
  json.key("kind");
  json.string(numeric ? "numeric" : "string");
  json.key("storage");
  json.string(numeric ? GAstorageName(numeric->getStorage()) : GAstorageName(GA_STORE_STRING));
  json.key("tuple_size");
  json.integer(std::int64_t{attrib.getTupleSize()});
  json.key("values");
  json.begin_array();
  for (const GA_Offset offset : range) {
    // Each element gets its own array, even with a tuple size of 1: the values 5 and 6 become
    // [[5],[6]]. The place in the outer array is the element's index.
    json.begin_array();
    for (int c = 0; c < attrib.getTupleSize(); ++c) {
      if (numeric) {
        writeComponent(json, readComponent(*numeric, offset, c));
      } else if (const char* text = strings->getString(offset, c)) {
        json.string(text);
      } else {
        json.null();
      }
    }
    json.end_array();
  }
  json.end_array();
  json.end_object();
}

}  // namespace

// Writes through the JSON writer as it walks the detail, so each begin needs its matching end and
// each key must be followed by exactly one value.
void standin::dumpDetailJSON(const GA_Detail& detail, std::ostream& stream) {
  common::JsonWriter json(stream);
  json.begin_object();
  json.key("points");
  json.begin_object();
  writeCounts(json, detail.getPointMap());
  json.key("list");
  json.begin_array();
  for (const GA_Offset point : inIndexOrder(detail.getPointMap())) {
    json.begin_object();
    json.key("index");
    json.integer(std::int64_t{detail.pointIndex(point)});
    json.key("offset");
    json.integer(std::int64_t{point});
    json.key("position");
    json.begin_array();
    for (int c = 0; c < 3; ++c) writeComponent(json, positionComponent(detail, point, c));
    json.end_array();
    json.end_object();
  }
  json.end_array();
  json.end_object();
  json.key("vertices");
  json.begin_object();
  writeCounts(json, detail.getVertexMap());
  json.end_object();
  json.key("primitives");
  json.begin_object();
  writeCounts(json, detail.getPrimitiveMap());
  json.key("list");
  json.begin_array();
  for (const GA_Offset offset : inIndexOrder(detail.getPrimitiveMap())) {
    const GA_Primitive& primitive = *detail.getPrimitive(offset);
    json.begin_object();
    json.key("index");
    json.integer(std::int64_t{detail.primitiveIndex(offset)});
    json.key("offset");
    json.integer(std::int64_t{offset});
    json.key("type");
    json.integer(std::int64_t{primitive.getTypeId()});
    // Readers must expect "closed" to be absent for primitives that are not faces.
    if (isFace(primitive.getTypeId())) {
      json.key("closed");
      json.boolean(static_cast<const GEO_Face&>(primitive).isClosed());
    }
    json.key("vertices");
    json.begin_array();
    for (GA_Size i = 0; i < primitive.getVertexCount(); ++i) {
      const GA_Offset point = primitive.getPointOffset(i);
      const GA_Index index = detail.pointIndex(point);
      json.begin_object();
      json.key("offset");
      json.integer(std::int64_t{primitive.getVertexOffset(i)});
      json.key("point");
      // Keeps two cases apart: null alone means the vertex has no point, while null followed by
      // "point_offset" means its point offset is vacant. This relies on pointIndex giving
      // GA_INVALID_INDEX for GA_INVALID_OFFSET as well.
      if (index == GA_INVALID_INDEX) {
        json.null();
        if (point != GA_INVALID_OFFSET) {
          json.key("point_offset");
          json.integer(std::int64_t{point});
        }
      } else {
        json.integer(std::int64_t{index});
      }
      json.end_object();
    }
    json.end_array();
    json.end_object();
  }
  json.end_array();
  json.end_object();
  json.key("attributes");
  json.begin_array();
  for (const GA_AttributeOwner owner : kOwnerOrder) {
    // Attributes of all owners share one flat array, which is why each entry names its owner under
    // "class".
    for (auto it = detail.getAttributeDict(owner).begin(); !it.atEnd(); ++it) writeAttribute(json, detail, *it.attrib());
  }
  json.end_array();
  json.end_object();
}
