#pragma once
// The attribute handles: an attribute of a mesh (Attribute), a walk over the attributes of one
// location (AttribIter) and the string values of one attribute (TupleVecStr). An AttribIter and
// an Attribute refer into their mesh: release them before the mesh is released or changed. A
// TupleVecStr holds references of its own to the mesh's shared strings and outlives it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/src/lib/codes.hpp"
#include "bridge/src/lib/records.hpp"

namespace polvane {
struct Attribute;
class AttributeMap;
class SharedString;
}  // namespace polvane

namespace bridge {

// The string values of one attribute, one shared string per component, element after element.
// Each entry holds its own reference, so the texts stay valid after the mesh is released.
class TupleVecStr {
 public:
  // No strings, tuple size 0.
  TupleVecStr();
  TupleVecStr(std::vector<polvane::SharedString> strings, std::uint64_t tuple_size);
  TupleVecStr(TupleVecStr&&) noexcept;
  TupleVecStr& operator=(TupleVecStr&&) noexcept;
  TupleVecStr(const TupleVecStr&) = delete;
  TupleVecStr& operator=(const TupleVecStr&) = delete;
  ~TupleVecStr();

  // Elements times tuple_size.
  std::uint64_t len() const;
  std::uint64_t tuple_size() const { return tuple_size_; }
  // The text of entry i, valid while this lives. Throws std::out_of_range for i >= len().
  std::string_view get_str(std::uint64_t i) const;

 private:
  std::vector<polvane::SharedString> strings_;
  std::uint64_t tuple_size_ = 0;
};

// One attribute of a mesh: its name (a copy of its own, which a move of the handle leaves in
// place) and a reference to the attribute in the mesh, or no attribute.
class Attribute {
 public:
  // No attribute: data_type UNSUPPORTED, every export empty with tuple size 0.
  Attribute() = default;
  Attribute(std::string name, const polvane::Attribute& attribute);
  Attribute(Attribute&&) noexcept = default;
  Attribute& operator=(Attribute&&) noexcept = default;
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;

  // The name, valid until the handle that holds it (this one, or one it was moved into) is
  // released; empty for no attribute.
  std::string_view name() const { return name_ ? std::string_view(*name_) : std::string_view(); }
  // The element type as the host side sees it: single values and tuples of 2 to 16 values of
  // i8, i32, i64, f32 or f64, the shared string (STR), or UNSUPPORTED.
  DataType data_type() const;

  // The values of a direct attribute whose element type is a single value or a tuple of the
  // export's own value type, copied bit for bit; otherwise an empty vec. tuple_size always
  // tells the shape of the element type: 1 to 16, 1 for strings, 0 where data_type is
  // UNSUPPORTED. Never fails.
  TupleVecI8 get_data_i8() const;
  TupleVecI32 get_data_i32() const;
  TupleVecI64 get_data_i64() const;
  TupleVecF32 get_data_f32() const;
  TupleVecF64 get_data_f64() const;
  // What get_data of V gives, as a view of the attribute's own values (V among the bridge's
  // five value types).
  template <class V>
  TupleView<V> data_view() const;
  // One reference per element to its shared string, tuple size 1; for every other element
  // type no strings and the tuple size of the numeric exports. Never fails.
  TupleVecStr get_data_str() const;

 private:
  // On the heap: a short name's characters sit inside its std::string, which a move of the
  // handle would move.
  std::unique_ptr<const std::string> name_;
  const polvane::Attribute* attribute_ = nullptr;
};

// A walk over the attributes of one location of one mesh, with a look-ahead of one entry. Once
// past the last entry it stays at the end.
class AttribIter {
 public:
  // An iterator that yields nothing.
  AttribIter() = default;
  // A walk over `map`, which must outlive the iterator unchanged.
  explicit AttribIter(const polvane::AttributeMap& map) : map_(&map) {}
  AttribIter(AttribIter&&) noexcept = default;
  AttribIter& operator=(AttribIter&&) noexcept = default;
  AttribIter(const AttribIter&) = delete;
  AttribIter& operator=(const AttribIter&) = delete;

  // True when an entry remains; repeated calls give the same answer and consume nothing.
  bool has_next();
  // The next entry. Throws BridgeException("Attribute not found") when none is left.
  Attribute next();

 private:
  enum class Slot : std::uint8_t { Empty, Entry, End };
  // Moves the cursor to the next entry; false once past the last.
  bool advance();

  const polvane::AttributeMap* map_ = nullptr;
  std::size_t cursor_ = 0;  // the entry the next advance takes
  std::size_t entry_ = 0;   // the entry in the slot
  Slot slot_ = Slot::Empty;
  bool at_end_ = false;
};

}  // namespace bridge
