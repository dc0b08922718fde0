#pragma once
// The values of one XML data array: decoding a `DataArray` record (ascii text, inline Base64,
// or a slice of the appended data, raw or Base64, optionally zlib or LZ4 compressed) into a
// typed buffer.

#include <cstdint>
#include <optional>
#include <string>

#include "common/src/result.hpp"
#include "vtk/src/model/data_buffer.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/value_allowance.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml {

// What the appended data of one file may still be decoded from: each of its bytes once. Every
// appended array of the file draws on one budget, by the bytes of its values or, compressed,
// of its compressed blocks (each of which decodes to at most its format's ratio), so arrays
// that name the same bytes (many arrays at offset 0) cannot multiply what a file makes the
// reader allocate. Inline arrays decode their own text once and draw on nothing.
class DecodeBudget {
 public:
  explicit DecodeBudget(std::uint64_t bytes) : left_(bytes) {}
  // The bytes of the appended data: as they are when raw, decoded when Base64.
  explicit DecodeBudget(const std::optional<AppendedData>& appended);

  std::uint64_t left() const { return left_; }
  // Takes `n` bytes; AppendedDataReused (with an empty name) when fewer are left, and nothing
  // is taken.
  common::Result<void, ValidationError> take(std::uint64_t n);

  // The values of every array of the file, inline ones too, drawn on `allowance` (which must
  // outlive the budget) by their bytes before they are decoded: the budget of a file that a
  // load opens again (skelda::ValueAllowance).
  void draw_values_on(ValueAllowance* allowance) { values_ = allowance; }
  // Takes the `n` bytes of an array's values from the allowance; Model(FailedToLoadPieceData)
  // once it is spent. Nothing to take without one.
  common::Result<void, ValidationError> take_values(std::uint64_t n);

 private:
  std::uint64_t left_;
  ValueAllowance* values_ = nullptr;
};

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
// Appended arrays draw on `budget` (AppendedDataReused, naming the array, once it is spent);
// the overload without one gives the array a budget of the whole appended data.
common::Result<DecodedArray, ValidationError> decode_data_array(DataArray array, std::uint64_t num_tuples,
                                                                const std::optional<AppendedData>& appended,
                                                                EncodingInfo info, DecodeBudget& budget);
common::Result<DecodedArray, ValidationError> decode_data_array(DataArray array, std::uint64_t num_tuples,
                                                                const std::optional<AppendedData>& appended,
                                                                EncodingInfo info);
// The same for an index array, whose caller takes the values as unsigned integers: Int64
// values are held as UInt64 (the same bytes, negative ones not checked), so that they need no
// copy.
common::Result<DecodedArray, ValidationError> decode_index_array(DataArray array, std::uint64_t num_tuples,
                                                                 const std::optional<AppendedData>& appended,
                                                                 EncodingInfo info, DecodeBudget& budget);

// The `count` values of `type` at `offset` of the appended data.
//
// Uncompressed: a header word then the values (raw: the word must equal the byte count), or
// the same as one Base64 run. Compressed: a block header (block count, block size, size of
// the last block, compressed size of each block) and the compressed blocks, raw or as two
// Base64 runs. Each block is decompressed on its own, to at most its declared size, straight
// into the values, and the byte order is put right in place. Every count read is checked
// against the bytes present before anything is sized by it, and the bytes decoded are taken
// from `budget` before they are. A header word is read as 8 bytes for UInt64 headers, 4 bytes
// otherwise, so 1- and 2-byte header types cannot be read.
common::Result<DataBuffer, ValidationError> decode_appended(const AppendedData& appended, std::uint32_t offset,
                                                            std::uint64_t count, ScalarType type, EncodingInfo info,
                                                            DecodeBudget& budget);

}  // namespace skelda::xml
