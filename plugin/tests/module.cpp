/*
 * Loads the module under test once through dlopen, looks its entry points up by name and reruns
 * its registration on emptied host lists. A module or symbol that cannot be found aborts the whole
 * test program.
 */
#include "module.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <GU/GU_Detail.h>
#include <UT/UT_ExtensionList.h>
#include "host/standin/registry.h"

namespace plugin::test {

const char* module_path() { return SKELDA_PLUGIN_PATH; }

void* module_handle() {
  static void* const handle = [] {
    // RTLD_NOW resolves the module's undefined functions here, so a missing one aborts at load
    // with dlerror's text and not in the middle of a test.
    void* h = dlopen(module_path(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      std::fprintf(stderr, "cannot load %s: %s\n", module_path(), dlerror());
      std::abort();
    }
    return h;
  }();
  return handle;
}

void* module_symbol(const char* name) {
  void* symbol = dlsym(module_handle(), name);
  if (!symbol) {
    std::fprintf(stderr, "%s has no %s\n", module_path(), name);
    std::abort();
  }
  return symbol;
}

void register_module() {
  standin::clearTranslators();
  UTgetGeoExtensions()->clear();
  reinterpret_cast<UT_DSONewGeometryIOFunc>(module_symbol("newGeometryIO"))(nullptr);
}

GEO_IOTranslator* translator_labelled(const std::string& label) {
  for (GA_Size i = 0; i < standin::translatorCount(); ++i) {
    GEO_IOTranslator* translator = standin::translator(i);
    if (label == translator->formatLabel()) return translator;
  }
  return nullptr;
}

}  // namespace plugin::test
