/*
 * Checks attributes and groups on small details, from creation through writes, reads and lookup. A
 * typical test builds a fresh GU_Detail, adds an attribute with addTuple and reaches its values
 * through typed handles or the AIF interface, so a value can be written in one type, kept in the
 * attribute's storage and read back in another. Positions go through the detail's own accessors as
 * well. The paging tests also ask standin::pageCount and standin::isPageConstant, because handles
 * show values but not which pages were written. The half-float test needs no detail.
 */
#include <GA/GA_AIFSharedStringTuple.h>
#include <GA/GA_AIFTuple.h>
#include <GA/GA_ATINumeric.h>
#include <GA/GA_ATIString.h>
#include <GA/GA_ElementGroup.h>
#include <GA/GA_Handle.h>
#include <GA/GA_SplittableRange.h>
#include <GEO/GEO_PrimPoly.h>
#include <GU/GU_Detail.h>
#include <gtest/gtest.h>
#include "host/standin/pages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A detail with 4 points, one quad (4 vertices) and one triangle (3 vertices).
void buildSample(GU_Detail& detail) {
  // The quad brings its own points 0 to 3. The triangle is built without points, so its vertices 4
  // to 6 start unwired and are then put on points 0 to 2, which keeps the point count at 4.
  GEO_PrimPoly::build(&detail, 4);
  GEO_PrimPoly::build(&detail, 3, false, false);
  for (GA_Offset v = 4; v < 7; ++v) detail.setVertexPoint(v, v - 4);
}

// The iterator is taken by value, so the walk leaves the caller's copy where it was. The names
// come out in walk order, unsorted, which lets callers test that order.
std::vector<std::string> names(GA_AttributeDict::iterator it) {
  std::vector<std::string> all;
  for (; !it.atEnd(); ++it) all.push_back(it.attrib()->getName().toStdString());
  return all;
}

TEST(AddTuple, CreatesEveryStorageOnEveryClass) {
  GU_Detail detail;
  buildSample(detail);
  const GA_AttributeOwner owners[] = {GA_ATTRIB_VERTEX, GA_ATTRIB_POINT, GA_ATTRIB_PRIMITIVE, GA_ATTRIB_DETAIL};
  // Runs parallel to owners: 7 vertices, 4 points, 2 primitives and the single element of the
  // detail class.
  const GA_Size elements[] = {7, 4, 2, 1};
  for (int o = 0; o < 4; ++o) {
    // Counts through the enumerators as integers, so it relies on the storages being consecutive
    // from GA_STORE_BOOL to GA_STORE_STRING.
    for (int s = GA_STORE_BOOL; s <= GA_STORE_STRING; ++s) {
      const auto storage = static_cast<GA_Storage>(s);
      SCOPED_TRACE(std::string(GAownerName(owners[o])) + " " + GAstorageName(storage));
      const std::string name = std::string("a_") + GAstorageName(storage);
      GA_Attribute* attrib = detail.addTuple(storage, owners[o], GA_SCOPE_PUBLIC, name, 3);
      ASSERT_NE(attrib, nullptr);
      EXPECT_EQ(attrib->getOwner(), owners[o]);
      EXPECT_EQ(attrib->getScope(), GA_SCOPE_PUBLIC);
      EXPECT_EQ(attrib->getTupleSize(), 3);
      EXPECT_EQ(attrib->getName().toStdString(), name);
      EXPECT_EQ(attrib->getElementSlots(), elements[o]);
      EXPECT_EQ(&attrib->getDetail(), &detail);
      if (storage == GA_STORE_STRING) {
        EXPECT_EQ(&attrib->getType(), &GA_ATIString::theAttributeType());
        EXPECT_EQ(attrib->getAIFTuple(), nullptr);
        ASSERT_NE(attrib->getAIFSharedStringTuple(), nullptr);
        // Reads the last component of the last element, the far corner of the storage. A string
        // that was not set reads as the invalid index, not as an empty string.
        EXPECT_EQ(attrib->getAIFSharedStringTuple()->getHandle(attrib, elements[o] - 1, 2), GA_INVALID_STRING_INDEX);
      } else {
        EXPECT_EQ(&attrib->getType(), &GA_ATINumeric::theAttributeType());
        ASSERT_NE(attrib->getAIFTuple(), nullptr);
        EXPECT_EQ(attrib->getAIFSharedStringTuple(), nullptr);
        EXPECT_EQ(attrib->getAIFTuple()->getStorage(attrib), storage);
        EXPECT_EQ(attrib->getAIFTuple()->getTupleSize(attrib), 3);
        EXPECT_EQ(GA_ATINumeric::cast(attrib)->getStorage(), storage);
      }
      EXPECT_EQ(detail.findAttribute(owners[o], name.c_str()), attrib);
    }
  }
}

