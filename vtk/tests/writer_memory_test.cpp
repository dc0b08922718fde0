// The memory of the writers, counted by the allocations they make (testsupport::LiveBytes): a
// writer given a model holds, at its largest, about the file it writes, beyond what it frees of
// the model. Neither makes the cells in the other layout whole, nor other copies of the values.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/src/parallel.hpp"
#include "testsupport/src/allocation_hook.hpp"
#include "vtk/src/legacy/write/writer.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/write/from_model.hpp"

namespace skelda {
namespace {

constexpr std::uint32_t kCells = 200'000;
constexpr std::uint32_t kPoints = kCells / 4;

// Point and cell data of one array each.
Attributes attributes() {
  Attributes data;
  data.point.push_back(model::DataArray{"temperature", element_kind::Scalars{1, std::nullopt},
                                        DataBuffer(Values<float>(kPoints, 0.5f))});
  data.cell.push_back(model::DataArray{"material", element_kind::Scalars{1, std::nullopt},
                                       DataBuffer(Values<std::int32_t>(kCells, 3))});
  return data;
}

Values<double> points() {
  Values<double> xyz(3 * kPoints);
  for (std::size_t i = 0; i < xyz.size(); ++i) xyz[i] = 0.25 * double(i);
  return xyz;
}

// The cells as legacy lists hold them: a count, then that many point indices.
LegacyCellVertices cells_of(const std::vector<std::uint32_t>& counts) {
  LegacyCellVertices cells{static_cast<std::uint32_t>(counts.size()), {}};
  for (std::uint32_t c = 0; c < counts.size(); ++c) {
    cells.vertices.push_back(counts[c]);
    for (std::uint32_t k = 0; k < counts[c]; ++k) cells.vertices.push_back((c + k) % kPoints);
  }
  return cells;
}

Vtk model_of(model::DataSet data) {
  return Vtk{Version::make(0, 1), "memory", ByteOrder::BigEndian, std::move(data), std::nullopt};
}

// A block of tetrahedra.
Vtk tetrahedra() {
  UnstructuredGridPiece piece;
  piece.points = DataBuffer(points());
  piece.cells = model::Cells{cells_of(std::vector<std::uint32_t>(kCells, 4)),
                             std::vector<model::CellType>(kCells, model::CellType::Tetra)};
  piece.data = attributes();
  return model_of(model::DataSet::from_piece(std::move(piece)));
}

// Polygons of 3 to 6 vertices.
Vtk polygons() {
  std::vector<std::uint32_t> counts(kCells);
  for (std::uint32_t c = 0; c < kCells; ++c) counts[c] = 3 + c % 4;
  PolyDataPiece piece;
  piece.points = DataBuffer(points());
  piece.polys = CellVertices(cells_of(counts));
  piece.data = attributes();
  return model_of(model::DataSet::from_piece(std::move(piece)));
}

struct Peak {
  std::int64_t bytes;
  std::size_t file;
};

Peak xml_peak(Vtk vtk) {
  const testsupport::LiveBytes live;
  auto file = xml::write_xml_bytes(std::move(vtk));
  EXPECT_TRUE(file.ok());
  return {live.peak(), file ? file->size() : 0};
}

Peak legacy_peak(Vtk vtk) {
  std::vector<std::uint8_t> file;
  const testsupport::LiveBytes live;
  EXPECT_TRUE(writer::write_legacy(file, std::move(vtk)).ok());
  return {live.peak(), file.size()};
}

// The most each writer holds at once over the bytes of its file: the file, and for polygons
// of several sizes their XML end offsets (a ninth of the file here). Making the connectivity
// of tetrahedra in the XML layout whole would hold a third of a file more.
TEST(WriterMemory, AtMostTheFileBeyondTheModel) {
  // One thread: each holds a slice of values while it encodes them.
  common::set_parallel_threads(1);
  struct Case {
    const char* what;
    Peak peak;
    double at_most;
  };
  const Case cases[] = {
      {"XML tetrahedra", xml_peak(tetrahedra()), 1.05},
      {"XML polygons", xml_peak(polygons()), 1.2},
      {"legacy tetrahedra", legacy_peak(tetrahedra()), 1.05},
      {"legacy polygons", legacy_peak(polygons()), 1.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.peak.file, std::size_t{1} << 20);
    EXPECT_LE(double(c.peak.bytes), c.at_most * double(c.peak.file)) << c.peak.bytes << " bytes for " << c.peak.file;
  }
  common::set_parallel_threads(0);
}

}  // namespace
}  // namespace skelda
