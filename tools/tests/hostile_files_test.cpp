// vtkmodel over broken and hostile files, each generated here: counts that do not agree are one
// clear line and exit status 1, text a reader leaves unread is one warning line, and messages
// that quote the file quote it escaped and short.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/src/debug.hpp"
#include "testsupport/src/support.hpp"

namespace {

namespace fs = std::filesystem;

// Writes small malformed or extreme files into a temporary directory, runs the built program on
// them and compares status and messages exactly. The string builders above the tests let sizes,
// extents and point ids be set independently, so that one count can contradict another. Most
// tables go through check_runs, which writes the file and then runs the command. Some tests run
// the program directly, because they need several files, a special file or a time limit.
testsupport::CommandResult vtkmodel_command(std::vector<std::string> args) {
  args.insert(args.begin(), VTKMODEL_PATH);
  return testsupport::run_command(args);
}

// Ends just before the DATASET line, so each case supplies its own data set. Its length also
// enters the byte position expected in the unread text test.
const std::string kHead = "# vtk DataFile Version 4.2\nt\nASCII\n";
// Declares the points but no cells; each case appends its own CELLS and CELL_TYPES, which is where
// the counts go wrong.
const std::string kTriangle = "DATASET UNSTRUCTURED_GRID\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n";

// Each cast keeps the low eight bits, most significant byte first: 0x101 becomes the bytes 0, 0,
// 1, 1. The braces build a string of exactly four characters, zero bytes included.
std::string big_endian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The whole extent and the piece's extent are separate arguments so that they can disagree; with
// no content the piece has no arrays.
std::string image_xml(const std::string& whole, const std::string& piece, const std::string& content = "") {
  return "<?xml version=\"1.0\"?>\n<VTKFile type=\"ImageData\" version=\"1.0\" byte_order=\"LittleEndian\">\n"
         "<ImageData WholeExtent=\"" + whole + "\" Origin=\"0 0 0\" Spacing=\"1 1 1\">\n<Piece Extent=\"" + piece +
         "\">" + content + "</Piece>\n</ImageData>\n</VTKFile>\n";
}

// The type is used both as the attribute and as the element name, which have to match for the
// document to be well formed in its own terms.
std::string grid_xml(const std::string& type, const std::string& whole, const std::string& piece,
                     const std::string& content) {
  return "<?xml version=\"1.0\"?>\n<VTKFile type=\"" + type + "\" version=\"1.0\" byte_order=\"LittleEndian\">\n<" +
         type + " WholeExtent=\"" + whole + "\">\n<Piece Extent=\"" + piece + "\">" + content + "</Piece>\n</" + type +
         ">\n</VTKFile>\n";
}

struct Run {
  std::string name;  // the file, written with `bytes`
  std::string bytes;
  std::vector<std::string> command;  // the file is the last argument, or the one before an output
  int status;
  std::string err;
};

// Rows may reuse a file name, since opening the stream replaces the earlier contents; files stay
// in the caller's directory afterwards and can be used again.
void check_runs(const testsupport::TempDir& tmp, const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name + " " + r.command.front());
    const fs::path file = tmp.path() / r.name;
    std::ofstream(file, std::ios::binary) << r.bytes;
    std::vector<std::string> args = r.command;
    // Places the file right after the command word, so {"convert", out} becomes convert, file,
    // out. The command must therefore have at least one element.
    args.insert(args.begin() + 1, file.string());
    const auto result = vtkmodel_command(args);
    EXPECT_EQ(result.status, r.status);
    EXPECT_EQ(result.err, r.err);
    // Standard output is checked for failing rows, where a partial result must not appear.
    if (r.status != 0) {
      EXPECT_EQ(result.out, "");
    }
  }
}

