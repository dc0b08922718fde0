// The module as the host sees it, loaded with dlopen: its exports and version marks, the
// registration of its translators and extensions, and the translators' loads and saves through
// the stand-in's streams.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <GA/GA_ATIString.h>
#include <GU/GU_Detail.h>
#include <UT/UT_ExtensionList.h>
#include <UT/UT_IStream.h>
#include <UT/UT_WorkBuffer.h>
#include "host/standin/registry.h"
#include "host/standin/streams.h"

#include "host_details.hpp"
#include "module.hpp"
#include "testsupport/src/support.hpp"

namespace plugin::test {
namespace {

namespace fs = std::filesystem;

// Counts the writes that reach it; takes at most `limit` bytes and refuses the rest.
class CountingBuffer : public std::streambuf {
 public:
  // The default limit is the largest size_t, so a buffer made without an argument refuses nothing
  // in practice.
  explicit CountingBuffer(std::size_t limit = std::numeric_limits<std::size_t>::max()) : limit_(limit) {}

  int writes = 0;     // xsputn calls
  int overflows = 0;  // single characters
  std::string data;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    ++writes;
    // The subtraction cannot wrap, because both writers stop at limit_ and data never grows past
    // it. With a limit of 40 and an empty buffer, a write of 500 bytes keeps 40 and returns 40;
    // the short count makes std::ostream::write set badbit, which is how the tests produce a
    // stream that fails midway.
    const std::size_t take = std::min(static_cast<std::size_t>(n), limit_ - data.size());
    data.append(s, take);
    return static_cast<std::streamsize>(take);
  }
  // The buffer never sets a put area, so each character put singly arrives here and is counted,
  // even when it is refused.
  int_type overflow(int_type c) override {
    ++overflows;
    // A call with eof carries no character to store. It is answered with a value other than eof,
    // since returning eof would report a failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (data.size() >= limit_) return traits_type::eof();
    data.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::size_t limit_;
};

// Gives each test a fresh registration and empties the registry and the extension list afterwards,
// so neither carries over to the next test. The three accessors search by label on each call and
// dereference the result, so they may be used only while that translator is registered.
class Module : public testing::Test {
 protected:
  void SetUp() override { register_module(); }
  void TearDown() override {
    standin::clearTranslators();
    UTgetGeoExtensions()->clear();
  }

  static GEO_IOTranslator& legacy() { return *translator_labelled(kLegacyLabel); }
  static GEO_IOTranslator& vtu() { return *translator_labelled(kVtuLabel); }
  static GEO_IOTranslator& vtp() { return *translator_labelled(kVtpLabel); }

  // Loads from bytes in memory. The length is passed along with the pointer, so zero bytes inside
  // a binary save are content and do not end the input.
  static bool load(GEO_IOTranslator& translator, GU_Detail& detail, const std::string& bytes) {
    UT_IStream stream(bytes.data(), static_cast<exint>(bytes.size()));
    return translator.loadFromStream(&detail, stream).success();
  }
};

// Copies the host's list in its own order, so a comparison with a vector checks the order and any
// duplicates as well as the names.
std::vector<std::string> extensions() {
  std::vector<std::string> out;
  const UT_ExtensionList& list = *UTgetGeoExtensions();
  for (exint i = 0; i < list.entries(); ++i) out.emplace_back(list.getExtension(i));
  return out;
}

// The labels in registry order; after two registrations each label appears twice.
std::vector<std::string> labels() {
  std::vector<std::string> out;
  for (GA_Size i = 0; i < standin::translatorCount(); ++i) out.emplace_back(standin::translator(i)->formatLabel());
  return out;
}

TEST(ModuleExports, VersionMarks) {
  // The entry point hands its version back through this pointer. Starting from null makes a call
  // that writes nothing stop at the ASSERT, before the string comparison reads it.
  const char* version = nullptr;
  reinterpret_cast<UT_DSOVersionFunc>(module_symbol("HoudiniDSOVersion"))(&version);
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, "19.0");
  EXPECT_EQ(reinterpret_cast<UT_DSOCompilerVersionFunc>(module_symbol("HoudiniCompilerVersion"))(), 1929);
}

TEST(ModuleExports, OnlyTheThreeEntryPoints) {
  // Lists the dynamic symbols the module itself defines. One more exported name, for example from
  // a library linked into it, makes the set comparison below fail.
  const auto listed = testsupport::run_command({"nm", "-D", "--defined-only", module_path()});
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::set<std::string> names;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    // The name is what follows the last space: "0000000000001139 T newGeometryIO" gives
    // "newGeometryIO". On a line without a space find_last_of returns npos, npos + 1 wraps to 0,
    // and the whole line is taken.
    if (!line.empty()) names.insert(line.substr(line.find_last_of(' ') + 1));
  }
  EXPECT_EQ(names, (std::set<std::string>{"HoudiniCompilerVersion", "HoudiniDSOVersion", "newGeometryIO"}));
}

