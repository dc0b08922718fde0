/*
 * Tests the attribute storage of meshes: element types and their identities, type-erased vectors,
 * direct and indirect attributes, shared strings and the cache that lets equal texts share one
 * object. Templates walk over lists of value types, so that most checks on numeric elements run
 * for each type and not for a few picked ones. Typed vectors or run-time element types go in, and
 * the tests compare bytes, debug text or typed views coming out. For strings, sharing is checked
 * through reference counts and object identity, which makes the lifetime of each handle in a test
 * part of what it checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/src/internal_error.hpp"
#include "element_types.hpp"
#include "mesh/src/attrib/attribute.hpp"

namespace polvane {
namespace {

namespace ae = attribute_error;

using test::NumericValueTypes;
using test::Types;

// Calls f(std::type_identity<E>{}) for each of the 170 numeric element types and the 16 string
// element types.
template <class F>
void for_each_element_type(F&& f) {
  const auto per_value = [&]<class V>(std::type_identity<V>) {
    // visit_tuple_size turns the run-time n into a compile-time type. A numeric value type gives
    // 16 tuples and one tensor, so ten of them make 170; SharedString has no tensor and adds 16.
    for (std::size_t n = 1; n <= kMaxTupleSize; ++n) visit_tuple_size<V>(n, f);
    if constexpr (NumericValue<V>) f(std::type_identity<Tensor3<V>>{});
  };
  [&]<class... Vs>(Types<Vs...>) { (per_value(std::type_identity<Vs>{}), ...); }(NumericValueTypes{});
  per_value(std::type_identity<SharedString>{});
}

// What an element type says of itself and of its values.
struct Identity {
  ElemType type;
  std::size_t size;
  std::size_t align;
  std::size_t value_size;
  std::size_t value_align;
};

// Collects the identity of each element type first, then checks that no two compare equal or print
// the same debug text. Two types with one identity would let a typed access read the elements of
// one as the other.
TEST(ElemTypes, EveryElementTypeHasItsOwnIdentity) {
  std::vector<Identity> identities;
  for_each_element_type([&]<class E>(std::type_identity<E>) {
    identities.push_back({elem_type_of<E>, sizeof(E), alignof(E), sizeof(value_of<E>), alignof(value_of<E>)});
  });
  std::vector<ElemType> seen;
  std::set<std::string> names;
  for (const Identity& id : identities) {
    const ElemType t = id.type;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), t), 0) << common::debug_string(t);
    seen.push_back(t);
    names.insert(common::debug_string(t));
    // The element size is the component count times the value size, aligned to the value.
    EXPECT_EQ(id.size, t.component_count() * id.value_size);
    EXPECT_EQ(id.align, id.value_align);
  }
  EXPECT_EQ(seen.size(), 170u + 16u);
  EXPECT_EQ(names.size(), seen.size());
  // Relies on SharedString being the last ValueType. For it the callback must not run at all, so
  // `visited` stays empty; for the others the type passed in has to map back to the same
  // enumerator.
  for (std::uint8_t v = 0; v <= static_cast<std::uint8_t>(ValueType::SharedString); ++v) {
    const auto type = static_cast<ValueType>(v);
    std::optional<ValueType> visited;
    const bool numeric = visit_numeric(type, [&]<class V>(std::type_identity<V>) { visited = value_type_of<V>; });
    EXPECT_EQ(numeric, type != ValueType::SharedString);
    EXPECT_EQ(visited, numeric ? std::optional(type) : std::nullopt);
  }
  // A tuple of one is the scalar itself. Nine floats and a 3x3 tensor have the same size but stay
  // different types, and so do signed and unsigned bytes.
  static_assert(elem_type_of<TupleOf<float, 1>> == elem_type_of<float>);
  static_assert(elem_type_of<std::array<float, 9>> != elem_type_of<Tensor3<float>>);
  static_assert(elem_type_of<std::int8_t> != elem_type_of<std::uint8_t>);
}

TEST(Attribute, NewDirectTakesOverTheStorage) {
  const auto empty = Attribute::new_direct(std::vector<float>{});
  EXPECT_EQ(empty.len(), 0u);
  // Even an attribute without elements reports room for at least one.
  EXPECT_GE(empty.buf().capacity(), 1u);

  common::LargeVector<std::array<std::int16_t, 2>> with_room;
  with_room.reserve(10);
  with_room.push_back({1, 2});
  // The address is noted before the move, so the check further down can show that the attribute
  // took over this very buffer, spare room included, and did not copy its elements.
  const void* storage = with_room.data();
  const auto attr = Attribute::new_direct(std::move(with_room));
  EXPECT_EQ(attr.kind(), AttributeKind::Direct);
  EXPECT_EQ(attr.len(), 1u);
  EXPECT_EQ(attr.buf().capacity(), 10u);
  EXPECT_EQ(static_cast<const void*>(attr.buf().bytes().data()), storage);
  // Two 16-bit components take 4 bytes, while the alignment stays that of one component, 2.
  EXPECT_EQ(attr.buf().elem_size(), 4u);
  EXPECT_EQ(attr.buf().align(), 2u);

  common::LargeVector<double> reserved_empty;
  reserved_empty.reserve(7);
  EXPECT_EQ(Attribute::new_direct(std::move(reserved_empty)).buf().capacity(), 7u);
}

// Checks the default element of an empty direct attribute of each numeric type: its recorded type,
// size and alignment, and that each of its bytes is zero.
TEST(Attribute, DefaultElementIsAllZeroBytes) {
  std::vector<test::EmptyDirect> empties;
  [&]<class... Vs>(Types<Vs...>) {
    (std::ranges::move(test::empty_direct_attributes<Vs>(), std::back_inserter(empties)), ...);
  }(NumericValueTypes{});
  EXPECT_EQ(empties.size(), 170u);
  for (const test::EmptyDirect& e : empties) {
    const ErasedValue& d = e.attribute.default_element();
    EXPECT_EQ(d.elem_type(), e.type);
    EXPECT_EQ(d.byte_size(), e.size);
    EXPECT_EQ(d.align(), e.align);
    const auto bytes = d.bytes();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::byte b) { return b == std::byte{0}; }))
        << common::debug_string(e.type);
  }
  const auto tensor = Attribute::new_direct(std::vector<Tensor3<float>>{});
  EXPECT_EQ(common::debug_string(tensor.default_element()), "[[0.0, 0.0, 0.0], [0.0, 0.0, 0.0], [0.0, 0.0, 0.0]]");
  // Negative zero compares equal to zero, so the sign bit has to be looked at separately.
  EXPECT_FALSE(std::signbit(Attribute::new_direct(std::vector<double>{}).default_element().get<double>()));
}

// Three elements of a numeric element type made at run time, whose bytes count up from 1.
struct Counted {
  ErasedVec vec;
  std::vector<std::byte> bytes;
};

// Fills storage that starts out unset, so the bytes must be written before anything reads them.
// The vector and the separate byte copy hold the same content, which gives the tests an expected
// value that does not come from ErasedVec's own readers.
Counted counted(ElemType type) {
  ErasedVec v = ErasedVec::unset(type, 3);
  std::vector<std::byte> bytes(v.bytes_mut().size());
  // The byte count wraps at 256: three 16-tuples of an 8-byte value take 384 bytes, which run from
  // 1 to 255, then 0, then 1 to 128.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::byte(i + 1);
  std::memcpy(v.bytes_mut().data(), bytes.data(), bytes.size());
  return {std::move(v), std::move(bytes)};
}

std::vector<std::byte> bytes_of(const ErasedVec& v) { return {v.bytes().begin(), v.bytes().end()}; }

// `onto` with a copy of c's elements appended, rotated right by one and padded by two zero
// elements, and the bytes that must give.
std::pair<ErasedVec, std::vector<std::byte>> edited(ErasedVec onto, const Counted& c) {
  const ErasedVec copy = c.vec;
  // A copy that shared its storage would make later edits show through in c.
  EXPECT_NE(copy.bytes().data(), c.vec.bytes().data());
  onto.append(ErasedVec(copy));
  onto.rotate_right(1);
  onto.append_clones(ErasedValue::zero(c.vec.elem_type()), 2);
  const std::size_t e = c.vec.elem_size();
  // The first piece is the last element, which the rotation brings to the front; the second is all
  // of c; the third is c without its last element, as that one has moved away.
  std::vector<std::byte> want(c.bytes.end() - e, c.bytes.end());
  want.insert(want.end(), c.bytes.begin(), c.bytes.end());
  want.insert(want.end(), c.bytes.begin(), c.bytes.end() - e);
  want.resize(want.size() + 2 * e, std::byte{0});
  return {std::move(onto), std::move(want)};
}

// Builds each numeric type from a value type and a component count known only at run time, and
// checks that the vector reports the right layout and keeps its content through the edits.
TEST(ErasedVec, MadeFromAnElementTypeAtRunTime) {
  std::vector<ElemType> types;
  // Stops short of SharedString, whose elements cannot be made this way. The count asserted after
  // the loop holds only while ten numeric value types come before it in the enum.
  for (std::uint8_t t = 0; t < static_cast<std::uint8_t>(ValueType::SharedString); ++t) {
    const auto value = static_cast<ValueType>(t);
    for (std::size_t n = 1; n <= kMaxTupleSize; ++n) types.push_back(ElemType::tuple(value, n));
    types.push_back(ElemType::tensor(value));
  }
  ASSERT_EQ(types.size(), 170u);
  for (const ElemType type : types) {
    SCOPED_TRACE(common::debug_string(type));
    const Counted c = counted(type);
    ASSERT_EQ(c.vec.size(), 3u);
    EXPECT_EQ(c.vec.elem_type(), type);
    // Aligned for the widest value type, whatever the element's.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.vec.bytes().data()) % alignof(std::uint64_t), 0u);
    EXPECT_EQ(c.vec.elem_size(), type.component_count() * value_size(type.value_type()));
    EXPECT_EQ(c.vec.align(), value_size(type.value_type()));
    EXPECT_EQ(bytes_of(c.vec), c.bytes);
    // A copy has storage of its own; appending, rotating and padding work on whole elements.
    const auto [vec, want] = edited(c.vec, c);
    EXPECT_EQ(bytes_of(vec), want);
  }
  const ElemType kStr = elem_type_of<SharedString>;
  // String elements are handles that share ownership of their text, so they can neither be left
  // unset, nor made from zero bytes, nor written as raw bytes. Each of these attempts has to
  // throw.
  EXPECT_THROW((void)ErasedVec::unset(kStr, 1), common::InternalError);
  EXPECT_THROW((void)ErasedValue::zero(kStr), common::InternalError);
  ErasedVec strings(std::vector<SharedString>(2));
  EXPECT_THROW((void)strings.bytes_mut(), common::InternalError);
}

// An element type and the two calls of the checks below that name it at compile time.
struct Typed {
  ElemType type;
  // Plain function pointers, so that entries for different element types fit into one vector; the
  // lambdas that fill them capture nothing and take their type from the template parameter.
  ErasedVec (*taken)(std::span<const std::byte>);    // one that took over a typed vector of these bytes
  std::vector<std::byte> (*view)(const ErasedVec&);  // view<E>(), as bytes
};

// Each value type as a scalar, a triple, a tuple of the most components and a tensor: every
// element type would build slowly for what it adds.
std::vector<Typed> typed_samples() {
  std::vector<Typed> out;
  const auto add = [&]<class E>(std::type_identity<E>) {
    out.push_back({elem_type_of<E>,
                   [](std::span<const std::byte> bytes) {
                     // The division is exact when the bytes hold whole elements, as those made by
                     // counted do.
                     common::LargeVector<E> typed(bytes.size() / sizeof(E));
                     std::memcpy(typed.data(), bytes.data(), bytes.size());
                     return ErasedVec(std::move(typed));
                   },
                   [](const ErasedVec& v) {
                     const auto b = std::as_bytes(v.view<E>());
                     return std::vector<std::byte>(b.begin(), b.end());
                   }});
  };
  const auto per_value = [&]<class V>(std::type_identity<V>) {
    add(std::type_identity<TupleOf<V, 1>>{});
    add(std::type_identity<TupleOf<V, 3>>{});
    add(std::type_identity<TupleOf<V, kMaxTupleSize>>{});
    add(std::type_identity<Tensor3<V>>{});
  };
  [&]<class... Vs>(Types<Vs...>) { (per_value(std::type_identity<Vs>{}), ...); }(NumericValueTypes{});
  return out;
}

// Compares a vector made from a run-time type with one taken over from a typed vector of the same
// bytes. They must agree in typed view, debug text and behaviour under edits, so code that
// receives either one need not know where it came from.
TEST(ErasedVec, MadeAtRunTimeReadsBackAsItsType) {
  const std::vector<Typed> all = typed_samples();
  ASSERT_EQ(all.size(), 40u);
  for (std::size_t s = 0; s < all.size(); ++s) {
    const Typed& sample = all[s];
    SCOPED_TRACE(common::debug_string(sample.type));
    Counted c = counted(sample.type);
    EXPECT_EQ(sample.view(c.vec), c.bytes);
    EXPECT_EQ(common::debug_string(c.vec), common::debug_string(sample.taken(c.bytes)));
    // The next sample is a different element type, so viewing as it must throw; the remainder
    // sends the last sample round to the first. Neighbours may share the value type and differ
    // only in shape, such as a triple and a 16-tuple.
    EXPECT_THROW(all[(s + 1) % all.size()].view(c.vec), common::InternalError);
    // Edits onto a vector taken over from a typed one work as onto one made here.
    const auto [vec, want] = edited(sample.taken(c.bytes), c);
    EXPECT_EQ(bytes_of(vec), want);
    EXPECT_EQ(sample.view(vec), want);
    // Moves c.vec away, so this has to stay the last use of it in the loop; edited above still
    // reads it.
    EXPECT_EQ(common::debug_string(Attribute::new_direct(std::move(c.vec))),
              common::debug_string(Attribute::new_direct(sample.taken(c.bytes))));
  }
}

// The error of a typed access, or none.
template <class T>
std::optional<AttributeError> error_of(const common::Result<T, AttributeError>& r) {
  // Empty means success, which lets a test table hold expected failures and expected successes in
  // one column.
  if (r.ok()) return std::nullopt;
  return r.error();
}

// The kind is checked before the element type: asking the indirect strings for flat floats is
// wrong on both counts and reports the kind. A TypeMismatch names the requested type first and the
// held one second. A flat access names the requested value with the component count of the held
// elements, so f32x3 read as double reports a triple of doubles.
TEST(Attribute, TypedAccessChecksKindThenElementType) {
  const auto f32x3 = Attribute::new_direct(std::vector<std::array<float, 3>>{{1, 2, 3}});
  const auto u8 = Attribute::new_direct(std::vector<std::uint8_t>{7});
  const auto i8x9 = Attribute::new_direct(std::vector<std::array<std::int8_t, 9>>{{}});
  const auto u8x12 = Attribute::new_direct(std::vector<std::array<std::uint8_t, 12>>{{}});
  const auto direct_str = Attribute::new_direct(std::vector<SharedString>{SharedString("s")});
  const auto indirect_str = Attribute::new_indirect_filled(2, "s");

  const ElemType kStr = elem_type_of<SharedString>;
  struct Case {
    const char* access;
    // Deferred until the loop calls it, so that a failure is reported under the trace of its own
    // case. The lambdas refer to the attributes above, which live as long as the table.
    std::function<std::optional<AttributeError>()> run;
    std::optional<AttributeError> want;
  };
  const Case cases[] = {
      {"f32x3 as f32x3", [&] { return error_of(f32x3.direct_values<std::array<float, 3>>()); }, std::nullopt},
      {"f32x3 as f64x3", [&] { return error_of(f32x3.direct_values<std::array<double, 3>>()); },
       ae::TypeMismatch{elem_type_of<std::array<double, 3>>, elem_type_of<std::array<float, 3>>}},
      {"u8 as i8", [&] { return error_of(u8.direct_values<std::int8_t>()); },
       ae::TypeMismatch{elem_type_of<std::int8_t>, elem_type_of<std::uint8_t>}},
      {"i8x9 as i8 tensor", [&] { return error_of(i8x9.direct_values<Tensor3<std::int8_t>>()); },
       ae::TypeMismatch{elem_type_of<Tensor3<std::int8_t>>, elem_type_of<std::array<std::int8_t, 9>>}},
      {"direct as shared values", [&] { return error_of(f32x3.indirect_values<std::array<float, 3>>()); },
       ae::KindMismatchFoundDirect{}},
      {"direct strings as shared values", [&] { return error_of(direct_str.indirect_values<SharedString>()); },
       ae::KindMismatchFoundDirect{}},
      {"shared values as direct", [&] { return error_of(indirect_str.direct_values<SharedString>()); },
       ae::KindMismatchFoundIndirect{}},
      {"shared values as shared values", [&] { return error_of(indirect_str.indirect_values<SharedString>()); },
       std::nullopt},
      {"shared values as other shared values", [&] { return error_of(indirect_str.indirect_values<float>()); },
       ae::TypeMismatch{elem_type_of<float>, kStr}},
      {"copy u8x12 as u8x13",
       [&] { return error_of(u8x12.direct_values_to_vec<std::array<std::uint8_t, 13>>()); },
       ae::TypeMismatch{elem_type_of<std::array<std::uint8_t, 13>>, elem_type_of<std::array<std::uint8_t, 12>>}},
      {"copy u8x12 as i8x12", [&] { return error_of(u8x12.direct_values_to_vec<std::array<std::int8_t, 12>>()); },
       ae::TypeMismatch{elem_type_of<std::array<std::int8_t, 12>>, elem_type_of<std::array<std::uint8_t, 12>>}},
      {"copy shared values as strings", [&] { return error_of(indirect_str.direct_values_to_vec<SharedString>()); },
       ae::KindMismatchFoundIndirect{}},
      {"flat f32x3 as f64", [&] { return error_of(f32x3.direct_values_flat<double>()); },
       ae::TypeMismatch{elem_type_of<std::array<double, 3>>, elem_type_of<std::array<float, 3>>}},
      {"flat direct strings as u8", [&] { return error_of(direct_str.direct_values_flat<std::uint8_t>()); },
       ae::TypeMismatch{elem_type_of<std::uint8_t>, kStr}},
      {"flat shared values", [&] { return error_of(indirect_str.direct_values_flat<float>()); },
       ae::KindMismatchFoundIndirect{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.access);
    EXPECT_EQ(c.run(), c.want);
  }
  // The two string attributes share one element type; only the kind tells them apart.
  EXPECT_EQ(direct_str.elem_type(), indirect_str.elem_type());
  EXPECT_NE(direct_str.kind(), indirect_str.kind());
}

TEST(Attribute, CopyingValuesOut) {
  const std::array<std::uint8_t, 9> first{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::array<std::uint8_t, 9> second{255, 0, 128, 0, 0, 0, 0, 0, 1};
  const auto u8x9 = Attribute::new_direct(std::vector<std::array<std::uint8_t, 9>>{first, second});
  auto copy = u8x9.direct_values_to_vec<std::array<std::uint8_t, 9>>().value();
  EXPECT_EQ(copy, (std::vector<std::array<std::uint8_t, 9>>{first, second}));
  copy[0][0] = 99;
  using U8x9 = std::array<std::uint8_t, 9>;
  // Writing 99 into the copy must leave the attribute's own element at 1.
  EXPECT_EQ(u8x9.direct_values<U8x9>().value()[0][0], 1);

  const auto u8x16 = Attribute::new_direct(std::vector<std::array<std::uint8_t, 16>>{});
  using U8x16 = std::array<std::uint8_t, 16>;
  EXPECT_TRUE(u8x16.direct_values_to_vec<U8x16>().value().empty());

  // Strings are shared, not copied: each handle copied out adds a reference.
  const SharedString text("ab");
  const auto pairs = Attribute::new_direct(std::vector<std::array<SharedString, 2>>{{text, text}});
  // The handles in the initialiser lists are gone by the end of the declaration, so they no longer
  // count here.
  EXPECT_EQ(text.use_count(), 3);  // `text` and the element's two handles
  {
    const auto out = pairs.direct_values_to_vec<std::array<SharedString, 2>>().value();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0][0].same_object(text) && out[0][1].same_object(text));
    // Two handles copied out on top of the three from before. The inner block ends their life, and
    // the count must then fall back to 3.
    EXPECT_EQ(text.use_count(), 5);
  }
  EXPECT_EQ(text.use_count(), 3);
}

// The copy-out instances its callers name: tuples of 9 to 16 u8, and 1 to 16 shared strings.
TEST(Attribute, CopyingOutEveryNamedElementType) {
  // Tuples of 9 to 16 components make 8 results, and string tuples of 1 to 16 make 16 more, hence
  // the 24 asserted below.
  std::vector<test::CopiedOut> copies = test::copies_out<std::uint8_t>(9);
  std::ranges::move(test::copies_out<SharedString>(1), std::back_inserter(copies));
  ASSERT_EQ(copies.size(), 24u);
  for (const test::CopiedOut& c : copies) {
    SCOPED_TRACE(common::debug_string(c.type));
    EXPECT_TRUE(c.equal) << "copied out " << c.copy << ", put in " << c.elements;
  }
}

// Flattening keeps the order of the elements and, within each, that of the components; a tensor
// comes out row by row. group_values goes the other way and packs a flat run into tuples.
TEST(Attribute, FlatValuesInElementOrder) {
  const auto i8x3 = Attribute::new_direct(std::vector<std::array<std::int8_t, 3>>{{1, 2, 3}, {-128, 127, 0}});
  EXPECT_EQ(i8x3.direct_values_flat<std::int8_t>().value(), (std::vector<std::int8_t>{1, 2, 3, -128, 127, 0}));
  const auto tensor = Attribute::new_direct(std::vector<Tensor3<double>>{{{{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}}});
  EXPECT_EQ(tensor.direct_values_flat<double>().value(), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(Attribute::new_direct(std::vector<std::array<std::int32_t, 4>>{})
                  .direct_values_flat<std::int32_t>()
                  .value()
                  .empty());
  const float values[] = {0, 1, 2, 3, 4, 5, 6};
  const auto grouped = group_values<std::array<float, 3>>(values);
  // Seven values fill two triples; the last value, 6, does not make a full one and is dropped.
  EXPECT_EQ(grouped, (std::vector<std::array<float, 3>>{{0, 1, 2}, {3, 4, 5}}));
}

// Two separately made strings are equal when their texts are, and a default-made string equals one
// made from empty text. The last case compares two handles of one object.
TEST(SharedString, EqualityByText) {
  const SharedString abc("abc");
  struct Case {
    SharedString a, b;
    bool equal;
  };
  const Case cases[] = {
      {SharedString("abc"), SharedString("abc"), true}, {SharedString("abc"), SharedString("abcd"), false},
      {SharedString(""), SharedString(""), true},       {SharedString(""), SharedString("a"), false},
      {SharedString(""), SharedString(), true},         {abc, abc, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(common::debug_string(c.a) + " " + common::debug_string(c.b));
    EXPECT_EQ(c.a == c.b, c.equal);
  }
}

// The cache finds entries by their full text, so "ab" does not match "abc", and a miss gives a
// null pointer. When a second object with a known text is offered, insert returns false and the
// first object stays.
TEST(ValueCache, KeepsOneEntryPerText) {
  AttributeValueCache cache;
  EXPECT_EQ(cache.find("abc"), nullptr);
  EXPECT_TRUE(cache.insert(SharedString("abc")));
  const SharedString again("abc");
  EXPECT_FALSE(cache.insert(again));
  EXPECT_EQ(again.use_count(), 1);  // the offered handle was released
  EXPECT_EQ(cache.size(), 1u);
  ASSERT_NE(cache.find("abc"), nullptr);
  EXPECT_FALSE(cache.find("abc")->same_object(again));
  EXPECT_EQ(cache.find("ab"), nullptr);
}

TEST(IndirectAttribute, FilledWithOneSharedDefault) {
  const auto none = Attribute::new_indirect_filled(0, "d");
  EXPECT_EQ(none.kind(), AttributeKind::Indirect);
  EXPECT_EQ(none.len(), 0u);
  // The default is kept even when there are no elements that use it.
  EXPECT_EQ(none.default_element().get<SharedString>().view(), "d");

  const auto three = Attribute::new_indirect_filled(3, "");
  const auto& d = three.default_element().get<SharedString>();
  // One handle is the default itself and three are the elements, all of the same object.
  EXPECT_EQ(d.use_count(), 4);
  const auto elems = three.indirect_values<SharedString>().value();
  for (const auto& e : elems) EXPECT_TRUE(e.same_object(d));
}

// Element texts of an indirect string attribute.
std::vector<std::string> texts(const Attribute& attr) {
  std::vector<std::string> out;
  const auto elems = attr.indirect_values<SharedString>().value();
  for (const auto& s : elems) out.emplace_back(s.view());
  return out;
}

// An index picks a text from the table, and a negative one leaves the element on the default.
// Equal texts end up as one object, held by the elements and the cache.
TEST(IndirectAttribute, SetStringsSharesEqualTexts) {
  AttributeValueCache cache;
  auto attr = Attribute::new_indirect_filled(4, "");
  const std::vector<std::string_view> table{"", "a"};
  const std::vector<std::int64_t> indices{1, 0, 1, -1};
  ASSERT_TRUE(set_indirect_strings(attr, indices, table, cache).ok());
  EXPECT_EQ(texts(attr), (std::vector<std::string>{"a", "", "a", ""}));
  const auto elems = attr.indirect_values<SharedString>().value();
  const auto& d = attr.default_element().get<SharedString>();
  // The table has two texts, but "" equals the default, so its elements keep the default's object
  // and only "a" enters the cache.
  ASSERT_EQ(cache.size(), 1u);
  EXPECT_TRUE(elems[0].same_object(elems[2]) && elems[0].same_object(*cache.find("a")));
  EXPECT_EQ(elems[0].use_count(), 3);  // two elements and the cache
  EXPECT_TRUE(elems[1].same_object(d) && elems[3].same_object(d));
  // The default's own handle plus elements 1 and 3, the first through index 0 and the second
  // through index -1.
  EXPECT_EQ(d.use_count(), 3);

  // Another attribute of the same mesh shares the cached text; a repeated table entry too.
  auto other = Attribute::new_indirect_filled(3, "");
  const std::vector<std::string_view> table2{"a", "b", "b"};
  // The attribute has three elements, so the last two indices go unused. The result is a, b, b:
  // "a" is found in the cache from before, and the two table entries "b" give one new object.
  const std::vector<std::int64_t> indices2{0, 1, 2, 0, 0};  // longer than the attribute
  ASSERT_TRUE(set_indirect_strings(other, indices2, table2, cache).ok());
  const auto elems2 = other.indirect_values<SharedString>().value();
  EXPECT_TRUE(elems2[0].same_object(elems[0]));
  EXPECT_TRUE(elems2[1].same_object(elems2[2]));
  EXPECT_EQ(cache.size(), 2u);
}

TEST(IndirectAttribute, ThousandElementsHoldOneCopy) {
  AttributeValueCache cache;
  const std::vector<std::string_view> table{"same"};
  const std::vector<std::int64_t> indices(1000, 0);
  {
    auto attr = Attribute::new_indirect_filled(1000, "");
    ASSERT_TRUE(set_indirect_strings(attr, indices, table, cache).ok());
    // The thousand elements hold one handle each and the cache one more. Once the attribute is
    // gone, the cache's handle is the one left, so an entry outlives the attributes that used it.
    EXPECT_EQ(cache.find("same")->use_count(), 1001);
  }
  EXPECT_EQ(cache.find("same")->use_count(), 1);
}

// An error must leave both the attribute and the cache as they were, even when an earlier index
// was valid, as in {1, 1000}. Only as many indices as there are elements matter, so {9} on an
// empty attribute passes. WrongSize gives the element count, then the index count;
// IndexOutOfBounds gives the table length, then the index.
TEST(IndirectAttribute, SetStringsChecksBeforeChanging) {
  const std::vector<std::string_view> table{"x", "y"};
  struct Case {
    const char* what;
    std::size_t len;
    bool direct;
    std::vector<std::int64_t> indices;
    std::optional<AttributeError> want;
  };
  const Case cases[] = {
      {"direct attribute", 2, true, {0, 1}, ae::KindMismatchFoundDirect{}},
      {"no elements, no indices", 0, false, {}, std::nullopt},
      {"no elements, indices past the table", 0, false, {9}, std::nullopt},
      {"short index list", 3, false, {0, 1}, ae::WrongSize{3, 2}},
      {"index equal to the table length", 3, false, {0, 1, 2}, ae::IndexOutOfBounds{2, 2}},
      {"index far past the table", 2, false, {1, 1000}, ae::IndexOutOfBounds{2, 1000}},
      {"all negative", 3, false, {-1, -5, -1}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AttributeValueCache cache;
    auto attr = c.direct ? Attribute::new_direct(std::vector<SharedString>(c.len))
                         : Attribute::new_indirect_filled(c.len, "d");
    // The debug text covers the elements and the default, so comparing it before and after shows a
    // change to either.
    const auto before = common::debug_string(attr);
    const auto r = set_indirect_strings(attr, c.indices, table, cache);
    EXPECT_EQ(error_of(r), c.want);
    EXPECT_EQ(common::debug_string(attr), before);
    // This holds for the successful cases too, as none of them uses a table entry.
    EXPECT_TRUE(cache.empty());
  }
}

// Pins the exact debug text of both kinds. Whole floats print with a decimal part, so 1 appears as
// 1.0, and strings are quoted.
TEST(Attribute, DebugForms) {
  EXPECT_EQ(common::debug_string(Attribute::new_direct(std::vector<std::array<float, 2>>{{0.5f, 1}})),
            "Attribute { data: Direct(DirectData { buf: [[0.5, 1.0]], default_element: [0.0, 0.0] }) }");
  EXPECT_EQ(common::debug_string(Attribute::new_indirect_filled(1, "t")),
            "Attribute { data: Indirect(IndirectData { buf: [\"t\"], default_element: \"t\" }) }");
}

}  // namespace
}  // namespace polvane