TEST(HostileFiles, LegacyCountsThatDoNotAgreeAreRefused) {
  const testsupport::TempDir tmp;
  const std::string refused = "Parse error: NoAlternative\n";
  // The values do match the declared 100 tuples, so the attribute is consistent in itself and
  // disagrees only with the 2 x 2 x 1 grid of 4 points it is attached to.
  std::string hundred = "POINT_DATA 100\nSCALARS s float 1\nLOOKUP_TABLE default\n";
  for (int i = 0; i < 100; ++i) hundred += "1\n";
  const std::string out = (tmp.path() / "out.vtu").string();
  // In the cell rows, 4294967295 cells are declared over 4 words, one cell claims 4000000000
  // corners but lists 3, and 2 types are given for 1 cell. The binary type 0x101 is 257, which cut
  // to one byte would pass as type 1. In the structured rows, 2 x 2 x 2 needs 8 points but has 1,
  // 1000 x 100 x 100 needs 10000000 but has 0, and each axis of 5 has 1 coordinate.
  check_runs(tmp, {
      // Cell lists hold exactly the cells and words they declare, with one type per cell.
      {"cells_count.vtk", kHead + kTriangle + "CELLS 4294967295 4\n3 0 1 2\nCELL_TYPES 1\n5\n", {"convert", out}, 1,
       refused},
      {"cell_word.vtk", kHead + kTriangle + "CELLS 1 4\n4000000000 0 1 2\nCELL_TYPES 1\n5\n", {"convert", out}, 1,
       refused},
      {"cell_types.vtk", kHead + kTriangle + "CELLS 1 4\n3 0 1 2\nCELL_TYPES 2\n5 5\n", {"describe"}, 1, refused},
      {"binary_type.vtk",
       "# vtk DataFile Version 4.2\nt\nBINARY\nDATASET UNSTRUCTURED_GRID\nPOINTS 1 float\n" + std::string(12, '\0') +
           "\nCELLS 1 2\n" + big_endian(1) + big_endian(0) + "\nCELL_TYPES 1\n" + big_endian(0x101),
       {"describe"}, 1, refused},
      // Structured sets fit their dimensions.
      {"one_point.vtk", kHead + "DATASET STRUCTURED_GRID\nDIMENSIONS 2 2 2\nPOINTS 1 float\n0 0 0\n", {"describe"}, 1,
       refused},
      {"no_points.vtk", kHead + "DATASET STRUCTURED_GRID\nDIMENSIONS 1000 100 100\nPOINTS 0 float\n", {"info"}, 1,
       refused},
      {"coords.vtk",
       kHead + "DATASET RECTILINEAR_GRID\nDIMENSIONS 5 5 5\nX_COORDINATES 1 float\n0\nY_COORDINATES 1 float\n0\n"
               "Z_COORDINATES 1 float\n0\n",
       {"describe"}, 1, refused},
      {"tuples.vtk", kHead + "DATASET STRUCTURED_POINTS\nDIMENSIONS 2 2 1\nORIGIN 0 0 0\nSPACING 1 1 1\n" + hundred,
       {"info"}, 1, refused},
  });
  // Both convert rows share this path, so one check after the table covers them.
  EXPECT_FALSE(fs::exists(out));
}

TEST(HostileFiles, StructuredXmlThatDoesNotFitIsRefused) {
  const testsupport::TempDir tmp;
  const std::string vtk_out = (tmp.path() / "out.vtk").string();
  const std::string does_not_fit = "the structured data set's points, coordinates or arrays do not fit its extent\n";
  // Two points fill the piece's own extent of 0 to 1, so the disagreement lies with the whole
  // extent.
  const std::string two_points = "<Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">"
                                 "0 0 0 1 0 0</DataArray></Points>";
  // Holds 2, 1 and 1 coordinates, again right for the piece extent but not for 1000 points along
  // x.
  const std::string coords = "<Coordinates><DataArray type=\"Float32\" format=\"ascii\">0 1</DataArray>"
                             "<DataArray type=\"Float32\" format=\"ascii\">0</DataArray>"
                             "<DataArray type=\"Float32\" format=\"ascii\">0</DataArray></Coordinates>";
  // Spans every 32-bit signed value: 2^32 points and 2^32 - 1 cells along x. Taking the difference
  // in 32 bits would overflow.
  const std::string widest = "-2147483648 2147483647 0 0 0 0";
  // The axes have 2^22, 2^21 and 2^21 points, whose product is 2^64, one more than the largest
  // 64-bit count; wrapped arithmetic would give 0.
  const std::string beyond_64_bits = "0 4194303 0 2097151 0 2097151";
  // The same file can fail at different stages, so the messages differ by command: convert stops
  // when the writer checks the data, describe before it lists the implicit points. A piece extent
  // that is too large is refused as an XML validation error, while a one-point piece under an
  // equally large whole extent gets the message about 64-bit counts.
  check_runs(tmp, {
      // A piece of 2 points under a whole extent of 1000.
      {"piece.vts", grid_xml("StructuredGrid", "0 999 0 0 0 0", "0 1 0 0 0 0", two_points), {"describe"}, 1,
       does_not_fit},
      {"piece.vts", grid_xml("StructuredGrid", "0 999 0 0 0 0", "0 1 0 0 0 0", two_points), {"info"}, 1, does_not_fit},
      {"piece.vtr", grid_xml("RectilinearGrid", "0 999 0 0 0 0", "0 1 0 0 0 0", coords), {"describe"}, 1, does_not_fit},
      {"piece.vtr", grid_xml("RectilinearGrid", "0 999 0 0 0 0", "0 1 0 0 0 0", coords), {"convert", vtk_out}, 1,
       "Write error: Data set: Rectilinear grid: X coords: Sizes\n"},
      // Counts never wrap: 2^32 points along an axis has no legacy dimension, 2^64 points no count.
      {"widest.vti", image_xml(widest, widest), {"convert", vtk_out}, 1,
       "Write error: Data set: Structured points: Dimensions\n"},
      {"widest.vti", image_xml(widest, widest), {"describe"}, 1,
       "the structured data set has more implicit points or cells than the describe command writes\n"},
      {"huge.vti", image_xml(beyond_64_bits, beyond_64_bits), {"info"}, 1,
       "XML error: Validation error: InvalidDataFormat\n"},
      {"huge_whole.vti", image_xml(beyond_64_bits, "0 0 0 0 0 0"), {"info"}, 1,
       "the structured data set has more points or cells than a 64-bit count holds\n"},
  });
  EXPECT_FALSE(fs::exists(vtk_out));
  // Reuses the file that check_runs left in the directory, so this must come after the table. info
  // succeeds where describe and convert refuse, as it has just counts to print.
  const fs::path wide = tmp.path() / "widest.vti";
  const auto info = vtkmodel_command({"info", wide.string()});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out.rfind(R"({"dataset_type":"vtkImageData","num_points":4294967296,"points_type":null,"num_cells":4294967295,)", 0),
            0u)
      << info.out;
}

