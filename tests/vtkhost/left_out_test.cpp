// What `vtkhost info` leaves out of files the reference library reads: arrays that no mesh
// attribute can hold, arrays the mesh made keeps no place for, and an array whose pieces give it
// in value types that do not agree, are each named in one warning line; an array whose values
// convert exactly is kept.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run.hpp"
#include "testsupport/src/support.hpp"

namespace vtkhost::test {
namespace {

// One triangle on three points. "CELLS 1 4" counts one cell and four integers, the corner count 3
// and the indices 0 1 2, and type 5 is VTK's triangle. The text stops after the cell types, so a
// case can append its POINT_DATA and CELL_DATA sections directly.
const std::string kLegacyTriangle =
    "# vtk DataFile Version 4.2\nt\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 3 float\n0 0 0 1 0 0 0 1 0\n"
    "CELLS 1 4\n3 0 1 2\nCELL_TYPES 1\n5\n";

// Adds no separator, so `text` must end with its own: repeated("1 ", 17) gives 17 values, where
// "1" would give one long number. A count of 0 gives an empty string.
std::string repeated(const std::string& text, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += text;
  return out;
}

// The same triangle as an XML file. `point_data` is placed as it is inside the PointData element,
// so it must be whole DataArray elements, with one tuple for each of the 3 points. The single
// offset, 3, is where the cell's corners end in the connectivity.
std::string xml_triangle(const std::string& point_data) {
  return "<?xml version=\"1.0\"?>\n<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
         "header_type=\"UInt64\">\n<UnstructuredGrid><Piece NumberOfPoints=\"3\" NumberOfCells=\"1\">\n<PointData>" +
         point_data +
         "</PointData>\n<Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">"
         "0 0 0 1 0 0 0 1 0</DataArray></Points>\n<Cells><DataArray type=\"Int64\" Name=\"connectivity\" "
         "format=\"ascii\">0 1 2</DataArray><DataArray type=\"Int64\" Name=\"offsets\" format=\"ascii\">3</DataArray>"
         "<DataArray type=\"UInt8\" Name=\"types\" format=\"ascii\">5</DataArray></Cells>\n</Piece></UnstructuredGrid>"
         "</VTKFile>\n";
}

// Gives no NumberOfComponents, which means one component, so `values` must hold three numbers for
// the three points of xml_triangle. The name "a" has to match the array that kTwoPieces declares,
// or the pieces would lack it.
std::string point_array(const std::string& type, const std::string& values) {
  return "<DataArray type=\"" + type + "\" Name=\"a\" format=\"ascii\">" + values + "</DataArray>";
}

// Two pieces whose arrays "a" the parallel file declares Float32, as the reference reader needs.
const std::string kTwoPieces =
    "<?xml version=\"1.0\"?>\n<VTKFile type=\"PUnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
    "header_type=\"UInt64\">\n<PUnstructuredGrid GhostLevel=\"0\"><PPointData><PDataArray type=\"Float32\" Name=\"a\"/>"
    "</PPointData><PPoints><PDataArray type=\"Float32\" NumberOfComponents=\"3\"/></PPoints>"
    "<Piece Source=\"p0.vtu\"/><Piece Source=\"p1.vtu\"/></PUnstructuredGrid></VTKFile>\n";

// What info prints of a lone triangle when no array of its file is kept. A case that keeps one
// appends its attribute line, as the one with "pair" does.
const std::string kTriangleInfo = "points 3\nprimitives 1: polygon 1\nvertices 3\nattribute point \"P\" real32[3]\n";

// For each case, writes the files to a folder, has the reference library read the first, then
// compares both output streams of info with the expected text. The comparison is exact, so the
// order of the warnings counts too: in the tetrahedron case "w" of the point data is named before
// "uv", although the file gives the cell data first.
TEST(VtkhostInfo, NamesEachArrayItLeavesOut) {
  REQUIRE_REFERENCE_VTK();
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name, content; the first is loaded
    std::string out, err;
  };
  // Piece 0 of both parallel cases, which sets the value type the later piece must convert to. A
  // float holds every integer up to 2^24 = 16777216 in size, so the -16777216 of one case converts
  // exactly and "a" is kept. The 16777217 of the other has no float of its own, and the whole
  // array is left out, not just that value.
  const std::string three_floats = point_array("Float32", "1.5 2 3");
  // The component counts sit on both sides of the limits: 5 scalars against at most 4, 17 field
  // components against at most 16, and a "pair" of 2 that is kept among arrays that are not. The
  // colour scalars "none" have 0 components and are still named. For the wide array, 3 points of
  // 10000 components need the 30000 values written. In the tetrahedron's file "uv" has 4 tuples,
  // one for each corner.
  const Case cases[] = {
      {"legacy colour scalars, five scalar components and a long field array",
       {{"arrays.vtk", kLegacyTriangle +
                           "POINT_DATA 3\nCOLOR_SCALARS c 3\n1 0 0 0 1 0 0 0 1\nSCALARS s5 float 5\nLOOKUP_TABLE default\n" +
                           repeated("1 2 3 4 5\n", 3) + "CELL_DATA 1\nCOLOR_SCALARS cc 4\n1 0 0 1\nFIELD fd 2\n" +
                           "long 17 1 float\n" + repeated("1 ", 17) + "\npair 2 1 float\n1 2\nCOLOR_SCALARS none 0\n"}},
       kTriangleInfo + "attribute primitive \"pair\" real32[2]\n",
       "WARNING: The point attribute \"c\" is left out: colour scalars make no mesh attribute\n"
       "WARNING: The point attribute \"s5\" is left out: scalars take 1 to 4 components, not 5\n"
       "WARNING: The cell attribute \"cc\" is left out: colour scalars make no mesh attribute\n"
       "WARNING: The cell attribute \"long\" is left out: attributes take 1 to 16 components, not 17\n"
       "WARNING: The cell attribute \"none\" is left out: colour scalars make no mesh attribute\n"},
      {"an XML array of 10000 components",
       {{"wide.vtu", xml_triangle("<DataArray type=\"Float32\" Name=\"wide\" NumberOfComponents=\"10000\" "
                                  "format=\"ascii\">" +
                                  repeated("0 ", 30000) + "</DataArray>")}},
       kTriangleInfo, "WARNING: The point attribute \"wide\" is left out: attributes take 1 to 16 components, not 10000\n"},
      {"pieces of Float32 and Int32 values that floats hold",
       {{"exact.pvtu", kTwoPieces},
        {"p0.vtu", xml_triangle(three_floats)},
        {"p1.vtu", xml_triangle(point_array("Int32", "4 5 -16777216"))}},
       "points 6\nprimitives 2: polygon 2\nvertices 6\nattribute point \"P\" real32[3]\nattribute point \"a\" real32[1]\n",
       ""},
      {"pieces of Float32 and Int32 values that floats do not hold",
       {{"inexact.pvtu", kTwoPieces},
        {"p0.vtu", xml_triangle(three_floats)},
        {"p1.vtu", xml_triangle(point_array("Int32", "4 5 16777217"))}},
       "points 6\nprimitives 2: polygon 2\nvertices 6\nattribute point \"P\" real32[3]\n",
       "WARNING: The point attribute \"a\" is left out: its int values in piece 1 do not all convert exactly to the "
       "float values of piece 0\n"},
      {"a face-vertex field in point data, and in the cell data of a mesh of triangles and tetrahedra",
       {{"tetra.vtk", "# vtk DataFile Version 4.2\nt\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS 4 float\n"
                      "0 0 0 1 0 0 0 1 0 0 0 1\nCELLS 1 5\n4 0 1 2 3\nCELL_TYPES 1\n10\nCELL_DATA 1\n"
                      "FIELD face_vertex_attributes 1\nuv 2 4 float\n0 0 1 0 0 1 1 1\nPOINT_DATA 4\n"
                      "FIELD face_vertex_attributes 1\nw 1 4 float\n1 2 3 4\n"}},
       "points 4\nprimitives 1: tetrahedron 1\nvertices 4\nattribute point \"P\" real32[3]\n",
       "WARNING: The point attribute \"w\" is left out: the field \"face_vertex_attributes\" carries face-vertex "
       "attributes in cell data only\n"
       "WARNING: The face-vertex attribute \"uv\" is left out: a mesh of triangles and tetrahedra keeps no "
       "face-vertex attributes\n"},
      {"the cell data of a legacy point cloud",
       {{"cloud.vtk", "# vtk DataFile Version 4.2\nc\nASCII\nDATASET POLYDATA\nPOINTS 2 float\n0 0 0 1 0 0\n"
                      "VERTICES 2 4\n1 0\n1 1\nCELL_DATA 2\nSCALARS weight float 1\nLOOKUP_TABLE default\n1 2\n"
                      "FIELD fd 1\npair 2 2 float\n1 2 3 4\nFIELD face_vertex_attributes 1\nuv 2 2 float\n0 0 1 0\n"}},
       "points 2\nprimitives 0\nvertices 0\nattribute point \"P\" real32[3]\n",
       "WARNING: The cell attribute \"weight\" is left out: a point cloud keeps no cell attributes\n"
       "WARNING: The cell attribute \"pair\" is left out: a point cloud keeps no cell attributes\n"
       "WARNING: The face-vertex attribute \"uv\" is left out: a point cloud keeps no face-vertex attributes\n"},
      {"the cell data of an XML point cloud, which is not decoded",
       {{"cloud.vtp",
         "<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\" version=\"1.0\" byte_order=\"LittleEndian\" "
         "header_type=\"UInt64\">\n<PolyData><Piece NumberOfPoints=\"2\" NumberOfVerts=\"2\">\n<CellData>"
         "<DataArray type=\"Float32\" Name=\"weight\" format=\"ascii\">1 2</DataArray></CellData>\n"
         "<Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">0 0 0 1 0 0</DataArray>"
         "</Points>\n<Verts><DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">0 1</DataArray>"
         "<DataArray type=\"Int64\" Name=\"offsets\" format=\"ascii\">1 2</DataArray></Verts>\n</Piece>"
         "</PolyData></VTKFile>\n"}},
       "points 2\nprimitives 0\nvertices 0\nattribute point \"P\" real32[3]\n",
       "WARNING: The cell attribute \"weight\" is left out: a point cloud keeps no cell attributes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case: both parallel cases write a "p0.vtu" and a "p1.vtu", which must
    // not mix.
    const testsupport::TempDir tmp;
    for (const auto& [name, content] : c.files) {
      // Every file is written before anything is read, since a parallel file finds its pieces by
      // name in its own folder.
      testsupport::write_bytes(tmp.path() / name, std::vector<std::uint8_t>(content.begin(), content.end()));
    }
    // The first file is the one loaded, so a parallel file must be listed ahead of its pieces;
    // with "p0.vtu" first, the case would test a single piece.
    const auto file = tmp.path() / c.files.front().first;
    const auto reference = testsupport::reference_describe(file);
    // Shows that the reference library accepts the file, so an array missing from info was left
    // out by vtkhost and not lost to a malformed file. A failure here does not stop the case, and
    // the checks of info still run.
    EXPECT_EQ(reference.status, 0) << reference.out << reference.err;
    const auto described = run_vtkhost({"info", file.string()});
    // Leaving arrays out is no error: the status stays 0, and the warnings alone tell of it.
    EXPECT_EQ(described.status, 0);
    EXPECT_EQ(described.out, c.out);
    // An empty expected text matters as much as a warning: the case whose integers convert exactly
    // must print nothing here.
    EXPECT_EQ(described.err, c.err);
  }
}

}  // namespace
}  // namespace vtkhost::test
