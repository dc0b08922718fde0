/*
 * Turns an attribute failure into a readable message by visiting the variant with one overload for
 * each alternative.
 */
#include "mesh/src/attrib/attribute_error.hpp"

#include <fmt/format.h>

#include "common/src/debug.hpp"

namespace polvane {

std::string AttributeError::to_string() const {
  using namespace attribute_error;
  // An alternative added to the variant needs an overload here, or the visit does not compile.
  struct Text {
    std::string operator()(const AlreadyExists& e) const {
      return fmt::format("An attribute named \"{}\" already exists", common::escaped(e.name));
    }
    std::string operator()(const TypeMismatch& e) const {
      return fmt::format("Type mismatch.\nExpected: {},\nActual: {}", common::debug_string(e.expected),
                         common::debug_string(e.actual));
    }
    std::string operator()(const DoesNotExist& e) const {
      return fmt::format("The attribute \"{}\" does not exist", common::escaped(e.name));
    }
    std::string operator()(const WrongSize& e) const {
      // The given size is printed first although the struct declares the expected one first: given
      // 8 and expected 12 reads "Given attribute size: 8, does not match expected size: 12".
      return fmt::format("Given attribute size: {}, does not match expected size: {}", e.given_size,
                         e.expected_size);
    }
    std::string operator()(const KindMismatchFoundDirect&) const {
      return "Expected an indirect attribute, found a direct attribute";
    }
    std::string operator()(const KindMismatchFoundIndirect&) const {
      return "Expected a direct attribute, found an indirect attribute";
    }
    std::string operator()(const MissingAttributeValueCache&) const {
      return "Missing an attribute value cache needed for indirect attributes";
    }
    std::string operator()(const IndexOutOfBounds& e) const {
      return fmt::format("index out of bounds: the len is {} but the index is {}", e.len, e.index);
    }
  };
  // The cast passes the std::variant base to std::visit, which does not accept classes derived
  // from a variant in every standard library.
  return std::visit(Text{}, static_cast<const variant&>(*this));
}

}  // namespace polvane
