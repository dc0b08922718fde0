// Attribute items, their dispatch, the METADATA skip and the attribute sections.

#include <gtest/gtest.h>

#include "legacy_test_util.hpp"
#include "vtk/src/legacy/read/attributes.hpp"
#include "vtk/src/legacy/read/items.hpp"

namespace skelda::parser {
namespace {

using testing::be;
using testing::outcome;
using namespace std::string_literals;

using testing::kAscii;
using testing::kBinary;
using testing::with_value;

// "name elem data" of one attribute, in debug forms.
std::string summary(const model::Attribute& a) {
  // A field is printed whole because it carries arrays of its own. Every other attribute must be a
  // DataArray, since the std::get below throws on anything else.
  if (const auto* f = std::get_if<model::Field>(&a)) return common::debug_string(*f);
  const auto& d = std::get<model::DataArray>(a);
  return d.name + " " + common::debug_string(d.elem) + " " + common::debug_string(d.data);
}

// The outcome of a reader of one attribute, with the attribute's summary when Done.
std::string item(const ParseResult<model::Attribute>& r, std::string_view input) {
  // The input goes along so that a failure can be placed by its byte offset, as in "Error
  // NoAlternative @0". The summary is put in front only when Done, because a failed or Incomplete
  // result has no value to print.
  std::string out = outcome(r, input);
  if (r.is_done()) out = summary(r.done().value) + " | " + out;
  return out;
}

// One input for the dispatch with what it must give.
struct ItemCase {
  // A std::string because binary blocks may hold zero bytes; a literal with such bytes needs the s
  // suffix, or it would end at the first zero.
  std::string input;
  // The point or cell count of the section the item would stand in. Readers multiply it by the
  // components, so 2 with three components takes six values. Items with a count of their own
  // ignore it: "LOOKUP_TABLE t 2" takes 2 * 4 values although n is 99.
  std::uint64_t n;
  std::string expected;
};

// Sends each input through attribute(), which finds the reader by the item's keyword, so these
// cases test both the choice of reader and the reading itself.
void check_dispatch(const std::vector<ItemCase>& cases, Format format) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(item(attribute(as_input(c.input), c.n, format), c.input), c.expected);
  }
}

