/*
 * Instantiates empty_direct_attributes for std::int16_t, the one shim compiled here.
 */
#include "element_types_impl.hpp"

namespace polvane::test {
POLVANE_TEST_ELEMENT_TYPES(std::int16_t)
}  // namespace polvane::test
