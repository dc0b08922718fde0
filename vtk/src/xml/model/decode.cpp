#include "vtk/src/xml/model/decode.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "common/src/internal_error.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/parallel.hpp"
#include "common/src/parse_number.hpp"
#include "vtk/src/codec/base64.hpp"
#include "vtk/src/codec/decompress.hpp"
#include "vtk/src/xml/records/values.hpp"

namespace skelda::xml {

namespace {

using Bytes = std::span<const std::uint8_t>;
using common::Err;
template <class T>
using Checked = common::Result<T, ValidationError>;

ValidationError end_of_data() {
  return common::IoError::custom(common::IoErrorKind::UnexpectedEof, "failed to fill whole buffer");
}

std::optional<std::uint64_t> checked_mul(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}
std::optional<std::uint64_t> checked_add(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r;
  if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
  return r;
}

// The length of the padded Base64 text of `n` bytes.
std::optional<std::uint64_t> base64_len(std::optional<std::uint64_t> n) {
  if (!n) return std::nullopt;
  return checked_mul(*n / 3 + (*n % 3 != 0), 4);
}

// bytes[at, at + len): a region that does not lie inside is an unexpected end of data.
Checked<Bytes> region(Bytes bytes, std::optional<std::uint64_t> at, std::optional<std::uint64_t> len) {
  if (!at || !len || *at > bytes.size() || *len > bytes.size() - *at) return Err{end_of_data()};
  return bytes.subspan(static_cast<std::size_t>(*at), static_cast<std::size_t>(*len));
}

std::string_view as_text(Bytes b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }
Bytes as_bytes(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

Checked<std::vector<std::uint8_t>> decode_base64(Bytes text, codec::Base64Mode mode) {
  return SKELDA_TRY(codec::base64_decode(as_text(text), mode));
}

// Header words: 8 bytes for UInt64 headers, 4 for every other type, read `index` words into
// `header`.
class HeaderReader {
 public:
  explicit HeaderReader(EncodingInfo info)
      : order_(info.byte_order), wide_(info.header_type == ScalarType::UInt64), word_(value_size(info.header_type)) {}

  // The size of a block header for `nb` blocks: nb + 3 words of the header type.
  std::optional<std::uint64_t> block_header_len(std::uint64_t nb) const {
    const auto words = checked_add(nb, 3);
    if (!words) return std::nullopt;
    return checked_mul(*words, word_);
  }
  std::uint64_t word_size() const { return word_; }

  // The word at `index`, or none when it lies outside `header`.
  std::optional<std::uint64_t> find(Bytes header, std::uint64_t index) const {
    const std::size_t stride = wide_ ? 8 : 4;
    if (index >= header.size() / stride) return std::nullopt;
    const Bytes at = header.subspan(static_cast<std::size_t>(index) * stride);
    if (wide_) return read_scalar<std::uint64_t>(at, order_).value();
    return read_scalar<std::uint32_t>(at, order_).value();
  }
  Checked<std::uint64_t> read(Bytes header, std::uint64_t index) const {
    const auto v = find(header, index);
    if (!v) return Err{end_of_data()};
    return *v;
  }

 private:
  ByteOrder order_;
  bool wide_;
  std::uint64_t word_;
};

// The block header of compressed data: the declared size of each block's output and of its
// compressed bytes.
struct BlockHeader {
  std::vector<std::uint64_t> raw_sizes;
  std::vector<std::uint64_t> packed_sizes;
  std::uint64_t packed_total = 0;
};

// Fills the block sizes from `header`, which holds `nb` + 3 words (some possibly beyond its
// end: a fixed word is then taken as 0, a compressed size as 0 when `lenient`, else the read
// fails).
Checked<BlockHeader> read_block_header(const HeaderReader& h, Bytes header, std::uint64_t nb, bool lenient) {
  BlockHeader out;
  const std::uint64_t block = h.find(header, 1).value_or(0);
  const std::uint64_t last = h.find(header, 2).value_or(0);
  out.raw_sizes.assign(static_cast<std::size_t>(nb), block);
  if (nb > 0 && last != 0) out.raw_sizes.back() = last;  // 0: the last block is a whole one
  out.packed_sizes.reserve(static_cast<std::size_t>(nb));
  for (std::uint64_t i = 0; i < nb; ++i) {
    const std::uint64_t size = lenient ? h.find(header, 3 + i).value_or(0) : SKELDA_TRY(h.read(header, 3 + i));
    const auto total = checked_add(out.packed_total, size);
    if (!total) return Err{end_of_data()};
    out.packed_total = *total;
    out.packed_sizes.push_back(size);
  }
  return out;
}

// The most bytes block `i` can decode to: no more than its declared size, nor than its
// format's ratio allows.
std::uint64_t block_room(const BlockHeader& blocks, std::size_t i, Compressor compressor) {
  const std::uint64_t packed = blocks.packed_sizes[i];
  const std::uint64_t bound =
      compressor == Compressor::ZLib ? codec::zlib_output_bound(packed) : codec::lz4_output_bound(packed);
  return std::min(blocks.raw_sizes[i], bound);
}

// The most bytes all `blocks` can decode to, and no more than `max_bytes` (saturating).
std::uint64_t output_room(const BlockHeader& blocks, Compressor compressor, std::uint64_t max_bytes) {
  std::uint64_t room = 0;
  for (std::size_t i = 0; i < blocks.packed_sizes.size() && room < max_bytes; ++i) {
    room = checked_add(room, block_room(blocks, i, compressor)).value_or(UINT64_MAX);
  }
  return std::min(room, max_bytes);
}

// Blocks decompressed side by side take output slots of about this many bytes in all; the
// next ones wait for them, so a run of short blocks costs no more than one such wave.
constexpr std::uint64_t kWaveBytes = std::uint64_t{32} << 20;

// Decompresses each block of `data` on its own, straight into the values of `storage` one
// after another, and puts their byte order right in place. A block may give no more than its
// declared size, nor more than is left of the `max_bytes` the array can hold: a small block
// that expands beyond the array fails before it takes the memory. The compressed bytes are
// taken from `budget` first.
//
// Blocks are decompressed in waves, side by side, each into the slot that follows the ones
// before it at their full size. Once a block gives fewer bytes than its slot, the blocks
// after it go one at a time, packed right after the bytes given, so the values and the error
// (the first failing block's) are those of one block after another whatever the threads.
Checked<DataBuffer> decompress_blocks(const BlockHeader& blocks, Bytes data, EncodingInfo info,
                                      model::ScalarType storage, std::uint64_t max_bytes, DecodeBudget& budget) {
  if (info.compressor == Compressor::LZMA) {
    return Err{ValidationError(validation_error::MissingCompressionLibrary{info.compressor})};
  }
  SKELDA_TRY(budget.take(blocks.packed_total));
  const std::uint64_t room = output_room(blocks, info.compressor, max_bytes);
  const std::size_t nb = blocks.packed_sizes.size();
  // Where each block's compressed bytes start; the blocks from `inside` on do not lie in `data`.
  std::vector<std::uint64_t> block_at(nb);
  std::size_t inside = 0;
  for (std::uint64_t at = 0; inside < nb && blocks.packed_sizes[inside] <= data.size() - at; ++inside) {
    block_at[inside] = at;
    at += blocks.packed_sizes[inside];
  }
  const auto decompress = [&](std::size_t i, std::span<std::uint8_t> into) -> Checked<std::size_t> {
    const Bytes block = data.subspan(static_cast<std::size_t>(block_at[i]), static_cast<std::size_t>(blocks.packed_sizes[i]));
    return info.compressor == Compressor::ZLib ? SKELDA_TRY(codec::zlib_decompress_into(block, into))
                                               : SKELDA_TRY(codec::lz4_decompress_into(block, into));
  };
  return model::visit_scalar_type(storage, [&](auto id) -> Checked<DataBuffer> {
    using T = typename decltype(id)::type;
    if constexpr (std::is_same_v<T, Bit>) {
      throw common::InternalError("the schema has no bit type");
    } else {
      const auto values_for = [](std::uint64_t bytes) {
        return static_cast<std::size_t>(bytes / sizeof(T) + (bytes % sizeof(T) != 0));
      };
      // Reserved, and filled a wave at a time: a block that gives less than it declares costs
      // no more than it gives and one wave.
      Values<T> values;
      values.reserve(values_for(room));
      common::advise_huge_pages(values.data(), values.capacity() * sizeof(T));
      std::uint64_t produced = 0;
      bool one_at_a_time = false;
      std::vector<std::uint64_t> slot_at, slot_len;
      std::vector<std::optional<Checked<std::size_t>>> results;
      for (std::size_t first = 0; first < nb;) {
        if (first == inside) return Err{end_of_data()};
        slot_at.clear();
        slot_len.clear();
        std::uint64_t end = produced;
        do {
          const std::size_t i = first + slot_at.size();
          slot_at.push_back(end);
          slot_len.push_back(std::min(block_room(blocks, i, info.compressor), room - end));
          end += slot_len.back();
        } while (!one_at_a_time && first + slot_at.size() < inside && end - produced < kWaveBytes);
        if (values_for(end) > values.size()) {
          common::prepare_large_storage(values.data() + values.size(), (values_for(end) - values.size()) * sizeof(T));
          values.resize(values_for(end));
        }
        auto* bytes = reinterpret_cast<std::uint8_t*>(values.data());
        results.assign(slot_at.size(), std::nullopt);
        common::parallel_for(slot_at.size(), static_cast<std::size_t>(end - produced), [&](std::size_t k) {
          const std::span<std::uint8_t> into(bytes + slot_at[k], static_cast<std::size_t>(slot_len[k]));
          results[k].emplace(decompress(first + k, into));
        });
        for (std::size_t k = 0; k < slot_at.size(); ++k) {
          const std::size_t given = SKELDA_TRY(std::move(*results[k]));
          produced = slot_at[k] + given;
          if (given < slot_len[k]) {
            // The slots after this one start too far on: go on from this block's end.
            one_at_a_time = true;
            first += k + 1;
            break;
          }
          if (k + 1 == slot_at.size()) first += k + 1;
        }
      }
      values.resize(static_cast<std::size_t>(produced / sizeof(T)));
      to_byte_order(std::span<T>(values), info.byte_order);
      return DataBuffer(std::move(values));
    }
  });
}

// Compressed raw data at `at`: the block header, then the compressed blocks.
Checked<DataBuffer> compressed_raw(Bytes d, std::uint64_t at, EncodingInfo info, model::ScalarType storage,
                                   std::uint64_t max_bytes, DecodeBudget& budget) {
  const HeaderReader h(info);
  const std::uint64_t nb = SKELDA_TRY(h.read(SKELDA_TRY(region(d, at, h.word_size())), 0));
  const Bytes header = SKELDA_TRY(region(d, at, h.block_header_len(nb)));
  const BlockHeader blocks = SKELDA_TRY(read_block_header(h, header, nb, false));
  const Bytes data = SKELDA_TRY(region(d, checked_add(at, header.size()), blocks.packed_total));
  return decompress_blocks(blocks, data, info, storage, max_bytes, budget);
}

// Compressed Base64 data at character `at`: the Base64 of the block header, then the Base64
// of the compressed blocks.
Checked<DataBuffer> compressed_base64(Bytes d, std::uint64_t at, EncodingInfo info, model::ScalarType storage,
                                      std::uint64_t max_bytes, DecodeBudget& budget) {
  constexpr auto kMode = codec::Base64Mode::AllowTrailingBits;
  const HeaderReader h(info);
  const std::vector<std::uint8_t> first = SKELDA_TRY(decode_base64(SKELDA_TRY(region(d, at, base64_len(h.word_size()))), kMode));
  const std::uint64_t nb = SKELDA_TRY(h.read(first, 0));
  const Bytes header_text = SKELDA_TRY(region(d, at, base64_len(h.block_header_len(nb))));
  const std::vector<std::uint8_t> header = SKELDA_TRY(decode_base64(header_text, kMode));
  const BlockHeader blocks = SKELDA_TRY(read_block_header(h, header, nb, true));
  const Bytes data_text = SKELDA_TRY(region(d, checked_add(at, header_text.size()), base64_len(blocks.packed_total)));
  const std::vector<std::uint8_t> data = SKELDA_TRY(decode_base64(data_text, kMode));
  return decompress_blocks(blocks, data, info, storage, max_bytes, budget);
}

// The values of uncompressed Base64 text after its header word of `header_size` bytes.
//
// The groups that hold the header word are decoded on their own, and the rest of the text
// straight into the values, so the decoded bytes are never held twice. Any failure is
// reported by decoding the whole text, which gives the error's offset in it.
Checked<DataBuffer> base64_values(std::string_view text, std::uint64_t header_size, model::ScalarType storage,
                                  ByteOrder order) {
  constexpr auto kMode = codec::Base64Mode::Strict;
  const auto whole_text_failure = [&]() -> Checked<DataBuffer> {
    SKELDA_TRY(codec::base64_decode(text, kMode));
    return Err{end_of_data()};  // the text decodes, but to fewer bytes than the header word
  };
  if (text.empty() || text.size() % 4 != 0) return whole_text_failure();
  const std::size_t decoded = codec::base64_decoded_len(text);
  if (decoded < header_size) return whole_text_failure();
  const std::string_view head = text.substr(0, static_cast<std::size_t>((header_size + 2) / 3 * 4));
  const std::string_view rest = text.substr(head.size());
  // Padding may only end the whole text.
  if (!rest.empty() && head.back() == '=') return whole_text_failure();
  auto head_bytes = codec::base64_decode(head, kMode);
  if (!head_bytes) return whole_text_failure();
  return model::visit_scalar_type(storage, [&](auto id) -> Checked<DataBuffer> {
    using T = typename decltype(id)::type;
    const std::size_t value_bytes = decoded - static_cast<std::size_t>(header_size);
    // Room for a last value cut short, whose bytes are then dropped.
    auto values = common::unset_vector<T>(value_bytes / sizeof(T) + (value_bytes % sizeof(T) != 0));
    auto* bytes = reinterpret_cast<std::uint8_t*>(values.data());
    const std::size_t from_head = head_bytes->size() - static_cast<std::size_t>(header_size);
    if (from_head > 0) std::memcpy(bytes, head_bytes->data() + header_size, from_head);
    if (!codec::base64_decode_into(rest, std::span<std::uint8_t>(bytes + from_head, value_bytes - from_head), kMode)) {
      return whole_text_failure();
    }
    values.resize(value_bytes / sizeof(T));
    to_byte_order(std::span<T>(values), order);
    return DataBuffer(std::move(values));
  });
}

// ---- ascii --------------------------------------------------------------------------------

constexpr bool is_separator(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

template <class T>
Checked<T> parse_token(std::string_view token) {
  if constexpr (std::is_floating_point_v<T>) {
    return SKELDA_TRY(parse_float_value<T>(token));
  } else {
    return SKELDA_TRY(common::parse_int<T>(token));
  }
}

template <class T>
Checked<DataBuffer> parse_ascii(std::string_view text, std::uint64_t expected) {
  Values<T> values;
  // The count comes from the file: reserve no more than the text can hold.
  values.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, text.size() / 2 + 1)));
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && is_separator(text[i])) ++i;
    const std::size_t start = i;
    while (i < n && !is_separator(text[i])) ++i;
    if (i > start) values.push_back(SKELDA_TRY(parse_token<T>(text.substr(start, i - start))));
  }
  return DataBuffer(std::move(values));
}

