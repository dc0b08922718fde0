// The vtkhost commands: what they print and their exit status, on the example file the
// project ships and on the ways they fail.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "run.hpp"
#include "testsupport/src/support.hpp"

namespace vtkhost::test {
namespace {

namespace fs = std::filesystem;

// The whole usage message, newline included, since the tests compare standard error with it
// exactly. "--plugin PATH" stands before the command and "--json" after the file of info, and the
// usage cases below break that order on purpose.
const std::string kUsage =
    "vtkhost: usage: vtkhost [--plugin PATH] convert IN OUT | vtkhost [--plugin PATH] info FILE [--json]\n";

std::string house() { return (testsupport::source_dir() / "examples" / "house.vtk").string(); }

// What info prints of the example and of its ".vtp" save, which has no vertex attributes.
const std::string kHouseAsVtp =
    "points 6\n"
    "primitives 3: polygon 3\n"
    "vertices 10\n"
    "attribute point \"P\" real32[3]\n"
    "attribute point \"height\" real32[1]\n"
    "attribute primitive \"material\" int32[1]\n";
// Built from kHouseAsVtp, so it has to stay below it: constants of one file are initialised in the
// order they are defined. The 10 vertices both texts count are the corners of two triangles and
// one quadrilateral, 3 + 3 + 4.
const std::string kHouse = kHouseAsVtp + "attribute vertex \"uv\" real32[2]\n";

// The plug-in is looked for in the folder of the vtkhost program itself, so the build must put the
// two side by side for the "--plugin" run to find it.
std::string plugin_beside() { return (fs::path(vtkhost_path()).parent_path() / "SkeldaVTK.so").string(); }

// Describes the same file twice: as text with no plug-in named, then as JSON with the plug-in's
// path given. The text is compared whole, the JSON by its start, one attribute name and its end.
TEST(VtkhostInfo, DescribesTheExample) {
  const auto described = run_vtkhost({"info", house()});
  EXPECT_EQ(described.status, 0) << described.err;
  EXPECT_EQ(described.err, "");
  EXPECT_EQ(described.out, kHouse);

  const auto dumped = run_vtkhost({"--plugin", plugin_beside(), "info", house(), "--json"});
  EXPECT_EQ(dumped.status, 0) << dumped.err;
  // Pins the number of points and the first one, index 0 at the origin; the rest of the dump may
  // change without failing here.
  EXPECT_TRUE(dumped.out.starts_with(R"({"points":{"count":6,"offsets":6,"list":[{"index":0,"offset":0,"position":[0,0,0]},)"))
      << dumped.out;
  EXPECT_NE(dumped.out.find(R"("name":"uv")"), std::string::npos) << dumped.out;
  EXPECT_TRUE(dumped.out.ends_with("}\n"));
}

// The house's face-corner "uv" travels in a field, which XML files do not hold.
const std::string kNoCornerField =
    "WARNING: XML files hold no fields or lookup tables; left out: the field \"face_vertex_attributes\"\n";

// Converts the house and then asks info about the saved file, so the check rests on what a fresh
// run reads back and not on what the converting run reports.
TEST(VtkhostConvert, SavesWhatTheDetailHolds) {
  const testsupport::TempDir tmp;
  const std::string out = (tmp.path() / "house.vtp").string();
  const auto converted = run_vtkhost({"convert", house(), out});
  // An assertion, because the info run below has no file to read when the conversion fails.
  ASSERT_EQ(converted.status, 0) << converted.err;
  // Joining the two streams checks that the warning is the sole output of the run, whichever
  // stream carries it.
  EXPECT_EQ(converted.out + converted.err, kNoCornerField);
  const auto described = run_vtkhost({"info", out});
  EXPECT_EQ(described.out, kHouseAsVtp);

  // A legacy save keeps the triangles and names the quadrilateral it leaves out; the corners'
  // "uv" has no place in an unstructured grid.
  const std::string legacy = (tmp.path() / "house.vtk").string();
  const auto saved = run_vtkhost({"convert", house(), legacy});
  EXPECT_EQ(saved.status, 0);
  EXPECT_EQ(saved.err,
            "WARNING: The mesh's attributes that have no VTK form here are left out: cell-vertex \"uv\"\n"
            "WARNING: 1 of the detail's 3 primitives are left out: an unstructured mesh keeps triangles and "
            "tetrahedra only\n");
  // The quadrilateral takes its 4 corners with it, so 10 vertices become 6, while all 6 points
  // stay. Just the start is compared, which leaves the attribute lines after it unchecked.
  EXPECT_TRUE(run_vtkhost({"info", legacy}).out.starts_with("points 6\nprimitives 2: polygon 2\nvertices 6\n"));
}

// The temporary file's name is short: an output name of 254 bytes, within the system's limit
// of 255, is saved like any other.
TEST(VtkhostConvert, SavesUnderANameNearTheSystemsLimit) {
  const testsupport::TempDir tmp;
  // 250 letters and the 4 of ".vtp" make 254 bytes. A temporary name made by adding even two
  // characters to this one would pass the limit and fail the save.
  const fs::path out = tmp.path() / (std::string(250, 'n') + ".vtp");
  const auto converted = run_vtkhost({"convert", house(), out.string()});
  EXPECT_EQ(converted.status, 0);
  EXPECT_EQ(converted.err, kNoCornerField);
  EXPECT_EQ(run_vtkhost({"info", out.string()}).out, kHouseAsVtp);
  // One entry in the folder means the output is there and no temporary file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

// Status 2 stands for a command line that cannot be carried out as written, as opposed to the 1 of
// a failed load or save. The names "mesh.obj" and "mesh" are never created here: the message is
// about the extension, not about a file that cannot be opened. ".VTU" is refused as well, so
// extensions are matched by case.
TEST(VtkhostCommands, UsageErrorsAndUnknownExtensionsExitWith2) {
  const testsupport::TempDir tmp;
  // A name convert would accept, so the cases that use it fail for their other arguments.
  const std::string out = (tmp.path() / "out.vtu").string();
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, kUsage},
      {{"convert", house()}, kUsage},
      {{"info"}, kUsage},
      {{"describe", house()}, kUsage},
      {{"convert", house(), out, "--json"}, kUsage},
      {{"info", house(), "--plugin"}, kUsage},
      {{"info", "mesh.obj"}, "vtkhost: no translator takes \"mesh.obj\"\n"},
      {{"convert", house(), (tmp.path() / "out.VTU").string()},
       "vtkhost: no translator takes \"" + (tmp.path() / "out.VTU").string() + "\"\n"},
      {{"convert", "mesh", out}, "vtkhost: no translator takes \"mesh\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto ran = run_vtkhost(c.args);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, c.err);
    EXPECT_EQ(ran.out, "");
  }
  // Looked at once, after the last case: the cases share this folder, and a file made by any of
  // them would still be there.
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// Each command line here is well formed, and the failure comes from the plug-in, the load or the
// save. The expected texts end with the system's or the loader's own wording where one of them
// gave the reason.
TEST(VtkhostCommands, FailedLoadsAndSavesExitWith1AndLeaveNoFile) {
  const testsupport::TempDir tmp;
  const fs::path garbage = tmp.path() / "garbage.vtu";
  // The ".vtu" extension is what sends these seven bytes to the XML reader, whose error the case
  // expects.
  testsupport::write_bytes(garbage, {'n', 'o', 't', ' ', 'x', 'm', 'l'});
  const fs::path missing_folder = tmp.path() / "no" / "such" / "folder" / "out.vtk";
  const fs::path folder_in_the_way = tmp.path() / "taken.vtp";
  // A folder that bears the output's name. The house's warning comes before the error in this case
  // but not in that of the missing folder, so the two saves fail at different stages.
  fs::create_directory(folder_in_the_way);
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"info", (tmp.path() / "missing.vtk").string()},
       "vtkhost: cannot open \"" + (tmp.path() / "missing.vtk").string() + "\": No such file or directory\n"},
      {{"convert", garbage.string(), (tmp.path() / "out.vtk").string()},
       "Cannot load the file as Visualization ToolKit (VTK) Unstructured Grid in XML Format: XML error: "
       "Deserialization error: Expecting Start event\nvtkhost: cannot load \"" +
           garbage.string() + "\"\n"},
      {{"convert", house(), missing_folder.string()},
       "vtkhost: cannot save \"" + missing_folder.string() + "\": No such file or directory\n"},
      {{"convert", house(), folder_in_the_way.string()},
       kNoCornerField + "vtkhost: cannot save \"" + folder_in_the_way.string() + "\": Is a directory\n"},
      {{"convert", house(), (tmp.path() / "out.pvtu").string()},
       "Cannot save the file as Visualization ToolKit (VTK) Unstructured Grid in XML Format: a .pvtu file names "
       "pieces kept in files of their own, which a save does not write; save as .vtu instead\nvtkhost: cannot save "
       "\"" + (tmp.path() / "out.pvtu").string() + "\"\n"},
      {{"convert", house(), (tmp.path() / "out.pvtp").string()},
       "Cannot save the file as Visualization ToolKit (VTK) Poly Data in XML Format: a .pvtp file names pieces kept "
       "in files of their own, which a save does not write; save as .vtp instead\nvtkhost: cannot save \"" +
           (tmp.path() / "out.pvtp").string() + "\"\n"},
      {{"--plugin", (tmp.path() / "none.so").string(), "info", house()},
       "vtkhost: cannot load the plug-in \"" + (tmp.path() / "none.so").string() + "\": " +
           (tmp.path() / "none.so").string() + ": cannot open shared object file: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto ran = run_vtkhost(c.args);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, c.err);
  }
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(tmp.path())) left.push_back(entry.path().filename());
  // Directory iteration has no set order, so the names are sorted before they are compared with a
  // sorted list.
  std::sort(left.begin(), left.end());
  // What remains is what the test put there itself. The list also shows that the failed save did
  // not create the missing folder "no" on its way.
  EXPECT_EQ(left, (std::vector<fs::path>{"garbage.vtu", "taken.vtp"}));
  // A temporary file could also have ended up inside the folder that was in the way, which the
  // list of names above would not show.
  EXPECT_TRUE(fs::is_empty(folder_in_the_way));
}

}  // namespace
}  // namespace vtkhost::test