// In ASCII, blanks and line ends between header words and values are interchangeable. The dispatch
// hides why a reader failed: a bad type, name or value comes out as NoAlternative at offset 0.
// Running out of input stays Incomplete, which the section reader treats differently from a bad
// item.
TEST(LegacyItems, AsciiDispatch) {
  // Only the exact word "default" means no lookup table; "Default" and even an empty name are kept
  // as names. In "SCALARS v int\n2 1 2 3 4" with n 2, the first 2 becomes the component count and
  // the remaining 2 * 2 values are the data. Bit values in ASCII are stored as they stand, so a 2
  // stays a 2.
  check_dispatch(
      {
          {"SCALARS temperature float\nLOOKUP_TABLE default\n1 2 3\n", 3,
           "temperature Scalars { num_comp: 1, lookup_table: None } F32([1.0, 2.0, 3.0]) | Done|"},
          {"SCALARS v float 3\nLOOKUP_TABLE my_table\n1 2 3 4 5 6 x", 2,
           "v Scalars { num_comp: 3, lookup_table: Some(\"my_table\") } F32([1.0, 2.0, 3.0, 4.0, 5.0, 6.0]) | Done|x"},
          {"SCALARS v float\nLOOKUP_TABLE Default\n1", 1,
           "v Scalars { num_comp: 1, lookup_table: Some(\"Default\") } F32([1.0]) | Done|"},
          {"SCALARS v float\nLOOKUP_TABLE\n1", 1, "v Scalars { num_comp: 1, lookup_table: Some(\"\") } F32([1.0]) | Done|"},
          {"SCALARS v float\nLOOKUP_TABLE a%20b\n1", 1,
           "v Scalars { num_comp: 1, lookup_table: Some(\"a b\") } F32([1.0]) | Done|"},
          // The number after the table name is the first value.
          {"SCALARS v float\nLOOKUP_TABLE t 7\n8", 2, "v Scalars { num_comp: 1, lookup_table: Some(\"t\") } F32([7.0, 8.0]) | Done|"},
          // Without a count or a reference, the first value is taken as the component count.
          {"SCALARS v int\n2 1 2 3 4", 2, "v Scalars { num_comp: 2, lookup_table: None } I32([1, 2, 3, 4]) | Done|"},
          {"SCALARS v float 0\nLOOKUP_TABLE default\n", 5, "v Scalars { num_comp: 0, lookup_table: None } F32([]) | Done|"},
          {"SCALARSname double 1 5", 1, "name Scalars { num_comp: 1, lookup_table: None } F64([5.0]) | Done|"},
          {"Scalars with%20space char\n-1 2", 2, "with space Scalars { num_comp: 1, lookup_table: None } I8([-1, 2]) | Done|"},
          {"SCALARS b bit 1\n1 0 2", 3, "b Scalars { num_comp: 1, lookup_table: None } U8([1, 0, 2]) | Done|"},
          {"COLOR_SCALARS c 3\n0 0.5 1 1 1 1", 2, "c ColorScalars(3) F32([0.0, 0.5, 1.0, 1.0, 1.0, 1.0]) | Done|"},
          {"COLOR_SCALARS c\nx", 2, "Error NoAlternative @0"},
          {"COLOR-SCALARS c 1\n1", 1, "Error NoAlternative @0"},
          {"LOOKUP_TABLE t 2\n0 0 0 1 1 1 1 1", 99, "t LookupTable F32([0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0]) | Done|"},
          {"VECTORS v double\n1 2 3", 1, "v Vectors F64([1.0, 2.0, 3.0]) | Done|"},
          {"vectors v float 1 2 3", 1, "v Vectors F32([1.0, 2.0, 3.0]) | Done|"},
          {"VECTORSv float\n1\n2\n3", 1, "v Vectors F32([1.0, 2.0, 3.0]) | Done|"},
          {"VECTORS v float\n", 0, "v Vectors F32([]) | Done|"},
          {"NORMALS n float\n0 0 1", 1, "n Normals F32([0.0, 0.0, 1.0]) | Done|"},
          {"TEXTURE_COORDINATES uv 2 float\n0 1", 1, "uv TCoords(2) F32([0.0, 1.0]) | Done|"},
          {"TEXTURE_COORDINATES uv 0 float\nNEXT", 7, "uv TCoords(0) F32([]) | Done|NEXT"},
          {"TENSORS t short\n1 2 3 4 5 6 7 8 9", 1, "t Tensors I16([1, 2, 3, 4, 5, 6, 7, 8, 9]) | Done|"},
          {"FIELD f 2\na 1 2 int\n1 2\nb 2 1 double\n0.5 1.5\n", 9,
           "Field { name: \"f\", data_array: [DataArrayBase { name: \"a\", elem: 1, data: I32([1, 2]) }, DataArrayBase { "
           "name: \"b\", elem: 2, data: F64([0.5, 1.5]) }] } | Done|"},
          {"FIELD f 0\nX", 9, "Field { name: \"f\", data_array: [] } | Done|X"},
          {"FIELD f 1\na 0 5 float\nX", 9,
           "Field { name: \"f\", data_array: [DataArrayBase { name: \"a\", elem: 0, data: F32([]) }] } | Done|X"},
          // Unknown type names, bad names and unknown words fail the dispatch.
          {"VECTORS v vtkIdType\n1 2 3", 1, "Error NoAlternative @0"},
          {"FIELD f 1\na 1 1 vtktypeint64\n1", 1, "Error NoAlternative @0"},
          {"SCALARS \xFF\xFE int\n1", 1, "Error NoAlternative @0"},
          {"DATASET x", 1, "Error NoAlternative @0"},
          // Input that ends inside an item makes the dispatch Incomplete.
          {"SCAL", 1, "Incomplete"},
          {"TEXT", 1, "Incomplete"},
          {"VECTORS v float\n1 2", 1, "Incomplete"},
          {"SCALARS v float", 1, "Incomplete"},
          {"FIELD f 2\na 1 1 int\n1\n", 1, "Incomplete"},
      },
      kAscii);
}

