#include "plugin/translators.hpp"

#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include <GU/GU_Detail.h>
#include <UT/UT_String.h>
#include <UT/UT_WorkBuffer.h>

#include "brannoc/mesh/call_layer.hpp"
#include "common/warning.hpp"
#include "plugin/drivers.hpp"

namespace plugin {

namespace {

using LoadDriver = LoadResult (*)(GU_Detail&, ByteView, const std::optional<std::string>&);
using SaveDriver = SaveResult (*)(const GU_Detail&);

// What tells the translators apart.
struct Format {
  const char* label;
  std::span<const char* const> extensions;  // with their leading point, in test order
  LoadDriver load;
  SaveDriver first_save;
  SaveDriver second_save;  // the point cloud
};

constexpr const char* kLegacyExtensions[] = {".vtk"};
constexpr const char* kVtuExtensions[] = {".vtu", ".pvtu"};
constexpr const char* kVtpExtensions[] = {".vtp", ".pvtp"};

constexpr Format kLegacy{"Visualization ToolKit (VTK) Legacy Format", kLegacyExtensions, load_vtk,
                         save_unstructured_mesh_vtk, save_pointcloud_vtk};
constexpr Format kVtu{"Visualization ToolKit (VTK) Unstructured Grid in XML Format", kVtuExtensions, load_vtu,
                      save_unstructured_mesh_vtu, save_pointcloud_vtu};
constexpr Format kVtp{"Visualization ToolKit (VTK) Poly Data in XML Format", kVtpExtensions, load_vtp,
                      save_polymesh_vtp, save_pointcloud_vtp};

// One line on standard error; nothing is left to report with when even that fails.
template <class... Args>
void report(fmt::format_string<Args...> text, Args&&... args) noexcept {
  try {
    common::warn(fmt::format(text, std::forward<Args>(args)...));
  } catch (...) {
  }
}

int accepts_extension(const Format& format, const char* name) {
  const UT_String file(name);
  const char* extension = file.fileExtension();
  if (!extension) return 0;
  for (const char* accepted : format.extensions) {
    if (std::strcmp(extension, accepted) == 0) return 1;
  }
  return 0;
}

GA_Detail::IOStatus load_from_stream(const Format& format, GEO_Detail* detail, UT_IStream& stream) noexcept {
  if (!detail) return true;
  try {
    UT_WorkBuffer buffer;
    if (!stream.getAll(buffer)) return false;
    std::optional<std::string> file_path;
    if (const char* name = stream.getFilename()) file_path = name;
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(buffer.buffer()),
                         static_cast<std::size_t>(buffer.length()));
    // Every detail the host hands a translator is a GU_Detail.
    const LoadResult loaded = format.load(static_cast<GU_Detail&>(*detail), bytes, file_path);
    if (loaded) return true;
    report("Cannot load the file as {}: {}", format.label, loaded.error());
  } catch (...) {
    report("Cannot load the file as {}: {}", format.label, bridge::host::exception_message(std::current_exception()));
  }
  return false;
}

// The driver's file, or its failure's text.
SaveResult attempt(SaveDriver driver, const GU_Detail& detail) noexcept {
  try {
    return driver(detail);
  } catch (...) {
    try {
      return common::Err{bridge::host::exception_message(std::current_exception())};
    } catch (...) {
      return common::Err{std::string()};
    }
  }
}

GA_Detail::IOStatus save_to_stream(const Format& format, const GEO_Detail* detail, std::ostream& stream) noexcept {
  if (!detail) return true;
  const auto& source = static_cast<const GU_Detail&>(*detail);
  SaveResult file = attempt(format.first_save, source);
  if (!file) {
    // The fallback keeps the points and their attributes; what else the detail holds is lost.
    if (source.getNumPrimitives() > 0) {
      report("WARNING: {}: {}; the {} primitives are left out and the points saved as a point cloud", format.label,
             file.error(), source.getNumPrimitives());
    }
    file = attempt(format.second_save, source);
  }
  if (!file) {
    report("Cannot save the file as {}: {}", format.label, file.error());
    return false;
  }
  try {
    stream.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
  } catch (...) {
    report("Cannot save the file as {}: {}", format.label, bridge::host::exception_message(std::current_exception()));
    return false;
  }
  if (stream.fail()) {
    report("Cannot save the file as {}: the stream failed", format.label);
    return false;
  }
  return true;
}

}  // namespace

}  // namespace plugin

// ---- the translators ---------------------------------------------------------------------------

GEO_IOTranslator* GEO_Skelda::cloneTranslator() const { return new GEO_Skelda(*this); }
const char* GEO_Skelda::formatLabel() const { return plugin::kLegacy.label; }
int GEO_Skelda::acceptsExtension(const char* name) { return plugin::accepts_extension(plugin::kLegacy, name); }
int GEO_Skelda::acceptsMagicNumber(uint32) { return 0; }
GA_Detail::IOStatus GEO_Skelda::loadFromStream(GEO_Detail* detail, UT_IStream& stream) {
  return plugin::load_from_stream(plugin::kLegacy, detail, stream);
}
GA_Detail::IOStatus GEO_Skelda::saveToStream(const GEO_Detail* detail, std::ostream& stream) {
  return plugin::save_to_stream(plugin::kLegacy, detail, stream);
}

GEO_IOTranslator* GEO_VtuIO::cloneTranslator() const { return new GEO_VtuIO(*this); }
const char* GEO_VtuIO::formatLabel() const { return plugin::kVtu.label; }
int GEO_VtuIO::acceptsExtension(const char* name) { return plugin::accepts_extension(plugin::kVtu, name); }
int GEO_VtuIO::acceptsMagicNumber(uint32) { return 0; }
GA_Detail::IOStatus GEO_VtuIO::loadFromStream(GEO_Detail* detail, UT_IStream& stream) {
  return plugin::load_from_stream(plugin::kVtu, detail, stream);
}
GA_Detail::IOStatus GEO_VtuIO::saveToStream(const GEO_Detail* detail, std::ostream& stream) {
  return plugin::save_to_stream(plugin::kVtu, detail, stream);
}

GEO_IOTranslator* GEO_VtpIO::cloneTranslator() const { return new GEO_VtpIO(*this); }
const char* GEO_VtpIO::formatLabel() const { return plugin::kVtp.label; }
int GEO_VtpIO::acceptsExtension(const char* name) { return plugin::accepts_extension(plugin::kVtp, name); }
int GEO_VtpIO::acceptsMagicNumber(uint32) { return 0; }
GA_Detail::IOStatus GEO_VtpIO::loadFromStream(GEO_Detail* detail, UT_IStream& stream) {
  return plugin::load_from_stream(plugin::kVtp, detail, stream);
}
GA_Detail::IOStatus GEO_VtpIO::saveToStream(const GEO_Detail* detail, std::ostream& stream) {
  return plugin::save_to_stream(plugin::kVtp, detail, stream);
}
