/*
 * Creates attributes, pads them with their default and fills string attributes from an index
 * table. Direct and indirect storage have the same two members, so the accessors reach either
 * through std::visit. Filling strings checks all its input before the first write, so an error
 * leaves the attribute as it was, and then reuses existing handles for equal texts.
 */
#include "mesh/src/attrib/attribute.hpp"

namespace polvane {

namespace {

void extend_buffer(ErasedVec& buf, const ErasedValue& default_element, std::size_t n) {
  // A default of another type is passed over without an error and the length stays as it was, so a
  // caller that relies on the new length has to check it.
  if (n == 0 || buf.elem_type() != default_element.elem_type()) return;
  buf.append_clones(default_element, n);
}

}  // namespace

void DirectData::extend_by_default(std::size_t n) { extend_buffer(buf, default_element, n); }
void IndirectData::extend_by_default(std::size_t n) { extend_buffer(buf, default_element, n); }

void debug_fmt(common::DebugOut& o, const AttributeStorage& s) {
  if (const auto* d = std::get_if<DirectData>(&s)) {
    o.tuple("Direct").item(*d).finish();
  } else {
    o.tuple("Indirect").item(std::get<IndirectData>(s)).finish();
  }
}

Attribute Attribute::new_direct(ErasedVec values) {
  if (values.capacity() == 0) values.reserve(1);
  // Made before `values` is moved from, while its element type can still be read.
  ErasedValue zero = ErasedValue::zero(values.elem_type());
  return Attribute{DirectData{std::move(values), std::move(zero)}};
}

Attribute Attribute::new_indirect_filled(std::size_t n, std::string_view default_text) {
  SharedString text(default_text);
  return Attribute{IndirectData{ErasedVec(common::LargeVector<SharedString>(n, text)), ErasedValue(text)}};
}

const ErasedVec& Attribute::buf() const {
  // The return type is spelled out because a lambda would otherwise return a copy, and the
  // reference handed on would dangle.
  return std::visit([](const auto& d) -> const ErasedVec& { return d.buf; }, data);
}

ErasedVec& Attribute::buf() {
  return std::visit([](auto& d) -> ErasedVec& { return d.buf; }, data);
}

const ErasedValue& Attribute::default_element() const {
  return std::visit([](const auto& d) -> const ErasedValue& { return d.default_element; }, data);
}

common::Result<void, AttributeError> Attribute::check_access(AttributeKind wanted, ElemType type) const {
  // The error names the kind that was found, the opposite of the one wanted.
  if (kind() != wanted) {
    if (wanted == AttributeKind::Direct) return common::Err{attribute_error::KindMismatchFoundIndirect{}};
    return common::Err{attribute_error::KindMismatchFoundDirect{}};
  }
  if (elem_type() != type) return common::Err{attribute_error::TypeMismatch{type, elem_type()}};
  return common::Ok;
}

common::Result<void, AttributeError> set_indirect_strings(Attribute& attribute, std::span<const std::int64_t> indices,
                                                          std::span<const std::string_view> table,
                                                          AttributeValueCache& cache) {
  constexpr ElemType kString = elem_type_of<SharedString>;
  if (attribute.kind() == AttributeKind::Direct) return common::Err{attribute_error::KindMismatchFoundDirect{}};
  const std::size_t n = attribute.len();
  if (n == 0) return common::Ok;
  SKELDA_TRY(attribute.check_access(AttributeKind::Indirect, kString));
  if (indices.size() < n) return common::Err{attribute_error::WrongSize{n, indices.size()}};
  // Cut before the range check, so that surplus indices cannot fail it: with two elements and a
  // table of two, the indices 0 1 99 are accepted.
  indices = indices.first(n);
  for (const std::int64_t k : indices) {
    // The sign is tested first because -1, which leaves its element unchanged, would turn into a
    // huge number in the cast and count as out of range.
    if (k >= 0 && static_cast<std::uint64_t>(k) >= table.size()) {
      return common::Err{attribute_error::IndexOutOfBounds{table.size(), k}};
    }
  }

  const ErasedValue& default_element = attribute.default_element();
  // The access check looked only at the buffer's type; the typed read of the default below needs
  // this one as well.
  if (default_element.elem_type() != kString) {
    return common::Err{attribute_error::TypeMismatch{kString, default_element.elem_type()}};
  }
  const SharedString& default_value = default_element.get<SharedString>();
  const auto elements = attribute.buf().view_mut<SharedString>();
  for (std::size_t i = 0; i < n; ++i) {
    if (indices[i] < 0) continue;
    const std::string_view text = table[static_cast<std::size_t>(indices[i])];
    if (const SharedString* cached = cache.find(text)) {
      elements[i] = *cached;
    } else if (default_value.view() == text) {
      // The default's handle is not added to the cache; a later equal text comes down this same
      // branch.
      elements[i] = default_value;
    } else {
      SharedString value(text);
      elements[i] = value;
      // The lookup above has just missed this text, so a refused insert means that the cache
      // contradicts itself. Once it is in, the next equal text takes the cached handle.
      if (!cache.insert(std::move(value))) throw common::InternalError("assertion failed: cache.insert(new_value)");
    }
  }
  return common::Ok;
}

}  // namespace polvane
