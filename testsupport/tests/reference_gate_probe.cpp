// A reference test on its own, for support_test.cpp to run under chosen settings.

#include <gtest/gtest.h>

#include "testsupport/src/support.hpp"

TEST(ReferenceGateProbe, NeedsTheReferenceLibrary) { REQUIRE_REFERENCE_VTK(); }
