#pragma once
// The entry points a geometry plug-in module exports with C linkage, and the pointer types the
// host looks them up as: the version marks the module was built with (SYS_VERSION_FULL and
// SYS_COMPILER_VERSION_INT), and newGeometryIO, which registers the module's translators.

#include <SYS/SYS_Version.h>
#include <SYS/SYS_Visibility.h>

extern "C" {
SYS_VISIBILITY_EXPORT void HoudiniDSOVersion(const char** version);
SYS_VISIBILITY_EXPORT int HoudiniCompilerVersion();
SYS_VISIBILITY_EXPORT void newGeometryIO(void* host);
}

using UT_DSOVersionFunc = void (*)(const char** version);
using UT_DSOCompilerVersionFunc = int (*)();
using UT_DSONewGeometryIOFunc = void (*)(void* host);
