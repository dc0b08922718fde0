// Loading pieces kept in other files: path resolution, the first piece of a file, every piece
// of every file, the refusal of files that name themselves or chains that go too deep, and the
// bound of one load in all.

#include <gtest/gtest.h>

#include <fstream>

#include "common/src/debug.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/load/piece_loading.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/save/export.hpp"

namespace skelda {
namespace {

namespace fs = std::filesystem;

TEST(PieceLoading, ResolvePiecePath) {
  struct Case {
    const char* piece;
    std::optional<std::string> base;
    std::string want;
  };
  const Case cases[] = {
      {"a.vtu", std::string("dir/sub/x.pvtu"), "dir/sub/a.vtu"},
      {"a.vtu", std::string("/abs/x.pvtu"), "/abs/a.vtu"},
      {"p/a.vtu", std::string("dir/x.pvtu"), "dir/p/a.vtu"},
      {"a.vtu", std::nullopt, "a.vtu"},
      {"a.vtu", std::string("x.pvtu"), "a.vtu"},
      {"/root/a.vtu", std::string("dir/x.pvtu"), "/root/a.vtu"},
      {"\\share\\a.vtu", std::string("dir/x.pvtu"), "\\share\\a.vtu"},
      {"C:\\data\\a.vtu", std::string("dir/x.pvtu"), "C:\\data\\a.vtu"},
      {"C:/data/a.vtu", std::string("dir/x.pvtu"), "C:/data/a.vtu"},
      {"C:a.vtu", std::string("dir/x.pvtu"), "dir/C:a.vtu"},
      {"../a.vtu", std::string("dir/x.pvtu"), "dir/../a.vtu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    EXPECT_EQ(resolve_piece_path(c.piece, c.base), c.want);
  }
}

// A serial unstructured grid with one piece of `n` points per entry, no cells.
std::string grid_doc(std::initializer_list<int> points_per_piece) {
  std::string pieces;
  for (int n : points_per_piece) {
    std::string values;
    for (int i = 0; i < 3 * n; ++i) values += std::to_string(i) + " ";
    pieces += "<Piece NumberOfPoints=\"" + std::to_string(n) +
              "\"><Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">" + values +
              "</DataArray></Points></Piece>";
  }
  return "<VTKFile type=\"UnstructuredGrid\"><UnstructuredGrid>" + pieces + "</UnstructuredGrid></VTKFile>";
}

using testsupport::parallel_grid_doc;

const char* const kImage =
    "<VTKFile type=\"ImageData\"><ImageData WholeExtent=\"0 1 0 0 0 0\" Origin=\"0 0 0\" Spacing=\"1 1 1\"><Piece/>"
    "</ImageData></VTKFile>";

class PieceFiles : public ::testing::Test {
 protected:
  std::string put(const std::string& name, const std::string& text) {
    const fs::path p = dir_.path() / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

  Vtk import(const std::string& name) {
    auto v = import_file(path(name));
    EXPECT_TRUE(v.ok()) << v.error().to_string();
    return std::move(v).value();
  }

  testsupport::TempDir dir_;
};

using GridPiece = model::Piece<UnstructuredGridPiece>;

std::string outcome(common::Result<UnstructuredGridPiece, ModelError> r) {
  return r ? "points " + std::to_string(r->num_points()) : r.error().to_string();
}

TEST_F(PieceFiles, LoadPieceData) {
  put("sub/a.vtu", grid_doc({2, 5, 7}));
  put("image.vti", kImage);
  const std::optional<std::string> base = path("x.pvtu");
  struct Case {
    const char* source;
    std::optional<std::string> base;
    std::string want;
  };
  const Case cases[] = {
      {"sub/a.vtu", base, "points 2"},  // the first of three pieces
      {"a.vtu", path("sub/y.pvtu"), "points 2"},
      {"image.vti", base, "Piece type doesn't match data set type"},
      {"sub/a.txt", base, R"(Skelda error: UnknownFileExtension(Some("txt")))"},
      {"missing.vtu", base, R"(Skelda error: XML(IO(Os { code: 2, kind: NotFound, message: "No such file or directory" })))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const GridPiece piece = model::piece::Source{c.source, std::nullopt};
    EXPECT_EQ(outcome(load_piece_data(piece, c.base)), c.want);
    EXPECT_EQ(piece, GridPiece(model::piece::Source{c.source, std::nullopt}));  // the borrowing form keeps it
    EXPECT_EQ(outcome(load_piece_data(GridPiece(piece), c.base)), c.want);
  }
  // A rooted source path is read whatever the base.
  EXPECT_EQ(outcome(load_piece_data(GridPiece(model::piece::Source{path("sub/a.vtu"), std::nullopt}), std::string("elsewhere/x"))),
            "points 2");
  // Loaded and inline pieces need no file.
  const Vtk loaded = import("sub/a.vtu");
  EXPECT_EQ(outcome(load_piece_data(GridPiece(model::piece::Loaded{common::Box<model::DataSet>(loaded.data)}), std::nullopt)),
            "points 2");
  UnstructuredGridPiece record;
  record.points = DataBuffer(std::vector<float>(10));
  EXPECT_EQ(outcome(load_piece_data(GridPiece(record), std::nullopt)), "points 3");
  EXPECT_EQ(outcome(from_data_set<UnstructuredGridPiece>(model::Field{})), "Piece type doesn't match data set type");
  EXPECT_EQ(outcome(from_data_set<UnstructuredGridPiece>(model::data_set::UnstructuredGrid{})), "Missing piece data");
}

TEST_F(PieceFiles, LoadAllPieces) {
  put("a.vtu", grid_doc({2, 5, 7}));
  put("p/b.vtu", grid_doc({1}));
  put("image.vti", kImage);
  put("p/inner.pvtu", parallel_grid_doc({"b.vtu", "b.vtu"}));
  put("x.pvtu", parallel_grid_doc({"a.vtu", "p/inner.pvtu"}));
  Vtk v = import("x.pvtu");
  ASSERT_TRUE(std::get<model::data_set::UnstructuredGrid>(v.data).meta);
  const auto loaded = load_all_pieces(v);
  ASSERT_TRUE(loaded.ok()) << loaded.error().to_string();
  const auto& set = std::get<model::data_set::UnstructuredGrid>(v.data);
  EXPECT_EQ(set.meta, std::nullopt);
  std::vector<std::uint64_t> points;
  for (const auto& p : set.pieces) points.push_back(std::get<model::piece::Inline<UnstructuredGridPiece>>(p).data->num_points());
  // Every piece of a.vtu, both pieces the inner file names.
  EXPECT_EQ(points, (std::vector<std::uint64_t>{2, 5, 7, 1, 1}));
  EXPECT_EQ(v.file_path, path("x.pvtu"));

  Vtk inline_only = import("a.vtu");
  ASSERT_TRUE(load_all_pieces(inline_only).ok());
  EXPECT_EQ(inline_only, import("a.vtu"));

  put("broken.pvtu", parallel_grid_doc({"a.vtu", "missing.vtu", "a.vtu"}));
  Vtk broken = import("broken.pvtu");
  auto failed = load_all_pieces(broken);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().to_string().rfind("Skelda error: XML(IO(", 0), 0u);
  // The pieces before the failing one are loaded; it and those after it are not.
  const auto& pieces = std::get<model::data_set::UnstructuredGrid>(broken.data).pieces;
  EXPECT_TRUE(std::holds_alternative<model::piece::Loaded>(pieces[0]));
  EXPECT_TRUE(std::holds_alternative<model::piece::Source>(pieces[1]));
  EXPECT_TRUE(std::holds_alternative<model::piece::Source>(pieces[2]));
}

// A piece file that cannot be used fails the load, with the reason, instead of being left out.
TEST_F(PieceFiles, PieceFilesThatCannotBeUsed) {
  put("a.vtu", grid_doc({2}));
  put("image.vti", kImage);
  put("bad.vtu", "<VTKFile type=\"UnstructuredGrid\"><UnstructuredGrid><Piece NumberOfPoints=\"1\"/></UnstructuredGrid>");
  put("self.pvtu", parallel_grid_doc({"self.pvtu"}));
  struct Case {
    std::vector<std::string> sources;
    std::string want;
  };
  const Case cases[] = {
      {{"a.vtu", "image.vti"}, "Piece type doesn't match data set type"},
      {{"a.vtu", "missing.vtu"},
       R"(Skelda error: XML(IO(Os { code: 2, kind: NotFound, message: "No such file or directory" })))"},
      {{"bad.vtu"}, "Skelda error: XML(Deserialization(unexpected end of input: element `<VTKFile>` opened at byte 0 "
                    "is not closed))"},
      {{"a.vtu", "self.pvtu"}, "Failed to load piece data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    put("mixed.pvtu", parallel_grid_doc(c.sources));
    Vtk v = import("mixed.pvtu");
    const auto r = load_all_pieces(v);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().to_string(), c.want);
  }
}

// A file that names itself, directly or through others, or a chain of more than 32 files, is
// refused instead of being read without end.
TEST_F(PieceFiles, CyclesAndDepth) {
  put("self.pvtu", parallel_grid_doc({"self.pvtu"}));
  put("respelled.pvtu", parallel_grid_doc({"./d/../respelled.pvtu"}));
  fs::create_directories(dir_.path() / "d");
  put("a.pvtu", parallel_grid_doc({"b.pvtu"}));
  put("b.pvtu", parallel_grid_doc({"c/c.pvtu"}));
  put("c/c.pvtu", parallel_grid_doc({"../a.pvtu"}));
  put("leaf.vtu", grid_doc({4}));
  // chain_k.pvtu names chain_{k+1}.pvtu; the last names the leaf.
  const auto chain = [&](int files) {
    for (int k = 0; k < files; ++k) {
      const std::string next = k + 1 == files ? "leaf.vtu" : "chain" + std::to_string(files) + "_" + std::to_string(k + 1) + ".pvtu";
      put("chain" + std::to_string(files) + "_" + std::to_string(k) + ".pvtu", parallel_grid_doc({next}));
    }
    return "chain" + std::to_string(files) + "_0.pvtu";
  };
  struct Case {
    std::string file;
    std::string want;
  };
  const Case cases[] = {
      {"self.pvtu", "Failed to load piece data"},
      {"respelled.pvtu", "Failed to load piece data"},
      {"a.pvtu", "Failed to load piece data"},
      {chain(31), "points 4"},  // 31 parallel files and the leaf: 32 files
      {chain(32), "Failed to load piece data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Vtk v = import(c.file);
    const auto& first = std::get<model::data_set::UnstructuredGrid>(v.data).pieces.at(0);
    EXPECT_EQ(outcome(load_piece_data(first, v.file_path)), c.want);
    Vtk all = v;
    const auto r = load_all_pieces(all);
    EXPECT_EQ(r ? "points " + std::to_string(std::get<model::piece::Inline<UnstructuredGridPiece>>(
                                                   std::get<model::data_set::UnstructuredGrid>(all.data).pieces.at(0))
                                                   .data->num_points())
                : r.error().to_string(),
              c.want);
  }
}

// Files that name their siblings many times over are refused once the load has opened the
// most files it may, instead of opening them without end.
TEST_F(PieceFiles, FilesOpenedInAllAreBounded) {
  put("leaf.vtu", grid_doc({4}));
  // fan_k.pvtu names fan_{k+1}.pvtu eight times: 8^6 files to open in all.
  for (int k = 0; k < 6; ++k) {
    const std::string next = k == 5 ? "leaf.vtu" : "fan_" + std::to_string(k + 1) + ".pvtu";
    put("fan_" + std::to_string(k) + ".pvtu", parallel_grid_doc(std::vector<std::string>(8, next)));
  }
  put("small_fan.pvtu", parallel_grid_doc(std::vector<std::string>(8, "fan_4.pvtu")));  // 8 + 64 + 512 files
  Vtk small = import("small_fan.pvtu");
  EXPECT_TRUE(load_all_pieces(small));
  Vtk all = import("fan_0.pvtu");
  const auto r = load_all_pieces(all);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().to_string(), "Failed to load piece data");
}

// The pieces of one model loaded through one chain share its bound: 529 pieces that each open
// a chain of 31 files need 16,399 files, more than one load may open; each loaded on its own,
// every one of them loads.
TEST_F(PieceFiles, OneChainBoundsEveryPieceOfALoad) {
  put("leaf.vtu", grid_doc({4}));
  for (int k = 0; k < 30; ++k) {
    const std::string next = k == 29 ? "leaf.vtu" : "deep_" + std::to_string(k + 1) + ".pvtu";
    put("deep_" + std::to_string(k) + ".pvtu", parallel_grid_doc({next}));
  }
  put("many.pvtu", parallel_grid_doc(std::vector<std::string>(529, "deep_0.pvtu")));
  const Vtk v = import("many.pvtu");
  const auto& pieces = std::get<model::data_set::UnstructuredGrid>(v.data).pieces;
  LoadChain chain(v.file_path);
  for (std::size_t i = 0; i < 528; ++i) ASSERT_EQ(outcome(load_piece_data(pieces[i], chain)), "points 4") << i;
  EXPECT_FALSE(chain.limit_reached());
  EXPECT_EQ(outcome(load_piece_data(pieces[528], chain)), "Failed to load piece data");
  EXPECT_TRUE(chain.limit_reached());
  EXPECT_EQ(outcome(load_piece_data(pieces[528], v.file_path)), "points 4");
  // The XML writer loads the pieces it writes in one load too.
  const auto written = export_file(v, path("many.vtu"));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().to_string(), "XML error: Model processing error: FailedToLoadPieceData");
  EXPECT_FALSE(fs::exists(path("many.vtu")));
  // A cycle or a chain too deep is refused without reaching the limit.
  put("self.pvtu", parallel_grid_doc({"self.pvtu"}));
  const Vtk self = import("self.pvtu");
  LoadChain cycle(self.file_path);
  EXPECT_EQ(outcome(load_piece_data(GridPiece(model::piece::Source{"self.pvtu", std::nullopt}), cycle)),
            "Failed to load piece data");
  EXPECT_FALSE(cycle.limit_reached());
}

TEST(PieceCounts, Records) {
  PolyDataPiece p;
  p.points = DataBuffer(std::vector<double>(10));
  p.polys = CellVertices(XmlCellVertices{{}, {1, 2, 3, 4, 5}});
  p.verts = CellVertices(LegacyCellVertices{2, {1, 0, 1, 1}});
  EXPECT_EQ(p.num_points(), 3u);
  EXPECT_EQ(p.num_polys(), 5u);
  EXPECT_EQ(p.num_verts(), 2u);
  EXPECT_EQ(p.num_lines(), 0u);
  EXPECT_EQ(p.num_strips(), 0u);
  EXPECT_EQ(p.num_cells(), 7u);
  EXPECT_EQ((StructuredGridPiece{{}, DataBuffer(std::vector<float>(7)), {}}).num_points(), 2u);
}

}  // namespace
}  // namespace skelda