TEST(AddTuple, RefusesBadRequests) {
  GU_Detail detail;
  struct Case {
    const char* what;
    GA_Storage storage;
    // Held as an int so that a value outside the owner enumeration, such as 4, can sit in the
    // table. It is cast at the call.
    int owner;
    GA_AttributeScope scope;
    UT_StringHolder name;
    int tuple_size;
  };
  const Case cases[] = {
      {"no components", GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "a", 0},
      {"invalid storage", GA_STORE_INVALID, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "a", 1},
      {"storage past string", static_cast<GA_Storage>(10), GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "a", 1},
      {"invalid owner", GA_STORE_REAL32, 4, GA_SCOPE_PUBLIC, "a", 1},
      {"group scope", GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_GROUP, "a", 1},
      {"empty name", GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "", 1},
      {"leading digit", GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "1a", 1},
      {"space", GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "a b", 1},
      {"NUL byte", GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, UT_StringHolder("a\0b", 3), 1},
  };
  // A request that cannot be met gives nullptr and no exception. The entry count after the loop
  // shows that the refused calls left nothing behind, with P still the one point attribute.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(detail.addTuple(c.storage, static_cast<GA_AttributeOwner>(c.owner), c.scope, c.name, c.tuple_size),
              nullptr);
  }
  EXPECT_EQ(detail.pointAttribs().entries(), 1);
}

TEST(AddTuple, ReusesAnAttributeOfTheSameScopeKindAndStorage) {
  GU_Detail detail;
  detail.appendPointBlock(2);
  GA_Attribute* v = detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "v", 2);
  EXPECT_EQ(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "v", 2), v);
  // The tuple size takes no part in the match: asking for 5 components gives back the attribute of
  // 2, unchanged. A caller that needs a certain size must check getTupleSize on the result.
  EXPECT_EQ(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "v", 5), v);
  EXPECT_EQ(v->getTupleSize(), 2);
  // A different storage, kind or scope under a taken name is refused. The attribute already there
  // is neither converted nor replaced.
  EXPECT_EQ(detail.addTuple(GA_STORE_INT64, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "v", 2), nullptr);
  EXPECT_EQ(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "v", 2), nullptr);
  EXPECT_EQ(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PRIVATE, "v", 2), nullptr);
  // Another class has names of its own.
  EXPECT_NE(detail.addTuple(GA_STORE_INT64, GA_ATTRIB_VERTEX, GA_SCOPE_PUBLIC, "v", 2), nullptr);

  GA_Attribute* s = detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PRIVATE, "s", 1);
  EXPECT_EQ(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PRIVATE, "s", 3), s);
  EXPECT_EQ(detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PRIVATE, "s", 1), nullptr);

  // P follows the same rule although the detail made it itself: a matching request finds it, and a
  // REAL64 request on this REAL32 detail is refused.
  EXPECT_EQ(detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "P", 3), detail.getP());
  EXPECT_EQ(detail.addTuple(GA_STORE_REAL64, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "P", 3), nullptr);
  EXPECT_EQ(detail.pointAttribs().entries(), 3);
}

