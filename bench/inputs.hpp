#pragma once
// The benchmark inputs, made here so that no file comes from elsewhere: a block of tetrahedra
// as appended zlib .vtu and as binary legacy .vtk, and a triangulated height field with
// normals as inline Base64 .vtp.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace bench {

// The full size of the benchmarks: about a million points per mesh.
inline constexpr std::uint64_t kFullPoints = 1'000'000;

struct InputFiles {
  std::filesystem::path tets_vtu;     // appended raw zlib blocks, as the reference library writes them
  std::filesystem::path tets_vtk;     // the same mesh, binary legacy (big-endian, cells count-prefixed)
  std::filesystem::path surface_vtp;  // inline Base64, as the project's XML writer saves
};

// The inputs for meshes of about `points` points each, in `dir` (created when missing), named
// after `points` ("tets_1000000.vtu", ...):
// - a block of n^3 points, n the nearest whole cube root (at least 2), with a little jitter,
//   cut into 5 (n-1)^3 tetrahedra; point data "temperature" (Float32 scalars) and "velocity"
//   (Float32 vectors), cell data "material" (Int32 scalars); points Float64;
// - a height field of (m+1)^2 points, m the nearest whole square root (at least 1), cut into
//   2 m^2 triangles, with Float32 points and point normals "N".
// Files already present are kept; a missing one is written whole under a temporary name, so an
// interrupted run never leaves a partial file. The same `points` always gives the same bytes.
// Throws std::runtime_error naming the file when one cannot be written.
InputFiles ensure_inputs(const std::filesystem::path& dir, std::uint64_t points = kFullPoints);

// The reference library's compressed form of one appended array: a header of UInt64
// little-endian words (block count, block size, size of the last block when partial or else 0,
// then the compressed size of each block) followed by the zlib stream of each block.
std::vector<std::uint8_t> zlib_blocks(std::span<const std::uint8_t> bytes, int level, std::size_t block_size = 32768);

}  // namespace bench
