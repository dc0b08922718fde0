// Every XML file of the reference corpus reads into records that hold what the file says.

#include <algorithm>
#include <regex>
#include <stdexcept>

#include <gtest/gtest.h>

#include "testsupport/src/support.hpp"
#include "xml_test_support.hpp"

namespace skelda::xml {
namespace {

using testsupport::corpus_files;
using testsupport::read_bytes;

// Reads the corpus files through read_vtk_file and checks the resulting records against the file
// names, known contents and the borrowed reading mode. One pass covers the whole list, a second
// derives the expected settings from each matching name, and the others pin down single files
// value by value. Helpers turn a failed read into an exception and flatten a serial piece into its
// arrays, so the tests can work on plain records. The last test cuts files short and expects an
// error value for each prefix it tries.
std::vector<std::filesystem::path> xml_files() { return corpus_files(R"(.*\.(vtu|vtp|pvtu|pvtp))"); }

// The schema has no "Bit" value type: files with Bit arrays are refused.
bool has_bit_arrays(const std::filesystem::path& p) { return p.filename().string().starts_with("ugrid_bits_"); }

// Turns a failed read into an exception, which gtest reports as a failed test. Callers can
// therefore use the result as a plain value without an ok() check.
VTKFile read_file(const std::string& name) {
  auto r = read_vtk_file(read_bytes(testsupport::corpus_dir() / name));
  if (!r) throw std::runtime_error(name + ": " + r.error().message);
  return std::move(r).value();
}

// Calls f on every DataArray of a serial piece.
template <class F>
void for_each_array(const Piece& p, F f) {
  // f receives references into the piece, so a caller that keeps their addresses must keep the
  // piece alive.
  for (const auto* d : {&*p.point_data, &*p.cell_data}) {
    for (const auto& a : d->data_array) f(a);
  }
  if (p.points) f(p.points->data);
  if (p.cells) {
    f(p.cells->connectivity), f(p.cells->offsets), f(p.cells->types);
  }
  // The four topology sections have no types array, so each one present yields two calls where
  // Cells yields three.
  for (const auto* t : {&p.verts, &p.lines, &p.strips, &p.polys}) {
    if (*t) f((*t)->connectivity), f((*t)->offsets);
  }
}

// Accepts the two serial kinds that the corpus patterns select; std::get throws for a file of
// another kind. The reference points into f and is valid as long as f is.
const std::vector<Piece>& serial_pieces(const VTKFile& f) {
  if (const auto* u = std::get_if<data_set::UnstructuredGrid>(&f.data_set)) return u->record.pieces;
  return std::get<data_set::PolyData>(f.data_set).record.pieces;
}

// Builds an unsigned word byte by byte, independent of the host's byte order. The bytes 01 02 00
// 00 with size 4 give 513 when little and 16908288 when big. A size above 8 would shift past the
// 64 bits of the result.
std::uint64_t read_header_word(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size, bool little) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (at + i >= bytes.size()) throw std::out_of_range("a header word past the bytes");
    // Widened to 64 bits first: a plain byte would be promoted to int, too narrow for the shifts
    // up to 56 that an 8-byte word needs.
    const std::uint64_t b = bytes[at + i];
    v |= little ? b << (8 * i) : b << (8 * (size - 1 - i));
  }
  return v;
}

TEST(XmlCorpus, EveryXmlFileReads) {
  const auto files = xml_files();
  // Without a lower bound, a corpus directory that yields few or no files would let the loop below
  // pass having checked nothing.
  ASSERT_GE(files.size(), 120u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const auto bytes = read_bytes(path);
    auto r = read_vtk_file(bytes);
    const auto borrowed = read_vtk_file(bytes, ReadContents::Borrowed);
    // Both modes must agree on success before either result is dereferenced in the comparison of
    // their printed forms.
    ASSERT_EQ(borrowed.ok(), r.ok());
    if (r.ok()) {
      EXPECT_EQ(common::debug_string(*borrowed), common::debug_string(*r));
    }
    if (has_bit_arrays(path)) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(
          r.error().message,
          "unknown variant `Bit`, expected one of `Int8`, `UInt8`, `Int16`, `UInt16`, `Int32`, `UInt32`, `Int64`, "
          "`UInt64`, `Float32`, `Float64`");
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.error().message;
    // The left side is the kind of record actually held, the right side what the root's "type"
    // says. The reader does not reconcile the two, as XmlRoot.Keys shows, so their agreement is a
    // property of the corpus files.
    EXPECT_EQ(r->data_set.type(), r->data_set_type);
  }
}