// In binary only blanks and one line end may follow the header, because the next byte already
// belongs to the block, even when it looks like a blank or a line feed. With no values wanted, the
// header may end the input, but a lone carriage return is Incomplete since its line feed could
// still follow.
TEST(LegacyItems, BinaryDispatch) {
  // Bits are padded to whole bytes: four values take one byte, and \x90 is 1001 0000, giving 1, 0,
  // 0, 1. Ten values take two bytes, the last two coming from the top of \x80. Lookup table bytes
  // are scaled by 255, so \x33 is 51 / 255 = 0.2 and \xcc is 204 / 255 = 0.8.
  check_dispatch(
      {
          // Blocks start right after the header line; any byte may begin them.
          {"SCALARS v unsigned_char\nLOOKUP_TABLE default\n\x20\x0a", 2,
           "v Scalars { num_comp: 1, lookup_table: None } U8([32, 10]) | Done|"},
          {"SCALARS v unsigned_char 1\n\x0a\x20rest", 2, "v Scalars { num_comp: 1, lookup_table: None } U8([10, 32]) | Done|rest"},
          {"SCALARS v float 1  \r\nLOOKUP_TABLE t \r\n" + be(1.0f), 1,
           "v Scalars { num_comp: 1, lookup_table: Some(\"t\") } F32([1.0]) | Done|"},
          {"SCALARS v float\nLOOKUP_TABLE t 7\n" + be(1.0f), 1, "Error NoAlternative @0"},
          {"VECTORS v unsigned_char\n\x20\x09\x0a", 1, "v Vectors U8([32, 9, 10]) | Done|"},
          {"VECTORS v short \t\n" + be<std::int16_t>(-1) + be<std::int16_t>(2) + be<std::int16_t>(3), 1,
           "v Vectors I16([-1, 2, 3]) | Done|"},
          {"VECTORS v float", 0, "v Vectors F32([]) | Done|"},
          {"VECTORS v float", 1, "Incomplete"},
          {"VECTORS v float\r", 0, "Incomplete"},
          // Bits: eight values to a byte, most significant bit first.
          {"SCALARS b bit\nLOOKUP_TABLE default\n\x90", 4, "b Scalars { num_comp: 1, lookup_table: None } U8([1, 0, 0, 1]) | Done|"},
          {"FIELD FieldData 1\nflags 1 10 bit\n\xB3\x80\n", 0,
           "Field { name: \"FieldData\", data_array: [DataArrayBase { name: \"flags\", elem: 1, data: U8([1, 0, 1, 1, 0, 0, 1, "
           "1, 1, 0]) }] } | Done|"},
          // Colour scalars and lookup tables hold one byte per component.
          {"COLOR_SCALARS c 3\n\x00\xff\x0a\x20\x01\x02"s, 2, "c ColorScalars(3) U8([0, 255, 10, 32, 1, 2]) | Done|"},
          {"LOOKUP_TABLE t 1\n\x00\xff\x33\xcc"s, 0, "t LookupTable F32([0.0, 1.0, 0.2, 0.8]) | Done|"},
          {"FIELD f 2\na 1 2 int\n" + be(1) + be(2) + "\nb 1 1 double\n" + be(0.5) + "\n", 0,
           "Field { name: \"f\", data_array: [DataArrayBase { name: \"a\", elem: 1, data: I32([1, 2]) }, DataArrayBase { "
           "name: \"b\", elem: 1, data: F64([0.5]) }] } | Done|"},
      },
      kBinary);
}