Checked<DataBuffer> decode_ascii(std::string_view text, ScalarType type, std::uint64_t expected) {
  return model::visit_scalar_type(to_model_type(type), [&](auto id) -> Checked<DataBuffer> {
    using T = typename decltype(id)::type;
    if constexpr (std::is_same_v<T, Bit>) {
      throw common::InternalError("the schema has no bit type");
    } else {
      return parse_ascii<T>(text, expected);
    }
  });
}

// ---- inline binary ----------------------------------------------------------------------

// The bytes `count` values of `type` take; the largest value when that overflows.
std::uint64_t array_bytes(std::uint64_t count, ScalarType type) {
  return checked_mul(count, value_size(type)).value_or(UINT64_MAX);
}

// The vector type that holds the decoded values of `type`: the array's own, or for an index
// array UInt64 in place of Int64 (the same bytes), which its caller then takes without a copy.
model::ScalarType storage_of(ScalarType type, bool index) {
  return index && type == ScalarType::Int64 ? model::ScalarType::U64 : to_model_type(type);
}

Checked<DataBuffer> decode_binary(std::string_view text, std::uint64_t count, ScalarType type, model::ScalarType storage,
                                  EncodingInfo info) {
  if (info.compressor != Compressor::None) {
    // The text is the array's own: it is decoded once, whatever else the file holds.
    DecodeBudget own(text.size());
    return compressed_base64(as_bytes(text), 0, info, storage, array_bytes(count, type), own);
  }
  return base64_values(text, value_size(info.header_type), storage, info.byte_order);
}

