/*
 * Builds small inputs for conversion tests: numbers as bytes in a chosen order, compressed blocks
 * with their header, and the records that carry them. Values become bytes through words or
 * bytes_of, and compress_blocks cuts such bytes into blocks and packs each one. The result can go
 * into a record as inline text, through b64 and array, or as an appended section whose place
 * appended_array gives by offset. Byte order, header type and compressor in info have to agree
 * with those used to build the bytes, as nothing here compares them.
 */
#pragma once
// Helpers of the XML conversion tests: bytes in either order, compressed blocks laid out as
// VTK writes them, and records of one array.

#include <libdeflate.h>
#include <lz4.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/src/internal_error.hpp"
#include "vtk/src/codec/base64.hpp"
#include "vtk/src/model/data_buffer.hpp"
#include "vtk/src/xml/records/vtk_file.hpp"

namespace skelda::xml::testing {

using Bytes = std::vector<std::uint8_t>;

// `values` as `width`-byte unsigned words in `order`.
inline Bytes words(std::initializer_list<std::uint64_t> values, std::size_t width, ByteOrder order) {
  Bytes out;
  for (std::uint64_t v : values) {
    for (std::size_t i = 0; i < width; ++i) {
      // The shift picks which eight bits come next: 0x0102 with width 2 gives 02 01 in little
      // endian and 01 02 otherwise. Bits above the width are dropped, and width may be at most 8
      // to keep the shift below 64.
      const std::size_t shift = order == ByteOrder::LittleEndian ? i : width - 1 - i;
      out.push_back(static_cast<std::uint8_t>(v >> (8 * shift)));
    }
  }
  return out;
}

template <class T>
Bytes bytes_of(const std::vector<T>& values, ByteOrder order) {
  Bytes out;
  DataBuffer(values).write_bytes(out, order);
  return out;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline Bytes bytes_of_text(std::string_view s) { return Bytes(s.begin(), s.end()); }
inline std::string b64(const Bytes& b) { return codec::base64_encode(b); }

inline Bytes zlib(const Bytes& in) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  // Room for the worst case first; the resize below then cuts the buffer to the bytes really
  // written.
  Bytes out(libdeflate_zlib_compress_bound(c, in.size()));
  out.resize(libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

inline Bytes lz4(const Bytes& in) {
  Bytes out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(in.size()))));
  const int n = LZ4_compress_default(reinterpret_cast<const char*>(in.data()), reinterpret_cast<char*>(out.data()),
                                     static_cast<int>(in.size()), static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Compressed data as VTK lays it out: the block header (block count, block size, size of the
// last block, compressed size of each block) and the compressed blocks.
struct Blocks {
  Bytes header;
  Bytes data;
};

inline Blocks compress_blocks(const Bytes& raw, std::size_t block_size, Compressor compressor, std::size_t width,
                              ByteOrder order) {
  Blocks out;
  std::vector<std::uint64_t> sizes;
  for (std::size_t at = 0; at < raw.size(); at += block_size) {
    const Bytes block(raw.begin() + static_cast<std::ptrdiff_t>(at),
                      raw.begin() + static_cast<std::ptrdiff_t>(std::min(raw.size(), at + block_size)));
    const Bytes packed = compressor == Compressor::ZLib ? zlib(block) : lz4(block);
    sizes.push_back(packed.size());
    out.data.insert(out.data.end(), packed.begin(), packed.end());
  }
  // Zero when the blocks divide evenly: 10 bytes in blocks of 4 give three blocks and 2 here, 8
  // bytes give two blocks and 0. A block_size of zero is not allowed, since the loop above would
  // not advance.
  const std::uint64_t last = raw.size() % block_size;
  out.header = words({sizes.size(), block_size, last}, width, order);
  for (std::uint64_t s : sizes) {
    const Bytes w = words({s}, width, order);
    out.header.insert(out.header.end(), w.begin(), w.end());
  }
  return out;
}

// One array record with the given format and content.
inline DataArray array(ScalarType type, DataArrayFormat format, std::string text = {}, std::uint32_t num_comp = 1) {
  DataArray a;
  a.scalar_type = type;
  a.name = "a";
  a.format = format;
  a.num_comp = num_comp;
  // An appended record keeps its content elsewhere, so text is ignored for it. Other formats get
  // one item even when text is empty.
  if (format != DataArrayFormat::Appended) a.data.emplace_back(data_item::Data{std::move(text)});
  return a;
}

inline DataArray appended_array(ScalarType type, std::optional<std::uint32_t> offset) {
  DataArray a = array(type, DataArrayFormat::Appended);
  a.offset = offset;
  return a;
}

inline AppendedData appended(Encoding encoding, Bytes bytes) { return AppendedData{encoding, RawData{std::move(bytes)}}; }

inline EncodingInfo info(ByteOrder order, ScalarType header = ScalarType::UInt64, Compressor c = Compressor::None) {
  return EncodingInfo{order, header, c, 0};
}

}  // namespace skelda::xml::testing
