#pragma once
// A growable list of owned texts.

#include <vector>

#include <UT/UT_StringHolder.h>

using UT_StringArray = std::vector<UT_StringHolder>;