// The text of an inline array: its first content item when that is text, else empty.
std::string_view first_text(const DataArray& array) {
  if (array.data.empty()) return {};
  const auto* text = std::get_if<data_item::Data>(&array.data.front());
  return text ? text->text.view() : std::string_view();
}

Checked<DataBuffer> appended_values(const AppendedData& appended, std::uint32_t offset, std::uint64_t count,
                                    ScalarType type, model::ScalarType storage, EncodingInfo info, DecodeBudget& budget) {
  const Bytes d = appended.data.bytes.view();
  const bool raw = appended.encoding == Encoding::Raw;
  if (info.compressor != Compressor::None) {
    const std::uint64_t max_bytes = array_bytes(count, type);
    return raw ? compressed_raw(d, offset, info, storage, max_bytes, budget)
               : compressed_base64(d, offset, info, storage, max_bytes, budget);
  }
  const std::uint64_t hs = value_size(info.header_type);
  const auto nbytes = checked_mul(count, value_size(type));
  if (!nbytes) return Err{end_of_data()};
  if (raw) {
    const std::uint64_t found = SKELDA_TRY(HeaderReader(info).read(SKELDA_TRY(region(d, offset, hs)), 0));
    if (found != *nbytes) {
      return Err{ValidationError(validation_error::UnexpectedBytesInAppendedData{*nbytes, found})};
    }
    const Bytes values = SKELDA_TRY(region(d, offset + hs, nbytes));
    SKELDA_TRY(budget.take(values.size()));
    return DataBuffer::from_bytes(values, storage, info.byte_order);
  }
  const Bytes text = SKELDA_TRY(region(d, offset, base64_len(checked_add(*nbytes, hs))));
  SKELDA_TRY(budget.take(*nbytes));
  return base64_values(as_text(text), hs, storage, info.byte_order);
}