TEST(AddTuple, NewElementsTakeTheDefaults) {
  GU_Detail detail;
  detail.appendPointBlock(2);
  const fpreal64 reals[] = {1.5, -2.25};
  // Two defaults for three components: the last one given repeats, so component 2 also starts at
  // -2.25.
  GA_Attribute* f = detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "f", 3, GA_Defaults(reals, 2));
  const int64 big[] = {int64{1} << 60};
  GA_Attribute* i = detail.addTuple(GA_STORE_INT64, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "i", 1, GA_Defaults(big, 1));
  // A default of 0.5 becomes true, since it is tested against zero. Truncating it to an integer
  // first would give false.
  GA_Attribute* b = detail.addTuple(GA_STORE_BOOL, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "b", 1, GA_Defaults(0.5));
  GA_Attribute* z = detail.addTuple(GA_STORE_INT8, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "z", 2);
  // These points arrive after the attributes, so the loop below covers both ways to get a default:
  // points 0 and 1 when the attribute is created, points 2 to 4 when they are appended.
  detail.appendPointBlock(3);
  const GA_ROHandleT<fpreal32> fh(f);
  const GA_ROHandleT<int64> ih(i);
  const GA_ROHandleT<int32> bh(b);
  const GA_ROHandleT<int32> zh(z);
  for (GA_Offset p = 0; p < 5; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(fh.get(p, 0), 1.5f);
    EXPECT_EQ(fh.get(p, 1), -2.25f);
    EXPECT_EQ(fh.get(p, 2), -2.25f);
    EXPECT_EQ(ih.get(p), int64{1} << 60);
    EXPECT_EQ(bh.get(p), 1);
    EXPECT_EQ(zh.get(p, 1), 0);
    EXPECT_EQ(detail.getPos3(p), UT_Vector3F(0, 0, 0));
  }
  EXPECT_EQ(GA_Defaults().getF(3), 0.0);
  EXPECT_EQ(GA_Defaults(int32{-7}).getF(2), -7.0);
  // A real default too large for an integer is clamped to the largest int64.
  EXPECT_EQ(GA_Defaults(1e30).getI(0), std::numeric_limits<int64>::max());
}

// One conversion: `value` written through a handle of W into `storage`, read back as R.
template <typename W, typename R>
R convert(GA_Storage storage, W value) {
  // A new detail for each conversion means that no earlier attribute named "x" can be found and
  // reused with another storage.
  GU_Detail detail;
  detail.appendPoint();
  GA_Attribute* attrib = detail.addTuple(storage, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "x", 1);
  GA_RWHandleT<W>(attrib).set(0, value);
  return GA_ROHandleT<R>(attrib).get(0);
}

TEST(NumericHandles, ConvertBetweenStorages) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Integers written to a narrower integer storage wrap: 300 - 256 = 44, 200 - 256 = -56, -1
  // becomes 255 in UINT8, and 70000 - 65536 = 4464.
  EXPECT_EQ((convert<int32, int32>(GA_STORE_INT8, 300)), 44);
  EXPECT_EQ((convert<int32, int32>(GA_STORE_INT8, 200)), -56);
  EXPECT_EQ((convert<int32, int32>(GA_STORE_UINT8, -1)), 255);
  EXPECT_EQ((convert<int64, int32>(GA_STORE_INT16, 70000)), 4464);
  // Reals written to integer storage are clamped to its range instead of wrapping. NaN becomes 0
  // and fractions are cut towards zero, so -2.7 gives -2.
  EXPECT_EQ((convert<fpreal64, int32>(GA_STORE_INT32, 1e20)), std::numeric_limits<int32>::max());
  EXPECT_EQ((convert<fpreal64, int32>(GA_STORE_INT32, -1e20)), std::numeric_limits<int32>::min());
  EXPECT_EQ((convert<fpreal64, int32>(GA_STORE_INT32, nan)), 0);
  EXPECT_EQ((convert<fpreal64, int64>(GA_STORE_INT64, -2.7)), -2);
  EXPECT_EQ((convert<fpreal32, int32>(GA_STORE_UINT8, -3.5f)), 0);
  EXPECT_EQ((convert<int32, int32>(GA_STORE_BOOL, 2)), 1);
  EXPECT_EQ((convert<int32, int32>(GA_STORE_BOOL, 0)), 0);
  // For BOOL any value other than zero is true, and NaN counts as such, unlike in the integer
  // storages where it becomes 0.
  EXPECT_EQ((convert<fpreal64, int32>(GA_STORE_BOOL, nan)), 1);
  // Narrowing between real storages overflows to infinity, without clamping to the largest finite
  // value.
  EXPECT_EQ((convert<fpreal64, fpreal32>(GA_STORE_REAL32, 1e300)), std::numeric_limits<float>::infinity());
  EXPECT_EQ((convert<fpreal64, fpreal64>(GA_STORE_REAL32, 0.1)), 0.10000000149011612);
  EXPECT_EQ((convert<fpreal32, fpreal32>(GA_STORE_REAL16, 1e6f)), std::numeric_limits<float>::infinity());
  EXPECT_EQ((convert<fpreal32, fpreal16>(GA_STORE_REAL16, 0.1f)).bits(), 0x2e66);
  EXPECT_EQ((convert<int64, fpreal64>(GA_STORE_REAL64, int64{1} << 53)), 9007199254740992.0);
  EXPECT_EQ((convert<int8, int64>(GA_STORE_INT64, int8{-5})), -5);
}

