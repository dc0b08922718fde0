/*
 * Instantiates empty_direct_attributes and copies_out, both for std::uint8_t.
 */
#include "element_types_impl.hpp"

namespace polvane::test {
POLVANE_TEST_ELEMENT_TYPES(std::uint8_t)
POLVANE_TEST_COPIES_OUT(std::uint8_t)
}  // namespace polvane::test