// The file names give the writer's settings: <set>_<mode>[_<compressor>]_h<32|64>_<le|be>.
TEST(XmlCorpus, SettingsAndArrayFormatsMatchTheFileNames) {
  // Group 2 is the mode, 4 the compressor, 5 the header width and 6 the byte order.
  // "poly_appended_raw_none_h64_be.vtp" gives "appended_raw", "none", "64" and "be". The ending
  // demands ".vtu" or ".vtp", which leaves the parallel files out.
  const std::regex name_re(
      R"((.*)_(ascii|binary|appended_raw|appended_b64)(_(none|zlib|lz4|lzma))?_h(32|64)_(le|be)\.vt[up])");
  std::size_t checked = 0;
  std::size_t raw_with_markup_bytes = 0;
  for (const auto& path : xml_files()) {
    const std::string name = path.filename().string();
    std::smatch m;
    if (!std::regex_match(name, m, name_re) || has_bit_arrays(path)) continue;
    SCOPED_TRACE(name);
    const VTKFile f = read_file(name);
    // An optional group that took no part in the match converts to an empty string, so a name
    // without a compressor ends in the None branch below, just as "none" does.
    const std::string mode = m[2], compressor = m[4];
    const bool little = m[6] == "le";
    EXPECT_EQ(f.byte_order, little ? ByteOrder::LittleEndian : ByteOrder::BigEndian);
    EXPECT_EQ(f.header_type, m[5] == "32" ? ScalarType::UInt32 : ScalarType::UInt64);
    // The expected version follows from the header width in the name: 0.1 with 32-bit headers, 1.0
    // with 64-bit ones.
    EXPECT_EQ(f.version, m[5] == "32" ? Version::make(0, 1) : Version::make(1, 0));
    const Compressor want_compressor = compressor == "zlib" ? Compressor::ZLib
                                       : compressor == "lz4" ? Compressor::LZ4
                                       : compressor == "lzma" ? Compressor::LZMA
                                                              : Compressor::None;
    EXPECT_EQ(f.compressor, want_compressor);
    const DataArrayFormat want_format = mode == "ascii"    ? DataArrayFormat::Ascii
                                        : mode == "binary" ? DataArrayFormat::Binary
                                                           : DataArrayFormat::Appended;
    // Holds pointers into f, which lives until the end of this iteration.
    std::vector<const DataArray*> arrays;
    for (const Piece& p : serial_pieces(f)) for_each_array(p, [&](const DataArray& a) { arrays.push_back(&a); });
    ASSERT_FALSE(arrays.empty());
    for (const DataArray* a : arrays) {
      SCOPED_TRACE(a->name);
      EXPECT_EQ(a->format, want_format);
      EXPECT_EQ(a->offset.has_value(), want_format == DataArrayFormat::Appended);
      if (want_format == DataArrayFormat::Appended) {
        // Appended arrays may still carry Meta items from child elements, so just text items are
        // ruled out here, not an entirely empty list.
        EXPECT_TRUE(std::none_of(a->data.begin(), a->data.end(),
                                 [](const Data& d) { return std::holds_alternative<data_item::Data>(d); }));
      }
    }
    if (mode.starts_with("appended")) {
      ASSERT_TRUE(f.appended_data.has_value());
      const auto bytes = f.appended_data->data.bytes.view();
      if (mode == "appended_b64") {
        EXPECT_EQ(f.appended_data->encoding, Encoding::Base64);
        // Base64 blocks of whole quads, trailing white space removed.
        EXPECT_EQ(bytes.size() % 4, 0u);
        // Taking the byte as uint8_t keeps the argument of isalnum in 0 to 255; a negative char
        // would be outside its domain.
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
          return std::isalnum(b) || b == '+' || b == '/' || b == '=';
        }));
      } else {
        EXPECT_EQ(f.appended_data->encoding, Encoding::Raw);
        // Counted across files, not required of each one, since whether binary data happens to
        // hold this byte depends on the values.
        if (std::count(bytes.begin(), bytes.end(), '<') > 0) ++raw_with_markup_bytes;
        if (compressor == "none") {
          // The last block (largest offset) ends the binary data: its size header plus its
          // bytes; what follows is the white space before the end tag.
          const DataArray* last = *std::max_element(arrays.begin(), arrays.end(), [](auto* x, auto* y) {
            return *x->offset < *y->offset;
          });
          const std::size_t header = m[5] == "32" ? 4 : 8;
          // With 8-byte headers, a last offset of 100 and a size word of 40, the data ends at 100
          // + 8 + 40 = 148.
          const std::uint64_t end = *last->offset + header + read_header_word(bytes, *last->offset, header, little);
          // Must stop the test on failure, because the next line forms an iterator at this
          // position.
          ASSERT_LE(end, bytes.size());
          EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end(),
                                  [](std::uint8_t b) { return b == ' ' || b == '\n'; }));
        }
      }
    } else {
      EXPECT_FALSE(f.appended_data.has_value());
    }
    ++checked;
  }
  // Names that don't match are skipped silently above, so this bound notices a pattern that has
  // stopped matching the corpus.
  EXPECT_GE(checked, 100u);
  // The reason raw data runs to its end tag: these files hold "<" bytes in their binary data.
  EXPECT_GE(raw_with_markup_bytes, 3u);
}

