/*
 * Packs a buffer's size header and values into bytes, then stores them as Base64 text in an inline
 * array record.
 */
#include "skelda/codec/base64.hpp"
#include "skelda/xml/encoding.hpp"

namespace skelda::xml {

DataArray encode_data_array(DataBuffer buffer, EncodingInfo info) {
  const HeaderWidth width = info.header_type == ScalarType::UInt64 ? HeaderWidth::U64 : HeaderWidth::U32;
  DataArray out;
  // Must be read before the buffer is moved from below.
  out.scalar_type = to_xml_type(buffer.scalar_type());
  out.format = DataArrayFormat::Binary;
  {
    const std::vector<std::uint8_t> bytes =
        std::move(buffer).into_bytes_with_header(width, info.byte_order, info.compressor, info.compression_level);
    // Drops anything the moved-from buffer still holds before the text, a third longer than the
    // bytes, is built.
    buffer = DataBuffer();
    std::string text;
    codec::base64_encode_append(bytes, text);
    out.data.emplace_back(data_item::Data{std::move(text)});
  }
  return out;
}

}  // namespace skelda::xml
