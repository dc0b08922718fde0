/*
 * Instantiates copies_out for SharedString, and no other shim or type.
 */
#include "element_types_impl.hpp"

namespace polvane::test {
POLVANE_TEST_COPIES_OUT(SharedString)
}  // namespace polvane::test
