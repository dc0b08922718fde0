// The mesh side's calls to the host side, kept apart so that only code that makes them needs
// the host side's definitions at link time.

#include <exception>

#include "brannoc/lib/bridge.hpp"

namespace bridge {

namespace {

// The host side's build, or the message of what it threw.
template <class Build>
auto run_build(Build&& build, const GU_Detail& detail) -> BuildResult<decltype(build(detail))> {
  try {
    return build(detail);
  } catch (const std::exception& e) {
    return common::Err{BuildError{e.what()}};
  } catch (...) {
    return common::Err{BuildError{"Unknown error"}};
  }
}

}  // namespace

void MeshVariant::add_to_detail(GU_Detail& detail) const {
  struct Add {
    GU_Detail& detail;
    void operator()(const TetMesh& mesh) const { host::add_tetmesh(detail, mesh); }
    void operator()(const PolyMesh& mesh) const { host::add_polymesh(detail, mesh); }
    void operator()(const PointCloud& mesh) const { host::add_pointcloud(detail, mesh); }
    void operator()(const UnstructuredMesh& mesh) const { host::add_unstructured_mesh(detail, mesh); }
    void operator()(const NoMesh&) const {}
  };
  std::visit(Add{detail}, static_cast<const variant&>(*this));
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
