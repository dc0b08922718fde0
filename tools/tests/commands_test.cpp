// The vtkmodel commands as a user runs them: output, exit status and error texts of describe,
// convert and info, and the warnings and failures of mesh and remesh.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/src/support.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the built program at VTKMODEL_PATH as a child process and compares exit status, standard
// output and standard error with literal texts. Inputs come from the corpus, the examples
// directory or small documents written into a temporary directory that each test owns. Failing
// runs are collected as FailingRun rows and go through check_failing_runs. Because the error texts
// are compared whole, rewording a message in the program means changing it here too.
const std::string kUsage =
    "usage: vtkmodel describe FILE\n       vtkmodel convert IN OUT\n       vtkmodel info FILE\n"
    "       vtkmodel mesh FILE\n       vtkmodel remesh IN OUT\n       vtkmodel help\n";

// Takes the arguments by value, so putting the program's path in front leaves the caller's vector
// as it was; callers start with the command word.
testsupport::CommandResult vtkmodel_command(std::vector<std::string> args) {
  args.insert(args.begin(), VTKMODEL_PATH);
  return testsupport::run_command(args);
}

// A run that fails: its exit status and the text on standard error, nothing on standard output.
struct FailingRun {
  std::vector<std::string> args;
  int status;
  std::string err;
};

