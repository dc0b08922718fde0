/*
 * Carries geometry between the host's streams and the load and save drivers, steered by a constant
 * Format record for each translator, defined at the end. A load reads the whole stream into
 * memory, passes the bytes to the format's driver and turns the result into a status. A save tries
 * the format's first driver, falls back to its second, and writes to the stream only once a
 * complete file is in memory. Failures on both paths become a line of text and a false status, so
 * no exception reaches the host from them.
 */
#include "plugin/src/translators.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include <GU/GU_Detail.h>
#include <UT/UT_String.h>
#include <UT/UT_Thread.h>
#include <UT/UT_WorkBuffer.h>

#include "bridge/src/mesh/call_layer.hpp"
#include "common/src/parallel.hpp"
#include "common/src/warning.hpp"
#include "plugin/src/drivers.hpp"

namespace plugin {

namespace {

constexpr const char* kLegacyExtensions[] = {".vtk"};
// Kept with the leading point, as accepts_extension compares them. The plain extension stays
// first, because refuses_parallel_name suggests the front entry as the one to save as.
constexpr const char* kVtuExtensions[] = {".vtu", ".pvtu"};
constexpr const char* kVtpExtensions[] = {".vtp", ".pvtp"};

// One line on standard error; nothing is left to report with when even that fails.
template <class... Args>
void report(fmt::format_string<Args...> text, Args&&... args) noexcept {
  try {
    common::warn(fmt::format(text, std::forward<Args>(args)...));
  } catch (...) {
  }
}

// The driver's file, or its failure's text.
SaveResult attempt(SaveResult (*driver)(const GU_Detail&), const GU_Detail& detail) noexcept {
  try {
    return driver(detail);
  } catch (...) {
    // Making the message can itself throw, for instance when memory has run out. The result is
    // then still a failure, only without text.
    try {
      return common::Err{bridge::host::exception_message(std::current_exception())};
    } catch (...) {
      return common::Err{std::string()};
    }
  }
}

// The project's own threads keep to the host's limit, which the user may change between calls.
void follow_host_threads() noexcept {
  // The lower bound of 1 keeps a zero or negative count from becoming no threads or, once
  // unsigned, a huge number.
  common::set_thread_limit(static_cast<unsigned>(std::max(1, UT_Thread::getNumProcessors())));
}

}  // namespace

int accepts_extension(const Format& format, const char* name) {
  const UT_String file(name);
  const char* extension = file.fileExtension();
  if (!extension) return 0;
  for (const char* accepted : format.extensions) {
    // The comparison is exact, case included: "a.vtk" matches ".vtk" but "a.VTK" does not.
    if (std::strcmp(extension, accepted) == 0) return 1;
  }
  return 0;
}

GA_Detail::IOStatus load_from_stream(const Format& format, GEO_Detail* detail, UT_IStream& stream) noexcept {
  // Without a detail there is nothing to fill, which counts as success.
  if (!detail) return true;
  follow_host_threads();
  try {
    // Held by pointer so that the driver's callback can free the file's bytes before the mesh is
    // made. The view taken below dangles from then on, so a driver must not read it after calling
    // back.
    auto buffer = std::make_unique<UT_WorkBuffer>();
    if (!stream.getAll(*buffer)) return false;
    std::optional<std::string> file_path;
    if (const char* name = stream.getFilename()) file_path = name;
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(buffer->buffer()),
                         static_cast<std::size_t>(buffer->length()));
    // Every detail the host hands a translator is a GU_Detail.
    const LoadResult loaded =
        format.load(static_cast<GU_Detail&>(*detail), bytes, file_path, [&buffer] { buffer.reset(); });
    if (loaded) return true;
    report("Cannot load the file as {}: {}", format.label, loaded.error());
  } catch (...) {
    report("Cannot load the file as {}: {}", format.label, bridge::host::exception_message(std::current_exception()));
  }
  return false;
}

// Returns true once the refusal has been reported, so the caller only has to stop the save. A
// format without a parallel extension refuses nothing.
bool refuses_parallel_name(const Format& format, const char* filename) noexcept {
  if (!format.parallel_extension || !filename) return false;
  const char* extension = std::strrchr(filename, '.');
  // The last point of the whole path may belong to a folder: in "/a.b/mesh" a slash follows it, so
  // the file has no extension.
  if (!extension || std::strchr(extension, '/') || std::strcmp(extension, format.parallel_extension) != 0) return false;
  report("Cannot save the file as {}: a {} file names pieces kept in files of their own, which a save does not "
         "write; save as {} instead",
         format.label, format.parallel_extension, format.extensions.front());
  return true;
}

GA_Detail::IOStatus save_to_stream(const Format& format, const GEO_Detail* detail, std::ostream& stream) noexcept {
  if (!detail) return true;
  follow_host_threads();
  const auto& source = static_cast<const GU_Detail&>(*detail);
  SaveResult file = attempt(format.first_save, source);
  if (!file) {
    // The fallback keeps the points and their attributes; what else the detail holds is lost.
    if (source.getNumPrimitives() > 0) {
      report("WARNING: {}: {}; the {} primitives are left out and the points saved as a point cloud", format.label,
             file.error(), source.getNumPrimitives());
    }
    // Replaces the first failure, so if this one fails too, the message below carries the second
    // driver's text.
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
  // By default a stream records a failed write in its state instead of throwing, so this check is
  // needed beside the catch above.
  if (stream.fail()) {
    report("Cannot save the file as {}: the stream failed", format.label);
    return false;
  }
  return true;
}

}  // namespace plugin

// The fields are positional: label, extensions, parallel extension, load, first save, fallback
// save. The two save drivers share one type, so swapping them would compile and save points where
// cells were wanted.
constinit const plugin::Format GEO_Skelda::kFormat{"Visualization ToolKit (VTK) Legacy Format",
                                                   plugin::kLegacyExtensions,
                                                   nullptr,
                                                   plugin::load_vtk,
                                                   plugin::save_unstructured_mesh_vtk,
                                                   plugin::save_pointcloud_vtk};
constinit const plugin::Format GEO_VtuIO::kFormat{"Visualization ToolKit (VTK) Unstructured Grid in XML Format",
                                                  plugin::kVtuExtensions,
                                                  ".pvtu",
                                                  plugin::load_vtu,
                                                  plugin::save_unstructured_mesh_vtu,
                                                  plugin::save_pointcloud_vtu};
// Here the first save builds a polygon mesh instead of an unstructured one, so a detail without
// polygons falls back to its points.
constinit const plugin::Format GEO_VtpIO::kFormat{"Visualization ToolKit (VTK) Poly Data in XML Format",
                                                  plugin::kVtpExtensions,
                                                  ".pvtp",
                                                  plugin::load_vtp,
                                                  plugin::save_polymesh_vtp,
                                                  plugin::save_pointcloud_vtp};
