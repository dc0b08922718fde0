#pragma once
// The values of one XML data array written: a buffer as its byte form behind a size header,
// and as an inline Base64 record.

#include <cstdint>
#include <vector>

#include "common/src/io_error.hpp"
#include "common/src/result.hpp"
#include "vtk/src/model/data_buffer.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml {

// Width of the size header word in front of a byte form.
enum class HeaderWidth : std::uint8_t { U32 = 4, U64 = 8 };

// The byte form of `buffer` behind a size header: the header word (unsigned, `width` bytes, in
// `order`) then the element bytes, compressed as `compressor` and `level` say: nothing is
// compressed for None or LZMA, nor for one-byte types at level 0; ZLib makes one zlib stream
// at the level (clamped to 0..9), LZ4 one raw LZ4 block. The header holds the payload's length.
// Fails with the InvalidInput I/O error of codec::lz4_compress_append for values too large for
// one LZ4 block.
common::Result<std::vector<std::uint8_t>, common::IoError> bytes_with_header(const DataBuffer& buffer, HeaderWidth width,
                                                                             ByteOrder order, Compressor compressor,
                                                                             std::uint32_t level);

// When an inline binary array's Base64 text is made: now, as its text item, or by the writer,
// which encodes the bytes of its binary item straight into the document.
enum class Base64Text : std::uint8_t { Now, AtWrite };

// `buffer` (consumed) as an unnamed inline binary array of one component: the Base64 of the
// size header (8 bytes for UInt64 headers, else 4) and the values in the info's byte order,
// compressed as its compressor and level say. Fails with IO for values too large for one LZ4
// block (bytes_with_header).
common::Result<DataArray, ValidationError> encode_data_array(DataBuffer buffer, EncodingInfo info,
                                                             Base64Text when = Base64Text::Now);

// The connectivity or end offsets of a count-prefixed cell list (consumed) as an unnamed
// inline binary array of UInt64 values whose text the writer makes (Base64Text::AtWrite), for
// an info that compresses nothing (Compressor::None).
DataArray encode_cell_indices(BinaryValues indices, EncodingInfo info);

}  // namespace skelda::xml