TEST(XmlCorpus, UnstructuredGridAsciiContents) {
  const VTKFile f = read_file("ugrid_ascii_h32_le.vtu");
  EXPECT_EQ(f.data_set_type, DataSetType::UnstructuredGrid);
  EXPECT_FALSE(f.appended_data.has_value());
  const auto& pieces = std::get<data_set::UnstructuredGrid>(f.data_set).record.pieces;
  ASSERT_EQ(pieces.size(), 1u);
  const Piece& p = pieces[0];
  EXPECT_EQ(p.number_of_points, 10u);
  EXPECT_EQ(p.number_of_cells, 6u);
  EXPECT_EQ(p.point_data->scalars, "temperature");
  EXPECT_EQ(p.point_data->vectors, "velocity");
  EXPECT_EQ(p.point_data->normals, "N");
  EXPECT_EQ(p.point_data->tcoords, "uv");
  EXPECT_EQ(p.point_data->tensors, "stress");
  std::vector<std::string> names;
  for (const auto& a : p.point_data->data_array) names.push_back(a.name);
  EXPECT_EQ(names, (std::vector<std::string>{"temperature", "velocity", "pair_i32", "flag_i8", "rgba_u8", "id_i64",
                                             "uv", "N", "stress"}));
  const DataArray& temperature = p.point_data->data_array[0];
  EXPECT_EQ(temperature.scalar_type, ScalarType::Float32);
  EXPECT_EQ(temperature.num_comp, 1u);
  EXPECT_EQ(temperature.range_min, -273.1499938964844);
  ASSERT_EQ(temperature.data.size(), 1u);
  // The line break and indentation inside the text are kept; the white space around it is gone.
  EXPECT_EQ(std::get<data_item::Data>(temperature.data[0]).text,
            "20.5 21.75 23 24.25 25.5 26.75\n          28 29.25 30.5 -273.1499938964844");
  // Text, then an InformationKey child, around which the values split.
  const DataArray& velocity = p.point_data->data_array[1];
  EXPECT_EQ(velocity.scalar_type, ScalarType::Float64);
  EXPECT_EQ(velocity.num_comp, 3u);
  ASSERT_GE(velocity.data.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<data_item::Data>(velocity.data[0]));
  EXPECT_TRUE(std::holds_alternative<data_item::Meta>(velocity.data[1]));
  EXPECT_EQ(p.cell_data->scalars, "material");
  EXPECT_EQ(p.cell_data->data_array.size(), 2u);
  ASSERT_TRUE(p.points.has_value());
  EXPECT_EQ(p.points->data.num_comp, 3u);
  ASSERT_TRUE(p.cells.has_value());
  EXPECT_EQ(p.cells->connectivity.scalar_type, ScalarType::Int64);
  EXPECT_EQ(p.cells->types.scalar_type, ScalarType::UInt8);
  EXPECT_FALSE(p.verts.has_value());
}

