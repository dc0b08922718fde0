/*
 * Reads one attribute over a list of element runs into a flat buffer, with the components of an
 * element side by side. Both readers size the buffer first, then walk the runs in order with an
 * output pointer that moves on by each value read. Strings take an extra step before that: the
 * host's handles are mapped to positions in a dense table.
 */
#include "bridge/src/mesh/gather.hpp"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include <GA/GA_AIFSharedStringTuple.h>
#include <GA/GA_ATIString.h>
#include <GA/GA_Handle.h>

namespace bridge::host {

namespace {

// Elements times components, as a buffer length; throws std::length_error when it is none.
std::size_t buffer_length(const ElementRuns& elements, int tuple) {
  std::size_t length = 0;
  // Must come before the casts below: a negative size turned into std::size_t would become a huge
  // count.
  if (tuple <= 0) return 0;
  if (__builtin_mul_overflow(static_cast<std::size_t>(elements.size()), static_cast<std::size_t>(tuple), &length)) {
    throw std::length_error("Attribute values beyond the size of a buffer");
  }
  return length;
}

}  // namespace

template <class T>
std::vector<T> read_values(const GA_Attribute& attrib, const ElementRuns& elements) {
  const int tuple = attrib.getTupleSize();
  // The values start at zero, so an attribute the handle cannot read as T yields zeros at full
  // length.
  std::vector<T> values(buffer_length(elements, tuple));
  const GA_ROHandleT<T> handle(&attrib);
  if (values.empty() || !handle.isValid()) return values;
  T* out = values.data();
  for (const OffsetRun& run : elements.runs()) {
    // Each component is read with a stride of `tuple`: with 3 components, component 1 of the run's
    // element 2 lands in out[2 * 3 + 1], which is out[7].
    for (int c = 0; c < tuple; ++c) handle.getBlock(run.start, run.count, out + c, tuple, c);
    out += run.count * tuple;
  }
  return values;
}

// The header declares these as extern templates, so a new value type needs a line both there and
// here.
template std::vector<std::int8_t> read_values(const GA_Attribute&, const ElementRuns&);
template std::vector<std::int32_t> read_values(const GA_Attribute&, const ElementRuns&);
template std::vector<std::int64_t> read_values(const GA_Attribute&, const ElementRuns&);
template std::vector<float> read_values(const GA_Attribute&, const ElementRuns&);
template std::vector<double> read_values(const GA_Attribute&, const ElementRuns&);

StringValues read_strings(const GA_Attribute& attrib, const ElementRuns& elements) {
  StringValues values;
  const GA_AIFSharedStringTuple* strings = attrib.getAIFSharedStringTuple();
  const int tuple = attrib.getTupleSize();
  values.indices.assign(buffer_length(elements, tuple), -1);
  if (!strings) return values;

  // Handle h's string is table[position[h]]: the table runs densely from 0, while the host's
  // handles have holes and can lie beyond the number of strings.
  std::vector<std::int64_t> position;
  const std::string_view name = attrib.getName().view();
  for (auto it = strings->begin(&attrib); !it.atEnd(); ++it) {
    const GA_StringIndexType handle = it.getHandle();
    if (handle < 0) continue;
    // Holes stay -1: handles 0, 2 and 5, met in that order, give position {0, -1, 1, -1, -1, 2}
    // and a table of 3 strings.
    if (static_cast<std::size_t>(handle) >= position.size()) position.resize(static_cast<std::size_t>(handle) + 1, -1);
    position[static_cast<std::size_t>(handle)] = std::int64_t(values.table.size());
    values.table.push_back(string_view_of(it.getString(), name));
  }
  const auto handles = static_cast<GA_StringIndexType>(position.size());

  const GA_ATIString* direct = GA_ATIString::cast(&attrib);
  std::int64_t* out = values.indices.data();
  for (const OffsetRun& run : elements.runs()) {
    for (GA_Offset offset = run.start; offset < run.start + run.count; ++offset) {
      for (int c = 0; c < tuple; ++c, ++out) {
        const GA_StringIndexType handle =
            direct ? direct->getHandle(offset, c) : strings->getHandle(&attrib, offset, c);
        // Otherwise the slot keeps its initial -1, while `out` still moves on.
        if (handle >= 0 && handle < handles) *out = position[static_cast<std::size_t>(handle)];
      }
    }
  }
  return values;
}

}  // namespace bridge::host
