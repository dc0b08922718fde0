// The bytes the writers make, pinned: every corpus file the readers take, written back as a
// legacy file and as XML, and generated models of every value type in both byte orders, large
// enough to take every path of the encoders. The digests of the bytes are kept in
// testdata/golden/writers.txt, one line per case (testsupport/src/golden.hpp).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "testsupport/src/golden.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/legacy/write/writer.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/save/export.hpp"
#include "vtk/src/xml/write/from_model.hpp"
#include "vtk/src/xml/write/records.hpp"

namespace skelda {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using testsupport::digest;
using testsupport::mix;

// A case's line: the digest of its bytes, or its error.
template <class R>
std::string outcome(const R& result, const Bytes& bytes) {
  if (!result) return "error " + result.error().to_string();
  return digest(bytes);
}

std::string legacy_outcome(Vtk vtk) {
  Bytes out;
  auto r = writer::write_legacy(out, std::move(vtk));
  if (!r) return "error " + VtkError::from_write(std::move(r).error()).to_string();
  return digest(out);
}

std::string xml_outcome(Vtk vtk) {
  auto r = xml::write_xml_bytes(std::move(vtk));
  if (!r) return "error " + r.error().to_string();
  return digest(*r);
}

std::string compressed_outcome(Vtk vtk, xml::Compressor compressor) {
  auto file = xml::from_vtk(std::move(vtk), compressor, 6);
  if (!file) return "error " + VtkError(file.error()).to_string();
  Bytes out;
  if (auto r = xml::serialize(*file, out); !r) return "error " + r.error().message;
  return digest(out);
}

// The file `export_file` writes for `ext`.
std::string export_outcome(Vtk vtk, const std::string& ext) {
  testsupport::TempDir dir;
  const fs::path path = dir.path() / ("out." + ext);
  auto r = export_file(std::move(vtk), path);
  if (!r) return "error " + r.error().to_string();
  return digest(testsupport::read_bytes(path));
}

// ---- generated models -----------------------------------------------------------------------

// `n` values of T from the bits of a mix of the seed and the index.
template <class T>
std::vector<T> values(std::size_t n, std::uint64_t seed) {
  std::vector<T> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t bits = mix(seed * 1000003u + i);
    if constexpr (std::is_same_v<T, Bit>) {
      out[i] = Bit{static_cast<std::uint8_t>(bits & 1)};
    } else if constexpr (std::is_floating_point_v<T>) {
      out[i] = static_cast<T>(static_cast<double>(bits >> 11) * 0x1p-40 - 4096.0);
    } else {
      out[i] = static_cast<T>(bits);
    }
  }
  return out;
}

// One array of every value type, a vector array and a field of two arrays of other lengths.
std::vector<model::Attribute> arrays_of_every_type(std::size_t n, std::uint64_t seed) {
  std::vector<model::Attribute> out;
  std::size_t k = 0;
  const auto add = [&](auto tag) {
    using T = typename decltype(tag)::type;
    std::vector<T> v = values<T>(n, seed + k);
    out.push_back(model::DataArray{fmt::format("a{}", k), element_kind::Scalars{1, std::nullopt}, DataBuffer(std::move(v))});
    ++k;
  };
  for (std::size_t t = 0; t < model::kNumScalarTypes; ++t) {
    model::visit_scalar_type(static_cast<model::ScalarType>(t), add);
  }
  out.push_back(model::DataArray{"v", element_kind::Vectors{}, DataBuffer(values<float>(3 * n, seed + 99))});
  out.push_back(model::Field{"f", {FieldArray{"g", 1, DataBuffer(values<std::int16_t>(n + 1, seed + 98))},
                                   FieldArray{"h", 2, DataBuffer(values<double>(2 * n + 2, seed + 97))}}});
  return out;
}

// An unstructured grid of tetrahedra over a jittered lattice, cells in the given layout.
Vtk generated_grid(std::size_t points, ByteOrder order, bool xml_cells) {
  UnstructuredGridPiece p;
  p.points = DataBuffer(values<double>(3 * points, 1));
  const std::size_t cells = points - 3;
  common::LargeVector<std::uint64_t> conn, offsets;
  LegacyCellVertices legacy{static_cast<std::uint32_t>(cells), {}};
  for (std::size_t c = 0; c < cells; ++c) {
    legacy.vertices.push_back(4);
    for (std::size_t v = 0; v < 4; ++v) {
      conn.push_back(c + v);
      legacy.vertices.push_back(static_cast<std::uint32_t>(c + v));
    }
    offsets.push_back(conn.size());
  }
  p.cells.cell_verts = xml_cells ? CellVertices(XmlCellVertices{conn, offsets}) : CellVertices(legacy);
  p.cells.types.assign(cells, model::CellType::Tetra);
  p.data.point = arrays_of_every_type(points, 10);
  p.data.cell.push_back(model::DataArray{"material", element_kind::Scalars{1, std::nullopt},
                                         DataBuffer(values<std::int32_t>(cells, 3))});
  // Field arrays of the cells, which only legacy files keep.
  p.data.cell.push_back(model::Field{"fd", {FieldArray{"m", 3, DataBuffer(values<float>(3 * cells, 4))}}});
  return Vtk{Version::make(4, 2), "generated grid", order, model::DataSet::from_piece(std::move(p)), std::nullopt};
}

