// The module's entry points: its version marks, and the registration of its translators and
// extensions. These three are all the module exports.

#include <memory>

#include <GU/GU_Detail.h>
#include <UT/UT_DSOVersion.h>
#include <UT/UT_ExtensionList.h>

#include "plugin/src/translators.hpp"

namespace {

// Without their leading point; "pvtp" before "pvtu".
constexpr const char* kExtensions[] = {"vtk", "vtu", "vtp", "pvtp", "pvtu"};

template <class Translator>
void register_translator() {
  auto translator = std::make_unique<Translator>();
  GU_Detail::registerIOTranslator(translator.get());
  translator.release();  // the registry owns it
}

}  // namespace

extern "C" {

SYS_VISIBILITY_EXPORT void HoudiniDSOVersion(const char** version) {
  if (version) *version = SYS_VERSION_FULL;
}

SYS_VISIBILITY_EXPORT int HoudiniCompilerVersion() { return SYS_COMPILER_VERSION_INT; }

SYS_VISIBILITY_EXPORT void newGeometryIO(void*) {
  register_translator<GEO_Skelda>();
  register_translator<GEO_VtuIO>();
  register_translator<GEO_VtpIO>();
  UT_ExtensionList* extensions = UTgetGeoExtensions();
  for (const char* extension : kExtensions) {
    if (!extensions->findExtension(extension)) extensions->addExtension(extension);
  }
}

}  // extern "C"
