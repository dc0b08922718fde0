#pragma once
// The three header lines of a legacy file: version, title and file type.

#include <string>

#include "vtk/src/legacy/read/parse_result.hpp"
#include "vtk/src/model/types.hpp"

namespace skelda::parser {

struct Header {
  Version version;
  std::string title;
  LegacyFileType file_type = LegacyFileType::ASCII;
};

// Skips any bytes before the first "#", then reads "# vtk DataFile Version M.m" (the words
// in any case, blanks between them optional), the title line (after its leading blanks, up
// to the line end, CR LF or LF) and the file-type word with the blanks around it. The line
// end after the file type is left unread.
ParseResult<Header> header(Input in);

}  // namespace skelda::parser