TEST(XmlCorpus, PolyDataSectionsAndOffsets) {
  const VTKFile f = read_file("poly_appended_raw_none_h64_be.vtp");
  const Piece& p = testing::first_piece(f);
  EXPECT_EQ(p.number_of_points, 11u);
  EXPECT_EQ(p.number_of_polys, 6u);
  EXPECT_EQ(p.number_of_verts, 0u);
  // All four sections are present although the count of verts is 0: presence follows the elements
  // in the file, not the counts.
  ASSERT_TRUE(p.verts && p.lines && p.strips && p.polys);
  EXPECT_FALSE(p.cells.has_value());
  const auto& arrays = p.point_data->data_array;
  ASSERT_EQ(arrays.size(), 6u);
  // The field data's TimeValue (8-byte header, one double) comes first, then temperature
  // (header, 11 floats).
  EXPECT_EQ(arrays[0].offset, 16u);
  // 16 for the time value's block, 8 for the header of temperature and 44 for its floats put the
  // second array at 68.
  EXPECT_EQ(arrays[1].offset, 16u + 8 + 11 * 4);
  EXPECT_EQ(f.appended_data->data.bytes.size(), 1322u);
}

TEST(XmlCorpus, ParallelFiles) {
  const VTKFile u = read_file("par_ugrid_3p.pvtu");
  EXPECT_EQ(u.compressor, Compressor::ZLib);
  const PUnstructured& pu = std::get<data_set::PUnstructuredGrid>(u.data_set).record;
  EXPECT_EQ(pu.ghost_level, 0u);
  std::vector<std::string> sources;
  for (const auto& s : pu.pieces) sources.push_back(s.source);
  EXPECT_EQ(sources, (std::vector<std::string>{"par_ugrid_3p_0.vtu", "par_ugrid_3p_1.vtu", "par_ugrid_3p_2.vtu"}));
  EXPECT_FALSE(pu.pieces[0].extent.has_value());
  EXPECT_EQ(pu.points.data, (PDataArray{ScalarType::Float32, "Points", 3}));
  ASSERT_TRUE(pu.point_data.has_value());
  EXPECT_EQ(pu.point_data->data_array.size(), 9u);
  EXPECT_EQ(pu.point_data->tensors, "stress");
  EXPECT_EQ(pu.point_data->data_array[1], (PDataArray{ScalarType::Float64, "velocity", 3}));
  ASSERT_TRUE(pu.cell_data.has_value());
  EXPECT_EQ(pu.cell_data->data_array.size(), 2u);

  const VTKFile p = read_file("par_poly_2p.pvtp");
  // Parallel poly data is held in the same record type as the parallel unstructured grid; the
  // variant's alternative tells them apart.
  const PUnstructured& pp = std::get<data_set::PPolyData>(p.data_set).record;
  EXPECT_EQ(pp.pieces.size(), 2u);
  EXPECT_EQ(pp.points.data.scalar_type, ScalarType::Float64);
}

// Every prefix of a few files fails with an error value, never a crash or a read past the end.
TEST(XmlCorpus, TruncatedFilesFailCleanly) {
  for (const char* name : {"ugrid_quads_lines_ascii_h32_le.vtu", "cloud_ugrid_appended_raw_lz4_h64_be.vtu",
                           "cloud_ugrid_appended_b64_zlib_h64_le.vtu", "par_poly_2p.pvtp"}) {
    SCOPED_TRACE(name);
    const auto bytes = read_bytes(testsupport::corpus_dir() / name);
    // The complete file has to read first, or the failures of its prefixes would prove nothing
    // about truncation.
    ASSERT_TRUE(read_vtk_file(bytes).ok());
    // The root's end tag is the document's last markup: every prefix that lacks it fails.
    const std::size_t root_end =
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).rfind("</VTKFile>");
    ASSERT_NE(root_end, std::string_view::npos);
    for (std::size_t n = 0; n < root_end + 9; ++n) {
      // A vector of its own for each prefix: reading past n bytes leaves the allocation instead of
      // landing unnoticed in the rest of the file.
      const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      const auto r = read_vtk_file(prefix);
      ASSERT_FALSE(r.ok()) << "prefix of " << n << " bytes";
      ASSERT_FALSE(r.error().message.empty());
    }
  }
}

}  // namespace
}  // namespace skelda::xml
