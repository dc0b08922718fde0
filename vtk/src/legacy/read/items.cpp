/*
 * Turns attribute items into model attributes and tells whether unread text begins with another
 * item. An item reader takes its header tokens in file order, works out the number of values from
 * them and the section's n, and passes that count to a value block reader. block_start must run
 * between the last header token and the values, and skip_meta_data after them; typed_values joins
 * these steps for items that name a scalar type. No state is shared: the rest in a Done is what
 * links one reader to the next.
 */
#include "vtk/src/legacy/read/items.hpp"

#include <algorithm>
#include <string>

#include "vtk/src/legacy/read/tokens.hpp"
#include "vtk/src/legacy/read/value_block.hpp"

namespace skelda::parser {

namespace {

// The value block of a typed item from the end of its header, and the end of the item.
ParseResult<DataBuffer> typed_values(Input in, std::uint64_t count, model::ScalarType type, Format format) {
  in = TRY_PARSE(block_start(in, format)).rest;
  auto block = TRY_PARSE(data_buffer(in, count, type, format));
  return done(skip_meta_data(block.rest), std::move(block.value));
}

ParseResult<model::Attribute> array_item(Input in, std::string_view word, std::uint64_t n,
                                         std::uint32_t num_comp, ElementKind elem, Format format) {
  in = TRY_PARSE(keyword(whitespace(in), word)).rest;
  auto array_name = TRY_PARSE(name(whitespace(in)));
  auto type = TRY_PARSE(scalar_type(whitespace(array_name.rest)));
  // The count is in values, not tuples: 4 points with 3 components ask for 12.
  auto values = TRY_PARSE(typed_values(type.rest, n * num_comp, type.value, format));
  return done(values.rest, model::Attribute(model::DataArray{std::move(array_name.value), std::move(elem),
                                                             std::move(values.value)}));
}

}  // namespace

Input skip_meta_data(Input in) {
  in = whitespace(in);
  // A failed meta_data is dropped on purpose of being optional, and the view stays at the keyword.
  // A METADATA block without its empty line is therefore left unread, and item_start still sees it
  // as an item.
  if (auto meta = meta_data(in); meta.is_done()) in = meta.done().rest;
  return whitespace(in);
}

ParseResult<Nothing> block_start(Input in, Format format) {
  if (format.ascii()) return done(whitespace(in), Nothing{});
  in = blanks(in);
  // An input that ends right after the header is accepted here; whether values are missing is left
  // to the block reader, which knows the count.
  if (in.empty()) return done(in, Nothing{});
  // Just one line end may be consumed, since the next byte already belongs to the binary values
  // and may itself equal a blank or an LF.
  return line_ending(in);
}

ParseResult<model::Attribute> vectors(Input in, std::uint64_t n, Format format) {
  return array_item(in, "VECTORS", n, 3, element_kind::Vectors{}, format);
}

ParseResult<model::Attribute> normals(Input in, std::uint64_t n, Format format) {
  return array_item(in, "NORMALS", n, 3, element_kind::Normals{}, format);
}

ParseResult<model::Attribute> tensors(Input in, std::uint64_t n, Format format) {
  return array_item(in, "TENSORS", n, 9, element_kind::Tensors{}, format);
}

ParseResult<model::Attribute> texture_coordinates(Input in, std::uint64_t n, Format format) {
  in = TRY_PARSE(keyword(whitespace(in), "TEXTURE_COORDINATES")).rest;
  auto array_name = TRY_PARSE(name(whitespace(in)));
  auto dim = TRY_PARSE(integer<std::uint32_t>(whitespace(array_name.rest)));
  auto type = TRY_PARSE(scalar_type(whitespace(dim.rest)));
  auto values = TRY_PARSE(typed_values(type.rest, n * dim.value, type.value, format));
  return done(values.rest, model::Attribute(model::DataArray{std::move(array_name.value),
                                                             element_kind::TCoords{dim.value}, std::move(values.value)}));
}

ParseResult<model::Attribute> lookup_table(Input in, Format format) {
  in = TRY_PARSE(keyword(whitespace(in), "LOOKUP_TABLE")).rest;
  auto table_name = TRY_PARSE(name(whitespace(in)));
  auto size = TRY_PARSE(integer<std::uint32_t>(whitespace(table_name.rest)));
  in = TRY_PARSE(block_start(size.rest, format)).rest;
  // Widened before the multiplication: a size of 1073741824 gives 4294967296, which would wrap to
  // 0 in 32 bits.
  const std::uint64_t count = std::uint64_t{4} * size.value;
  Values<float> colors;
  if (format.ascii()) {
    auto block = TRY_PARSE(value_block<float>(in, count, format));
    colors = std::move(block.value);
    in = block.rest;
  } else {
    // Binary tables hold one byte per component, 255 standing for 1.
    auto block = TRY_PARSE(value_block<std::uint8_t>(in, count, format));
    colors.resize(block.value.size());
    // Brings bytes to the 0 to 1 scale, so 51 becomes 0.2 and 255 becomes 1; ASCII components are
    // stored as they were read.
    std::transform(block.value.begin(), block.value.end(), colors.begin(),
                   [](std::uint8_t b) { return static_cast<float>(b) / 255.0f; });
    in = block.rest;
  }
  return done(skip_meta_data(in), model::Attribute(model::DataArray{std::move(table_name.value), element_kind::LookupTable{},
                                                              DataBuffer(std::move(colors))}));
}

ParseResult<FieldArray> field_array(Input in, Format format) {
  auto array_name = TRY_PARSE(name(whitespace(in)));
  auto num_comp = TRY_PARSE(integer<std::uint32_t>(whitespace(array_name.rest)));
  auto num_tuples = TRY_PARSE(integer<std::uint32_t>(whitespace(num_comp.rest)));
  auto type = TRY_PARSE(scalar_type(whitespace(num_tuples.rest)));
  // 64-bit for the same reason as in lookup_table: 65536 components by 65536 tuples would wrap to
  // 0 in 32 bits and read no values.
  const std::uint64_t count = std::uint64_t{num_comp.value} * num_tuples.value;
  auto values = TRY_PARSE(typed_values(type.rest, count, type.value, format));
  return done(values.rest, FieldArray{std::move(array_name.value), num_comp.value, std::move(values.value)});
}

ParseResult<model::Attribute> field_data(Input in, Format format) {
  in = TRY_PARSE(keyword(whitespace(in), "FIELD")).rest;
  auto field_name = TRY_PARSE(name(whitespace(in)));
  auto count = TRY_PARSE(integer<std::uint32_t>(whitespace(field_name.rest)));
  const Input first = whitespace(count.rest);
  in = first;
  model::Field field{std::move(field_name.value), {}};
  // A count of 0 skips the loop and yields a Field without arrays, which is Done. Arrays gathered
  // before a failure are discarded with the local field.
  for (std::uint32_t i = 0; i < count.value; ++i) {
    if (i > 0 && in.empty()) return Incomplete{};
    auto array = field_array(in, format);
    // The array's own kind and position are replaced, so the caller sees where the arrays begin,
    // not which one failed. An Incomplete stays Incomplete.
    if (array.is_error()) return fail(ParseErrorKind::BadValue, first);
    if (array.is_incomplete()) return Incomplete{};
    field.data_array.push_back(std::move(array.done().value));
    in = array.done().rest;
  }
  return done(whitespace(in), model::Attribute(std::move(field)));
}

ParseResult<DataBuffer> color_scalars_data(Input in, std::uint64_t count, Format format) {
  if (format.ascii()) {
    auto block = TRY_PARSE(value_block<float>(in, count, format));
    return done(block.rest, DataBuffer(std::move(block.value)));
  }
  // The bytes are kept unscaled, 0 to 255, unlike those of a binary lookup table. The element type
  // of the buffer thus tells the two forms apart.
  auto block = TRY_PARSE(value_block<std::uint8_t>(in, count, format));
  return done(block.rest, DataBuffer(std::move(block.value)));
}

ItemStart item_start(Input in) {
  struct Item {
    std::string_view word;
    bool counted;
  };
  constexpr Item kItems[] = {
      {"POINT_DATA", true},    {"CELL_DATA", true}, {"SCALARS", false},        {"COLOR_SCALARS", false},
      {"LOOKUP_TABLE", false}, {"VECTORS", false},  {"NORMALS", false},        {"TEXTURE_COORDINATES", false},
      {"TENSORS", false},      {"FIELD", false},    {"METADATA", false},       {"VERTICES", true},
      {"LINES", true},         {"POLYGONS", true},  {"TRIANGLE_STRIPS", true}, {"CELLS", true},
      {"CELL_TYPES", true},
  };
  if (in.empty()) return ItemStart::None;
  bool cut_short = false;
  // A partial match is only remembered while the remaining words are tried. An input of just
  // "CELL_" is cut short for both CELL_DATA and CELL_TYPES and ends as CutShort, while "CELLS 2 8"
  // matches in full and returns at once.
  for (const Item& item : kItems) {
    auto word = keyword(in, item.word);
    cut_short = cut_short || word.is_incomplete();
    if (!word.is_done()) continue;
    const Input after = word.done().rest;
    if (!after.empty() && !is_whitespace(after[0])) continue;  // a longer word
    if (!item.counted) return ItemStart::Item;
    const Input count = blanks(after);
    // Only the rest of the same line is looked at, so "LINES" followed by a line end is an item
    // whatever the next line holds. A sign counts as the start of a number: "CELLS -1 3" is
    // reported as an item, not passed over as a comment.
    if (count.empty() || count[0] == '\n' || count[0] == '\r' || is_digit(count[0]) || count[0] == '+' ||
        count[0] == '-') {
      return ItemStart::Item;
    }
  }
  return cut_short ? ItemStart::CutShort : ItemStart::None;
}

ParseResult<Nothing> meta_data(Input in) {
  in = whitespace(in);
  auto word = keyword(in, "METADATA");
  if (word.is_error()) return word.error();
  if (word.is_incomplete()) return fail(ParseErrorKind::Truncated, in);
  in = whitespace(word.done().rest);
  if (in.size() < 2) return fail(ParseErrorKind::Truncated, in);
  const std::string_view text = as_text(in);
  // The search starts at the first byte of the block's content, because the whitespace after the
  // keyword is already skipped. An empty line directly below METADATA therefore does not end the
  // block.
  const std::size_t empty_line = text.find("\n\n");
  if (empty_line == std::string_view::npos) return fail(ParseErrorKind::NotFound, in);
  return done(whitespace(in.subspan(empty_line)), Nothing{});
}

}  // namespace skelda::parser
