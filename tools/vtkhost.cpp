// vtkhost: a stand-in for the host application. It loads the plug-in module the way the host
// does (dlopen, then newGeometryIO), finds the registered translator that takes a file name,
// and loads and saves geometry through the stand-in's detail and streams.

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <GA/GA_AIFTuple.h>
#include <GA/GA_Attribute.h>
#include <GA/GA_Primitive.h>
#include <GA/GA_Range.h>
#include <GEO/GEO_IOTranslator.h>
#include <GU/GU_Detail.h>
#include <UT/UT_DSOVersion.h>
#include <UT/UT_IStream.h>
#include "host/standin/dump.h"
#include "host/standin/registry.h"
#include "host/standin/saves.h"
#include "host/standin/streams.h"

#include "common/src/debug.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsageLine =
    "usage: vtkhost [--plugin PATH] convert IN OUT | vtkhost [--plugin PATH] info FILE [--json]";

enum Status : int { kOk = 0, kFailed = 1, kUsage = 2 };

// One line on standard error.
int fail(Status status, const std::string& line) {
  std::cerr << "vtkhost: " << line << '\n';
  return status;
}

std::string quote(std::string_view text) {
  std::string out;
  common::write_quoted(out, text);
  return out;
}

// The module beside the program.
std::string default_plugin() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return ((error ? fs::path() : self.parent_path()) / VTKHOST_PLUGIN_NAME).string();
}

// Loads the module and registers its translators; the module stays loaded, as the registry
// holds its translators.
std::optional<std::string> load_plugin(const std::string& path) {
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return "cannot load the plug-in " + quote(path) + ": " + dlerror();
  auto* new_geometry_io = reinterpret_cast<UT_DSONewGeometryIOFunc>(dlsym(module, "newGeometryIO"));
  if (!new_geometry_io) return "the plug-in " + quote(path) + " has no newGeometryIO";
  new_geometry_io(nullptr);
  return std::nullopt;
}

// The first registered translator that takes the name.
GEO_IOTranslator* translator_for(const std::string& name) {
  for (GA_Size i = 0; i < standin::translatorCount(); ++i) {
    GEO_IOTranslator* translator = standin::translator(i);
    if (translator->acceptsExtension(name.c_str())) return translator;
  }
  return nullptr;
}

int load(const std::string& path, GU_Detail& detail) {
  GEO_IOTranslator* translator = translator_for(path);
  if (!translator) return fail(kUsage, "no translator takes " + quote(path));
  std::string why;
  UT_IStream stream = standin::openFile(path.c_str(), &why);
  if (stream.isError()) return fail(kFailed, "cannot open " + quote(path) + ": " + why);
  if (!translator->loadFromStream(&detail, stream).success()) return fail(kFailed, "cannot load " + quote(path));
  return kOk;
}

// The translator writes a temporary file beside OUT and renames it over OUT only when the
// whole file is written. A failure the system reports is named by its text.
int save(const std::string& path, const GU_Detail& detail) {
  GEO_IOTranslator* translator = translator_for(path);
  if (!translator) return fail(kUsage, "no translator takes " + quote(path));
  errno = 0;
  if (!translator->fileSaveToFile(&detail, path.c_str()).success()) {
    const int code = errno;
    return fail(kFailed, "cannot save " + quote(path) + (code != 0 ? std::string(": ") + std::strerror(code) : ""));
  }
  return kOk;
}

const char* primitive_name(GA_PrimitiveTypeId type) {
  switch (type) {
    case GA_PRIMPOLY: return "polygon";
    case GA_PRIMTETRAHEDRON: return "tetrahedron";
    default: return "other";
  }
}

// Counts, primitives by type, and every attribute with its class, storage and tuple size.
void describe(const GU_Detail& detail, std::ostream& out) {
  out << "points " << detail.getNumPoints() << '\n';
  std::map<GA_PrimitiveTypeId, GA_Size> by_id;
  for (const GA_Offset offset : detail.getPrimitiveRange()) ++by_id[detail.getPrimitiveTypeId(offset)];
  std::map<std::string, GA_Size> by_type;
  for (const auto& [id, count] : by_id) by_type[primitive_name(id)] += count;
  out << "primitives " << detail.getNumPrimitives();
  const char* separator = ": ";
  for (const auto& [type, count] : by_type) {
    out << separator << type << ' ' << count;
    separator = ", ";
  }
  out << '\n' << "vertices " << detail.getNumVertices() << '\n';
  for (const GA_AttributeOwner owner : {GA_ATTRIB_POINT, GA_ATTRIB_PRIMITIVE, GA_ATTRIB_VERTEX, GA_ATTRIB_DETAIL}) {
    for (auto it = detail.getAttributeDict(owner).begin(); !it.atEnd(); ++it) {
      const GA_Attribute& attrib = *it.attrib();
      const GA_AIFTuple* tuple = attrib.getAIFTuple();
      const char* storage = tuple                             ? GAstorageName(tuple->getStorage(&attrib))
                            : attrib.getAIFSharedStringTuple() ? "string"
                                                               : "other";
      out << "attribute " << GAownerName(owner) << ' ' << quote(attrib.getName().view()) << ' ' << storage << '['
          << attrib.getTupleSize() << "]\n";
    }
  }
}

int convert(const std::string& in, const std::string& out) {
  // Both names are checked before anything is read.
  for (const std::string* name : {&in, &out}) {
    if (!translator_for(*name)) return fail(kUsage, "no translator takes " + quote(*name));
  }
  GU_Detail detail;
  if (const int status = load(in, detail)) return status;
  return save(out, detail);
}

int info(const std::string& file, bool json) {
  GU_Detail detail;
  if (const int status = load(file, detail)) return status;
  if (json) {
    standin::dumpDetailJSON(detail, std::cout);
    std::cout << '\n';
  } else {
    describe(detail, std::cout);
  }
  std::cout.flush();
  return std::cout ? kOk : fail(kFailed, "cannot write the description");
}

int run(std::vector<std::string> args) {
  std::string plugin = default_plugin();
  bool json = false;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--plugin") {
      if (i + 1 == args.size()) return fail(kUsage, std::string(kUsageLine));
      plugin = args[++i];
    } else if (args[i] == "--json") {
      json = true;
    } else {
      words.push_back(args[i]);
    }
  }
  const bool is_convert = words.size() == 3 && words[0] == "convert" && !json;
  const bool is_info = words.size() == 2 && words[0] == "info";
  if (!is_convert && !is_info) return fail(kUsage, std::string(kUsageLine));
  if (auto problem = load_plugin(plugin)) return fail(kFailed, *problem);
  const int status = is_convert ? convert(words[1], words[2]) : info(words[1], json);
  standin::clearTranslators();
  return status;
}

// Ends the program as the signal would, once the temporary file of a save in progress is
// removed: the signal, blocked while this runs, is delivered again with its default action
// when it returns.
extern "C" void end_on_signal(int number) {
  standin::removePendingSaves();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

// SIGINT and SIGTERM end the program through end_on_signal; one ignored at the start (as
// nohup sets) stays ignored.
void remove_saves_on_signals() {
  struct sigaction action {};
  action.sa_handler = end_on_signal;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGINT, SIGTERM}) sigaddset(&action.sa_mask, number);
  for (const int number : {SIGINT, SIGTERM}) {
    struct sigaction previous {};
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) sigaction(number, &action, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  remove_saves_on_signals();
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    return fail(kFailed, e.what());
  }
}
