/*
 * Instantiates the shared test shims for float in a translation unit of their own.
 */
#include "io_export_element_types_impl.hpp"

namespace polvane::test {
POLVANE_TEST_EXPORT_ELEMENT_TYPES(float)
}  // namespace polvane::test
