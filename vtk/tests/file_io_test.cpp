// Reading and writing VTK files on disk, the format chosen by the extension alone.

#include <gtest/gtest.h>

#include <fstream>

#include "common/src/debug.hpp"
#include "testsupport/src/support.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/save/export.hpp"

namespace skelda {
namespace {

namespace fs = std::filesystem;

// The match is exact: extensions are given without a dot, in lower case and untrimmed, so VTU,
// .vtu and a trailing space give no type. A leading p selects Parallel. vtk gives no type either,
// as a legacy file can hold different kinds of data set.
TEST(FileType, FromExtension) {
  using enum StorageFormat;
  using K = DataSetKind;
  const std::pair<const char*, std::optional<FileType>> cases[] = {
      {"vti", FileType{Serial, K::ImageData}},         {"vtp", FileType{Serial, K::PolyData}},
      {"vtr", FileType{Serial, K::RectilinearGrid}},   {"vts", FileType{Serial, K::StructuredGrid}},
      {"vtu", FileType{Serial, K::UnstructuredGrid}},  {"pvti", FileType{Parallel, K::ImageData}},
      {"pvtp", FileType{Parallel, K::PolyData}},       {"pvtr", FileType{Parallel, K::RectilinearGrid}},
      {"pvts", FileType{Parallel, K::StructuredGrid}}, {"pvtu", FileType{Parallel, K::UnstructuredGrid}},
      {"vtk", std::nullopt},                           {"VTU", std::nullopt},
      {"Vtu", std::nullopt},                           {"", std::nullopt},
      {".vtu", std::nullopt},                          {"vtu ", std::nullopt},
  };
  for (const auto& [ext, want] : cases) {
    SCOPED_TRACE(ext);
    EXPECT_EQ(FileType::from_extension(ext), want);
  }
  EXPECT_EQ(FileType::of(xml::DataSetType::PPolyData), (FileType{Parallel, K::PolyData}));
  EXPECT_EQ(FileType::of(xml::DataSetType::StructuredGrid), (FileType{Serial, K::StructuredGrid}));
  EXPECT_EQ(common::debug_string(FileType{Parallel, K::ImageData}), "FileType { storage: Parallel, data: ImageData }");
}

// A leading dot starts a hidden name, not an extension, and a dot in a directory name does not
// count. The empty extension after a final dot stays distinct from no extension, and import_file
// reports the two differently. The byte 0xff is not valid UTF-8 and gives none.
TEST(FileType, PathExtension) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"a.vtk", "vtk"}, {"dir/a.b.vtu", "vtu"}, {"a.", ""},           {"a", std::nullopt},
      {".vtk", std::nullopt}, {"d.x/a", std::nullopt}, {"a.VTK", "VTK"}, {"a.\xff", std::nullopt},
  };
  for (const auto& [path, want] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(path_extension(path), want);
  }
}

