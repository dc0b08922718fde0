// The host's save of a detail made from any bytes: the bytes are loaded through the translator
// of their kind (legacy files through the .vtk one; XML through both the .vtu and the .vtp one,
// which start from different mesh kinds), then every save driver writes the detail and the
// project's reader must read its file back; each translator's save must succeed and load back
// through the same translator with every point, or with a warning naming the points left out.
// A writer that throws escapes as a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/src/warning.hpp"
#include "plugin/src/drivers.hpp"
#include "plugin_road.hpp"
#include "vtk/src/legacy/read/reader.hpp"
#include "vtk/src/xml/model/to_model.hpp"

namespace {

using plugin::FileKind;

struct Save {
  plugin::SaveResult (*driver)(const GU_Detail&);
  FileKind kind;
};
constexpr Save kSaves[] = {
    {plugin::save_unstructured_mesh_vtk, FileKind::Legacy}, {plugin::save_polymesh_vtk, FileKind::Legacy},
    {plugin::save_tetmesh_vtk, FileKind::Legacy},           {plugin::save_pointcloud_vtk, FileKind::Legacy},
    {plugin::save_unstructured_mesh_vtu, FileKind::Xml},    {plugin::save_polymesh_vtu, FileKind::Xml},
    {plugin::save_tetmesh_vtu, FileKind::Xml},              {plugin::save_pointcloud_vtu, FileKind::Xml},
    {plugin::save_polymesh_vtp, FileKind::Xml},             {plugin::save_pointcloud_vtp, FileKind::Xml},
};

bool reads_back(plugin::ByteView file, FileKind kind) {
  if (kind == FileKind::Legacy) return skelda::parser::parse_legacy(file).is_done();
  return skelda::xml::parse_xml_bytes(file).ok();
}

template <class Translator>
void round_trip(const GU_Detail& detail) {
  std::string file;
  // The point cloud driver takes any detail.
  if (!fuzzing::save<Translator>(detail, file)) __builtin_trap();
  GU_Detail back;
  // A point cloud made of vertex cells (a polygon of one point is saved as one) keeps the
  // points they name, and names the others in a warning.
  bool points_named_left_out = false;
  {
    const common::ScopedWarningSink sink([&](std::string_view line) {
      points_named_left_out |= line.find(" points are left out: a point cloud keeps") != std::string_view::npos;
    });
    if (!fuzzing::load<Translator>(back, reinterpret_cast<const std::uint8_t*>(file.data()), file.size())) {
      __builtin_trap();
    }
  }
  if (back.getNumPoints() < detail.getNumPoints() && !points_named_left_out) __builtin_trap();
}

void save_everywhere(const GU_Detail& detail) {
  for (const Save& save : kSaves) {
    const plugin::SaveResult file = save.driver(detail);
    if (file && !reads_back(*file, save.kind)) __builtin_trap();
  }
  round_trip<GEO_Skelda>(detail);
  round_trip<GEO_VtuIO>(detail);
  round_trip<GEO_VtpIO>(detail);
}

template <class Translator>
void load_and_save(const std::uint8_t* data, std::size_t size) {
  GU_Detail detail;
  if (fuzzing::load<Translator>(detail, data, size)) save_everywhere(detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::QuietWarnings quiet;
  if (size > 0 && data[0] == '<') {
    load_and_save<GEO_VtuIO>(data, size);
    load_and_save<GEO_VtpIO>(data, size);
  } else {
    load_and_save<GEO_Skelda>(data, size);
  }
  return 0;
}