Checked<DecodedArray> decode_array(DataArray array, std::uint64_t num_tuples, const std::optional<AppendedData>& appended,
                                   EncodingInfo info, DecodeBudget& budget, bool index) {
  const model::ScalarType storage = storage_of(array.scalar_type, index);
  const auto expected = checked_mul(num_tuples, array.num_comp);
  if (!expected) {
    return Err{ValidationError(validation_error::DataArraySizeMismatch{std::move(array.name), UINT64_MAX, 0})};
  }
  SKELDA_TRY(budget.take_values(array_bytes(*expected, array.scalar_type)));
  DataBuffer data;
  switch (array.format) {
    case DataArrayFormat::Appended:
      if (!appended) return Err{ValidationError(validation_error::InvalidDataFormat{})};
      if (auto decoded = appended_values(*appended, array.offset.value_or(0), *expected, array.scalar_type, storage, info,
                                         budget)) {
        data = std::move(decoded).value();
      } else {
        ValidationError e = std::move(decoded).error();
        if (auto* reused = std::get_if<validation_error::AppendedDataReused>(&e)) reused->name = std::move(array.name);
        return Err{std::move(e)};
      }
      break;
    case DataArrayFormat::Binary:
      data = SKELDA_TRY(decode_binary(first_text(array), *expected, array.scalar_type, storage, info));
      break;
    case DataArrayFormat::Ascii: data = SKELDA_TRY(decode_ascii(first_text(array), array.scalar_type, *expected)); break;
  }
  if (data.len() != *expected) {
    return Err{ValidationError(validation_error::DataArraySizeMismatch{std::move(array.name), *expected, data.len()})};
  }
  return DecodedArray{std::move(array.name), std::move(data), array.num_comp};
}

}  // namespace