// A triangle piece of 3 points whose connectivity is `ids`.
std::string triangle_piece(const std::string& ids) {
  // Connectivity is declared UInt64 so that ids near 2^64 can be read as they stand and reach the
  // joining step.
  return "<?xml version=\"1.0\"?>\n<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\">\n"
         "<UnstructuredGrid><Piece NumberOfPoints=\"3\" NumberOfCells=\"1\">\n"
         "<Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">0 0 0 1 0 0 0 1 0</DataArray>"
         "</Points>\n<Cells><DataArray type=\"UInt64\" Name=\"connectivity\" format=\"ascii\">" + ids +
         "</DataArray>\n<DataArray type=\"UInt64\" Name=\"offsets\" format=\"ascii\">3</DataArray>\n"
         "<DataArray type=\"UInt8\" Name=\"types\" format=\"ascii\">5</DataArray></Cells>\n"
         "</Piece></UnstructuredGrid></VTKFile>\n";
}

// Point ids offset by the points of the pieces before them never wrap to small ids.
TEST(HostileFiles, PointIdsJoinedAcrossPiecesNeverWrap) {
  const testsupport::TempDir tmp;
  std::ofstream(tmp.path() / "first.vtu", std::ios::binary) << triangle_piece("0 1 2");
  std::ofstream(tmp.path() / "last.vtu", std::ios::binary) << triangle_piece("1 2 0");
  // The id is 2^64 - 3. Added to the 3 points of first.vtu it would come to exactly 2^64 and wrap
  // to 0, a valid point.
  std::ofstream(tmp.path() / "wraps.vtu", std::ios::binary) << triangle_piece("18446744073709551613 1 2");
  // first.vtu comes first in both documents, so the second piece's ids are shifted by 3.
  const auto parallel = [](const std::string& second) {
    return "<?xml version=\"1.0\"?>\n<VTKFile type=\"PUnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\">\n"
           "<PUnstructuredGrid GhostLevel=\"0\"><PPoints><PDataArray type=\"Float32\" NumberOfComponents=\"3\"/>"
           "</PPoints>\n<Piece Source=\"first.vtu\"/><Piece Source=\"" + second + "\"/></PUnstructuredGrid></VTKFile>\n";
  };
  std::ofstream(tmp.path() / "fine.pvtu", std::ios::binary) << parallel("last.vtu");
  std::ofstream(tmp.path() / "wraps.pvtu", std::ios::binary) << parallel("wraps.vtu");
  const auto fine = vtkmodel_command({"describe", (tmp.path() / "fine.pvtu").string()});
  EXPECT_EQ(fine.status, 0) << fine.err;
  // The second piece's corners 1, 2, 0 become 4, 5, 3 after the shift, while the first piece keeps
  // its own ids.
  EXPECT_NE(fine.out.find(R"("cells":[[5,[0,1,2]],[5,[4,5,3]]])"), std::string::npos) << fine.out;
  for (const char* command : {"describe", "info"}) {
    SCOPED_TRACE(command);
    const auto wraps = vtkmodel_command({command, (tmp.path() / "wraps.pvtu").string()});
    EXPECT_EQ(wraps.status, 1);
    EXPECT_EQ(wraps.out, "");
    EXPECT_EQ(wraps.err, "a point index of a piece does not fit a 64-bit count once the pieces are joined\n");
  }
}

