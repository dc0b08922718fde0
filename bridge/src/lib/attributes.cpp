/*
 * Hands the attributes of a mesh to the host side as typed arrays, views or shared strings.
 * AttribIter steps through an attribute map by index and wraps each entry in an Attribute, which
 * keeps a pointer into the mesh. Every numeric export goes through view_values, which classifies
 * the element type and yields values only on an exact match; the get_data functions then copy that
 * view, while data_view returns it as it is. Strings take a path of their own that copies
 * references instead of text.
 */
#include "bridge/src/lib/attributes.hpp"

#include <fmt/format.h>

#include <utility>

#include "bridge/src/lib/convert.hpp"
#include "bridge/src/lib/error.hpp"
#include "mesh/src/attrib/attribute.hpp"
#include "mesh/src/attrib/attribute_map.hpp"

namespace bridge {

namespace {

// The export rule of every value type: the tuple size by the element type alone, the values
// only from a direct attribute of exactly the value type's single values or tuples.
template <BridgeValue V>
TupleView<V> view_values(const polvane::Attribute* attribute) {
  if (attribute == nullptr) return {};
  const ElementClass element = classify(attribute->elem_type());
  // The tuple size is set before the values are considered, so a mismatch still tells the shape:
  // an attribute of three floats asked for as i32 gives an empty vec and tuple size 3.
  TupleView<V> out{{}, element.tuple_size};
  if (element.data_type == data_type_of<V> && attribute->kind() == polvane::AttributeKind::Direct) {
    // The view is flat: four elements of three values give 12 entries. The test above establishes
    // the value type and the direct storage that this call depends on.
    out.vec = attribute->direct_values_flat_view<V>().value();
  }
  return out;
}

// Copies the view into vectors of its own, so the result stays valid after the mesh is changed or
// released.
template <BridgeValue V>
TupleVec<V> export_values(const polvane::Attribute* attribute) {
  const TupleView<V> view = view_values<V>(attribute);
  return TupleVec<V>{std::vector<V>(view.vec.begin(), view.vec.end()), view.tuple_size};
}

}  // namespace

// ---- TupleVecStr ---------------------------------------------------------------------------

TupleVecStr::TupleVecStr() = default;
TupleVecStr::TupleVecStr(std::vector<polvane::SharedString> strings, std::uint64_t tuple_size)
    : strings_(std::move(strings)), tuple_size_(tuple_size) {}
// The moves and the destructor are defined here because the header only declares SharedString, and
// a vector needs the complete type to destroy its elements.
TupleVecStr::TupleVecStr(TupleVecStr&&) noexcept = default;
TupleVecStr& TupleVecStr::operator=(TupleVecStr&&) noexcept = default;
TupleVecStr::~TupleVecStr() = default;

std::uint64_t TupleVecStr::len() const { return strings_.size(); }

std::string_view TupleVecStr::get_str(std::uint64_t i) const {
  if (i >= strings_.size()) {
    throw std::out_of_range(fmt::format("index out of bounds: the len is {} but the index is {}", strings_.size(), i));
  }
  return strings_[i].view();
}

// ---- Attribute -----------------------------------------------------------------------------

Attribute::Attribute(std::string name, const polvane::Attribute& attribute)
    : name_(std::make_unique<const std::string>(std::move(name))), attribute_(&attribute) {}

DataType Attribute::data_type() const {
  return attribute_ == nullptr ? DataType::UNSUPPORTED : classify(attribute_->elem_type()).data_type;
}

TupleVecI8 Attribute::get_data_i8() const { return export_values<std::int8_t>(attribute_); }
TupleVecI32 Attribute::get_data_i32() const { return export_values<std::int32_t>(attribute_); }
TupleVecI64 Attribute::get_data_i64() const { return export_values<std::int64_t>(attribute_); }
TupleVecF32 Attribute::get_data_f32() const { return export_values<float>(attribute_); }
TupleVecF64 Attribute::get_data_f64() const { return export_values<double>(attribute_); }

template <class V>
TupleView<V> Attribute::data_view() const {
  return view_values<V>(attribute_);
}
// The template's body is in this source alone, so other sources link against these five
// instantiations; a further value type needs a line here.
template TupleView<std::int8_t> Attribute::data_view<std::int8_t>() const;
template TupleView<std::int32_t> Attribute::data_view<std::int32_t>() const;
template TupleView<std::int64_t> Attribute::data_view<std::int64_t>() const;
template TupleView<float> Attribute::data_view<float>() const;
template TupleView<double> Attribute::data_view<double>() const;

TupleVecStr Attribute::get_data_str() const {
  if (attribute_ == nullptr) return {};
  const ElementClass element = classify(attribute_->elem_type());
  // A numeric attribute gives no strings but keeps its shape, such as tuple size 3 for a triple of
  // doubles.
  if (element.data_type != DataType::STR) return TupleVecStr({}, element.tuple_size);
  // Direct or indirect, the elements are the shared strings: one more reference each.
  const auto strings = attribute_->buf().view<polvane::SharedString>();
  return TupleVecStr(std::vector<polvane::SharedString>(strings.begin(), strings.end()), 1);
}

// ---- AttribIter ----------------------------------------------------------------------------

bool AttribIter::advance() {
  // The end is remembered in at_end_, so once reached, every later call returns false without
  // looking at the map again.
  if (at_end_ || map_ == nullptr || cursor_ >= map_->size()) {
    at_end_ = true;
    return false;
  }
  // The cursor moves one past the entry it hands out, so entry_ keeps the index that next() will
  // read.
  entry_ = cursor_++;
  return true;
}

bool AttribIter::has_next() {
  if (map_ == nullptr) return false;
  // The map is advanced only when the slot is empty. A filled slot answers repeated calls, so
  // asking twice skips nothing.
  if (slot_ == Slot::Empty) slot_ = advance() ? Slot::Entry : Slot::End;
  return slot_ == Slot::Entry;
}

Attribute AttribIter::next() {
  // Taking the slot empties it, so the following call looks at a new entry. With two entries,
  // has_next() fills the slot with entry 0, next() returns it, and a second next() without
  // has_next() advances to entry 1 by itself.
  const Slot slot = std::exchange(slot_, Slot::Empty);
  const bool found = map_ != nullptr && (slot == Slot::Entry || (slot == Slot::Empty && advance()));
  if (!found) throw Error(error::AttribNotFound{}).to_exception();
  const auto& entry = map_->begin()[static_cast<std::ptrdiff_t>(entry_)];
  return Attribute(entry.name, entry.attribute);
}

}  // namespace bridge