TEST(NumericHandles, AreStrict) {
  GU_Detail detail;
  detail.appendPointBlock(2);
  GA_Attribute* n = detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "n", 2);
  GA_Attribute* s = detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "s", 1);
  GA_RWHandleT<int32> handle(n);
  EXPECT_TRUE(handle.isValid());
  EXPECT_EQ(handle.getTupleSize(), 2);
  EXPECT_THROW(handle.set(2, 0, 1), std::out_of_range);
  EXPECT_THROW(handle.set(-1, 0, 1), std::out_of_range);
  EXPECT_THROW(handle.set(0, 2, 1), std::out_of_range);
  EXPECT_THROW(handle.get(0, -1), std::out_of_range);
  // A handle on an attribute of the wrong kind is left unbound and does not throw when made. The
  // error comes at the first access, so callers should test isValid first.
  GA_RWHandleT<int32> unbound(s);
  EXPECT_FALSE(unbound.isValid());
  EXPECT_TRUE(GA_RWHandleT<fpreal32>(nullptr).isInvalid());
  // std::out_of_range derives from std::logic_error, so this check would accept either of them.
  EXPECT_THROW(unbound.get(0), std::logic_error);
  try {
    handle.get(5, 1);
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "point attribute \"n\": element 5 component 1 outside its 2 elements of 2 components");
  }
}

TEST(NumericHandles, MoveBlocksWithStridesAndByIndex) {
  GU_Detail detail;
  detail.appendPointBlock(5);
  GA_RWHandleT<fpreal32> p(detail.getP());
  const std::vector<fpreal32> xyz = {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42};
  // Source entries are 3 apart and start at c, so component 1 of point 3 comes from xyz[3 * 3 +
  // 1], which is 31.
  for (int c = 0; c < 3; ++c) p.setBlock(0, 5, xyz.data() + c, 3, c);
  EXPECT_EQ(detail.getPos3(3), UT_Vector3F(30, 31, 32));
  std::vector<fpreal64> ys(5);
  GA_ROHandleT<fpreal64>(detail.getP()).getBlock(0, 5, ys.data(), 1, 1);
  EXPECT_EQ(ys, (std::vector<fpreal64>{1, 11, 21, 31, 41}));
  // Elements 3 to 5 are asked for, but the last offset is 4. A block that runs past the end is
  // refused as a whole call.
  EXPECT_THROW(p.setBlock(3, 3, xyz.data(), 3, 0), std::out_of_range);

  GA_Attribute* n = detail.addTuple(GA_STORE_INT16, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "n", 1);
  // Leaves a hole at offset 1, so indices and offsets differ from here on: indices 0, 1, 2, 3 are
  // offsets 0, 2, 3, 4.
  detail.destroyPointOffset(1);
  GA_RWHandleT<int32> nh(n);
  const std::vector<int32> values = {7, 8, 9, 10};
  nh.setBlockFromIndices(0, 4, values.data());
  std::vector<int32> by_offset(5);
  nh.getBlock(0, 5, by_offset.data());
  // The values went to the live points in index order, so 8 landed at offset 2. The vacant offset
  // 1 still reads as its default 0.
  EXPECT_EQ(by_offset, (std::vector<int32>{7, 0, 8, 9, 10}));
  // Index 1 plus 4 entries reaches past the 4 live points, although there are 5 offsets.
  EXPECT_THROW(nh.setBlockFromIndices(1, 4, values.data()), std::out_of_range);
}

