#include "skelda/xml/decode.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "common/internal_error.hpp"
#include "common/parse_number.hpp"
#include "skelda/codec/base64.hpp"
#include "skelda/codec/decompress.hpp"
#include "skelda/xml/values.hpp"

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
  return TRY(codec::base64_decode(as_text(text), mode));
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
    const std::uint64_t size = lenient ? h.find(header, 3 + i).value_or(0) : TRY(h.read(header, 3 + i));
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

// Decompresses each block of `data` on its own, straight into the values of `type` one after
// another, and puts their byte order right in place. A block may give no more than its
// declared size, nor more than is left of the `max_bytes` the array can hold: a small block
// that expands beyond the array fails before it takes the memory. The compressed bytes are
// taken from `budget` first.
Checked<DataBuffer> decompress_blocks(const BlockHeader& blocks, Bytes data, EncodingInfo info, ScalarType type,
                                      std::uint64_t max_bytes, DecodeBudget& budget) {
  if (info.compressor == Compressor::LZMA) {
    return Err{ValidationError(validation_error::MissingCompressionLibrary{info.compressor})};
  }
  TRY(budget.take(blocks.packed_total));
  const std::uint64_t room = output_room(blocks, info.compressor, max_bytes);
  return model::visit_scalar_type(to_model_type(type), [&](auto id) -> Checked<DataBuffer> {
    using T = typename decltype(id)::type;
    if constexpr (std::is_same_v<T, Bit>) {
      throw common::InternalError("the schema has no bit type");
    } else {
      const auto values_for = [](std::uint64_t bytes) {
        return static_cast<std::size_t>(bytes / sizeof(T) + (bytes % sizeof(T) != 0));
      };
      // Reserved, not filled: each block fills only what it may write, so a block that gives
      // less than it declares costs no more than it gives.
      std::vector<T> values;
      values.reserve(values_for(room));
      std::uint64_t produced = 0;
      std::uint64_t at = 0;
      for (std::size_t i = 0; i < blocks.packed_sizes.size(); ++i) {
        const Bytes block = TRY(region(data, at, blocks.packed_sizes[i]));
        at += blocks.packed_sizes[i];
        const auto max_out =
            static_cast<std::size_t>(std::min(block_room(blocks, i, info.compressor), room - produced));
        values.resize(std::max(values.size(), values_for(produced + max_out)));
        const std::span<std::uint8_t> into(reinterpret_cast<std::uint8_t*>(values.data()) + produced, max_out);
        produced += info.compressor == Compressor::ZLib ? TRY(codec::zlib_decompress_into(block, into))
                                                        : TRY(codec::lz4_decompress_into(block, into));
      }
      values.resize(static_cast<std::size_t>(produced / sizeof(T)));
      to_byte_order(std::span<T>(values), info.byte_order);
      return DataBuffer(std::move(values));
    }
  });
}

// Compressed raw data at `at`: the block header, then the compressed blocks.
Checked<DataBuffer> compressed_raw(Bytes d, std::uint64_t at, EncodingInfo info, ScalarType type, std::uint64_t max_bytes,
                                   DecodeBudget& budget) {
  const HeaderReader h(info);
  const std::uint64_t nb = TRY(h.read(TRY(region(d, at, h.word_size())), 0));
  const Bytes header = TRY(region(d, at, h.block_header_len(nb)));
  const BlockHeader blocks = TRY(read_block_header(h, header, nb, false));
  const Bytes data = TRY(region(d, checked_add(at, header.size()), blocks.packed_total));
  return decompress_blocks(blocks, data, info, type, max_bytes, budget);
}

// Compressed Base64 data at character `at`: the Base64 of the block header, then the Base64
// of the compressed blocks.
Checked<DataBuffer> compressed_base64(Bytes d, std::uint64_t at, EncodingInfo info, ScalarType type,
                                      std::uint64_t max_bytes, DecodeBudget& budget) {
  constexpr auto kMode = codec::Base64Mode::AllowTrailingBits;
  const HeaderReader h(info);
  const std::vector<std::uint8_t> first = TRY(decode_base64(TRY(region(d, at, base64_len(h.word_size()))), kMode));
  const std::uint64_t nb = TRY(h.read(first, 0));
  const Bytes header_text = TRY(region(d, at, base64_len(h.block_header_len(nb))));
  const std::vector<std::uint8_t> header = TRY(decode_base64(header_text, kMode));
  const BlockHeader blocks = TRY(read_block_header(h, header, nb, true));
  const Bytes data_text = TRY(region(d, checked_add(at, header_text.size()), base64_len(blocks.packed_total)));
  const std::vector<std::uint8_t> data = TRY(decode_base64(data_text, kMode));
  return decompress_blocks(blocks, data, info, type, max_bytes, budget);
}

