/*
 * Gives element types their names in debug output, from the short name of the value type and the
 * shape around it.
 */
#include "mesh/src/attrib/attribute/elem_type.hpp"

#include <fmt/format.h>

namespace polvane {

std::string_view value_type_name(ValueType v) {
  switch (v) {
    case ValueType::U8: return "u8";
    case ValueType::I8: return "i8";
    case ValueType::U16: return "u16";
    case ValueType::I16: return "i16";
    case ValueType::U32: return "u32";
    case ValueType::I32: return "i32";
    case ValueType::U64: return "u64";
    case ValueType::I64: return "i64";
    case ValueType::F32: return "f32";
    case ValueType::F64: return "f64";
    case ValueType::SharedString: return "SharedString";
  }
  // Reached only by a value outside the enumeration; without a default label, compilers can warn
  // about a forgotten case.
  return "?";
}

void debug_fmt(common::DebugOut& o, ElemType t) {
  const auto name = value_type_name(t.value_type());
  // Tensors come first because they also count 9 components and would otherwise print like a
  // 9-tuple, "[f64; 9]".
  if (t.is_tensor()) {
    o.raw(fmt::format("[[{}; 3]; 3]", name));
  } else if (t.component_count() == 1) {
    o.raw(name);
  } else {
    o.raw(fmt::format("[{}; {}]", name, t.component_count()));
  }
}

}  // namespace polvane
