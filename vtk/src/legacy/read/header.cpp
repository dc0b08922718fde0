/*
 * Reads the start of a legacy file by passing one ever shorter view of the input through the token
 * readers. Each TRY_PARSE leaves at the first token that is not Done, so a partly filled Header is
 * never returned. parse_legacy builds the Format of the values that follow from the file type
 * found here.
 */
#include "vtk/src/legacy/read/header.hpp"

#include <algorithm>

#include "common/src/utf8.hpp"
#include "vtk/src/legacy/read/tokens.hpp"

namespace skelda::parser {

ParseResult<Header> header(Input in) {
  in = blanks(in);
  if (in.empty()) return Incomplete{};
  const auto hash = std::find(in.begin(), in.end(), std::uint8_t{'#'});
  if (hash == in.end()) return fail(ParseErrorKind::NotFound, in);
  in = in.subspan(static_cast<std::size_t>(hash - in.begin()) + 1);

  for (const std::string_view word : {"vtk", "DataFile", "Version"}) in = TRY_PARSE(keyword(blanks(in), word)).rest;
  Header h;
  auto major = TRY_PARSE(integer<std::uint8_t>(blanks(in)));
  in = TRY_PARSE(keyword(blanks(major.rest), ".")).rest;
  auto minor = TRY_PARSE(integer<std::uint8_t>(blanks(in)));
  in = TRY_PARSE(line_ending(blanks(minor.rest))).rest;
  h.version = Version{major.value, minor.value};

  in = blanks(in);
  if (in.empty()) return Incomplete{};
  const auto lf = std::find(in.begin(), in.end(), std::uint8_t{'\n'});
  if (lf == in.end()) return fail(ParseErrorKind::NotFound, in);
  std::size_t title_len = static_cast<std::size_t>(lf - in.begin());
  // Taken before a CR is dropped, so the skip covers the whole line: for "abc" CR LF, line_len is
  // 5 and title_len becomes 3.
  const std::size_t line_len = title_len + 1;
  if (title_len > 0 && in[title_len - 1] == '\r') --title_len;
  if (!common::is_utf8(as_text(in.first(title_len)))) return fail(ParseErrorKind::Conversion, in);
  h.title = std::string(as_text(in.first(title_len)));
  in = in.subspan(line_len);

  auto type = TRY_PARSE(file_type(blanks(in)));
  h.file_type = type.value;
  return done(blanks(type.rest), std::move(h));
}

}  // namespace skelda::parser
