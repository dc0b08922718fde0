/*
 * Parses the attribute part of a legacy data set from a text or binary input. attributes() tries
 * the cell and point sections in turn; each goes through section(), which reads the element count
 * and then calls attribute() until an item fails or no further item starts. attribute() offers the
 * input to one reader after another. Positions are passed by value and each result carries the
 * rest of the input, so a failed attempt consumes nothing and the next one can start from the same
 * place.
 */
#include "vtk/src/legacy/read/attributes.hpp"

#include <algorithm>

#include "vtk/src/legacy/read/items.hpp"
#include "vtk/src/legacy/read/tokens.hpp"
#include "vtk/src/legacy/read/value_block.hpp"

namespace skelda::parser {

namespace {

ParseResult<std::vector<model::Attribute>> section(Input in, std::string_view word, Format format) {
  const Input start = in;
  // Gives up on the section as a whole. If only whitespace was left at its start, that counts as
  // an empty section and succeeds; otherwise the error points at the start, so the caller can try
  // another section there.
  const auto discard = [start](ParseErrorKind kind) -> ParseResult<std::vector<model::Attribute>> {
    const Input rest = whitespace(start);
    if (rest.empty()) return done(rest, std::vector<model::Attribute>{});
    return fail(kind, start);
  };
  // Turns an Incomplete into an ordinary Truncated error, which is how section() avoids ever
  // returning Incomplete.
  const auto kind_of = [](const Failure& f) {
    return f.index() == 0 ? std::get<ParseError>(f).kind : ParseErrorKind::Truncated;
  };

  auto head = keyword(whitespace(in), word);
  if (!head.is_done()) return discard(kind_of(head.failure()));
  auto count = integer<std::uint32_t>(blanks(whitespace(head.done().rest)));
  if (!count.is_done()) return discard(kind_of(count.failure()));
  const std::uint64_t n = count.done().value;

  std::vector<model::Attribute> items;
  Input at = whitespace(blanks(count.done().rest));
  // Text that is no item ends the section, as after a complete data set; an item cut short by
  // the end of the input drops the section.
  while (!at.empty() && item_start(whitespace(at)) != ItemStart::None) {
    auto item = attribute(whitespace(at), n, format);
    // The items read so far are kept, and `at` still stands before the failed one, which is left
    // to the caller as the rest.
    if (item.is_error()) break;
    if (item.is_incomplete()) return discard(ParseErrorKind::Truncated);
    items.push_back(std::move(item.done().value));
    at = whitespace(item.done().rest);
  }
  return done(whitespace(at), std::move(items));
}

}  // namespace

ParseResult<Attributes> attributes(Input in, Format format) {
  Attributes out;
  in = whitespace(in);
  // Failures are dropped here and `in` stays put. For POINT_DATA followed by CELL_DATA this first
  // try fails, the point section is read, and the second try below picks up the cells.
  auto first_cells = cell_data(in, format);
  if (first_cells.is_done()) {
    in = first_cells.done().rest;
    out.cell = std::move(first_cells.done().value);
  }
  in = whitespace(in);
  if (auto points = point_data(in, format); points.is_done()) {
    in = points.done().rest;
    out.point = std::move(points.done().value);
  }
  in = whitespace(in);
  if (auto second_cells = cell_data(in, format); second_cells.is_done()) {
    in = second_cells.done().rest;
    // After an earlier cell section this one is still consumed, so that parsing goes on behind it,
    // but its items are dropped.
    if (!first_cells.is_done()) out.cell = std::move(second_cells.done().value);
  }
  return done(whitespace(in), std::move(out));
}

ParseResult<std::vector<model::Attribute>> point_data(Input in, Format format) {
  return section(in, "POINT_DATA", format);
}

ParseResult<std::vector<model::Attribute>> cell_data(Input in, Format format) {
  return section(in, "CELL_DATA", format);
}

ParseResult<model::Attribute> attribute(Input in, std::uint64_t n, Format format) {
  using Reader = ParseResult<model::Attribute> (*)(Input, std::uint64_t, Format);
  // The two lambdas only drop the element count, which lookup_table and field_data do not take.
  static constexpr Reader kReaders[] = {
      scalars,
      color_scalars,
      [](Input i, std::uint64_t, Format f) { return lookup_table(i, f); },
      vectors,
      normals,
      texture_coordinates,
      tensors,
      [](Input i, std::uint64_t, Format f) { return field_data(i, f); },
  };
  for (const Reader read : kReaders) {
    auto item = read(in, n, format);
    // Incomplete is returned at once too: the item was recognized but cut short, and going on to
    // the other readers would bury that under NoAlternative.
    if (!item.is_error()) return item;
  }
  return fail(ParseErrorKind::NoAlternative, in);
}

ParseResult<model::Attribute> scalars(Input in, std::uint64_t n, Format format) {
  in = TRY_PARSE(keyword(whitespace(in), "SCALARS")).rest;
  auto array_name = TRY_PARSE(name(whitespace(in)));
  auto type = TRY_PARSE(scalar_type(whitespace(array_name.rest)));
  in = type.rest;

  // In binary files the component count can only stand on the line of the type.
  std::uint32_t num_comp = 1;
  // Looking past the line end in a binary file could take a data byte for a count: a first byte of
  // 0x33 is the digit 3. Without a count the item has one component.
  auto count = integer<std::uint32_t>(format.ascii() ? whitespace(in) : blanks(in));
  if (count.is_incomplete()) return Incomplete{};
  if (count.is_done()) {
    num_comp = count.done().value;
    in = count.done().rest;
  }

  // In binary files the block begins after the line end of the header line, or after the
  // line end of the reference when there is one.
  if (!format.ascii()) in = TRY_PARSE(block_start(in, format)).rest;
  std::optional<std::string> table;
  // In binary data, whitespace() may skip value bytes that happen to look like spaces. That does
  // no harm, because `in` moves only once a reference has been accepted.
  auto ref = lookup_table_ref(whitespace(in));
  if (ref.is_done()) {
    if (auto text = name_text(ref.done().value)) {
      // "default" leaves `table` unset, yet the reference is still consumed below.
      if (*text != "default") table = std::move(*text);
      in = ref.done().rest;
      if (!format.ascii()) in = TRY_PARSE(block_start(in, format)).rest;
    }
  }

  // When n comes from section(), both factors began as 32-bit numbers, so the 64-bit product
  // cannot overflow. Ten elements of 3 components need 30 values.
  auto block = TRY_PARSE(data_buffer(in, n * num_comp, type.value, format));
  return done(skip_meta_data(block.rest),
              model::Attribute(model::DataArray{std::move(array_name.value),
                                                element_kind::Scalars{num_comp, std::move(table)},
                                                std::move(block.value)}));
}

ParseResult<model::Attribute> color_scalars(Input in, std::uint64_t n, Format format) {
  in = TRY_PARSE(keyword(whitespace(in), "COLOR_SCALARS")).rest;
  auto array_name = TRY_PARSE(name(whitespace(in)));
  // Unlike in SCALARS, the component count is required; an item without one fails.
  auto num_comp = TRY_PARSE(integer<std::uint32_t>(whitespace(array_name.rest)));
  in = TRY_PARSE(block_start(num_comp.rest, format)).rest;
  auto block = TRY_PARSE(color_scalars_data(in, n * num_comp.value, format));
  return done(skip_meta_data(block.rest), model::Attribute(model::DataArray{std::move(array_name.value),
                                                                      element_kind::ColorScalars{num_comp.value},
                                                                      std::move(block.value)}));
}

ParseResult<Input> lookup_table_ref(Input in) {
  const Input at = blanks(in);
  auto word = keyword(at, "LOOKUP_TABLE");
  // A keyword cut off by the end of the input is a Mismatch as well, not Incomplete, so scalars()
  // goes on to read the text as values.
  if (!word.is_done()) {
    if (at.empty()) return done(at, at);
    return fail(ParseErrorKind::Mismatch, at);
  }
  const Input rest = blanks(word.done().rest);
  // The name runs to the first whitespace and is a view into the input, not a copy. "LOOKUP_TABLE
  // heat" and a line end give "heat", with the rest at that line end, which scalars() needs for
  // block_start in binary files.
  const auto end = std::find_if(rest.begin(), rest.end(), is_whitespace);
  const Input table = rest.first(static_cast<std::size_t>(end - rest.begin()));
  return done(blanks(rest.subspan(table.size())), table);
}

}  // namespace skelda::parser