DataBuffer values_of(Bytes bytes, ScalarType type, ByteOrder order) {
  return DataBuffer::from_bytes(bytes, to_model_type(type), order);
}

// The values of uncompressed Base64 text after its header word of `header_size` bytes.
//
// The text is decoded a piece at a time into a small buffer and each piece's values appended
// while they are still in the cache, so the decoded bytes are never held twice. Any failure is
// reported by decoding the whole text, which gives the error's offset in it.
Checked<DataBuffer> base64_values(std::string_view text, std::uint64_t header_size, ScalarType type, ByteOrder order) {
  constexpr std::size_t kPieceChars = 1 << 16;
  const auto whole_text_failure = [&]() -> Checked<DataBuffer> {
    TRY(codec::base64_decode(text, codec::Base64Mode::Strict));
    return Err{end_of_data()};  // the text decodes, but to fewer bytes than the header word
  };
  if (text.empty() || text.size() % 4 != 0) return whole_text_failure();
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  const std::size_t decoded = text.size() / 4 * 3 - padding;
  if (decoded < header_size) return whole_text_failure();
  return model::visit_scalar_type(to_model_type(type), [&](auto id) -> Checked<DataBuffer> {
    using T = typename decltype(id)::type;
    std::vector<T> values;
    values.reserve((decoded - header_size) / sizeof(T));
    std::array<std::uint8_t, sizeof(T)> partial{};  // a value split between two pieces
    std::size_t partial_len = 0;
    std::vector<std::uint8_t> piece;
    piece.reserve(kPieceChars / 4 * 3 + 1);
    std::uint64_t skip = header_size;
    for (std::size_t at = 0; at < text.size(); at += kPieceChars) {
      const std::string_view chars = text.substr(at, kPieceChars);
      // Padding may only end the whole text.
      const bool final_piece = at + chars.size() == text.size();
      piece.clear();
      if ((!final_piece && chars.back() == '=') || !codec::base64_decode_append(chars, piece, codec::Base64Mode::Strict)) {
        return whole_text_failure();
      }
      std::span<const std::uint8_t> run(piece);
      const std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(skip, run.size()));
      run = run.subspan(skipped);
      skip -= skipped;
      if (partial_len > 0) {
        const std::size_t take = std::min(sizeof(T) - partial_len, run.size());
        std::memcpy(partial.data() + partial_len, run.data(), take);
        partial_len += take;
        run = run.subspan(take);
        if (partial_len == sizeof(T)) {
          std::memcpy(&values.emplace_back(), partial.data(), sizeof(T));
          partial_len = 0;
        }
      }
      const std::size_t whole = run.size() / sizeof(T), old = values.size();
      values.resize(old + whole);
      if (whole > 0) std::memcpy(values.data() + old, run.data(), whole * sizeof(T));
      run = run.subspan(whole * sizeof(T));
      std::memcpy(partial.data() + partial_len, run.data(), run.size());
      partial_len += run.size();
    }
    to_byte_order(std::span<T>(values), order);
    return DataBuffer(std::move(values));
  });
}

// ---- ascii --------------------------------------------------------------------------------

constexpr bool is_separator(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

template <class T>
Checked<T> parse_token(std::string_view token) {
  if constexpr (std::is_floating_point_v<T>) {
    return TRY(parse_float_value<T>(token));
  } else {
    return TRY(common::parse_int<T>(token));
  }
}

template <class T>
Checked<DataBuffer> parse_ascii(std::string_view text, std::uint64_t expected) {
  std::vector<T> values;
  // The count comes from the file: reserve no more than the text can hold.
  values.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, text.size() / 2 + 1)));
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && is_separator(text[i])) ++i;
    const std::size_t start = i;
    while (i < n && !is_separator(text[i])) ++i;
    if (i > start) values.push_back(TRY(parse_token<T>(text.substr(start, i - start))));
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

