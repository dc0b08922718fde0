#pragma once
// Marks the entry points a plug-in module exports to the host.

#define SYS_VISIBILITY_EXPORT __attribute__((visibility("default")))