// A file that is not a regular file is refused at once, alone or as a piece: a FIFO without a
// writer would hold a plain open for ever. Each run is stopped, if need be, by killing it.
TEST(HostileFiles, AFifoIsRefusedWithoutWaiting) {
  const testsupport::TempDir tmp;
  std::ofstream(tmp.path() / "first.vtu", std::ios::binary) << triangle_piece("0 1 2");
  const fs::path fifo = tmp.path() / "fifo.vtu";
  // Mode 0600 lets the owner read and write, so a refusal cannot come from the permissions. An
  // assertion, because without the FIFO the runs below would test a missing file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path parallel = tmp.path() / "two.pvtu";
  std::ofstream(parallel, std::ios::binary) << testsupport::parallel_grid_doc({"first.vtu", "fifo.vtu"});
  const std::string refused = "Custom { kind: InvalidInput, error: \"not a regular file: " + fifo.string() + "\" }";
  // The same inner message arrives with a different prefix when the FIFO is a piece. There the
  // readable first piece does not save the run: describe ends with an error.
  const struct {
    fs::path file;
    std::string err;
  } runs[] = {
      {fifo, "XML error: I/O error: " + refused + "\n"},
      {parallel, "Skelda error: XML(IO(" + refused + "))\n"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.file.filename().string());
    // timeout sends its signal after 60 seconds and a kill 5 seconds later. A run that hangs then
    // ends with a status other than 1, so the check below fails instead of the test waiting. The
    // command is spelled out because vtkmodel_command would put the program before timeout.
    const auto r =
        testsupport::run_command({"timeout", "--kill-after=5", "60", VTKMODEL_PATH, "describe", run.file.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, run.err);
  }
}

TEST(HostileFiles, UnreadLegacyTextIsOneWarningLine) {
  const testsupport::TempDir tmp;
  const std::string poly = kHead + "DATASET POLYDATA\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n";
  const fs::path file = tmp.path() / "misspelt.vtk";
  // The keyword lacks its final S, so reading stops there and the remaining lines, including the
  // values, stay unread.
  std::ofstream(file, std::ios::binary) << poly + "POINT_DATA 3\nSCALAR s float\nLOOKUP_TABLE default\n1 2 3\n";
  for (const char* command : {"describe", "info"}) {
    SCOPED_TRACE(command);
    const auto r = vtkmodel_command({command, file.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "WARNING: The legacy file's text from byte 98 on is not read: \"SCALAR\"\n");
    EXPECT_EQ(r.out.rfind("{\"dataset_type\":\"vtkPolyData\",", 0), 0u) << r.out;
  }
}

TEST(HostileFiles, MessagesQuoteTheFileEscapedAndShort) {
  const testsupport::TempDir tmp;
  // A type attribute of 5 MB that begins with terminal control sequences.
  const std::string type = "\x1b]0;owned\x07\x1b[2J" + std::string(5 << 20, 'A');
  const fs::path file = tmp.path() / "type.vtu";
  // A lone root element is enough, since the unknown type is refused before any content is needed.
  std::ofstream(file, std::ios::binary) << "<VTKFile type=\"" + type + "\"/>";
  const auto r = vtkmodel_command({"describe", file.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // The limit counts characters before escaping: the prefix is 14 characters, each control
  // character counting as one though it prints as several. The A's fill the rest of the limit, and
  // the dots mark the cut.
  const std::string shown = "\\u{1b}]0;owned\\u{7}\\u{1b}[2J" + std::string(common::kQuoteLimit - 14, 'A') + "...";
  // Comparing the whole text shows both that no raw control character gets through and that the 5
  // MB value does not flood the message.
  EXPECT_EQ(r.err, "XML error: Deserialization error: unknown variant `" + shown +
                       "`, expected one of `ImageData`, `PolyData`, `RectilinearGrid`, `StructuredGrid`, "
                       "`UnstructuredGrid`, `PImageData`, `PPolyData`, `PRectilinearGrid`, `PStructuredGrid`, "
                       "`PUnstructuredGrid`\n");
}

}  // namespace