TEST_F(Module, RegistersThreeTranslatorsAndFiveExtensionsInOrder) {
  EXPECT_EQ(labels(), (std::vector<std::string>{kLegacyLabel, kVtuLabel, kVtpLabel}));
  EXPECT_EQ(extensions(), (std::vector<std::string>{"vtk", "vtu", "vtp", "pvtp", "pvtu"}));

  // A second registration adds three new translators and no extension.
  std::set<GEO_IOTranslator*> first;
  // Keeps the addresses of the first three translators. They must still be registered after the
  // second call, which brings the count to 3 + 3 = 6, and none of the new entries may repeat one
  // of them.
  for (GA_Size i = 0; i < 3; ++i) first.insert(standin::translator(i));
  reinterpret_cast<UT_DSONewGeometryIOFunc>(module_symbol("newGeometryIO"))(nullptr);
  ASSERT_EQ(standin::translatorCount(), 6);
  for (GA_Size i = 3; i < 6; ++i) EXPECT_EQ(first.count(standin::translator(i)), 0u);
  // Index 3 is the first entry of the second registration, so new translators are appended behind
  // the old ones in the same order.
  EXPECT_EQ(labels()[3], kLegacyLabel);
  EXPECT_EQ(extensions().size(), 5u);
}

TEST_F(Module, KeepsAnExtensionTheHostKnows) {
  // SetUp has already registered the module, so both lists are emptied and the extension list is
  // seeded before registering again. "vtk" must stay where the host put it and not be added twice;
  // the other four follow, giving 2 + 4 = 6 entries.
  standin::clearTranslators();
  UTgetGeoExtensions()->clear();
  UTgetGeoExtensions()->addExtension("bgeo");
  UTgetGeoExtensions()->addExtension("vtk");
  reinterpret_cast<UT_DSONewGeometryIOFunc>(module_symbol("newGeometryIO"))(nullptr);
  EXPECT_EQ(extensions(), (std::vector<std::string>{"bgeo", "vtk", "vtu", "vtp", "pvtp", "pvtu"}));
  EXPECT_EQ(labels(), (std::vector<std::string>{kLegacyLabel, kVtuLabel, kVtpLabel}));
}