DecodeBudget::DecodeBudget(const std::optional<AppendedData>& appended) : left_(0) {
  if (!appended) return;
  const std::size_t n = appended->data.bytes.size();
  left_ = appended->encoding == Encoding::Raw ? n : codec::base64_decoded_bound(n + 3);
}

common::Result<void, ValidationError> DecodeBudget::take(std::uint64_t n) {
  if (n > left_) return Err{ValidationError(validation_error::AppendedDataReused{{}, n, left_})};
  left_ -= n;
  return common::Ok;
}

common::Result<void, ValidationError> DecodeBudget::take_values(std::uint64_t n) {
  if (values_ && !values_->take(n)) return Err{ValidationError(ModelError(model_error::FailedToLoadPieceData{}))};
  return common::Ok;
}

common::Result<DecodedArray, ValidationError> decode_data_array(DataArray array, std::uint64_t num_tuples,
                                                                const std::optional<AppendedData>& appended,
                                                                EncodingInfo info) {
  DecodeBudget budget(appended);
  return decode_data_array(std::move(array), num_tuples, appended, info, budget);
}

common::Result<DataBuffer, ValidationError> decode_appended(const AppendedData& appended, std::uint32_t offset,
                                                            std::uint64_t count, ScalarType type, EncodingInfo info,
                                                            DecodeBudget& budget) {
  return appended_values(appended, offset, count, type, to_model_type(type), info, budget);
}

common::Result<DecodedArray, ValidationError> decode_data_array(DataArray array, std::uint64_t num_tuples,
                                                                const std::optional<AppendedData>& appended,
                                                                EncodingInfo info, DecodeBudget& budget) {
  return decode_array(std::move(array), num_tuples, appended, info, budget, false);
}

common::Result<DecodedArray, ValidationError> decode_index_array(DataArray array, std::uint64_t num_tuples,
                                                                 const std::optional<AppendedData>& appended,
                                                                 EncodingInfo info, DecodeBudget& budget) {
  return decode_array(std::move(array), num_tuples, appended, info, budget, true);
}

}  // namespace skelda::xml
