#pragma once
// The values of one XML data array: decoding a `DataArray` record (ascii text, inline Base64,
// or a slice of the appended data, raw or Base64, optionally zlib or LZ4 compressed) into a
// typed buffer, and encoding a buffer as an inline Base64 record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "skelda/model/data_buffer.hpp"
#include "skelda/model/errors.hpp"
#include "skelda/xml/vtk_file.hpp"

namespace skelda::xml {

// The model's value type of a schema type (Int8 is I8, ...); the schema has no Bit.
constexpr model::ScalarType to_model_type(ScalarType t) {
  constexpr model::ScalarType kTypes[] = {
      model::ScalarType::I8,  model::ScalarType::U8,  model::ScalarType::I16, model::ScalarType::U16,
      model::ScalarType::I32, model::ScalarType::U32, model::ScalarType::I64, model::ScalarType::U64,
      model::ScalarType::F32, model::ScalarType::F64};
  return kTypes[static_cast<std::size_t>(t)];
}

// The schema type a model value type is written as; Bit is written as UInt8.
constexpr ScalarType to_xml_type(model::ScalarType t) {
  constexpr ScalarType kTypes[] = {ScalarType::UInt8, ScalarType::UInt8,  ScalarType::Int8,    ScalarType::UInt16,
                                   ScalarType::Int16, ScalarType::UInt32, ScalarType::Int32,   ScalarType::UInt64,
                                   ScalarType::Int64, ScalarType::Float32, ScalarType::Float64};
  return kTypes[static_cast<std::size_t>(t)];
}

// Bytes per value: 1, 1, 2, 2, 4, 4, 8, 8, 4, 8.
constexpr std::size_t value_size(ScalarType t) { return model::size(to_model_type(t)); }

// One decoded array: the record's name and component count with its values.
struct DecodedArray {
  std::string name;
  DataBuffer data;
  std::uint32_t num_comp = 1;
};

// Decodes `array` (consumed), which must hold `num_tuples` tuples of its component count.
//
// Ascii: numbers of the array's type separated by white space. Binary: Base64 of a size
// header word and the values; with a compressor, a Base64 block header followed by the
// Base64 of the compressed blocks, as appended data. Appended: the slice of `appended` at the
// array's offset (see decode_appended).
//
// Fails with InvalidDataFormat for appended format without appended data, ParseInt or
// ParseFloat for an ascii token, Base64Decode, IO (an unexpected end of data for any region
// outside the input, or a zlib failure), LZ4DecompressError, MissingCompressionLibrary for
// LZMA, UnexpectedBytesInAppendedData, and DataArraySizeMismatch when the value count is not
// tuples times components (also when that product overflows; nothing is decoded then).
common::Result<DecodedArray, ValidationError> decode_data_array(DataArray array, std::uint64_t num_tuples,
                                                                const std::optional<AppendedData>& appended,
                                                                EncodingInfo info);

// The `count` values of `type` at `offset` of the appended data.
//
// Uncompressed: a header word then the values (raw: the word must equal the byte count), or
// the same as one Base64 run. Compressed: a block header (block count, block size, size of
// the last block, compressed size of each block) and the compressed blocks, raw or as two
// Base64 runs. Each block is decompressed on its own, to at most its declared size, and the
// results are joined. Every count read is checked against the bytes present before anything
// is sized by it. A header word is read as 8 bytes for UInt64 headers, 4 bytes otherwise, so
// 1- and 2-byte header types cannot be read.
common::Result<DataBuffer, ValidationError> decode_appended(const AppendedData& appended, std::uint32_t offset,
                                                            std::uint64_t count, ScalarType type, EncodingInfo info);

// Width of the size header word in front of a byte form.
enum class HeaderWidth : std::uint8_t { U32 = 4, U64 = 8 };

// The byte form of `buffer` behind a size header: the header word (unsigned, `width` bytes, in
// `order`) then the element bytes, compressed as `compressor` and `level` say: nothing is
// compressed for None or LZMA, nor for one-byte types at level 0; ZLib makes one zlib stream
// at the level (clamped to 0..9), LZ4 one raw LZ4 block. The header holds the payload's length.
std::vector<std::uint8_t> bytes_with_header(const DataBuffer& buffer, HeaderWidth width, ByteOrder order,
                                            Compressor compressor, std::uint32_t level);

// `buffer` (consumed) as an unnamed inline binary array of one component: the Base64 of the
// size header (8 bytes for UInt64 headers, else 4) and the values in the info's byte order,
// compressed as its compressor and level say. Never fails.
DataArray encode_data_array(DataBuffer buffer, EncodingInfo info);

}  // namespace skelda::xml
