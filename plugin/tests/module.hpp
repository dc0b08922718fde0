#pragma once
// The built module, loaded the way the host loads it: dlopen, then its entry points by name.
// The host's registry and extension list are the stand-in's, shared with the test.

#include <string>

#include <GEO/GEO_IOTranslator.h>
#include <UT/UT_DSOVersion.h>

namespace plugin::test {

// The module's path (its build output).
const char* module_path();

// The module, loaded once per process and kept loaded (its translators live in the registry).
void* module_handle();

// The entry point `name` of the module; fails the test program when it is missing.
void* module_symbol(const char* name);

// Empties the host's registry and extension list, then calls the module's newGeometryIO.
void register_module();

// The registered translator whose formatLabel is `label`, or null.
GEO_IOTranslator* translator_labelled(const std::string& label);

inline constexpr const char* kLegacyLabel = "Visualization ToolKit (VTK) Legacy Format";
inline constexpr const char* kVtuLabel = "Visualization ToolKit (VTK) Unstructured Grid in XML Format";
inline constexpr const char* kVtpLabel = "Visualization ToolKit (VTK) Poly Data in XML Format";

}  // namespace plugin::test
