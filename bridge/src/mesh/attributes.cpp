/*
 * Turns mesh attributes into public detail attributes and copies their tuples across.
 * add_attributes goes through the iterator once, settles name clashes and passes each typed view
 * to add_numeric or add_strings, which get an attribute from addTuple, compare element counts and
 * then write to the offsets in the given ElementRuns. Those runs must follow mesh element order,
 * since the k-th tuple goes to the k-th offset. update_attributes shares numeric_attribute but
 * writes by element index from 0 and gives no warning for what it passes over.
 */
#include "bridge/src/mesh/attributes.hpp"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include <GA/GA_ATIString.h>
#include <GA/GA_Handle.h>
#include <GU/GU_Detail.h>
#include <UT/UT_String.h>

#include "bridge/src/mesh/left_out.hpp"
#include "common/src/debug.hpp"
#include "common/src/stages.hpp"
#include "common/src/warning.hpp"

namespace bridge::host {

namespace {

// The view need not end in a NUL, so it is copied into a std::string first. Different mesh names
// can come out the same: "a b" and "a.b" both become "a_b", which is why add_attributes tracks the
// results.
UT_StringHolder host_name(std::string_view mesh_name) {
  UT_String name{std::string(mesh_name)};
  name.forceValidVariableName();
  return UT_StringHolder(name);
}

// An attribute the detail handed back with fewer components than the mesh's keeps only those.
void warn_if_cut(GA_AttributeOwner owner, std::string_view name, std::uint64_t tuple_size, int kept) {
  // Testing kept < 1 first means the unsigned cast never sees a negative size. With tuple_size 4,
  // a kept of 3 reports components 3 to 3, and a kept of 4 reports nothing.
  if (kept < 1 || std::uint64_t(kept) >= tuple_size) return;
  common::warn(fmt::format("WARNING: Components {} to {} of the {} attribute {} are left out: the detail's "
                           "attribute of that name has {}",
                           kept, tuple_size - 1, owner_label(owner), common::quoted(name), kept));
}

int host_tuple_size(std::uint64_t tuple_size) {
  // Clamping before the cast stops a huge size from turning into a negative int. Callers compare
  // against the unclamped size, so the components lost here still count as cut.
  return static_cast<int>(std::min<std::uint64_t>(tuple_size, INT_MAX));
}

// A new or reused attribute of the class for `values`, bound as a handle of their type;
// unbound when addTuple gives none or no numeric one.
template <class T>
GA_RWHandleT<T> numeric_attribute(GU_Detail& detail, GA_AttributeOwner owner, const UT_StringHolder& name,
                                  const TupleView<T>& values) {
  // The attribute may be one the detail already held, so its tuple size can differ from the size
  // asked for. Callers must go by the handle's own size.
  GA_RWHandleT<T> handle(detail.addTuple(GA_StorageOf<T>::value, owner, GA_SCOPE_PUBLIC, name,
                                         host_tuple_size(values.tuple_size), GA_Defaults(0.0), nullptr, nullptr,
                                         GA_ReuseStrategy()));
  // Clearing a handle without components lets callers rely on isValid() alone to know that
  // component 0 exists.
  if (handle.isValid() && handle.getTupleSize() < 1) handle.clear();
  return handle;
}

// Hands `write` the values of each component the handle's attribute has, with their count and
// stride: write(elements, first value, stride, component).
template <class T, class Write>
void write_components(const GA_RWHandleT<T>& handle, const TupleView<T>& values, Write&& write) {
  // The test for zero also protects the division by the tuple size below.
  if (!handle.isValid() || values.tuple_size == 0) return;
  const auto tuple = static_cast<GA_Size>(values.tuple_size);
  const auto elements = static_cast<GA_Size>(values.vec.size()) / tuple;
  // No values: nothing to write, and no first value of a later component to point at.
  if (elements == 0) return;
  // Only components present on both sides are written, but the stride stays the mesh's full tuple.
  // With tuple 3, component 1 reads values 1, 4, 7 and so on, even if the attribute holds just two
  // components.
  const int components = static_cast<int>(std::min<GA_Size>(tuple, handle.getTupleSize()));
  for (int c = 0; c < components; ++c) write(elements, values.vec.data() + c, static_cast<int>(tuple), c);
}

// A mesh holds one value tuple per element of a location; one that does not cannot be added.
void check_count(GA_AttributeOwner owner, std::string_view mesh_name, std::uint64_t count, const ElementRuns& elements) {
  // Both callers run this after addTuple but before their first write, so a mismatch throws out of
  // add_attributes with none of this attribute's values written.
  if (count == static_cast<std::uint64_t>(elements.size())) return;
  throw std::length_error(fmt::format("the {} attribute {} holds {} elements for the {} added", owner_label(owner),
                                      common::quoted(mesh_name), count, elements.size()));
}

constexpr std::string_view kNotMade =
    "the detail has no attribute of that name, kind and storage and cannot make one";

template <class T>
void add_numeric(GU_Detail& detail, GA_AttributeOwner owner, const ElementRuns& elements,
                 std::string_view mesh_name, const UT_StringHolder& name, const TupleView<T>& values) {
  GA_RWHandleT<T> handle = numeric_attribute(detail, owner, name, values);
  if (!handle.isValid()) return warn_attribute_left_out(owner, mesh_name, kNotMade);
  warn_if_cut(owner, mesh_name, values.tuple_size, handle.getTupleSize());
  // Without components there is nothing to write, and returning here keeps the count below from
  // dividing by zero.
  if (values.tuple_size == 0) return;
  const auto tuple = static_cast<GA_Size>(values.tuple_size);
  const int components = static_cast<int>(std::min<GA_Size>(tuple, handle.getTupleSize()));
  check_count(owner, mesh_name, values.vec.size() / values.tuple_size, elements);
  // For a single run the lambda is called from several threads at once. It must therefore only
  // read what it captures and write nothing outside its own block of offsets.
  write_blocks(detail.getIndexMap(owner), elements, [&](GA_Offset start, GA_Size n, GA_Size k) {
    // k counts elements, not values: with tuple 3, a block starting at k = 2 begins at value 6,
    // and its component 1 at value 7.
    const T* first = values.vec.data() + k * tuple;
    for (int c = 0; c < components; ++c) handle.setBlock(start, n, first + c, static_cast<int>(tuple), c);
  });
}

// The offset of each of the elements, in order.
std::vector<GA_Offset> element_offsets(const ElementRuns& elements) {
  // Spells the runs out so that entry e is the offset of mesh element e: runs of 3 from 5 and 2
  // from 20 give 5, 6, 7, 20, 21.
  std::vector<GA_Offset> offsets;
  offsets.reserve(static_cast<std::size_t>(elements.size()));
  for (const OffsetRun& run : elements.runs()) {
    for (GA_Offset offset = run.start; offset < run.start + run.count; ++offset) offsets.push_back(offset);
  }
  return offsets;
}

// Strings are set one element and component at a time on the calling thread, unlike the numeric
// blocks, so that one holder can serve a run of equal texts.
void add_strings(GU_Detail& detail, GA_AttributeOwner owner, const ElementRuns& targets, std::string_view mesh_name,
                 const UT_StringHolder& name, const TupleVecStr& values) {
  const std::uint64_t tuple = values.tuple_size();
  // The cast gives null when addTuple returned nothing or an attribute that is not a string one,
  // so one test below covers both cases.
  GA_ATIString* strings = GA_ATIString::cast(detail.addTuple(GA_STORE_STRING, owner, GA_SCOPE_PUBLIC, name,
                                                             host_tuple_size(tuple), GA_Defaults(0.0), nullptr,
                                                             nullptr, GA_ReuseStrategy()));
  if (!strings || strings->getTupleSize() < 1) return warn_attribute_left_out(owner, mesh_name, kNotMade);
  if (tuple == 0) return;
  warn_if_cut(owner, mesh_name, tuple, strings->getTupleSize());
  check_count(owner, mesh_name, values.len() / tuple, targets);
  const std::vector<GA_Offset> offsets = element_offsets(targets);
  const std::uint64_t elements = offsets.size();
  const int components = static_cast<int>(std::min<std::uint64_t>(tuple, std::uint64_t(strings->getTupleSize())));
  // Equal texts of one mesh share their storage, so a run of them makes one holder.
  std::string_view last;
  UT_StringHolder holder;
  for (std::uint64_t e = 0; e < elements; ++e) {
    for (int c = 0; c < components; ++c) {
      // Values lie tuple after tuple: with tuple 3, component 1 of element 2 is string 7.
      // Multiplying by the mesh's tuple, not by `components`, steps over the parts that were cut.
      const std::string_view text = values.get_str(e * tuple + std::uint64_t(c));
      // Compares address and length, not characters, which is cheap. Equal text stored elsewhere
      // merely makes a new holder with the same content.
      if (text.data() != last.data() || text.size() != last.size()) {
        holder = UT_StringHolder(text.data(), exint(text.size()));
        last = text;
      }
      strings->setString(offsets[e], holder, c);
    }
  }
}

}  // namespace

void add_attributes(GU_Detail& detail, const ElementRuns& elements, AttribIter iter, GA_AttributeOwner owner) {
  const common::StageScope stage(common::Stage::HostAttributes);
  // Host names already given to an attribute of this pass, with the mesh name they came from.
  std::unordered_map<std::string, std::string> taken;
  while (iter.has_next()) {
    const Attribute attribute = iter.next();
    const std::string_view mesh_name = attribute.name();
    const UT_StringHolder name = host_name(mesh_name);
    const std::string host(name.c_str());
    // The test uses the converted name, so a mesh name that turns into "P" is caught too. Other
    // classes may have a "P", since only the point one holds the positions.
    if (owner == GA_ATTRIB_POINT && host == "P") {
      warn_attribute_left_out(owner, mesh_name, "\"P\" is the detail's point positions");
      continue;
    }
    // The first attribute to reach a host name keeps it. Without this test the later one could be
    // given the same attribute by addTuple and write over its values.
    if (const auto earlier = taken.find(host); earlier != taken.end()) {
      warn_attribute_left_out(owner, mesh_name,
                              fmt::format("its host name {} is already that of {}", common::quoted(host),
                                          common::quoted(earlier->second)));
      continue;
    }
    // Recorded before the type is looked at, so a name stays taken even if its attribute is then
    // left out.
    taken.emplace(host, mesh_name);
    // T is deduced from the view, so the storage asked of addTuple always matches the values'
    // type.
    const auto add = [&]<class T>(const TupleView<T>& values) {
      add_numeric(detail, owner, elements, mesh_name, name, values);
    };
    switch (attribute.data_type()) {
      case DataType::I8: add(attribute.data_view<std::int8_t>()); break;
      case DataType::I32: add(attribute.data_view<std::int32_t>()); break;
      case DataType::I64: add(attribute.data_view<std::int64_t>()); break;
      case DataType::F32: add(attribute.data_view<float>()); break;
      case DataType::F64: add(attribute.data_view<double>()); break;
      case DataType::STR: add_strings(detail, owner, elements, mesh_name, name, attribute.get_data_str()); break;
      default: warn_attribute_left_out(owner, mesh_name, "its element type has no host storage");
    }
  }
}

void update_attributes(GU_Detail& detail, AttribIter iter, GA_AttributeOwner owner) {
  const common::StageScope stage(common::Stage::HostAttributes);
  const auto update = [&]<class T>(const UT_StringHolder& name, const TupleView<T>& values) {
    // An unbound handle is not tested here, because write_components returns at once for one.
    GA_RWHandleT<T> handle = numeric_attribute(detail, owner, name, values);
    write_components(handle, values, [&](GA_Size n, const T* first, int stride, int c) {
      // Element e of the mesh goes to index e, whatever offset that index maps to, so no
      // ElementRuns is needed.
      handle.setBlockFromIndices(0, n, first, stride, c);
    });
  };
  while (iter.has_next()) {
    const Attribute attribute = iter.next();
    const UT_StringHolder name = host_name(attribute.name());
    switch (attribute.data_type()) {
      case DataType::I8: update(name, attribute.data_view<std::int8_t>()); break;
      case DataType::I32: update(name, attribute.data_view<std::int32_t>()); break;
      case DataType::I64: update(name, attribute.data_view<std::int64_t>()); break;
      case DataType::F32: update(name, attribute.data_view<float>()); break;
      case DataType::F64: update(name, attribute.data_view<double>()); break;
      // Leaves before numeric_attribute is called, so no attribute is made for these types.
      default: break;
    }
  }
}

}  // namespace bridge::host