TEST_F(Module, AcceptsItsExtensionsExactly) {
  struct Case {
    const char* name;
    int legacy, vtu, vtp;
  };
  // The numbers are the expected return values of the three translators. The match is
  // case-sensitive ("mesh.VTK" gives 0), looks at the last extension only ("mesh.vtk.gz" gives 0)
  // and ignores dots in folder names ("folder.vtk/mesh" gives 0, "/data/run.1/mesh.vtk" gives 1).
  // A bare "vtk" without a dot is no extension. The parallel forms belong to the translator of
  // their serial form.
  const Case cases[] = {
      {"mesh.vtk", 1, 0, 0},          {"/data/run.1/mesh.vtk", 1, 0, 0}, {"mesh.VTK", 0, 0, 0},
      {"mesh.vtu", 0, 1, 0},          {"parts/mesh.pvtu", 0, 1, 0},      {"mesh.Vtu", 0, 0, 0},
      {"mesh.vtp", 0, 0, 1},          {"mesh.pvtp", 0, 0, 1},            {"mesh.PVTP", 0, 0, 0},
      {"mesh", 0, 0, 0},              {"", 0, 0, 0},                     {"mesh.vtk.gz", 0, 0, 0},
      {"folder.vtk/mesh", 0, 0, 0},   {"mesh.vtkx", 0, 0, 0},            {"vtk", 0, 0, 0},
      {"mesh.vti", 0, 0, 0},          {"mesh.", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(legacy().acceptsExtension(c.name), c.legacy);
    EXPECT_EQ(vtu().acceptsExtension(c.name), c.vtu);
    EXPECT_EQ(vtp().acceptsExtension(c.name), c.vtp);
  }
  // A null name must be answered like a name that does not match, without being read.
  EXPECT_EQ(legacy().acceptsExtension(nullptr), 0);
}

TEST_F(Module, RecognisesNoMagicNumber) {
  // "# vt", "<VTK", "<?xm" and the extremes.
  for (const uint32 magic : {0u, 0x23207674u, 0x3C56544Bu, 0x3C3F786Du, 0xFFFFFFFFu}) {
    SCOPED_TRACE(magic);
    EXPECT_EQ(legacy().acceptsMagicNumber(magic), 0);
    EXPECT_EQ(vtu().acceptsMagicNumber(magic), 0);
    EXPECT_EQ(vtp().acceptsMagicNumber(magic), 0);
  }
}

TEST_F(Module, ClonesAreNewTranslatorsOfTheSameClass) {
  for (GEO_IOTranslator* source : {&legacy(), &vtu(), &vtp()}) {
    // The caller owns the clone and deletes it below. Cloning must not enter it in the registry,
    // so the count is still 3 afterwards.
    GEO_IOTranslator* clone = source->cloneTranslator();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, source);
    // typeid of a dereferenced pointer to a polymorphic class gives the dynamic type, so a clone
    // made as a base or sibling class fails here.
    EXPECT_EQ(typeid(*clone), typeid(*source));
    EXPECT_STREQ(clone->formatLabel(), source->formatLabel());
    for (const char* name : {"a.vtk", "a.vtu", "a.pvtu", "a.vtp", "a.pvtp"}) {
      EXPECT_EQ(clone->acceptsExtension(name), source->acceptsExtension(name)) << name;
    }
    delete clone;
    EXPECT_EQ(standin::translatorCount(), 3);
    // Asks the source again after its clone is gone. Exactly one of the three names may match, so
    // for the legacy translator the sum is 1 + 0 + 0.
    EXPECT_EQ(source->acceptsExtension("a.vtk") + source->acceptsExtension("a.vtu") + source->acceptsExtension("a.vtp"), 1);
  }
}

TEST_F(Module, NullDetailLoadsAndSavesNothing) {
  for (GEO_IOTranslator* translator : {&legacy(), &vtu(), &vtp()}) {
    SCOPED_TRACE(translator->formatLabel());
    const std::string bytes = "not read";
    UT_IStream in(bytes.data(), static_cast<exint>(bytes.size()));
    EXPECT_TRUE(translator->loadFromStream(nullptr, in).success());
    UT_WorkBuffer rest;
    // getAll returns what is left in the stream, so getting the whole text back shows that the
    // load consumed none of it.
    ASSERT_TRUE(in.getAll(rest));
    EXPECT_EQ(rest.toStdString(), bytes);  // the stream was not read

    CountingBuffer buffer;
    std::ostream out(&buffer);
    EXPECT_TRUE(translator->saveToStream(nullptr, out).success());
    // Bytes can reach the buffer in blocks or as single characters, so both counters have to stay
    // at zero.
    EXPECT_EQ(buffer.writes + buffer.overflows, 0);
  }
}

