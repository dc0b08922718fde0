// The mesh side's calls to the host side, kept apart so that only code that makes them needs
// the host side's definitions at link time.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "brannoc/lib/bridge.hpp"
#include "common/utf8.hpp"

namespace bridge {

namespace {

// The bytes that one U+FFFD stands for where `text` holds no well-formed sequence at i: the
// longest start of a well-formed sequence there, at least one byte.
std::size_t malformed_length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the next byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, lo = lead == 0xE0 ? 0xA0 : 0x80, hi = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 1;
  }
  std::size_t k = 1;
  for (; k < len && i + k < text.size(); ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (next < lo || next > hi) break;
    lo = 0x80, hi = 0xBF;
  }
  return k;
}

// `text` with each run of bytes that is not UTF-8 replaced by U+FFFD, as failure texts reach
// the mesh side.
std::string lossy_utf8(std::string_view text) {
  if (common::is_utf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const std::size_t n = common::decode_utf8(text, i, c);
    if (n != 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out.append("\xEF\xBF\xBD");
      i += malformed_length(text, i);
    }
  }
  return out;
}

// The host side's build, or the message of what it threw: its text up to the first NUL, made
// valid UTF-8.
template <class Build>
auto run_build(Build&& build, const GU_Detail& detail) -> BuildResult<decltype(build(detail))> {
  try {
    return build(detail);
  } catch (const std::exception& e) {
    return common::Err{BuildError{lossy_utf8(e.what())}};
  } catch (...) {
    return common::Err{BuildError{"Unknown error"}};
  }
}

}  // namespace

AddResult MeshVariant::add_to_detail(GU_Detail& detail) const {
  struct Add {
    GU_Detail& detail;
    AddResult operator()(const TetMesh& mesh) const { return host::add_tetmesh(detail, mesh); }
    AddResult operator()(const PolyMesh& mesh) const { return host::add_polymesh(detail, mesh); }
    AddResult operator()(const PointCloud& mesh) const { return host::add_pointcloud(detail, mesh); }
    AddResult operator()(const UnstructuredMesh& mesh) const { return host::add_unstructured_mesh(detail, mesh); }
    AddResult operator()(const NoMesh&) const { return common::Ok; }
  };
  return std::visit(Add{detail}, static_cast<const MeshVariant::variant&>(*this));
}

AddResult add_to_detail(GU_Detail& detail, MeshVariant mesh) {
  if (auto* unstructured = std::get_if<UnstructuredMesh>(&mesh)) {
    return host::add_unstructured_mesh(detail, std::move(*unstructured));
  }
  if (auto* poly = std::get_if<PolyMesh>(&mesh)) return host::add_polymesh(detail, std::move(*poly));
  return mesh.add_to_detail(detail);
}

BuildResult<PointCloud> build_pointcloud(const GU_Detail& detail) {
  return run_build([](const GU_Detail& d) { return host::build_pointcloud(d); }, detail);
}
BuildResult<PolyMesh> build_polymesh(const GU_Detail& detail) {
  return run_build([](const GU_Detail& d) { return host::build_polymesh(d); }, detail);
}
BuildResult<TetMesh> build_tetmesh(const GU_Detail& detail) {
  return run_build([](const GU_Detail& d) { return host::build_tetmesh(d); }, detail);
}
BuildResult<UnstructuredMesh> build_unstructured_mesh(const GU_Detail& detail) {
  return run_build([](const GU_Detail& d) { return host::build_unstructured_mesh(d); }, detail);
}

}  // namespace bridge