TEST(AIFTuple, ReadsAndWritesOneComponentInFourTypes) {
  GU_Detail detail;
  detail.appendPointBlock(2);
  GA_Attribute* h = detail.addTuple(GA_STORE_REAL16, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "h", 2);
  const GA_AIFTuple* tuple = h->getAIFTuple();
  // The value's type picks the overload, so it is spelled out. The last argument is the component.
  EXPECT_TRUE(tuple->set(h, 1, fpreal64{-2.5}, 1));
  int32 i32 = 0;
  int64 i64 = 0;
  fpreal32 f32 = 0;
  fpreal64 f64 = 0;
  EXPECT_TRUE(tuple->get(h, 1, i32, 1));
  EXPECT_TRUE(tuple->get(h, 1, i64, 1));
  EXPECT_TRUE(tuple->get(h, 1, f32, 1));
  EXPECT_TRUE(tuple->get(h, 1, f64, 1));
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(i64, -2);
  EXPECT_EQ(f32, -2.5f);
  EXPECT_EQ(f64, -2.5);
  EXPECT_THROW(tuple->get(h, 2, f64, 0), std::out_of_range);

  GA_Attribute* s = detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "s", 1);
  // An attribute that the interface does not serve is reported by the return value, while a bad
  // element or component of a numeric attribute throws, as just above.
  EXPECT_FALSE(tuple->get(s, 0, i32));
  EXPECT_FALSE(tuple->set(s, 0, i32));
  EXPECT_EQ(tuple->getStorage(s), GA_STORE_INVALID);
  EXPECT_EQ(tuple->getTupleSize(s), 0);
}

TEST(Positions, AreKeptInTheDetailsOwnStorage) {
  GU_Detail narrow;
  GU_Detail wide(GA_STORE_REAL64);
  EXPECT_FALSE(narrow.isPDouble());
  EXPECT_TRUE(wide.isPDouble());
  EXPECT_EQ(GA_ATINumeric::cast(wide.getP())->getStorage(), GA_STORE_REAL64);
  EXPECT_THROW(GU_Detail{GA_STORE_INT32}, std::invalid_argument);
  for (GU_Detail* detail : {&narrow, &wide}) {
    detail->appendPointBlock(2);
    // 1e300 fits a double but not a float, so the same call stores it exactly in the wide detail
    // and as infinity in the narrow one.
    detail->setPos3(0, UT_Vector3D(0.1, 1e300, -1e300));
    detail->setPos3(1, UT_Vector3F(0.25f, 2, 3));
  }
  EXPECT_EQ(wide.getPos3D(0), UT_Vector3D(0.1, 1e300, -1e300));
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Reading as double cannot bring back what REAL32 storage lost: 0.1 stays at the nearest float.
  EXPECT_EQ(narrow.getPos3D(0), UT_Vector3D(double(0.1f), kInf, -kInf));
  EXPECT_EQ(narrow.getPos3(0), UT_Vector3F(0.1f, kInf, -kInf));
  EXPECT_EQ(wide.getPos3(0), UT_Vector3F(0.1f, kInf, -kInf));
  EXPECT_EQ(wide.getPos3T<fpreal32>(1), UT_Vector3F(0.25f, 2, 3));
  EXPECT_THROW(wide.getPos3D(2), std::out_of_range);
  EXPECT_THROW(narrow.setPos3(-1, UT_Vector3F()), std::out_of_range);
  // Offset 1 is still below the offset count but no longer names a point, so range alone does not
  // make an offset valid.
  wide.destroyPointOffset(1);
  EXPECT_THROW(wide.getPos3D(1), std::out_of_range);
}

// Values live in pages of GA_PAGE_SIZE elements, each constant (holding the defaults) until
// its first write.
TEST(PagedStorage, PagesStayConstantUntilWritten) {
  GU_Detail detail;
  detail.appendPointBlock(2500);
  const fpreal64 defaults[] = {4, 5};
  GA_Attribute* a = detail.addTuple(GA_STORE_REAL32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "a", 2, GA_Defaults(defaults, 2));
  ASSERT_EQ(standin::pageCount(*a), 3);
  for (GA_Size page = 0; page < 3; ++page) EXPECT_TRUE(standin::isPageConstant(*a, page));
  GA_RWHandleT<fpreal32> handle(a);
  // One write to one component turns the whole page into a written one. Component 0 of the same
  // element and the neighbouring elements must still read their defaults.
  handle.set(1500, 1, -1.0f);
  EXPECT_TRUE(standin::isPageConstant(*a, 0));
  EXPECT_FALSE(standin::isPageConstant(*a, 1));
  EXPECT_EQ(handle.get(1500, 1), -1.0f);
  EXPECT_EQ(handle.get(1500, 0), 4.0f);
  EXPECT_EQ(handle.get(1501, 1), 5.0f);
  std::vector<fpreal32> read(2500);
  handle.getBlock(0, 2500, read.data(), 1, 1);
  // One of the 2500 values is the -1 written above, which leaves 2499 defaults.
  EXPECT_EQ(std::count(read.begin(), read.end(), 5.0f), 2499);

  // Growing fills the rest of a written last page and adds constant pages.
  handle.set(2499, 0, 9.0f);
  // Element 2499 made page 2 a written page, so the new elements that fall in it, from 2500 on,
  // need the defaults stored explicitly. The page added behind it can stay constant.
  detail.appendPointBlock(1000);
  EXPECT_EQ(standin::pageCount(*a), 4);
  EXPECT_FALSE(standin::isPageConstant(*a, 2));
  EXPECT_TRUE(standin::isPageConstant(*a, 3));
  EXPECT_EQ(handle.get(2500, 0), 4.0f);
  EXPECT_EQ(handle.get(3499, 1), 5.0f);
  EXPECT_THROW(standin::isPageConstant(*a, 4), std::out_of_range);
}