TEST_F(Module, FailingInputStreamFailsTheLoad) {
  // A valid legacy file with one point. The loads in the loop can therefore fail only because of
  // the stream, which the successful load of the same bytes at the end confirms.
  const std::string bytes = "# vtk DataFile Version 4.2\nt\nASCII\nDATASET POLYDATA\nPOINTS 1 float\n0 0 0\n";
  for (GEO_IOTranslator* translator : {&legacy(), &vtu(), &vtp()}) {
    SCOPED_TRACE(translator->formatLabel());
    GU_Detail detail;
    UT_IStream forced(bytes.data(), static_cast<exint>(bytes.size()));
    standin::setForcedFailure(forced, true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(translator->loadFromStream(&detail, forced).success());
    UT_IStream missing = standin::openFile("/nonexistent/folder/mesh.vtk");
    EXPECT_FALSE(translator->loadFromStream(&detail, missing).success());
    // A failed input stream is reported through the result alone. Bytes that do not parse, in
    // contrast, also print a line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(detail.getNumPoints(), 0);
  }
  GU_Detail detail;
  EXPECT_TRUE(load(legacy(), detail, bytes));
  EXPECT_EQ(detail.getNumPoints(), 1);
}

// Bytes that do not parse fail the load, with one line naming the format and the error.
TEST_F(Module, UnreadableBytesFailTheLoadWithOneLine) {
  struct Case {
    GEO_IOTranslator& translator;
    std::string bytes;
    std::string line;
  };
  // The streams themselves work here; the contents are at fault. The empty input ends before any
  // header, and the second case announces 3 points, which need 9 numbers, but supplies only 2.
  const Case cases[] = {
      {legacy(), "", "Cannot load the file as Visualization ToolKit (VTK) Legacy Format: Parse error: Truncated\n"},
      {legacy(), "# vtk DataFile Version 4.2\ntitle\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n0 0",
       "Cannot load the file as Visualization ToolKit (VTK) Legacy Format: Parse error: NoAlternative\n"},
      {vtu(), "<VTKFile type=\"UnstructuredGrid\"><UnstructuredGrid>",
       "Cannot load the file as Visualization ToolKit (VTK) Unstructured Grid in XML Format: XML error: Deserialization error: missing field `Piece`\n"},
      {vtp(), "not xml at all",
       "Cannot load the file as Visualization ToolKit (VTK) Poly Data in XML Format: XML error: Deserialization error: Expecting Start event\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    GU_Detail detail;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load(c.translator, detail, c.bytes));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    // A failed load must leave the detail empty, without points from the part that could be read.
    EXPECT_EQ(detail.getNumPoints(), 0);
  }
}

// A file that parses but holds no mesh loads nothing, successfully.
TEST_F(Module, WellFormedFileWithoutMeshLoadsNothing) {
  const struct {
    GEO_IOTranslator& translator;
    const char* file;
  } cases[] = {{legacy(), "spoints_legacy_v42_ascii.vtk"},
               {vtu(), "ugrid_empty_ascii_h32_le.vtu"},
               {vtp(), "poly_empty_ascii_h32_le.vtp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = testsupport::read_bytes(testsupport::corpus_dir() / c.file);
    GU_Detail detail;
    EXPECT_TRUE(load(c.translator, detail, text_of(bytes)));
    EXPECT_EQ(detail.getNumPoints(), 0);
    EXPECT_EQ(detail.getNumPrimitives(), 0);
  }
}

// Pieces of a parallel file are found beside the file a file stream reads, wherever the
// working folder is; a stream over bytes finds them relative to the working folder.
TEST_F(Module, PiecesResolveBesideTheFileTheStreamReads) {
  const fs::path file = testsupport::corpus_dir() / "par_ugrid_3p.pvtu";
  // If the working folder were the file's own folder, the first load would succeed even with
  // pieces looked up relative to the working folder, and the test would prove nothing.
  ASSERT_NE(fs::current_path(), file.parent_path());
  GU_Detail from_file;
  UT_IStream stream = standin::openFile(file.c_str());
  ASSERT_TRUE(vtu().loadFromStream(&from_file, stream).success());
  // Makes sure that pieces were really loaded, so the comparisons at the end are not between two
  // empty details.
  EXPECT_GT(from_file.getNumPrimitives(), 0);

  const auto bytes = text_of(testsupport::read_bytes(file));
  const fs::path cwd = fs::current_path();
  fs::current_path(file.parent_path());
  GU_Detail from_bytes;
  // The result is kept and asserted only after the working folder is restored. The folder belongs
  // to the whole process, and an ASSERT returning early would leave the later tests in the corpus
  // folder.
  const bool loaded = load(vtu(), from_bytes, bytes);
  fs::current_path(cwd);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(from_bytes.getNumPoints(), from_file.getNumPoints());
  EXPECT_EQ(from_bytes.getNumPrimitives(), from_file.getNumPrimitives());
}

// One save and the start of the file it must give. The head is compared only up to its own length,
// so it can stop before the data or a count that does not matter.
struct SaveCase {
  const char* label;
  Shape shape;
  std::string head;  // the file's first bytes
};

// The title on the second line tells which save ran: "Unstructured Mesh" for the cells, "Point
// Cloud" for the fallback.
std::string legacy_head(const char* title) { return std::string("# vtk DataFile Version 0.1\n") + title + "\nBINARY\n\n"; }

const std::string kUnstructuredGridHead =
    R"(<VTKFile type="UnstructuredGrid" version="0.1" byte_order="BigEndian" header_type="UInt64">)";
const std::string kPolyDataHead =
    R"(<VTKFile type="PolyData" version="0.1" byte_order="BigEndian" header_type="UInt64">)";

// Every save is one write of one whole file: the first driver's, else the point cloud's.
TEST_F(Module, SavesOneFileInOneWrite) {
  // The counts show which path was taken. A ".vtu" point cloud holds one cell per point, so 4
  // points give 4 cells, while the tetrahedra give 5 points and 2 cells. An empty detail still
  // gets a legacy file with the point cloud's header.
  const SaveCase cases[] = {
      {kLegacyLabel, Shape::TrianglesAndTet, legacy_head("Unstructured Mesh") + "DATASET UNSTRUCTURED_GRID\n"},
      {kLegacyLabel, Shape::Points, legacy_head("Point Cloud") + "DATASET POLYDATA\n"},
      {kLegacyLabel, Shape::Empty, legacy_head("Point Cloud")},
      {kVtuLabel, Shape::TrianglesAndTet, kUnstructuredGridHead + "<UnstructuredGrid><Piece NumberOfPoints=\"7\" NumberOfCells=\"3\""},
      {kVtuLabel, Shape::Tetrahedra, kUnstructuredGridHead + "<UnstructuredGrid><Piece NumberOfPoints=\"5\" NumberOfCells=\"2\""},
      {kVtuLabel, Shape::Points, kUnstructuredGridHead + "<UnstructuredGrid><Piece NumberOfPoints=\"4\" NumberOfCells=\"4\""},
      {kVtpLabel, Shape::Polygons, kPolyDataHead + "<PolyData><Piece NumberOfPoints=\"7\""},
      {kVtpLabel, Shape::Tetrahedra, kPolyDataHead + "<PolyData><Piece NumberOfPoints=\"5\""},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(int(c.shape)));
    GU_Detail detail;
    build(detail, c.shape);
    CountingBuffer buffer;
    std::ostream out(&buffer);
    ASSERT_TRUE(translator_labelled(c.label)->saveToStream(&detail, out).success());
    EXPECT_EQ(buffer.writes, 1);
    EXPECT_EQ(buffer.overflows, 0);
    // substr stops at the end of the data, so an output shorter than the head compares unequal and
    // does not throw.
    EXPECT_EQ(buffer.data.substr(0, c.head.size()), c.head);
  }
}

// Quadrilaterals only: the legacy and ".vtu" saves fall back to the points, the ".vtp" save
// keeps the polygons.
constexpr const char* kNoField =
    "WARNING: XML files hold no fields or lookup tables; left out: the field \"face_vertex_attributes\"\n";
// Saves of the tetrahedra print this line ahead of any failure line, so the expectations below put
// it first.
const std::string kNoCornerUv = "WARNING: The mesh's attributes that have no VTK form here are left out: cell-vertex \"uv\"\n";

TEST_F(Module, FallbackSavesThePointsOfADetailWithoutItsKind) {
  // Two quadrilaterals over 6 points. The ".vtu" point cloud therefore announces 6 cells, one per
  // point, where the ".vtp" file announces 2 polygons.
  GU_Detail quads;
  build(quads, Shape::Quads);
  const struct {
    GEO_IOTranslator& translator;
    std::string head;
    std::string warning;
  } cases[] = {
      {legacy(), "# vtk DataFile Version 0.1\nPoint Cloud\nBINARY\n\nDATASET POLYDATA\nPOINTS 6 double\n",
       "WARNING: Visualization ToolKit (VTK) Legacy Format: No primitivies found; the 2 primitives are left out and "
       "the points saved as a point cloud\n"},
      {vtu(), kUnstructuredGridHead + "<UnstructuredGrid><Piece NumberOfPoints=\"6\" NumberOfCells=\"6\"",
       "WARNING: Visualization ToolKit (VTK) Unstructured Grid in XML Format: No primitivies found; the 2 primitives "
       "are left out and the points saved as a point cloud\n"},
      {vtp(), kPolyDataHead + "<PolyData><Piece NumberOfPoints=\"6\" NumberOfLines=\"0\" NumberOfStrips=\"0\" NumberOfPolys=\"2\" NumberOfVerts=\"0\">",
       kNoField},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.translator.formatLabel());
    CountingBuffer buffer;
    std::ostream out(&buffer);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(c.translator.saveToStream(&quads, out).success());
    // The comparison is exact: the two fallbacks print one line with the number of primitives
    // lost, and the ".vtp" save warns only about the field.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    EXPECT_EQ(buffer.writes, 1);
    EXPECT_EQ(buffer.data.substr(0, c.head.size()), c.head);

    GU_Detail back;
    ASSERT_TRUE(load(c.translator, back, buffer.data));
    EXPECT_EQ(back.getNumPoints(), 6);
    // Only the ".vtp" file brings the 2 polygons back; the 6 point cells of the ".vtu" file load
    // as points without primitives. Comparing addresses works because the accessor returns the
    // same registered object on every call.
    EXPECT_EQ(back.getNumPrimitives(), &c.translator == &vtp() ? 2 : 0);
  }
}

// A primitive string that is not UTF-8 stops the save of the primitives as it stops their build,
// once the cells are converted and the attributes made: the points are saved alone, with one
// line naming why, and their own attributes.
TEST_F(Module, AnAttributeThatStopsTheSaveOfThePrimitivesFallsBackToThePoints) {
  GU_Detail detail;
  build(detail, Shape::Tetrahedra);
  // 0xE9 opens a three-byte sequence in UTF-8, so at the end of the string it is invalid. The
  // warning shows U+FFFD in its place, which keeps the printed line itself valid UTF-8.
  GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, GA_ATTRIB_PRIMITIVE, GA_SCOPE_PUBLIC, "label", 1))
      ->setString(1, "caf\xE9");
  for (GEO_IOTranslator* translator : {&legacy(), &vtu()}) {
    SCOPED_TRACE(translator->formatLabel());
    std::ostringstream out;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(translator->saveToStream(&detail, out).success());
    // The match is exact, so no second line, such as the one about the corner "uv", may accompany
    // this warning.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("WARNING: ") + translator->formatLabel() +
                  ": String \"caf\uFFFD\" of attribute \"label\" is not valid UTF-8; the 2 primitives are left out "
                  "and the points saved as a point cloud\n");
    GU_Detail back;
    ASSERT_TRUE(load(*translator, back, out.str()));
    EXPECT_EQ(back.getNumPoints(), 5);
    EXPECT_EQ(back.getNumPrimitives(), 0);
    EXPECT_NE(back.findAttribute(GA_ATTRIB_POINT, "temperature"), nullptr);
  }
}

