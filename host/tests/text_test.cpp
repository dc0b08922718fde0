/*
 * Pins down what the string, buffer, extension list and interrupt classes must do with ordinary,
 * empty, null and NUL-holding input. The two UT_String tests run from tables and put the input in
 * the failure trace, so that a failure names its row. The tests share no objects of their own;
 * only the host's interrupt flag outlives a test, and the one that sets it puts it back.
 */
#include <UT/UT_ExtensionList.h>
#include <UT/UT_Interrupt.h>
#include <UT/UT_String.h>
#include <UT/UT_StringHolder.h>
#include <UT/UT_WorkBuffer.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A point counts only after the last slash, so "dir.d/mesh" and "a/b.c/" have no extension
// although a folder name holds a point. A final point still counts: "name." gives ".", not null.
TEST(UTString, FileExtensionIsTheLastComponentsTextFromItsLastPoint) {
  struct Case {
    const char* name;
    const char* extension;  // null for none
  };
  const Case cases[] = {
      {"mesh.vtk", ".vtk"},          {"/data/set.d/mesh.VTU", ".VTU"}, {"archive.tar.gz", ".gz"},
      {"dir/.pvtp", ".pvtp"},        {"name.", "."},                   {"mesh", nullptr},
      {"dir.d/mesh", nullptr},       {"", nullptr},                    {"a/b.c/", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UT_String name(c.name);
    if (c.extension) {
      EXPECT_STREQ(name.fileExtension(), c.extension);
    } else {
      EXPECT_EQ(name.fileExtension(), nullptr);
    }
  }
}

TEST(UTString, ForceValidVariableNameReplacesEveryOtherByte) {
  struct Case {
    const char* text;
    const char* safechars;
    const char* valid;
    bool changed;
  };
  // Replacement goes byte by byte, so the two bytes of one UTF-8 letter become two underscores. A
  // leading digit is kept behind an added underscore ("9lives" grows by one), and a byte listed in
  // `safechars` stays as it is.
  const Case cases[] = {
      {"Cd", nullptr, "Cd", false},
      {"_a9", nullptr, "_a9", false},
      {"a b-c", nullptr, "a_b_c", true},
      {"9lives", nullptr, "_9lives", true},
      {"temp\xc3\xa9rature", nullptr, "temp__rature", true},
      {"a.b:c", ".", "a.b_c", true},
      {"", nullptr, "", false},
      {"-", nullptr, "_", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UT_String name(c.text);
    EXPECT_EQ(name.forceValidVariableName(c.safechars), c.changed);
    EXPECT_EQ(name.toStdString(), c.valid);
  }
}

TEST(UTStringHolder, HoldsAnyBytesAndViewsThem) {
  EXPECT_STREQ(UT_StringHolder(static_cast<const char*>(nullptr)).c_str(), "");
  EXPECT_FALSE(UT_StringHolder().isstring());
  const UT_StringHolder bytes("a\0b", 3);
  EXPECT_EQ(bytes.length(), 3);
  EXPECT_EQ(bytes.toStdString(), std::string("a\0b", 3));
  // The null pointer must win over the length of 4: the result is empty and nothing is read.
  EXPECT_EQ(UT_StringHolder(static_cast<const char*>(nullptr), 4).length(), 0);
  EXPECT_TRUE(UT_StringHolder(std::string("x")) == UT_StringHolder("x"));
  EXPECT_EQ(UT_StringHolder(UT_String("u")).toStdString(), "u");

  const UT_String text("ref");
  EXPECT_EQ(UT_StringRef(text).toStdString(), "ref");
  EXPECT_EQ(UT_StringRef(bytes).length(), 3);
  EXPECT_STREQ(UT_StringRef("c").c_str(), "c");
  EXPECT_FALSE(UT_StringRef(static_cast<const char*>(nullptr)).isstring());
  EXPECT_TRUE(UT_StringRef("same") == UT_StringRef(UT_StringHolder("same")));
}

TEST(UTWorkBuffer, AppendsAndStaysTerminated) {
  UT_WorkBuffer buffer;
  EXPECT_TRUE(buffer.isEmpty());
  EXPECT_STREQ(buffer.buffer(), "");
  buffer.append("ab", 2);
  // A NUL is content like any other character, so the length is 2 + 1 + 2 = 5, and the terminator
  // at index 5 lies outside it.
  buffer.append('\0');
  buffer.append("cd");
  EXPECT_EQ(buffer.length(), 5);
  EXPECT_EQ(buffer.toStdString(), std::string("ab\0cd", 5));
  EXPECT_EQ(buffer.buffer()[5], '\0');
  buffer.clear();
  EXPECT_EQ(buffer.length(), 0);
}

TEST(UTExtensionList, FindsExactTextsAndAppendsInOrder) {
  UT_ExtensionList list;
  list.addExtension("vtk");
  list.addExtension("vtu");
  // A repeated text is kept as an entry of its own, while null and "" are dropped, so five calls
  // leave three entries.
  list.addExtension("vtk");
  list.addExtension(nullptr);
  list.addExtension("");
  EXPECT_EQ(list.entries(), 3);
  EXPECT_STREQ(list.getExtension(2), "vtk");
  EXPECT_NE(list.findExtension("vtu"), 0);
  EXPECT_EQ(list.findExtension("VTU"), 0);
  EXPECT_EQ(list.findExtension(".vtu"), 0);
  EXPECT_EQ(list.findExtension(nullptr), 0);
  list.clear();
  EXPECT_EQ(list.findExtension("vtk"), 0);

  EXPECT_EQ(UTgetGeoExtensions(), UTgetGeoExtensions());
}

TEST(UTAutoInterrupt, FollowsTheHostsInterruptFlag) {
  const UT_AutoInterrupt scope("Loading");
  EXPECT_STREQ(scope.getMessage(), "Loading");
  EXPECT_FALSE(scope.wasInterrupted());
  // The scope must see a change made after its construction, so it cannot keep a copy of the flag.
  UTgetInterrupt()->setInterrupted(true);
  EXPECT_TRUE(scope.wasInterrupted());
  UTgetInterrupt()->setInterrupted(false);
  EXPECT_FALSE(UT_AutoInterrupt("x", nullptr).wasInterrupted());
}

}  // namespace