// A surface of triangles and a few lines and vertices, points as F32, with normals.
Vtk generated_surface(std::size_t points, ByteOrder order, bool xml_cells) {
  PolyDataPiece p;
  p.points = DataBuffer(values<float>(3 * points, 5));
  LegacyCellVertices tris{0, {}}, lines{0, {}}, verts{0, {}};
  XmlCellVertices xtris;
  for (std::uint32_t c = 0; c + 2 < points; ++c) {
    tris.vertices.insert(tris.vertices.end(), {3, c, c + 1, c + 2});
    xtris.connectivity.insert(xtris.connectivity.end(), {c, c + 1u, c + 2u});
    xtris.offsets.push_back(xtris.connectivity.size());
    ++tris.num_cells;
  }
  lines = LegacyCellVertices{2, {2, 0, 1, 3, 1, 2, 3}};
  verts = LegacyCellVertices{1, {1, 0}};
  p.polys = xml_cells ? CellVertices(std::move(xtris)) : CellVertices(std::move(tris));
  p.lines = CellVertices(lines);
  p.verts = CellVertices(verts);
  p.data.point.push_back(model::DataArray{"N", element_kind::Normals{}, DataBuffer(values<float>(3 * points, 6))});
  p.data.point.push_back(model::DataArray{"uv", element_kind::TCoords{2}, DataBuffer(values<double>(2 * points, 7))});
  p.data.point.push_back(model::DataArray{"Cd", element_kind::ColorScalars{3}, DataBuffer(values<float>(3 * points, 8))});
  return Vtk{Version::make(4, 2), "generated surface", order, model::DataSet::from_piece(std::move(p)), std::nullopt};
}

// ---- the cases ----------------------------------------------------------------------------

std::string xml_extension(const model::DataSet& d) {
  constexpr const char* kExtensions[] = {"vti", "vts", "vtr", "vtu", "vtp", "vti"};
  return kExtensions[d.index()];
}

std::map<std::string, std::string> outcomes() {
  std::map<std::string, std::string> out;
  for (const fs::path& path : testsupport::corpus_files(testsupport::kReadableCorpus)) {
    const std::string name = path.filename().string();
    auto vtk = import_file(path);
    if (!vtk) continue;
    const std::string ext = xml_extension(vtk->data);
    out["corpus " + name + " vtk"] = export_outcome(*vtk, "vtk");
    out["corpus " + name + " " + ext] = export_outcome(*vtk, ext);
  }
  for (const ByteOrder order : {ByteOrder::BigEndian, ByteOrder::LittleEndian}) {
    const std::string o = order == ByteOrder::BigEndian ? "be" : "le";
    for (const bool xml_cells : {false, true}) {
      const std::string layout = xml_cells ? "xml-cells" : "legacy-cells";
      // Point counts of every remainder of three, the larger ones past the wide loops.
      for (const std::size_t n : {std::size_t{5}, std::size_t{40}, std::size_t{3001}, std::size_t{3002}, std::size_t{3003}}) {
        const std::string size = std::to_string(n);
        const Vtk grid = generated_grid(n, order, xml_cells);
        const Vtk surface = generated_surface(n, order, xml_cells);
        out["grid " + o + " " + layout + " " + size + " legacy"] = legacy_outcome(grid);
        out["grid " + o + " " + layout + " " + size + " xml"] = xml_outcome(grid);
        out["surface " + o + " " + layout + " " + size + " legacy"] = legacy_outcome(surface);
        out["surface " + o + " " + layout + " " + size + " xml"] = xml_outcome(surface);
        if (n == 3001) {
          out["grid " + o + " " + layout + " " + size + " zlib"] = compressed_outcome(grid, xml::Compressor::ZLib);
          out["grid " + o + " " + layout + " " + size + " lz4"] = compressed_outcome(grid, xml::Compressor::LZ4);
        }
      }
    }
  }
  return out;
}

TEST(WriterGolden, BytesAsBefore) { testsupport::expect_golden("writers.txt", outcomes()); }

}  // namespace
}  // namespace skelda