// Pages written on the host's threads, each by one piece of a page-split range.
TEST(PagedStorage, WritesFromSeveralThreadsSplitAtPages) {
  GU_Detail detail;
  detail.appendPointBlock(10000);
  GA_RWHandleT<int32> handle(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "n", 1));
  // The range starts and ends inside a page, so pieces cut into equal lengths from offset 10 would
  // share pages. GA_SplittableRange cuts at page boundaries, which gives each page a single
  // writing thread.
  UTparallelFor(GA_SplittableRange(GA_Range(detail.getPointMap(), GA_Offset(10), GA_Offset(9990))),
                [&](const GA_SplittableRange& range) {
                  for (const GA_Offset offset : range) handle.set(offset, int32(offset));
                });
  std::vector<int32> values(10000);
  handle.getBlock(0, 10000, values.data());
  for (GA_Offset p = 0; p < 10000; ++p) ASSERT_EQ(values[std::size_t(p)], p >= 10 && p < 9990 ? p : 0);
}

// Two threads writing one page is a fault the stand-in stops the process for.
TEST(PagedStorageDeathTest, TwoThreadsWritingOnePageStopTheProcess) {
  // The threadsafe style runs the test binary afresh for the dying statement. A plain fork would
  // copy a process in which earlier tests may have started worker threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The two writes hit different elements and do not overlap in time, since the second thread
  // starts after the first write. What stops the process is that two threads wrote the same page,
  // so such code fails on every run and not just on an unlucky one.
  EXPECT_DEATH(
      {
        GU_Detail detail;
        detail.appendPointBlock(2000);
        GA_RWHandleT<int32> handle(detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "n", 1));
        handle.set(0, 1);
        std::thread other([&] { handle.set(1, 2); });
        other.join();
      },
      "two threads wrote page 0 of attribute \"n\"");
}

TEST(AttributeDict, WalksInCreationOrderByScope) {
  GU_Detail detail;
  detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "zeta", 1);
  detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PRIVATE, "alpha", 1);
  // Groups and attributes have separate names: the REAL64 attribute "beta" can be added although
  // the group "beta" exists in the same class.
  detail.createElementGroup(GA_ATTRIB_POINT, "beta");
  detail.addTuple(GA_STORE_REAL64, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "beta", 1);
  detail.addTuple(GA_STORE_INT8, GA_ATTRIB_DETAIL, GA_SCOPE_PUBLIC, "gamma", 1);
  const GA_AttributeDict& points = detail.pointAttribs();
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(points.begin(GA_SCOPE_PUBLIC)), (Names{"P", "zeta", "beta"}));
  EXPECT_EQ(names(points.begin(GA_SCOPE_PRIVATE)), Names{"alpha"});
  EXPECT_EQ(names(points.begin(GA_SCOPE_GROUP)), Names{"beta"});
  // A walk without a scope gives "beta" twice, first the group and then the attribute, as they
  // were created. P comes first because the detail creates it with itself.
  EXPECT_EQ(names(points.begin()), (Names{"P", "zeta", "alpha", "beta", "beta"}));
  EXPECT_EQ(names(detail.attribs().begin(GA_SCOPE_PUBLIC)), Names{"gamma"});
  EXPECT_EQ(names(detail.vertexAttribs().begin()), Names{});
  EXPECT_EQ(points.getOwner(), GA_ATTRIB_POINT);

  // Without a scope findAttribute looks at public attributes, so the private "alpha" has to be
  // asked for by its scope. A group is not found even with GA_SCOPE_GROUP and needs
  // findElementGroup.
  EXPECT_EQ(detail.findAttribute(GA_ATTRIB_POINT, "alpha"), nullptr);
  EXPECT_NE(detail.findAttribute(GA_ATTRIB_POINT, GA_SCOPE_PRIVATE, "alpha"), nullptr);
  EXPECT_EQ(detail.findAttribute(GA_ATTRIB_POINT, GA_SCOPE_GROUP, "beta"), nullptr);
  EXPECT_EQ(&detail.findAttribute(GA_ATTRIB_POINT, "beta")->getType(), &GA_ATINumeric::theAttributeType());
  EXPECT_EQ(&detail.findElementGroup(GA_ATTRIB_POINT, "beta")->getType(), &GA_ElementGroup::theAttributeType());
  EXPECT_EQ(detail.findAttribute(GA_ATTRIB_DETAIL, "gamma")->getElementSlots(), 1);
}

