/*
 * Turns a typed buffer into the bytes of an XML data array, a size header followed by the values.
 * When the text is left to the writer and nothing is to be compressed, stored_at_write makes just
 * the header and passes the values on as they are. Otherwise bytes_with_header builds header and
 * payload in one vector, which becomes a binary item or Base64 text. Both routes write the header
 * through put_header.
 */
#include "vtk/src/xml/model/encode.hpp"

#include <cstring>

#include "vtk/src/codec/base64.hpp"
#include "vtk/src/codec/compress.hpp"

namespace skelda::xml {

namespace {

// Overwrites the first `width` bytes of `out` and appends nothing, so `out` must already be at
// least that long.
void put_header(std::vector<std::uint8_t>& out, HeaderWidth width, ByteOrder order, std::uint64_t value) {
  if (width == HeaderWidth::U64) {
    std::uint64_t v = value;
    to_byte_order(std::span<std::uint64_t>(&v, 1), order);
    std::memcpy(out.data(), &v, 8);
  } else {
    std::uint32_t v = static_cast<std::uint32_t>(value);
    to_byte_order(std::span<std::uint32_t>(&v, 1), order);
    std::memcpy(out.data(), &v, 4);
  }
}

// Whether the values are written as they are, not compressed.
bool stored(const DataBuffer& buffer, Compressor compressor, std::uint32_t level) {
  return compressor == Compressor::None || compressor == Compressor::LZMA || (buffer.scalar_size() == 1 && level == 0);
}

}  // namespace

common::Result<std::vector<std::uint8_t>, common::IoError> bytes_with_header(const DataBuffer& buffer, HeaderWidth width,
                                                                             ByteOrder order, Compressor compressor,
                                                                             std::uint32_t level) {
  const std::size_t w = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> out(w, 0);
  if (stored(buffer, compressor, level)) {
    out.reserve(w + buffer.num_bytes());
    buffer.write_bytes(out, order);
  } else {
    std::vector<std::uint8_t> raw;
    raw.reserve(buffer.num_bytes());
    buffer.write_bytes(raw, order);
    if (compressor == Compressor::ZLib) {
      codec::zlib_compress_append(raw, level, out);
    } else {
      SKELDA_TRY(codec::lz4_compress_append(raw, out));
    }
  }
  // The payload's length is known only once it is compressed, so the header goes in last, over the
  // zeros `out` began with. Three uncompressed doubles behind a U64 header make 32 bytes, and the
  // word holds 24.
  put_header(out, width, order, out.size() - w);
  return out;
}

namespace {

HeaderWidth header_width(const EncodingInfo& info) {
  return info.header_type == ScalarType::UInt64 ? HeaderWidth::U64 : HeaderWidth::U32;
}

// An array of `type` whose values the writer takes as they are, behind their header.
DataArray stored_at_write(ScalarType type, BinaryValues values, const EncodingInfo& info) {
  const HeaderWidth width = header_width(info);
  DataArray out;
  out.scalar_type = type;
  out.format = DataArrayFormat::Binary;
  std::vector<std::uint8_t> head(static_cast<std::size_t>(width));
  // The size is measured here because `values` is moved into the item below.
  put_header(head, width, info.byte_order, data_item::num_bytes(values));
  out.data.emplace_back(data_item::Binary{std::move(head), std::move(values), info.byte_order});
  return out;
}

}  // namespace

DataArray encode_cell_indices(BinaryValues indices, EncodingInfo info) {
  return stored_at_write(ScalarType::UInt64, std::move(indices), info);
}

common::Result<DataArray, ValidationError> encode_data_array(DataBuffer buffer, EncodingInfo info, Base64Text when) {
  if (when == Base64Text::AtWrite && stored(buffer, info.compressor, info.compression_level)) {
    // The type is read in its own statement, since the call below empties `buffer` and the order
    // of its arguments is not fixed.
    const ScalarType type = to_xml_type(buffer.scalar_type());
    return stored_at_write(type, std::move(buffer), info);
  }
  const HeaderWidth width = header_width(info);
  DataArray out;
  out.scalar_type = to_xml_type(buffer.scalar_type());
  out.format = DataArrayFormat::Binary;
  {
    std::vector<std::uint8_t> bytes =
        SKELDA_TRY(bytes_with_header(buffer, width, info.byte_order, info.compressor, info.compression_level));
    // `bytes` holds the payload now, so the buffer is let go before the text needs memory too.
    buffer = DataBuffer();
    if (when == Base64Text::AtWrite) {
      // Header and compressed payload are already together in `bytes`, so the item's separate
      // values stay empty.
      out.data.emplace_back(data_item::Binary{std::move(bytes), DataBuffer(), info.byte_order});
      return out;
    }
    std::string text;
    codec::base64_encode_append(bytes, text);
    out.data.emplace_back(data_item::Data{std::move(text)});
  }
  return out;
}

}  // namespace skelda::xml