// A stream that fails during the write, or throws, or had failed before, fails the save at
// once: no point-cloud file follows the part of the first that got through. (The vertex "uv"
// of the shapes is left out of every save, with its warning line.)
TEST_F(Module, FailingOutputStreamFailsTheSave) {
  GU_Detail detail, polygons;
  build(detail, Shape::Tetrahedra);
  build(polygons, Shape::Polygons);
  // A complete save as the reference: the interrupted one must have written exactly its first 40
  // bytes.
  std::ostringstream whole;
  ASSERT_TRUE(legacy().saveToStream(&detail, whole).success());

  // The version line takes 27 bytes, so a limit of 40 leaves 13 for the next line: the title
  // "Unstructured Mesh" is cut after "Unstructured " and its space.
  CountingBuffer partial(40);
  std::ostream out(&partial);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(legacy().saveToStream(&detail, out).success());
  // Matching the whole text also rules out the fallback's warning, so the failed write was not
  // taken for a detail without cells.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            kNoCornerUv + "Cannot save the file as Visualization ToolKit (VTK) Legacy Format: the stream failed\n");
  EXPECT_EQ(partial.writes, 1);
  EXPECT_EQ(partial.data, whole.str().substr(0, 40));

  CountingBuffer throwing(40);
  std::ostream raising(&throwing);
  // With this mask the short write raises std::ios_base::failure inside the save. It has to come
  // back as a failed result and must not leave saveToStream as an exception.
  raising.exceptions(std::ios::badbit | std::ios::failbit);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(vtu().saveToStream(&detail, raising).success());
  const std::string line = testing::internal::GetCapturedStderr();
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with these words. What follows "Format: " is left open.
  EXPECT_EQ(line.rfind(kNoCornerUv + "Cannot save the file as Visualization ToolKit (VTK) Unstructured Grid in XML "
                                     "Format: ",
                       0),
            0u)
      << line;
  EXPECT_EQ(throwing.writes, 1);
  EXPECT_EQ(throwing.data.size(), 40u);

  CountingBuffer unused;
  std::ostream failed(&unused);
  // The stream has failed before the save begins, so output through it never reaches the buffer.
  // The save must notice this and not report success for a file that was not written.
  failed.setstate(std::ios::failbit);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(vtp().saveToStream(&polygons, failed).success());
  // The warning about the left-out field is still printed, ahead of the failure line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string(kNoField) +
                "Cannot save the file as Visualization ToolKit (VTK) Poly Data in XML Format: the stream failed\n");
  EXPECT_EQ(unused.data, "");
}

}  // namespace
}  // namespace plugin::test
