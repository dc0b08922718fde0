#pragma once
// The host version plug-ins are built against, and the compiler number the host expects from
// them.

#define SYS_VERSION_MAJOR_INT 19
#define SYS_VERSION_MINOR_INT 0
#define SYS_VERSION_FULL "19.0"
#define SYS_COMPILER_VERSION_INT 1929