// Uses expectations throughout, so one bad row does not hide the rows after it; the trace names
// the command word of the row that failed.
void check_failing_runs(const std::vector<FailingRun>& runs) {
  for (const FailingRun& c : runs) {
    // front() on an empty vector is undefined, so a run without arguments gets a label of its own.
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.front());
    const auto r = vtkmodel_command(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(VtkModelCommand, DescribeAndErrors) {
  const testsupport::TempDir tmp;
  const auto cube = vtkmodel_command({"describe", (testsupport::source_dir() / "examples" / "cube.vtk").string()});
  EXPECT_EQ(cube.status, 0) << cube.err;
  // rfind with start position 0 can match only at the beginning, which makes this a prefix test: 0
  // when the output starts with the text, npos otherwise.
  EXPECT_EQ(cube.out.rfind("{\"dataset_type\":\"vtkUnstructuredGrid\",\"num_points\":8,", 0), 0u) << cube.out;
  EXPECT_EQ(cube.err, "");

  // The header is well formed but the text ends right after the DATASET line, so the parser finds
  // no dimensions to read.
  const fs::path refused = tmp.path() / "refused.vtk";
  std::ofstream(refused, std::ios::binary) << "# vtk DataFile Version 4.2\nt\nASCII\nDATASET IMAGE_DATA\n";
  // Status 1 means a file could not be handled, status 2 a wrong command line, which prints the
  // usage text. "model.txt" and "model" are not created here, yet their errors concern the
  // extension, so that is judged before the file is opened.
  check_failing_runs({
      {{"describe", refused.string()}, 1, "Parse error: NoAlternative\n"},
      {{"describe", (tmp.path() / "missing.vtk").string()}, 1, "IO error: No such file or directory (os error 2)\n"},
      {{"describe", "model.txt"}, 1, "Unknown file extension: \"txt\"\n"},
      {{"describe", "model"}, 1, "Missing file extension\n"},
      {{"describe"}, 2, kUsage},
      {{"show", "model.vtk"}, 2, kUsage},
  });
}

TEST(VtkModelCommands, ConvertAndInfo) {
  const testsupport::TempDir tmp;
  const std::string grid = (testsupport::corpus_dir() / "ugrid_appended_raw_zlib_h64_be.vtu").string();
  const std::string parallel = (testsupport::corpus_dir() / "par_ugrid_3p.pvtu").string();
  // The grid and the LZMA file carry a TimeValue in their FieldData, which is not read.
  const std::string field_data = "WARNING: The XML file's FieldData is not read\n";

  const auto converted = vtkmodel_command({"convert", grid, (tmp.path() / "out.vtk").string()});
  EXPECT_EQ(converted.status, 0) << converted.err;
  // Joining both streams shows that the warning is the entire output of the run, whichever stream
  // carries it.
  EXPECT_EQ(converted.out + converted.err, field_data);
  EXPECT_TRUE(fs::exists(tmp.path() / "out.vtk"));
  // Reading the result back with describe shows that the converted file is one the program itself
  // accepts.
  const auto again = vtkmodel_command({"describe", (tmp.path() / "out.vtk").string()});
  EXPECT_EQ(again.status, 0) << again.err;

  const auto info = vtkmodel_command({"info", parallel});
  EXPECT_EQ(info.status, 0) << info.err;
  // The counts are those of the whole parallel file, and the array's 17 tuples agree with its 17
  // points.
  EXPECT_EQ(info.out.rfind(R"({"dataset_type":"vtkUnstructuredGrid","num_points":17,"points_type":"Float32","num_cells":6,)"
                           R"("point_data":[{"name":"temperature","type":"Float32","components":1,"tuples":17},)",
                           0),
            0u)
      << info.out;
  // info lists the arrays' names, types and sizes but leaves out their contents.
  EXPECT_EQ(info.out.find("values"), std::string::npos);

  // The order of messages shows the order of work: for "x.pvtu" and "x.txt" the FieldData warning
  // precedes the error, so the input is read before the output name is refused. A missing legacy
  // file and a missing XML file fail with different wording. The LZMA file likewise warns first
  // and is then refused.
  check_failing_runs({
      {{"convert", (tmp.path() / "missing.vtk").string(), (tmp.path() / "x.vtu").string()}, 1,
       "IO error: No such file or directory (os error 2)\n"},
      {{"convert", grid, (tmp.path() / "x.pvtu").string()}, 1,
       field_data + "XML error: The extension of the VTK file doesn't match the type specified in the VTKFile tag\n"},
      {{"convert", grid, (tmp.path() / "x.txt").string()}, 1, field_data + "Unknown file extension: \"txt\"\n"},
      {{"info", (tmp.path() / "missing.vtu").string()}, 1,
       "XML error: I/O error: Os { code: 2, kind: NotFound, message: \"No such file or directory\" }\n"},
      {{"describe", (testsupport::corpus_dir() / "poly_binary_lzma_h32_le.vtp").string()}, 1,
       field_data + "XML error: Validation error: MissingCompressionLibrary(LZMA)\n"},
      {{"convert", grid}, 2, kUsage},
      {{"info"}, 2, kUsage},
  });
  // Neither a missing input nor a refused output extension may leave a file at the output path.
  EXPECT_FALSE(fs::exists(tmp.path() / "x.vtu"));
  EXPECT_FALSE(fs::exists(tmp.path() / "x.pvtu"));
}

// A serial unstructured grid of one triangle over `points` points, as text.
std::string triangle_grid(int points, const std::string& corners) {
  std::string xyz;
  // Three coordinates per point, alternating 0 and 1 as filler: 3 points give "0 1 0 1 0 1 0 1 0
  // ". Only their number matters to these tests.
  for (int i = 0; i < 3 * points; ++i) xyz += std::to_string(i % 2) + " ";
  // The corners go in unchecked, so a caller can name a point the piece does not have. The single
  // offset 3 closes the one cell after its three corners.
  return "<VTKFile type=\"UnstructuredGrid\"><UnstructuredGrid><Piece NumberOfPoints=\"" + std::to_string(points) +
         "\" NumberOfCells=\"1\"><Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">" + xyz +
         "</DataArray></Points><Cells><DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">" + corners +
         "</DataArray><DataArray type=\"Int64\" Name=\"offsets\" format=\"ascii\">3</DataArray><DataArray "
         "type=\"UInt8\" Name=\"types\" format=\"ascii\">5</DataArray></Cells></Piece></UnstructuredGrid></VTKFile>";
}

// mesh and remesh of files whose pieces are left out: each named in one warning line; a file
// of which no mesh loads is a failure with one line more, and remesh then writes nothing.
TEST(VtkModelCommands, MeshOfPiecesLeftOut) {
  const testsupport::TempDir tmp;
  // Writes a file into the temporary directory and returns its full path, ready to be a command
  // argument; the stream closes at the end of its statement, before any child process reads the
  // file.
  const auto put = [&](const std::string& name, const std::string& text) {
    std::ofstream(tmp.path() / name, std::ios::binary) << text;
    return (tmp.path() / name).string();
  };
  // Written beside one_missing.pvtu, which names it without a directory. The two "gone" files are
  // not created.
  put("tri.vtu", triangle_grid(3, "0 1 2"));
  // One text serves two cases because "gone.vtu" stands second, as piece 1, in both parallel
  // files.
  const std::string missing =
      "WARNING: Piece 1 (\"gone.vtu\") is left out: Skelda error: XML(IO(Os { code: 2, kind: NotFound, message: "
      "\"No such file or directory\" }))\n";
  // Cell and point numbers count from zero, so with 3 points the valid ids are 0 to 2 and 7 is out
  // of range. A serial file's piece has no source name to quote.
  const std::string bad_point = "WARNING: Piece 0 is left out: cell 0 names point 7, but the piece has 3 points\n";
  const std::string all_missing = put("all_missing.pvtu", testsupport::parallel_grid_doc({"gone_0.vtu", "gone.vtu"}));
  const std::string bad_index = put("bad_index.vtu", triangle_grid(3, "0 7 2"));
  const std::string one_missing = put("one_missing.pvtu", testsupport::parallel_grid_doc({"tri.vtu", "gone.vtu"}));

  struct Case {
    std::string file;
    int status;
    std::string err;
  };
  // With no piece left the run fails and adds "Missing mesh data" after the warnings. One piece
  // that loads is enough for status 0, though the warning still appears.
  const Case cases[] = {
      {all_missing, 1,
       "WARNING: Piece 0 (\"gone_0.vtu\") is left out: Skelda error: XML(IO(Os { code: 2, kind: NotFound, message: "
       "\"No such file or directory\" }))\n" +
           missing + "Missing mesh data\n"},
      {bad_index, 1, bad_point + "Missing mesh data\n"},
      {one_missing, 0, missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto mesh = vtkmodel_command({"mesh", c.file});
    EXPECT_EQ(mesh.status, c.status);
    EXPECT_EQ(mesh.err, c.err);
    // Compares two conditions: standard output must be empty exactly when the run is expected to
    // fail.
    EXPECT_EQ(mesh.out.empty(), c.status != 0) << mesh.out;
    const fs::path out = tmp.path() / "out.vtu";
    const auto remesh = vtkmodel_command({"remesh", c.file, out.string()});
    EXPECT_EQ(remesh.status, c.status);
    EXPECT_EQ(remesh.err, c.err);
    EXPECT_EQ(remesh.out, "");
    EXPECT_EQ(fs::exists(out), c.status == 0);
    // All cases share one output path, so a file left by a successful case would make a later
    // failing case look as if it had written something. Removing a path that does not exist is not
    // an error.
    fs::remove(out);
  }
}

// Hostile or broken XML files end with exit status 1 and one line, instead of a crash, memory
// beyond what the file holds, or a data set with an array missing.
TEST(VtkModelCommands, BrokenXmlFilesAreRefused) {
  const testsupport::TempDir tmp;
  // Builds an image of two points along x, since the extent 0 to 1 counts both ends. The root text
  // is pasted straight after an attribute, so it must begin with a space; the appended section
  // goes after the ImageData element.
  const auto image = [](const std::string& root, const std::string& point_data, const std::string& appended = "") {
    return "<VTKFile type=\"ImageData\" version=\"1.0\" byte_order=\"LittleEndian\"" + root +
           "><ImageData WholeExtent=\"0 1 0 0 0 0\" Origin=\"0 0 0\" Spacing=\"1 1 1\"><Piece Extent=\"0 1 0 0 0 0\">"
           "<PointData>" + point_data + "</PointData></Piece></ImageData>" + appended + "</VTKFile>";
  };
  const auto ascii = [](const std::string& type, const std::string& name, const std::string& values) {
    return "<DataArray type=\"" + type + "\" Name=\"" + name + "\" format=\"ascii\">" + values + "</DataArray>";
  };
  // Three arrays on one raw block of two floats (8 bytes of size header, then the values): the
  // block's 16 bytes pay for two of them.
  const std::string block = std::string("_\x08\0\0\0\0\0\0\0", 9) + std::string(8, '\0');
  // Offset 0 is the start of the shared block, so every copy of this element refers to the same
  // bytes.
  const std::string at0 = "<DataArray type=\"Float32\" Name=\"a\" format=\"appended\" offset=\"0\"/>";
  // Each array needs 2 floats of 4 bytes, 8 bytes in all. The first two use up the 16 bytes, so
  // the third is refused with 8 wanted and 0 left.
  const std::string shared = image(" header_type=\"UInt64\"", at0 + at0 + at0,
                                   "<AppendedData encoding=\"raw\">" + block + "</AppendedData>");
  // Two points of two components need four values and four are given, so the component count is
  // the one thing wrong.
  const std::string poly_points = "<VTKFile type=\"PolyData\"><PolyData><Piece NumberOfPoints=\"2\"><Points>"
                                  "<DataArray type=\"Float32\" NumberOfComponents=\"2\" format=\"ascii\">0 0 1 1</DataArray>"
                                  "</Points></Piece></PolyData></VTKFile>";
  // The offsets say where each cell's corners end: cell 0 ends at 2, so cell 1 cannot end at 1.
  // Accepting it would give that cell a negative length.
  const std::string decreasing =
      "<VTKFile type=\"UnstructuredGrid\"><UnstructuredGrid><Piece NumberOfPoints=\"3\" NumberOfCells=\"2\"><Points>"
      "<DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">0 0 0 1 0 0 0 1 0</DataArray></Points><Cells>" +
      ascii("Int32", "connectivity", "0 1 2") + ascii("Int32", "offsets", "2 1") + ascii("UInt8", "types", "3 1") +
      "</Cells></Piece></UnstructuredGrid></VTKFile>";
  struct Case {
    const char* name;
    std::string text;
    std::string err;
  };
  // Other rows: 300 exceeds the Int8 maximum of 127 and must be an error, not a wrapped value; one
  // float is given where the two points need two. The header type and compressor rows hold no
  // arrays at all, so the attribute alone is enough for a refusal.
  const Case cases[] = {
      {"shared.vti", shared,
       "XML error: Validation error: InvalidArray { piece: 0, section: \"PointData\", name: \"a\", error: "
       "AppendedDataReused { name: \"a\", bytes: 8, left: 0 } }\n"},
      {"int8.vti", image("", ascii("Int8", "m", "1 300")),
       "XML error: Validation error: InvalidArray { piece: 0, section: \"PointData\", name: \"m\", error: "
       "ParseInt(ParseIntError { kind: PosOverflow }) }\n"},
      {"short.vti", image("", ascii("Float32", "s", "1")),
       "XML error: Validation error: InvalidArray { piece: 0, section: \"PointData\", name: \"s\", error: "
       "DataArraySizeMismatch { name: \"s\", expected: 2, actual: 1 } }\n"},
      {"points.vtp", poly_points, "XML error: Validation error: InvalidPointComponents(2)\n"},
      {"offsets.vtu", decreasing, "XML error: Validation error: DecreasingOffsets { cell: 1, offset: 1, previous: 2 }\n"},
      {"header.vti", image(" header_type=\"UInt16\"", ""),
       "XML error: Deserialization error: unknown variant `UInt16`, expected `UInt32` or `UInt64`\n"},
      {"compressor.vti", image(" compressor=\"vtkZstdDataCompressor\"", ""),
       "XML error: Deserialization error: unknown variant `vtkZstdDataCompressor`, expected one of "
       "`vtkLZ4DataCompressor`, `vtkZLibDataCompressor`, `vtkLZMADataCompressor`\n"},
  };
  std::vector<FailingRun> runs;
  for (const Case& c : cases) {
    const fs::path file = tmp.path() / c.name;
    // Inserting a std::string writes its full length, so the zero bytes of the raw block reach the
    // file, and binary mode keeps them unchanged.
    std::ofstream(file, std::ios::binary) << c.text;
    runs.push_back({{"info", file.string()}, 1, c.err});
  }
  check_failing_runs(runs);
}

}  // namespace
