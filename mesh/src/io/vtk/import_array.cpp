/*
 * Turns a flat run of value bytes into the storage of one direct attribute and inserts it into an
 * attribute map. import_elements drives the work: refuse_partial_elements first proves that every
 * element can be read whole, then collect_elements copies the bytes, in one block or through an
 * index list, and the insertion comes last. The copy loops check no bounds, so this order is what
 * keeps them inside the values.
 */
#include "mesh/src/io/vtk/import_array.hpp"

#include <fmt/format.h>

#include <cstring>
#include <limits>

#include "common/src/internal_error.hpp"
#include "common/src/parallel.hpp"

namespace polvane::io::detail {

namespace {

// Copies element indices[k] of `size` bytes from `in` to element k of `out`, for k in
// [begin, end). A size known at compile time lets each copy be a few moves.
template <std::size_t kSize>
void gather_fixed(std::byte* out, const std::byte* in, std::span<const std::uint64_t> indices, std::size_t begin,
                  std::size_t end) {
  // Each k writes its own slot of `out`, so calls over disjoint ranges may run at once.
  for (std::size_t k = begin; k < end; ++k) std::memcpy(out + k * kSize, in + indices[k] * kSize, kSize);
}

void gather_any(std::byte* out, const std::byte* in, std::span<const std::uint64_t> indices, std::size_t size,
                std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) std::memcpy(out + k * size, in + indices[k] * size, size);
}

// gather_fixed for the sizes of single values, triples and quadruples of each value size, and
// tensors of 32- and 64-bit values; gather_any for the rest.
void gather(std::byte* out, const std::byte* in, std::span<const std::uint64_t> indices, std::size_t size,
            std::size_t begin, std::size_t end) {
  // A size without a case gives the same bytes through the default, only with a run-time length.
  // Tensors of four-byte values take 9 * 4 = 36.
  switch (size) {
    case 1: return gather_fixed<1>(out, in, indices, begin, end);
    case 2: return gather_fixed<2>(out, in, indices, begin, end);
    case 3: return gather_fixed<3>(out, in, indices, begin, end);
    case 4: return gather_fixed<4>(out, in, indices, begin, end);
    case 6: return gather_fixed<6>(out, in, indices, begin, end);
    case 8: return gather_fixed<8>(out, in, indices, begin, end);
    case 12: return gather_fixed<12>(out, in, indices, begin, end);
    case 16: return gather_fixed<16>(out, in, indices, begin, end);
    case 24: return gather_fixed<24>(out, in, indices, begin, end);
    case 32: return gather_fixed<32>(out, in, indices, begin, end);
    case 36: return gather_fixed<36>(out, in, indices, begin, end);
    case 72: return gather_fixed<72>(out, in, indices, begin, end);
    default: return gather_any(out, in, indices, size, begin, end);
  }
}

}  // namespace

std::optional<MeshIoError> refuse_partial_elements(std::size_t num_values, ElementShape shape, IndexList indices,
                                                   std::size_t element_count) {
  const auto misfit = [](std::uint64_t expected, std::uint64_t given) {
    return MeshIoError::from_attribute_error(attribute_error::WrongSize{expected, given});
  };
  if (!indices) {
    // Ten values as triples for four elements are refused as 12 expected against 10 given. Twenty
    // values as tensors pass: collect_elements makes two and drops the last two values.
    if (shape.tensor || num_values % shape.components == 0) return std::nullopt;
    return misfit(std::uint64_t{element_count} * shape.components, num_values);
  }
  const std::uint64_t whole = num_values / shape.components;
  const std::span<const std::uint64_t> list = *indices;
  // Ten values hold three whole triples, so the list 0, 3, 5 fails at 3 and reports 4 needed
  // against 3. The parallel pass only tells whether some entry is bad; the ordered scan below
  // picks the first. An empty list passes.
  if (common::parallel_all_of(list.size(), list.size_bytes(), [&](std::size_t k) { return list[k] < whole; })) {
    return std::nullopt;
  }
  // The first index past the values, in order.
  for (const std::uint64_t t : list) {
    // The largest index is reported as it is, since adding one would wrap to 0.
    if (t >= whole) return misfit(t == std::numeric_limits<std::uint64_t>::max() ? t : t + 1, whole);
  }
  return std::nullopt;
}

void throw_no_import(ElementShape shape) {
  throw common::InternalError(fmt::format("no import of {} components{} at this location", shape.components,
                                          shape.tensor ? " as a tensor" : ""));
}

ErasedVec collect_elements(ElemType type, std::span<const std::byte> values, IndexList indices) {
  const std::size_t value_bytes = value_size(type.value_type());
  const std::size_t size = value_bytes * type.component_count();
  if (!indices) {
    ErasedVec out = ErasedVec::unset(type, values.size() / size);
    const auto bytes = out.bytes_mut();
    // memcpy must not be given a null pointer, even for zero bytes. The length is the output's,
    // which leaves out a trailing part.
    if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return out;
  }
  ErasedVec out = ErasedVec::unset(type, indices->size());
  std::byte* const to = out.bytes_mut().data();
  // Runs only read the shared values and write separate slots, so they need no lock. An index that
  // occurs twice has its tuple copied twice.
  common::parallel_runs(indices->size(), std::size_t{1} << 16, indices->size() * size,
                        [&](std::size_t begin, std::size_t end) { gather(to, values.data(), *indices, size, begin, end); });
  return out;
}

common::Result<void, MeshIoError> import_elements(AttributeMap& map, std::size_t element_count, std::string_view name,
                                                  ElemType type, std::span<const std::byte> values, IndexList indices) {
  const ElementShape shape{static_cast<std::uint32_t>(type.component_count()), type.is_tensor()};
  const std::size_t num_values = values.size() / value_size(type.value_type());
  if (auto refused = refuse_partial_elements(num_values, shape, indices, element_count)) {
    return common::Err{std::move(*refused)};
  }
  SKELDA_TRY(insert_direct_attribute(map, element_count, name, collect_elements(type, values, indices)));
  return common::Ok;
}

}  // namespace polvane::io::detail