TEST(ElementGroup, HoldsASetOfElementsOfItsClass) {
  GU_Detail detail;
  detail.appendPointBlock(3);
  GA_ElementGroup* group = detail.createElementGroup(GA_ATTRIB_PRIMITIVE, "g");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getScope(), GA_SCOPE_GROUP);
  EXPECT_EQ(group->getAIFTuple(), nullptr);
  EXPECT_EQ(group->getAIFSharedStringTuple(), nullptr);
  // Unlike addTuple, a second request for the same group gives nullptr and not the existing group.
  EXPECT_EQ(detail.createElementGroup(GA_ATTRIB_PRIMITIVE, "g"), nullptr);
  EXPECT_EQ(detail.createElementGroup(GA_ATTRIB_DETAIL, "d"), nullptr);
  EXPECT_EQ(detail.createElementGroup(GA_ATTRIB_POINT, "not valid"), nullptr);
  // The bound is the group's own class: the detail has 3 points but no primitives yet, so offset 0
  // is refused.
  EXPECT_THROW(group->addOffset(0), std::out_of_range);
  GEO_PrimPoly::build(&detail, 3);
  GEO_PrimPoly::build(&detail, 3);
  group->addOffset(1);
  // Adding a member again changes nothing, so entries stays at 1.
  group->addOffset(1);
  EXPECT_EQ(group->entries(), 1);
  EXPECT_TRUE(group->contains(1));
  EXPECT_FALSE(group->contains(0));
  // There are just two primitives, yet contains answers false for offset 2, where addOffset would
  // throw.
  EXPECT_FALSE(group->contains(2));
  group->removeOffset(1);
  EXPECT_EQ(group->entries(), 0);
}

TEST(Float16, RoundsToNearestEven) {
  struct Case {
    float value;
    std::uint16_t bits;
  };
  // The values sit at the edges of rounding. 65520 lies halfway between 65504 and 65536 and goes
  // to infinity, while 65519 still rounds down. 0x1p-25 is half the smallest subnormal and ties to
  // 0; 0x1.8p-24 is 1.5 of them and ties to 2. 1.00048828125 ties down to 0x3c00 and 1.00146484375
  // up to 0x3c02, both even.
  const Case cases[] = {
      {0.0f, 0x0000},          {-0.0f, 0x8000},         {1.0f, 0x3c00},          {-2.0f, 0xc000},
      {65504.0f, 0x7bff},      {65519.0f, 0x7bff},      {65520.0f, 0x7c00},      {1e9f, 0x7c00},
      {0x1p-24f, 0x0001},      {0x1p-25f, 0x0000},      {0x1.8p-24f, 0x0002},    {0x1p-14f, 0x0400},
      {1.0009765625f, 0x3c01}, {1.00048828125f, 0x3c00}, {1.00146484375f, 0x3c02}, {-INFINITY, 0xfc00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(fpreal16(c.value).bits(), c.bits);
  }
  EXPECT_TRUE(std::isnan(static_cast<float>(fpreal16(NAN))));
  // The counter is wider than 16 bits because a uint16_t would wrap to 0 before reaching 0x10000
  // and the loop would not end.
  for (std::uint32_t bits = 0; bits < 0x10000; ++bits) {
    const fpreal16 h = fpreal16::fromBits(static_cast<std::uint16_t>(bits));
    const float f = h;
    // NaN patterns are left out, since only finite values and infinities are required to come back
    // bit for bit. A float holds each of those exactly, so rounding must not change them.
    if (std::isnan(f)) continue;
    ASSERT_EQ(fpreal16(f).bits(), bits) << f;
  }
}

}  // namespace
