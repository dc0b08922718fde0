/*
 * Checks string attributes, whose elements hold integer handles into a table of shared texts.
 * Tests set strings per point and component, then compare handles, table entries and counts,
 * through the attribute itself and through its shared string interface. That interface takes the
 * attribute as an argument, so one instance can also be asked about a numeric attribute.
 */
#include <GA/GA_AIFSharedStringTuple.h>
#include <GA/GA_ATIString.h>
#include <GU/GU_Detail.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<GA_StringIndexType, std::string>>;

// Lists handle and text in the order the table iterator visits them; holes in the table do not
// appear.
Entries table(const GA_Attribute* attrib) {
  Entries entries;
  const GA_AIFSharedStringTuple* strings = attrib->getAIFSharedStringTuple();
  for (auto it = strings->begin(attrib); !it.atEnd(); ++it) entries.emplace_back(it.getHandle(), it.getString());
  return entries;
}

// The three points come first, so offsets 0 to 2 are valid for the tests.
GA_ATIString* makeStrings(GU_Detail& detail, int tuple_size) {
  detail.appendPointBlock(3);
  return GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "s", tuple_size));
}

TEST(StringAttribute, EqualTextsShareOneTableEntry) {
  GU_Detail detail;
  GA_ATIString* s = makeStrings(detail, 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getString(0, 1), nullptr);
  EXPECT_EQ(s->getHandle(2, 1), GA_INVALID_STRING_INDEX);
  // Arguments are offset, text and component. Handles follow first use, not the alphabet: "b" gets
  // 0, "a" gets 1, and the second "b" shares handle 0.
  s->setString(0, "b", 0);
  s->setString(1, "a", 1);
  s->setString(2, "b", 1);
  EXPECT_STREQ(s->getString(2, 1), "b");
  EXPECT_EQ(s->getHandle(0, 0), 0);
  EXPECT_EQ(s->getHandle(2, 1), 0);
  EXPECT_EQ(s->getHandle(1, 1), 1);
  EXPECT_EQ(s->getTableEntries(), 2);
  EXPECT_EQ(table(s), (Entries{{0, "b"}, {1, "a"}}));
  // The empty text is no string.
  s->setString(2, "", 1);
  EXPECT_EQ(s->getHandle(2, 1), GA_INVALID_STRING_INDEX);
  EXPECT_EQ(s->getString(2, 1), nullptr);
  EXPECT_EQ(s->getTableString(7), nullptr);
  EXPECT_EQ(s->getTableString(-1), nullptr);
}

// An entry leaves the table once no element holds it, leaving a hole; handles are not table
// positions, and the lowest free handle is taken again.
TEST(StringAttribute, DropsEntriesNoElementHoldsAndReusesTheirHandles) {
  GU_Detail detail;
  GA_ATIString* s = makeStrings(detail, 1);
  s->setString(0, "a");
  s->setString(1, "b");
  s->setString(2, "c");
  // Point 1 was the last holder of "b", so handle 1 becomes a hole: two entries remain in a
  // capacity of three, and "c" keeps handle 2.
  s->setString(1, "a");
  EXPECT_EQ(table(s), (Entries{{0, "a"}, {2, "c"}}));
  EXPECT_EQ(s->getTableEntries(), 2);
  EXPECT_EQ(s->getTableCapacity(), 3);
  EXPECT_EQ(s->getTableString(1), nullptr);
  EXPECT_EQ(s->getHandle(2), 2);
  EXPECT_EQ(s->getAIFSharedStringTuple()->getTableEntries(s), 2);
  // "d" fills the hole at handle 1. "a" stays in the table because point 1 still holds it.
  s->setString(0, "d");
  EXPECT_EQ(s->getHandle(0), 1);
  EXPECT_EQ(table(s), (Entries{{0, "a"}, {1, "d"}, {2, "c"}}));
  // Clearing points 0 and 1 releases "d" and "a", leaving the "c" of point 2.
  s->setString(0, "");
  s->setString(1, "");
  EXPECT_EQ(table(s), (Entries{{2, "c"}}));
  EXPECT_EQ(s->getTableEntries(), 1);
}

TEST(StringAttribute, ReadsThroughTheSharedStringInterface) {
  GU_Detail detail;
  GA_ATIString* s = makeStrings(detail, 1);
  const GA_AIFSharedStringTuple* strings = s->getAIFSharedStringTuple();
  EXPECT_TRUE(strings->begin(s).atEnd());
  EXPECT_EQ(strings->getTableEntries(s), 0);
  EXPECT_TRUE(strings->setString(s, 2, "x"));
  EXPECT_EQ(strings->getTableEntries(s), 1);
  EXPECT_EQ(strings->getHandle(s, 2), 0);
  EXPECT_STREQ(strings->getString(s, 2), "x");
  EXPECT_STREQ(strings->getTableString(s, 0), "x");
  EXPECT_EQ(strings->getString(s, 1), nullptr);
  // A bad offset or component throws, unlike a bad table handle, which gives null.
  EXPECT_THROW(strings->getHandle(s, 3), std::out_of_range);
  EXPECT_THROW(s->setString(0, "y", 1), std::out_of_range);

  // On a numeric attribute the interface acts as if the table were empty, and setting a string
  // returns false.
  GA_Attribute* n = detail.addTuple(GA_STORE_INT32, GA_ATTRIB_POINT, GA_SCOPE_PUBLIC, "n", 1);
  EXPECT_EQ(strings->getTableEntries(n), 0);
  EXPECT_TRUE(strings->begin(n).atEnd());
  EXPECT_EQ(strings->getHandle(n, 0), GA_INVALID_STRING_INDEX);
  EXPECT_EQ(strings->getString(n, 0), nullptr);
  EXPECT_FALSE(strings->setString(n, 0, "x"));
  EXPECT_EQ(GA_ATIString::cast(n), nullptr);
}

TEST(StringAttribute, NewElementsHoldNoString) {
  GU_Detail detail;
  GA_ATIString* s = makeStrings(detail, 1);
  s->setString(2, "kept");
  detail.appendPointBlock(2);
  // The three original points plus two new ones; the attribute grows with its point class and
  // keeps the text already set.
  EXPECT_EQ(s->getElementSlots(), 5);
  EXPECT_STREQ(s->getString(2), "kept");
  EXPECT_EQ(s->getString(4), nullptr);
}

}  // namespace
