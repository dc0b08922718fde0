/*
 * Builds two synthetic meshes from nothing but a point count and writes them as three files,
 * skipping those already on disk. ensure_inputs drives it all: it turns the count into a grid
 * size, makes the tetrahedral block once for both of its encodings, and makes the surface
 * separately. All irregularity comes from hashing fixed integer keys, so no random state is
 * carried between calls and the order of evaluation does not affect a value. The .vtu and .vtk
 * bytes are assembled here by hand, with zlib_blocks packing the .vtu arrays, while the surface
 * goes through the library's own exporter. Failures surface as exceptions.
 */
#include "inputs.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/src/file.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/save/export.hpp"

namespace bench {

namespace {

namespace fs = std::filesystem;
using skelda::ByteOrder;
using skelda::DataBuffer;

// Every value below is made of correctly rounded operations only (the build turns off
// contraction into fused multiply-adds), so bench/check_inputs.py can rebuild them exactly.

std::uint64_t splitmix64(std::uint64_t x) {
  // Unsigned arithmetic wraps modulo 2^64 by definition, so the result is the same on every
  // platform and depends on `x` alone.
  x += 0x9E3779B97F4A7C15u;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

// A deterministic offset in [-1/8, 1/8) with a full mantissa, as measured values have.
double jitter(std::uint64_t key) {
  // The shift leaves 53 bits, which a double holds exactly, and the scaling puts u in [0, 1). For
  // example, u = 0 gives -0.125 and u = 0.75 gives 0.0625.
  const double u = static_cast<double>(splitmix64(key) >> 11) * 0x1p-53;
  return (u - 0.5) * 0.25;
}

// First jitter key of the surface. The tetrahedral block uses keys from 0 to 3n^3 - 1, far below
// 2^40 for the sizes ensure_inputs accepts, so the two meshes never share an offset.
constexpr std::uint64_t kSurfaceKeys = std::uint64_t{1} << 40;

// Points are numbered with x running fastest: point (i, j, k) is i + n * (j + n * k). Vector
// arrays hold three entries per point, and `connectivity` holds the corners of tetrahedron t from
// 4t on.
struct TetBlock {
  std::uint64_t n = 0;  // points per axis
  std::vector<double> points;
  std::vector<float> temperature;
  std::vector<float> velocity;
  std::vector<std::int32_t> material;      // per tetrahedron
  std::vector<std::int64_t> connectivity;  // four points per tetrahedron

  std::uint64_t num_points() const { return n * n * n; }
  std::uint64_t num_tets() const { return material.size(); }
};

// Each cube is cut into four corner tetrahedra and a middle one, mirrored in every other cube
// so that the faces of neighbours match. Corner b of a cube is (b & 1, b >> 1 & 1, b >> 2).
constexpr int kEvenTets[5][4] = {{0, 1, 2, 4}, {3, 2, 1, 7}, {5, 1, 4, 7}, {6, 4, 2, 7}, {1, 2, 4, 7}};
// Each row is the even row with every corner's x bit flipped and the last two corners swapped: {0,
// 1, 2, 4} becomes {1, 0, 3, 5} and then {1, 0, 5, 3}. Mirroring alone would turn the tetrahedra
// inside out; the swap restores their orientation.
constexpr int kOddTets[5][4] = {{1, 0, 5, 3}, {2, 3, 6, 0}, {4, 0, 6, 5}, {7, 5, 6, 3}, {0, 3, 6, 5}};

TetBlock make_tet_block(std::uint64_t n) {
  TetBlock b;
  b.n = n;
  const std::uint64_t points = b.num_points();
  b.points.resize(3 * points);
  b.temperature.resize(points);
  b.velocity.resize(3 * points);
  const double c = static_cast<double>(n - 1) * 0.5;
  for (std::uint64_t p = 0; p < points; ++p) {
    // Inverts the point numbering. With n = 10, point 123 lies at (3, 2, 1).
    const std::uint64_t ijk[3] = {p % n, p / n % n, p / (n * n)};
    double d[3];
    for (int a = 0; a < 3; ++a) {
      // Each coordinate has its own key. Offsets stay within 1/8, so grid neighbours one step
      // apart keep at least 3/4 between them along that axis and never change order.
      const double x = static_cast<double>(ijk[a]) + jitter(3 * p + a);
      b.points[3 * p + a] = x;
      d[a] = x - c;
    }
    // The fields follow the jittered position relative to the block's centre: temperature is the
    // squared distance, and velocity circles the z axis while drifting away from the middle plane.
    b.temperature[p] = static_cast<float>(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    b.velocity[3 * p] = static_cast<float>(-d[1]);
    b.velocity[3 * p + 1] = static_cast<float>(d[0]);
    b.velocity[3 * p + 2] = static_cast<float>(0.5 * d[2]);
  }
  const std::uint64_t m = n - 1;  // cubes per axis
  // Every cube gives five tetrahedra and twenty corner numbers. For n = 100 that is 99^3 cubes and
  // 4,851,495 tetrahedra.
  b.material.reserve(5 * m * m * m);
  b.connectivity.reserve(20 * m * m * m);
  for (std::uint64_t k = 0; k < m; ++k) {
    for (std::uint64_t j = 0; j < m; ++j) {
      for (std::uint64_t i = 0; i < m; ++i) {
        std::int64_t corner[8];
        for (std::uint64_t v = 0; v < 8; ++v) {
          corner[v] = static_cast<std::int64_t>((i + (v & 1)) + n * ((j + (v >> 1 & 1)) + n * (k + (v >> 2))));
        }
        // Cubes that share a face differ by one in a single index, so their parities differ and
        // they take opposite tables. That makes the diagonals on the shared face coincide.
        const auto& tets = (i + j + k) % 2 == 0 ? kEvenTets : kOddTets;
        // Integer division splits each axis into four bands, giving region numbers 0 to 63. With m
        // = 99, i = 24 falls in band 0, i = 25 in band 1 and i = 98 in band 3.
        const auto region = static_cast<std::int32_t>(i * 4 / m + 4 * (j * 4 / m) + 16 * (k * 4 / m));
        for (const auto& tet : tets) {
          for (const int v : tet) b.connectivity.push_back(corner[v]);
          b.material.push_back(region);
        }
      }
    }
  }
  return b;
}

std::vector<std::uint8_t> bytes_of(const DataBuffer& values, ByteOrder order) {
  std::vector<std::uint8_t> out;
  out.reserve(values.num_bytes());
  values.write_bytes(out, order);
  return out;
}

void append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// An unstructured grid as vtkXMLUnstructuredGridWriter writes it in appended mode with raw
// (not Base64) data, zlib compression at its default level and UInt64 headers; the range
// attributes it adds, which readers do not need, are left out.
std::vector<std::uint8_t> tets_vtu(TetBlock b) {
  struct Array {
    std::string_view tag;  // the DataArray's attributes before format and offset
    std::vector<std::uint8_t> data;
  };
  const auto compressed = [](const DataBuffer& values) {
    return zlib_blocks(bytes_of(values, ByteOrder::LittleEndian), 5);
  };
  std::vector<std::int64_t> offsets(b.num_tets());
  // Each entry is the end of its cell in the connectivity, so the list runs 4, 8, 12 and so on,
  // without a leading 0.
  for (std::size_t c = 0; c < offsets.size(); ++c) offsets[c] = static_cast<std::int64_t>(4 * (c + 1));
  const std::vector<std::uint8_t> types(b.num_tets(), static_cast<std::uint8_t>(skelda::model::CellType::Tetra));
  // The counts are taken before the arrays are moved out below; num_tets reads the size of
  // `material`, which no longer holds the data afterwards.
  const std::uint64_t num_points = b.num_points();
  const std::uint64_t num_tets = b.num_tets();
  // The order is significant: the subspans below pick arrays by position, and the offsets are
  // right only because the bytes are later appended in this same order.
  Array arrays[] = {
      {R"(type="Float32" Name="temperature")", compressed(DataBuffer(std::move(b.temperature)))},
      {R"(type="Float32" Name="velocity" NumberOfComponents="3")", compressed(DataBuffer(std::move(b.velocity)))},
      {R"(type="Int32" Name="material")", compressed(DataBuffer(std::move(b.material)))},
      {R"(type="Float64" Name="Points" NumberOfComponents="3")", compressed(DataBuffer(std::move(b.points)))},
      {R"(type="Int64" Name="connectivity")", compressed(DataBuffer(std::move(b.connectivity)))},
      {R"(type="Int64" Name="offsets")", compressed(DataBuffer(std::move(offsets)))},
      {R"(type="UInt8" Name="types")", compressed(DataBuffer(types))},
  };
  std::string head =
      "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" header_type=\"UInt64\" "
      "compressor=\"vtkZLibDataCompressor\">\n"
      "  <UnstructuredGrid>\n"
      "    <Piece NumberOfPoints=\"" +
      std::to_string(num_points) + "\" NumberOfCells=\"" + std::to_string(num_tets) + "\">\n";
  std::uint64_t offset = 0;
  // Writes one section of the header and advances the running offset by each array's compressed
  // size. Arrays of 100 and 40 bytes would get offsets 0 and 100, and the next one 140.
  const auto element = [&](std::string_view open, std::span<const Array> list, std::string_view close) {
    head += open;
    for (const Array& a : list) {
      head += "        <DataArray " + std::string(a.tag) + " format=\"appended\" offset=\"" + std::to_string(offset) +
              "\"/>\n";
      offset += a.data.size();
    }
    head += close;
  };
  const std::span<const Array> all(arrays);
  element("      <PointData Scalars=\"temperature\" Vectors=\"velocity\">\n", all.subspan(0, 2),
          "      </PointData>\n");
  element("      <CellData Scalars=\"material\">\n", all.subspan(2, 1), "      </CellData>\n");
  element("      <Points>\n", all.subspan(3, 1), "      </Points>\n");
  element("      <Cells>\n", all.subspan(4, 3), "      </Cells>\n");
  // The underscore marks the start of the appended data, and offsets count from the byte right
  // after it. Nothing may come between it and the first array.
  head += "    </Piece>\n  </UnstructuredGrid>\n  <AppendedData encoding=\"raw\">\n   _";
  std::vector<std::uint8_t> out;
  out.reserve(head.size() + offset + 64);
  append(out, head);
  for (Array& a : arrays) {
    out.insert(out.end(), a.data.begin(), a.data.end());
    // Swapping with an empty vector frees the memory at once, where clear() would keep it, so the
    // compressed arrays do not all stay in memory beside their copies.
    std::vector<std::uint8_t>().swap(a.data);
  }
  append(out, "\n  </AppendedData>\n</VTKFile>\n");
  return out;
}

// The grid as vtkUnstructuredGridWriter writes it in binary with file version 4.2 (the
// count-prefixed cell layout, 32-bit indices): each block of values big-endian, then a newline.
std::vector<std::uint8_t> tets_vtk(const TetBlock& b) {
  const std::string points = std::to_string(b.num_points());
  const std::string tets = std::to_string(b.num_tets());
  std::vector<std::int32_t> cells;
  // Each cell takes five integers, its count of 4 and four point numbers. The CELLS line has to
  // state this total as well as the number of cells.
  cells.reserve(5 * b.num_tets());
  for (std::size_t t = 0; t < b.num_tets(); ++t) {
    cells.push_back(4);
    for (std::size_t v = 0; v < 4; ++v) cells.push_back(static_cast<std::int32_t>(b.connectivity[4 * t + v]));
  }
  std::vector<std::uint8_t> out;
  const auto values = [&out](DataBuffer data) {
    data.write_bytes(out, ByteOrder::BigEndian);
    append(out, "\n");
  };
  append(out,
         "# vtk DataFile Version 4.2\nvtk output\nBINARY\nDATASET UNSTRUCTURED_GRID\nPOINTS " + points + " double\n");
  values(DataBuffer(b.points));
  append(out, "CELLS " + tets + " " + std::to_string(cells.size()) + "\n");
  values(DataBuffer(std::move(cells)));
  append(out, "CELL_TYPES " + tets + "\n");
  values(
      DataBuffer(std::vector<std::int32_t>(b.num_tets(), static_cast<std::int32_t>(skelda::model::CellType::Tetra))));
  append(out, "CELL_DATA " + tets + "\nSCALARS material int\nLOOKUP_TABLE default\n");
  values(DataBuffer(b.material));
  append(out, "POINT_DATA " + points + "\nSCALARS temperature float\nLOOKUP_TABLE default\n");
  values(DataBuffer(b.temperature));
  append(out, "VECTORS velocity float\n");
  values(DataBuffer(b.velocity));
  return out;
}

// A saddle z = ((x - c)^2 - (y - c)^2) / m over a jittered grid, with its exact normals,
// triangulated two triangles per square.
skelda::Vtk surface_model(std::uint64_t m) {
  const std::uint64_t side = m + 1;
  const std::uint64_t points = side * side;
  std::vector<float> xyz(3 * points);
  std::vector<float> normals(3 * points);
  const double c = static_cast<double>(m) * 0.5;
  const double a = 1.0 / static_cast<double>(m);
  for (std::uint64_t p = 0; p < points; ++p) {
    const double x = static_cast<double>(p % side) + jitter(kSurfaceKeys + 2 * p);
    const double y = static_cast<double>(p / side) + jitter(kSurfaceKeys + 2 * p + 1);
    const double dx = x - c;
    const double dy = y - c;
    // gx and gy are the slopes of the saddle at the jittered point, so (-gx, -gy, 1) is
    // perpendicular to it. The length is at least 1, so the division is always defined; at the
    // centre the normal is (0, 0, 1).
    const double gx = 2.0 * a * dx;
    const double gy = -2.0 * a * dy;
    const double len = std::sqrt(gx * gx + gy * gy + 1.0);
    xyz[3 * p] = static_cast<float>(x);
    xyz[3 * p + 1] = static_cast<float>(y);
    xyz[3 * p + 2] = static_cast<float>((dx * dx - dy * dy) * a);
    normals[3 * p] = static_cast<float>(-gx / len);
    normals[3 * p + 1] = static_cast<float>(-gy / len);
    normals[3 * p + 2] = static_cast<float>(1.0 / len);
  }
  skelda::XmlCellVertices polys;
  polys.connectivity.reserve(6 * m * m);
  polys.offsets.reserve(2 * m * m);
  for (std::uint64_t j = 0; j < m; ++j) {
    for (std::uint64_t i = 0; i < m; ++i) {
      const std::uint64_t p = i + side * j;
      // Both triangles share the diagonal from p to p + side + 1 and wind counterclockwise seen
      // from +z, in agreement with the upward normals. With m = 2 the first square gives 0, 1, 4
      // and 0, 4, 3.
      for (const std::uint64_t v : {p, p + 1, p + side + 1, p, p + side + 1, p + side}) polys.connectivity.push_back(v);
      // Both triangles are already in the connectivity, so the first one ends three entries before
      // its current end: the first square pushes 3 and then 6.
      polys.offsets.push_back(polys.connectivity.size() - 3);
      polys.offsets.push_back(polys.connectivity.size());
    }
  }
  skelda::PolyDataPiece piece;
  piece.points = DataBuffer(std::move(xyz));
  piece.polys = skelda::CellVertices(std::move(polys));
  piece.data.point.push_back(skelda::model::DataArray::normals("N").with_data(DataBuffer(std::move(normals))));
  // The version, title and byte order the project's mesh save gives a model.
  return skelda::Vtk{skelda::Version::make(0, 1), "", ByteOrder::BigEndian,
                     skelda::model::DataSet::from_piece(std::move(piece)), std::nullopt};
}

void write_or_throw(const fs::path& path, std::span<const std::uint8_t> bytes) {
  if (auto written = common::write_file(path.string(), bytes); !written) {
    throw std::runtime_error("cannot write " + path.string() + ": " + written.error().to_string());
  }
}

std::uint64_t nearest_root(std::uint64_t points, double exponent, std::uint64_t least) {
  // Rounding matters because 1/3 is not exact in binary: the cube root of 1,000,000 can come out
  // just under 100, and truncation would then give 99.
  const auto r = static_cast<std::uint64_t>(std::llround(std::pow(static_cast<double>(points), exponent)));
  return r < least ? least : r;
}

}  // namespace

// `block_size` must not be zero. Empty input gives a header of three words with a block count of 0
// and no streams.
std::vector<std::uint8_t> zlib_blocks(std::span<const std::uint8_t> bytes, int level, std::size_t block_size) {
  struct Free {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  const std::unique_ptr<libdeflate_compressor, Free> c(libdeflate_alloc_compressor(level));
  if (!c) throw std::runtime_error("cannot make a zlib compressor");
  // Rounds up so that a partial block counts. 100,000 bytes in blocks of 32,768 make 4 blocks with
  // a last size of 1,696, while 65,536 bytes make 2 blocks with a last size of 0.
  const std::size_t blocks = (bytes.size() + block_size - 1) / block_size;
  std::vector<std::uint64_t> header = {blocks, block_size, bytes.size() % block_size};
  // Reserves the worst case for every block. The streams are packed end to end, so the room left
  // always covers the blocks still to come.
  std::vector<std::uint8_t> data(blocks * libdeflate_zlib_compress_bound(c.get(), block_size));
  std::size_t used = 0;
  for (std::size_t at = 0; at < bytes.size(); at += block_size) {
    const std::size_t n = std::min(block_size, bytes.size() - at);
    const std::size_t packed =
        libdeflate_zlib_compress(c.get(), bytes.data() + at, n, data.data() + used, data.size() - used);
    if (packed == 0) throw std::runtime_error("zlib compression failed");
    header.push_back(packed);
    used += packed;
  }
  std::vector<std::uint8_t> out;
  out.reserve(8 * header.size() + used);
  // The header is written only now because it holds every block's compressed size, known once the
  // loop is done. The reserve above has to read its length before the move.
  DataBuffer(std::move(header)).write_bytes(out, ByteOrder::LittleEndian);
  out.insert(out.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(used));
  return out;
}

InputFiles ensure_inputs(const fs::path& dir, std::uint64_t points) {
  const std::string size = std::to_string(points);
  InputFiles files{dir / ("tets_" + size + ".vtu"), dir / ("tets_" + size + ".vtk"),
                   dir / ("surface_" + size + ".vtp")};
  fs::create_directories(dir);
  // Presence alone is tested, not content, so files left in `dir` after a change to the generators
  // are reused until they are deleted.
  if (!fs::exists(files.tets_vtu) || !fs::exists(files.tets_vtk)) {
    // A million points gives n = 100. The limit below, 25n^3, covers the cell list's 25(n - 1)^3
    // integers with some margin and admits n up to 441.
    const std::uint64_t n = nearest_root(points, 1.0 / 3.0, 2);
    // The legacy file's point indices and the length of its cell list are 32-bit.
    if (25 * n * n * n > std::numeric_limits<std::int32_t>::max()) throw std::runtime_error("too many points: " + size);
    TetBlock block = make_tet_block(n);
    // The legacy file comes first because it only reads the block, while the .vtu writer takes the
    // block over and empties it.
    if (!fs::exists(files.tets_vtk)) write_or_throw(files.tets_vtk, tets_vtk(block));
    if (!fs::exists(files.tets_vtu)) write_or_throw(files.tets_vtu, tets_vtu(std::move(block)));
  }
  if (!fs::exists(files.surface_vtp)) {
    // The root counts squares per side, not points: a million gives m = 1000 and therefore 1001^2
    // = 1,002,001 points.
    skelda::Vtk model = surface_model(nearest_root(points, 0.5, 1));
    if (auto written = skelda::export_file(std::move(model), files.surface_vtp); !written) {
      throw std::runtime_error("cannot write " + files.surface_vtp.string() + ": " + written.error().to_string());
    }
  }
  return files;
}

}  // namespace bench
