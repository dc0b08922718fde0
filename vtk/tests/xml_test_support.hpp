#pragma once
// Helpers of the XML reader tests: reading a document given as text, and documents built
// around a fragment.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml::testing {

inline common::Result<VTKFile, DeError> read(std::string_view doc) {
  // An exact-size copy, so that the sanitizer sees a read past the end.
  const std::vector<std::uint8_t> bytes(doc.begin(), doc.end());
  auto copied = read_vtk_file(bytes);
  // A read whose contents are views of the document gives the same record or error.
  const auto borrowed = read_vtk_file(bytes, ReadContents::Borrowed);
  EXPECT_EQ(borrowed.ok(), copied.ok());
  if (copied.ok() && borrowed.ok()) {
    // By their debug forms, where a NaN range equals itself.
    EXPECT_EQ(common::debug_string(*borrowed), common::debug_string(*copied));
  } else if (!copied.ok() && !borrowed.ok()) {
    EXPECT_EQ(borrowed.error().message, copied.error().message);
  }
  return copied;
}

// The message of the read's error; "ok" when it succeeds.
inline std::string outcome(std::string_view doc) {
  auto r = read(doc);
  return r.ok() ? std::string("ok") : r.error().message;
}

// `fragment` as the content of a serial data set of the given kind.
inline std::string in_data_set(std::string_view fragment, std::string_view kind = "UnstructuredGrid") {
  return "<VTKFile><" + std::string(kind) + ">" + std::string(fragment) + "</" + std::string(kind) + "></VTKFile>";
}

// `fragment` as the content of one piece of an unstructured grid.
inline std::string in_piece(std::string_view fragment) {
  return in_data_set("<Piece>" + std::string(fragment) + "</Piece>");
}

// `fragment` as the content of the point data of one piece.
inline std::string in_point_data(std::string_view fragment) {
  return in_piece("<PointData>" + std::string(fragment) + "</PointData>");
}

// The first (only) piece of a serial unstructured grid or poly data.
inline const Piece& first_piece(const VTKFile& f) {
  if (const auto* u = std::get_if<data_set::UnstructuredGrid>(&f.data_set)) return u->record.pieces.at(0);
  return std::get<data_set::PolyData>(f.data_set).record.pieces.at(0);
}

// A case of a table: a document and what reading it gives ("ok" or the error message).
struct Case {
  std::string doc;
  std::string want;
};

inline void expect_outcomes(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc.size() <= 300 ? c.doc : c.doc.substr(0, 300) + "...");
    EXPECT_EQ(outcome(c.doc), c.want);
  }
}

}  // namespace skelda::xml::testing