// Calls the readers directly, because the dispatch would turn these failures into NoAlternative at
// 0. Here the kind and the offset of the failing part can be checked.
TEST(LegacyItems, ItemFailures) {
  using Reader = ParseResult<model::Attribute> (*)(Input, std::uint64_t, Format);
  struct Case {
    std::string input;
    // The readers in the table share this signature. field_data takes no count, so it does not fit
    // and is called on its own at the end.
    Reader read;
    Format format;
    std::string expected;
  };
  // Header failures point at the offending word: in "VECTORS v float x" the x is at 8 + 2 + 6 =
  // 16. A bad value points at the start of the values instead: in "VECTORS v float\n1 2 x" that is
  // 16, not the 20 where the x stands.
  const Case cases[] = {
      {"VECTORS v float x\n", vectors, kBinary, "Error LineEnd @16"},
      {"VECTORS v float\rx", vectors, kBinary, "Error LineEnd @15"},
      {"VECTORS v floot\n", vectors, kAscii, "Error NoAlternative @10"},
      {"VECTORS \xFF float\n", vectors, kAscii, "Error Conversion @8"},
      {"VECTORS v float\n1 2 x", vectors, kAscii, "Error BadValue @16"},
      {"VECTORZ v float", vectors, kAscii, "Error Mismatch @0"},
      {"VECT", vectors, kAscii, "Incomplete"},
      {"TEXTURE_COORDINATES t -1 float\n", texture_coordinates, kAscii, "Error OutOfRange @22"},
      {"TEXTURE_COORDINATES t x float\n", texture_coordinates, kAscii, "Error NoDigit @22"},
      {"SCALARS v float\nLOOKUP_TABLE t 7\n", scalars, kBinary, "Error LineEnd @31"},
      {"COLOR_SCALARS c\nx", color_scalars, kAscii, "Error NoDigit @16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // The count is 1 throughout, so a vector needs exactly three values and "1 2 x" fails on its
    // third.
    EXPECT_EQ(item(c.read(as_input(c.input), 1, c.format), c.input), c.expected);
  }
  // A field whose array fails fails as a whole at its first array: here a section keyword
  // stands where the second array should, and is read as its name.
  const std::string_view cut = "FIELD f 2\na 1 1 int\n1\nPOINT_DATA 3\nSCALARS";
  // "FIELD f 2\n" is 10 bytes long, so offset 10 is the start of the first array although that
  // array itself is well formed.
  EXPECT_EQ(item(field_data(as_input(cut), kAscii), cut), "Error BadValue @10");
}

// item_start tells an attribute or cell item from loose text without reading the item. Case does
// not matter, and the keyword must end as a word, so "Fieldnotes" is no item.
TEST(LegacyItems, ItemStart) {
  // A keyword at the end of its line or of the input counts as an item. Where more follows, a cell
  // keyword needs a number, even a negative one, while FIELD takes a name: hence "LINES -1" and
  // "Field notes" are items and "lines of trailing comment" is not. Input that ends inside a
  // keyword is CutShort, but empty input is None.
  const std::pair<const char*, ItemStart> cases[] = {
      {"SCALARS s float", ItemStart::Item},        {"field f 1\n", ItemStart::Item},
      {"FIELD", ItemStart::Item},                  {"Field notes", ItemStart::Item},
      {"POINT_DATA 3\n", ItemStart::Item},         {"lines 1 3\n", ItemStart::Item},
      {"POLYGONS\n", ItemStart::Item},             {"CELL_TYPES", ItemStart::Item},
      {"LINES -1", ItemStart::Item},               {"Fieldnotes", ItemStart::None},
      {"lines of trailing comment", ItemStart::None}, {"POINT_DATASET 1", ItemStart::None},
      {"Cells: 3", ItemStart::None},               {"DATASET POLYDATA", ItemStart::None},
      {"", ItemStart::None},                       {"SCAL", ItemStart::CutShort},
      {"point_d", ItemStart::CutShort},
  };
  for (const auto& [input, want] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(item_start(as_input(input)), want);
  }
}

// The block runs up to an empty line, and blanks after that line are skipped too. The empty line
// must be two line feeds in a row, so a block with carriage returns has no end that is found.
TEST(LegacyItems, MetaData) {
  struct Case {
    std::string_view input;
    std::string_view expected;
  };
  // A failed search is placed where it began, after the keyword and its line end: 9 with a line
  // feed, 10 with a carriage return before it. A remainder of one byte gives Truncated, three
  // bytes without an empty line give NotFound.
  const Case cases[] = {
      {"METADATA\nINFORMATION 0\n\nNEXT", "Done|NEXT"},
      {"  metadata\nCOMPONENT_NAMES\nX\n\n\n  NEXT", "Done|NEXT"},
      {"METADATA\n\nX\n\nNEXT", "Done|NEXT"},  // the empty line right after the keyword is skipped first
      {"METADATA\r\nX\r\n\r\nNEXT", "Error NotFound @10"},
      {"METADATA\nX\n\n", "Done|"},
      {"METADATA", "Error Truncated @8"},
      {"META", "Error Truncated @0"},
      {"METADATA\nX", "Error Truncated @9"},
      {"METADATA\nabc", "Error NotFound @9"},
      {"NOTMETA", "Error Mismatch @0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(outcome(meta_data(as_input(c.input)), c.input), c.expected);
  }
  // After an item it is optional: a block that cannot be skipped stays in the input.
  const std::string_view crlf = "VECTORS v float\r\n1 2 3\r\nMETADATA\r\nX\r\n\r\nNORMALS";
  EXPECT_EQ(outcome(vectors(as_input(crlf), 1, kAscii), crlf), "Done|METADATA\r\nX\r\n\r\nNORMALS");
  // With a count of 0 the METADATA follows the header directly, and it is still skipped as the
  // optional tail of the item.
  const std::string_view lf = "VECTORS v float\nMETADATA\nINFORMATION 0\n\nNORMALS";
  EXPECT_EQ(outcome(vectors(as_input(lf), 0, kAscii), lf), "Done|NORMALS");
}

// "point=[names] cell=[names] rest=<rest>" of an attribute part.
std::string sections(std::string_view input, Format format = kAscii) {
  // Every input below ends Done, even when no section could be read; what was not taken shows up
  // only in the rest.
  auto r = attributes(as_input(input), format);
  if (!r.is_done()) return outcome(r, input);
  const auto names = [](const std::vector<model::Attribute>& list) {
    std::string out = "[";
    for (const auto& a : list) {
      // The list starts as "[", so a size above 1 means that a name has been written and a comma
      // is due.
      if (out.size() > 1) out += ",";
      out += a.name();
    }
    return out + "]";
  };
  return "point=" + names(r.done().value.point) + " cell=" + names(r.done().value.cell) +
         " rest=" + std::string(as_text(r.done().rest));
}

// The part is read as an optional CELL_DATA, an optional POINT_DATA and another optional
// CELL_DATA, which lets the two kinds stand in either order.
TEST(LegacySections, OrderAndEnds) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // A second CELL_DATA is consumed, but the first one's arrays are kept, so b is lost and the rest
  // is X. A second POINT_DATA has no place in the order and stays in the rest. An item that fails
  // leaves the items before it in place and the rest at that item; one that is Incomplete takes
  // the rest back to the section's keyword.
  const Case cases[] = {
      {"", "point=[] cell=[] rest="},
      {" \n\t\r\n", "point=[] cell=[] rest="},
      {"CELL_DATA 1\nSCALARS c int 1\n7\nPOINT_DATA 2\nSCALARS p int 1\n1 2\n", "point=[p] cell=[c] rest="},
      {"POINT_DATA 2\nSCALARS p int 1\n1 2\nCELL_DATA 1\nSCALARS c int 1\n7\n", "point=[p] cell=[c] rest="},
      {"CELL_DATA 1\nSCALARS a int 1\n1\nPOINT_DATA 1\nSCALARS p int 1\n1\nCELL_DATA 1\nSCALARS b int 1\n2\nX",
       "point=[p] cell=[a] rest=X"},
      {"CELL_DATA 1\nSCALARS a int 1\n1\nCELL_DATA 1\nSCALARS b int 1\n2\nX", "point=[] cell=[a] rest=X"},
      {"POINT_DATA 1\nSCALARS a int 1\n1\nPOINT_DATA 1\nSCALARS b int 1\n2\n",
       "point=[a] cell=[] rest=POINT_DATA 1\nSCALARS b int 1\n2\n"},
      {"POINT_DATA 3\nCELL_DATA 1\nSCALARS c int 1\n5\n", "point=[] cell=[c] rest="},
      {"POINT_DATA 1\nSCALARS a int 1\n1\nVECTORS v int\n1 2 3\nDATASET x", "point=[a,v] cell=[] rest=DATASET x"},
      {"point_data\n2\nscalars a int 1\n1 2", "point=[a] cell=[] rest="},
      {"POINT_DATA2\nSCALARS a int 1\n1 2", "point=[a] cell=[] rest="},
      {"POINT_DATA 2 \t\n\nSCALARS a int 1\n1 2", "point=[a] cell=[] rest="},
      // An item cut short by the end of the input drops its whole section.
      {"POINT_DATA 2\nSCALARS a float 1\n1", "point=[] cell=[] rest=POINT_DATA 2\nSCALARS a float 1\n1"},
      {"POINT_DATA 1\nSCALARS a float 1\n1\nCELL_DATA 1\nSCALARS c float 1\n",
       "point=[a] cell=[] rest=CELL_DATA 1\nSCALARS c float 1\n"},
      {"POINT_DATA 1\nSCAL", "point=[] cell=[] rest=POINT_DATA 1\nSCAL"},
      {"POINT_DA", "point=[] cell=[] rest=POINT_DA"},
      {"POINT_DATA", "point=[] cell=[] rest=POINT_DATA"},
      // A bad count leaves the section unread; a bad item ends its section.
      {"POINT_DATA x\nSCALARS a int 1\n1", "point=[] cell=[] rest=POINT_DATA x\nSCALARS a int 1\n1"},
      {"POINT_DATA -1\n", "point=[] cell=[] rest=POINT_DATA -1\n"},
      {"POINT_DATA 1\nSCALARS \xFF int\n1", "point=[] cell=[] rest=SCALARS \xFF int\n1"},
      {"POINT_DATA 1\nCOLOR_SCALARS c\nx", "point=[] cell=[] rest=COLOR_SCALARS c\nx"},
      {"POINT_DATA 1\nSCALARS a float 1\n1\nMETADATA\r\nX\r\n\r\n",
       "point=[a] cell=[] rest=METADATA\r\nX\r\n\r\n"},
      {"POINT_DATA 1\nSCALARS a float 1\n1\nMETADATA\nX\n\nVECTORS v float\n1 2 3", "point=[a,v] cell=[] rest="},
      {"POINT_DATA 1\nSCALARS caf\xC3\xA9 float 1\n1", "point=[caf\xC3\xA9] cell=[] rest="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // Compares both lists and the rest in one string, so an array in the wrong section and a wrong
    // stopping point both show.
    EXPECT_EQ(sections(c.input), c.expected);
  }
  // A block that runs past the end drops its section, and no section after it is read.
  const std::string swallowed = "POINT_DATA 1000\nSCALARS p unsigned_char 1\nCELL_DATA 1\nSCALARS c int 1\n" + be(7);
  // The block wants 1000 bytes, but only 32 follow: 28 of the CELL_DATA text and 4 of its value.
  // That text could be data, so it must not be searched for a section.
  EXPECT_EQ(sections(swallowed, kBinary), "point=[] cell=[] rest=" + swallowed);
  // The last value of a binary file one byte short drops its section; an earlier one stays.
  const std::string binary = "CELL_DATA 1\nSCALARS c int 1\n" + be(7) + "\nPOINT_DATA 1\nSCALARS p int 1\n" + be(1).substr(1);
  // The cut int has three of its four bytes. The line feed after the first section's value is
  // skipped, so the rest starts at POINT_DATA.
  EXPECT_EQ(sections(binary, kBinary), "point=[] cell=[c] rest=POINT_DATA 1\nSCALARS p int 1\n" + be(1).substr(1));
}

}  // namespace
}  // namespace skelda::parser