Checked<DataBuffer> decode_binary(std::string_view text, std::uint64_t count, ScalarType type, EncodingInfo info) {
  if (info.compressor != Compressor::None) {
    // The text is the array's own: it is decoded once, whatever else the file holds.
    DecodeBudget own(text.size());
    return compressed_base64(as_bytes(text), 0, info, type, array_bytes(count, type), own);
  }
  return base64_values(text, value_size(info.header_type), type, info.byte_order);
}

// The text of an inline array: its first content item when that is text, else empty.
std::string_view first_text(const DataArray& array) {
  if (array.data.empty()) return {};
  const auto* text = std::get_if<data_item::Data>(&array.data.front());
  return text ? std::string_view(text->text) : std::string_view();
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

common::Result<DataBuffer, ValidationError> decode_appended(const AppendedData& appended, std::uint32_t offset,
                                                            std::uint64_t count, ScalarType type, EncodingInfo info,
                                                            DecodeBudget& budget) {
  const Bytes d = appended.data.bytes;
  const bool raw = appended.encoding == Encoding::Raw;
  if (info.compressor != Compressor::None) {
    const std::uint64_t max_bytes = array_bytes(count, type);
    return raw ? compressed_raw(d, offset, info, type, max_bytes, budget)
               : compressed_base64(d, offset, info, type, max_bytes, budget);
  }
  const std::uint64_t hs = value_size(info.header_type);
  const auto nbytes = checked_mul(count, value_size(type));
  if (!nbytes) return Err{end_of_data()};
  if (raw) {
    const std::uint64_t found = TRY(HeaderReader(info).read(TRY(region(d, offset, hs)), 0));
    if (found != *nbytes) {
      return Err{ValidationError(validation_error::UnexpectedBytesInAppendedData{*nbytes, found})};
    }
    const Bytes values = TRY(region(d, offset + hs, nbytes));
    TRY(budget.take(values.size()));
    return values_of(values, type, info.byte_order);
  }
  const Bytes text = TRY(region(d, offset, base64_len(checked_add(*nbytes, hs))));
  TRY(budget.take(*nbytes));
  return base64_values(as_text(text), hs, type, info.byte_order);
}

common::Result<DecodedArray, ValidationError> decode_data_array(DataArray array, std::uint64_t num_tuples,
                                                                const std::optional<AppendedData>& appended,
                                                                EncodingInfo info) {
  DecodeBudget budget(appended);
  return decode_data_array(std::move(array), num_tuples, appended, info, budget);
}

common::Result<DecodedArray, ValidationError> decode_data_array(DataArray array, std::uint64_t num_tuples,
                                                                const std::optional<AppendedData>& appended,
                                                                EncodingInfo info, DecodeBudget& budget) {
  const auto expected = checked_mul(num_tuples, array.num_comp);
  if (!expected) {
    return Err{ValidationError(validation_error::DataArraySizeMismatch{std::move(array.name), UINT64_MAX, 0})};
  }
  DataBuffer data;
  switch (array.format) {
    case DataArrayFormat::Appended:
      if (!appended) return Err{ValidationError(validation_error::InvalidDataFormat{})};
      if (auto decoded = decode_appended(*appended, array.offset.value_or(0), *expected, array.scalar_type, info, budget)) {
        data = std::move(decoded).value();
      } else {
        ValidationError e = std::move(decoded).error();
        if (auto* reused = std::get_if<validation_error::AppendedDataReused>(&e)) reused->name = std::move(array.name);
        return Err{std::move(e)};
      }
      break;
    case DataArrayFormat::Binary: data = TRY(decode_binary(first_text(array), *expected, array.scalar_type, info)); break;
    case DataArrayFormat::Ascii: data = TRY(decode_ascii(first_text(array), array.scalar_type, *expected)); break;
  }
  if (data.len() != *expected) {
    return Err{ValidationError(validation_error::DataArraySizeMismatch{std::move(array.name), *expected, data.len()})};
  }
  return DecodedArray{std::move(array.name), std::move(data), array.num_comp};
}

}  // namespace skelda::xml
