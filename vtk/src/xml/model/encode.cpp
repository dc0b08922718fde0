#include "vtk/src/xml/model/encode.hpp"

#include <cstring>

#include "vtk/src/codec/base64.hpp"
#include "vtk/src/codec/compress.hpp"

namespace skelda::xml {

namespace {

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
  put_header(out, width, order, out.size() - w);
  return out;
}

common::Result<DataArray, ValidationError> encode_data_array(DataBuffer buffer, EncodingInfo info, Base64Text when) {
  const HeaderWidth width = info.header_type == ScalarType::UInt64 ? HeaderWidth::U64 : HeaderWidth::U32;
  DataArray out;
  out.scalar_type = to_xml_type(buffer.scalar_type());
  out.format = DataArrayFormat::Binary;
  if (when == Base64Text::AtWrite && stored(buffer, info.compressor, info.compression_level)) {
    // The writer takes the values as they are, behind their header.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(width));
    put_header(head, width, info.byte_order, buffer.num_bytes());
    out.data.emplace_back(data_item::Binary{std::move(head), std::move(buffer), info.byte_order});
    return out;
  }
  {
    std::vector<std::uint8_t> bytes =
        SKELDA_TRY(bytes_with_header(buffer, width, info.byte_order, info.compressor, info.compression_level));
    buffer = DataBuffer();
    if (when == Base64Text::AtWrite) {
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