class Files : public ::testing::Test {
 protected:
  std::string put(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before put returns the path.
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testsupport::TempDir dir_;
};

std::string outcome(const common::Result<Vtk, VtkError>& r) { return r ? "ok" : r.error().to_string(); }

// The grid has one point and leaves out the version, byte order and cell count, which the writer
// fills in; Export checks the resulting start tags.
const char* const kGrid =
    "<VTKFile type=\"UnstructuredGrid\"><UnstructuredGrid><Piece NumberOfPoints=\"1\"><Points><DataArray "
    "type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">1 2 3</DataArray></Points></Piece></UnstructuredGrid>"
    "</VTKFile>";
const char* const kLegacy = "# vtk DataFile Version 4.2\nt\nASCII\nDATASET POLYDATA\nPOINTS 1 float\n0 0 1\n";

TEST_F(Files, Import) {
  put("grid.vtu", kGrid);
  put("grid.pvtu", kGrid);
  put("poly.vtu", "<VTKFile type=\"PolyData\"><PolyData><Piece/></PolyData></VTKFile>");
  put("empty.vtu", "");
  put("end.vtu", "</VTKFile>");
  put("legacy.vtk", std::string(kLegacy) + "trailing bytes \x01\x02");
  put("upper.VTK", kLegacy);
  put("noext", kLegacy);
  put("dot.", kLegacy);
  struct Case {
    std::string path;
    std::string want;
  };
  // The extension is judged first: .vtk is not created here, yet the result is Missing file
  // extension. The contents must then agree with it, so the same XML passes as grid.vtu and fails
  // as grid.pvtu. A missing file reads differently by route: VtkError prints the IoError in
  // display form, XmlError in debug form.
  const Case cases[] = {
      {path("grid.vtu"), "ok"},
      {path("legacy.vtk"), "ok"},
      {path("grid.pvtu"), "XML error: The extension of the VTK file doesn't match the type specified in the VTKFile tag"},
      {path("poly.vtu"), "XML error: The extension of the VTK file doesn't match the type specified in the VTKFile tag"},
      {path("upper.VTK"), "Unknown file extension: \"VTK\""},
      {path("noext"), "Missing file extension"},
      {path("dot."), "Unknown file extension: \"\""},
      {path(".vtk"), "Missing file extension"},
      {path("missing.vtk"), "IO error: No such file or directory (os error 2)"},
      {path("missing.vtu"),
       R"(XML error: I/O error: Os { code: 2, kind: NotFound, message: "No such file or directory" })"},
      {path("empty.vtu"), "XML error: Deserialization error: Expecting Start event"},
      {path("end.vtu"), "XML error: Deserialization error: end tag `</VTKFile>` closes no open element at byte 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(outcome(import_file(c.path)), c.want);
  }
  // The XML route records where the model came from, while the legacy route leaves file_path
  // unset.
  EXPECT_EQ(import_file(path("grid.vtu"))->file_path, path("grid.vtu"));
  EXPECT_EQ(import_file(path("legacy.vtk"))->file_path, std::nullopt);
}

TEST_F(Files, Export) {
  const Vtk grid = import_file(put("grid.vtu", kGrid)).value();
  const Vtk legacy = import_file(put("legacy.vtk", kLegacy)).value();
  struct Case {
    const Vtk& model;
    std::string name;
    std::string want;
  };
  // A model may change format if its kind of data set fits: legacy holds poly data and can go to
  // .vtp but not to .vtu. An empty want means that some error is expected without fixing its text.
  const Case cases[] = {
      {grid, "out.vtu", "ok"},
      {grid, "out.vtk", "ok"},
      {legacy, "legacy.vtp", "ok"},
      {legacy, "legacy.vtu", "XML error: The extension of the VTK file doesn't match the type specified in the VTKFile tag"},
      {grid, "out.pvtu", "XML error: The extension of the VTK file doesn't match the type specified in the VTKFile tag"},
      {grid, "out.VTK", "Unknown file extension: \"VTK\""},
      {grid, "out.txt", "Unknown file extension: \"txt\""},
      {grid, "out", "Missing file extension"},
      {grid, "no/such/dir/out.vtu", ""},
      {grid, "no/such/dir/out.vtk", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = export_file(c.model, path(c.name));
    const std::string got = r ? "ok" : r.error().to_string();
    if (c.want.empty()) {
      EXPECT_NE(got, "ok");
    } else {
      EXPECT_EQ(got, c.want);
    }
    EXPECT_EQ(fs::exists(path(c.name)), got == "ok");
  }
  // What is written reads back as the same model.
  Vtk back = import_file(path("out.vtu")).value();
  // back was read from out.vtu and grid from grid.vtu, so the paths are made equal before the
  // whole models are compared.
  back.file_path = grid.file_path;
  EXPECT_EQ(back, grid);
  // rfind with position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(read("out.vtu").rfind("<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"BigEndian\" "
                                  "header_type=\"UInt64\"><UnstructuredGrid><Piece NumberOfPoints=\"1\" NumberOfCells=\"0\" ",
                                  0),
            0u);
}

// A write that fails leaves the file that was there, and creates none where there was none.
TEST_F(Files, FailedExportLeavesNoFile) {
  put("keep.vtk", "old");
  // A poly data set without pieces cannot be written, which makes the export fail although the
  // extension is accepted.
  Vtk no_pieces{Version::make(4, 2), "t", ByteOrder::BigEndian, model::data_set::PolyData{}, std::nullopt};
  const auto r = export_file(no_pieces, path("keep.vtk"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(), "Write error: Data set: Missing piece data");
  EXPECT_EQ(read("keep.vtk"), "old");
  EXPECT_FALSE(export_file(no_pieces, path("new.vtk")).ok());
  EXPECT_FALSE(fs::exists(path("new.vtk")));

  // The piece refers to missing.vtu, which this test does not create, so the export fails. This
  // covers the XML route, where the first half used the legacy one.
  model::data_set::UnstructuredGrid unreadable;
  unreadable.pieces.emplace_back(model::piece::Source{"missing.vtu", std::nullopt});
  put("keep.vtu", "old");
  EXPECT_FALSE(export_file(Vtk{{}, "", ByteOrder::BigEndian, unreadable, path("x.pvtu")}, path("keep.vtu")).ok());
  EXPECT_EQ(read("keep.vtu"), "old");
}

// Legacy binary files are big-endian whatever order the model was read in.
TEST_F(Files, LegacyExportIsBigEndian) {
  UnstructuredGridPiece p;
  // Byte order shows in these values: 1.0f is 0x3f800000, and reading it in the wrong order would
  // give 0x0000803f, a tiny number.
  p.points = DataBuffer(std::vector<float>{1, 2, 3});
  // One vertex cell: the list {1, 0} is a count of 1 followed by point index 0.
  p.cells = model::Cells{LegacyCellVertices{1, {1, 0}}, {model::CellType::Vertex}};
  const Vtk little{Version::make(4, 2), "t", ByteOrder::LittleEndian, model::DataSet::from_piece(p), std::nullopt};
  ASSERT_TRUE(export_file(little, path("le.vtk")).ok());
  Vtk back = import_file(path("le.vtk")).value();
  // Just the data is compared, as the model was little-endian and the file is big-endian.
  EXPECT_EQ(back.data, little.data);
}

}  // namespace
}  // namespace skelda
