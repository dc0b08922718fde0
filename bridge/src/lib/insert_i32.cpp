/*
 * Expands BRIDGE_INSTANTIATE_ADD_NUMERIC for std::int32_t over the four mesh kinds.
 */
#include "bridge/src/lib/insert_numeric_impl.hpp"

namespace bridge::detail {
BRIDGE_FOR_EACH_MESH_KIND(BRIDGE_INSTANTIATE_ADD_NUMERIC, std::int32_t)
}  // namespace bridge::detail
