#include "vtk/src/legacy/read/reader.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "common/src/debug.hpp"
#include "common/src/warning.hpp"
#include "vtk/src/legacy/read/data_set.hpp"
#include "vtk/src/legacy/read/header.hpp"
#include "vtk/src/legacy/read/items.hpp"
#include "vtk/src/legacy/read/tokens.hpp"

namespace skelda::parser {

namespace {

using BodyReader = ParseResult<model::DataSet> (*)(Input, Format);

// "DATASET" and one kind with its body. An Incomplete ends the attempt.
ParseResult<model::DataSet> data_set(Input in, Format format) {
  in = blanks(TRY_PARSE(keyword(in, "DATASET")).rest);
  // POLYDATA must stand on the DATASET line; the other kinds may follow on the next one.
  struct Kind {
    std::string_view word;
    bool same_line;
    BodyReader body;
  };
  constexpr Kind kKinds[] = {
      {"POLYDATA", true, poly_data},
      {"STRUCTURED_GRID", false, structured_grid},
      {"RECTILINEAR_GRID", false, rectilinear_grid},
      {"STRUCTURED_POINTS", false, structured_points},
      {"UNSTRUCTURED_GRID", false, unstructured_grid},
  };
  for (const Kind& kind : kKinds) {
    auto word = keyword(kind.same_line ? in : whitespace(in), kind.word);
    if (word.is_incomplete()) return Incomplete{};
    if (word.is_error()) continue;
    auto body = kind.body(word.done().rest, format);
    if (!body.is_error()) return body;
  }
  return fail(ParseErrorKind::NoAlternative, in);
}

// Names the text after the last section read: a misspelt keyword, values beyond a block, an
// item cut short or a comment. It changes nothing, but may be data the file meant to hold.
void warn_unread(Input input, Input rest) {
  const auto end = std::find_if(rest.begin(), rest.end(), is_whitespace);
  const Input word = rest.first(static_cast<std::size_t>(end - rest.begin()));
  common::warn(fmt::format("WARNING: The legacy file's text from byte {} on is not read: {}",
                           static_cast<std::size_t>(rest.data() - input.data()), common::quoted(as_text(word))));
}

}  // namespace

ParseResult<Vtk> parse_legacy(Input input, ByteOrder byte_order) {
  auto head = header(whitespace(input));
  if (head.is_incomplete()) return fail(ParseErrorKind::Truncated, input);
  if (head.is_error()) return head.error();
  const Format format{head.done().value.file_type, byte_order};
  const Input p = whitespace(head.done().rest);

  Vtk vtk;
  vtk.version = head.done().value.version;
  vtk.title = std::move(head.done().value.title);
  vtk.byte_order = byte_order;
  Input rest;
  if (auto set = data_set(p, format); set.is_done()) {
    vtk.data = std::move(set.done().value);
    rest = set.done().rest;
  } else if (auto field = field_data(p, format); field.is_done()) {
    vtk.data = model::DataSet(std::get<model::Field>(std::move(field.done().value)));
    rest = field.done().rest;
  } else {
    return fail(ParseErrorKind::NoAlternative, p);
  }
  // A section or attribute item here is one the data set could not read (an item of a type
  // name outside the eleven, the OFFSETS layout, a cell section cut short, ...): reporting the
  // part before it as the whole file would lose data. Other text changes nothing.
  rest = whitespace(rest);
  if (item_start(rest) == ItemStart::Item) return fail(ParseErrorKind::NoAlternative, rest);
  if (!rest.empty()) warn_unread(input, rest);
  return done(rest, std::move(vtk));
}

VtkError to_vtk_error(const Failure& failure) {
  if (const auto* e = std::get_if<ParseError>(&failure)) return VtkError(e->kind);
  return vtk_error::Unknown{};
}

}  // namespace skelda::parser
