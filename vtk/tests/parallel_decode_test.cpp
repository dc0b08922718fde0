// Decoding on one thread and on several gives the same bytes and the same errors: compressed
// blocks, long Base64 texts and byte-order turning.

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "common/src/debug.hpp"
#include "common/src/parallel.hpp"
#include "vtk/src/codec/base64.hpp"
#include "vtk/src/xml/model/decode.hpp"
#include "vtk/src/xml/model/to_model.hpp"
#include "vtk/src/xml/write/from_model.hpp"
#include "xml_convert_test_util.hpp"

namespace skelda::xml {
namespace {

using namespace testing;  // NOLINT
constexpr auto BE = ByteOrder::BigEndian;
constexpr auto LE = ByteOrder::LittleEndian;
constexpr unsigned kThreadCounts[] = {2, 3, 8};

// Forces the thread count for one scope.
struct Threads {
  explicit Threads(unsigned n) { common::set_parallel_threads(n); }
  ~Threads() { common::set_parallel_threads(0); }
};

// Runs `f` on one thread, then on each of kThreadCounts, and expects the same outcome; gives it.
template <class F>
std::string same_on_any_threads(F f) {
  std::string one;
  {
    const Threads t(1);
    one = f();
  }
  for (const unsigned n : kThreadCounts) {
    const Threads t(n);
    EXPECT_EQ(f(), one) << n << " threads";
  }
  return one;
}

// A short form of bytes that tells different ones apart: their count and a hash.
std::string digest_bytes(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 14695981039346656037u;
  for (const std::uint8_t b : bytes) h = (h ^ b) * 1099511628211u;
  return std::to_string(bytes.size()) + " bytes " + std::to_string(h);
}
std::string digest(const DataBuffer& values) {
  Bytes b;
  values.write_bytes(b, LE);
  return "ok " + common::debug_string(values.scalar_type()) + " " + digest_bytes(b);
}

// The Int32 values of appended raw compressed data, or the error.
std::string outcome(const Bytes& appended_bytes, std::uint64_t count, EncodingInfo i) {
  DecodeBudget budget(appended(Encoding::Raw, appended_bytes));
  auto r = decode_appended(appended(Encoding::Raw, appended_bytes), 0, count, ScalarType::Int32, i, budget);
  return r ? digest(*r) : common::debug_string(r.error());
}

std::vector<std::int32_t> sample_values(std::size_t n) {
  std::vector<std::int32_t> v(n);
  std::iota(v.begin(), v.end(), -100);
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < n; i += 5) v[i] = static_cast<std::int32_t>(rng());
  return v;
}

// Blocks with their raw contents given one by one, so that a block may hold fewer bytes than
// the block size the header declares, or be replaced.
struct BlockList {
  std::size_t block_size;
  std::vector<Bytes> packed;
  std::uint64_t last = 0;

  Bytes file() const {
    std::vector<std::uint64_t> sizes;
    Bytes data;
    for (const Bytes& p : packed) {
      sizes.push_back(p.size());
      data.insert(data.end(), p.begin(), p.end());
    }
    Bytes out = words({packed.size(), block_size, last}, 4, LE);
    for (const std::uint64_t s : sizes) {
      const Bytes w = words({s}, 4, LE);
      out.insert(out.end(), w.begin(), w.end());
    }
    return concat({out, data});
  }
};

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + n)));
}

TEST(ParallelDecode, CompressedBlocks) {
  const std::vector<std::int32_t> values = sample_values(30001);  // a short last block
  const Bytes raw = bytes_of(values, LE);
  const std::string want = digest(DataBuffer(values));
  for (const Compressor c : {Compressor::ZLib, Compressor::LZ4}) {
    for (const std::size_t block : {std::size_t{1000}, std::size_t{4096}, std::size_t{30001 * 4}}) {
      SCOPED_TRACE(common::debug_string(c) + " block " + std::to_string(block));
      const Blocks b = compress_blocks(raw, block, c, 4, LE);
      const EncodingInfo i = info(LE, ScalarType::UInt32, c);
      EXPECT_EQ(same_on_any_threads([&] { return outcome(concat({b.header, b.data}), values.size(), i); }), want);
      // Whole blocks only, and big-endian values.
      const std::vector<std::int32_t> whole(values.begin(),
                                            values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), block / 4 * 3)));
      const Blocks w = compress_blocks(bytes_of(whole, BE), block, c, 4, BE);
      EXPECT_EQ(same_on_any_threads([&] { return outcome(concat({w.header, w.data}), whole.size(), info(BE, ScalarType::UInt32, c)); }),
                digest(DataBuffer(whole)));
    }
  }
}

// A block that gives fewer bytes than it declares has the next blocks' bytes packed right
// after its own, and the first failing block in block order gives the error.
TEST(ParallelDecode, ShortAndFailingBlocks) {
  constexpr std::size_t kBlock = 4000;
  const Bytes raw = bytes_of(sample_values(40 * kBlock / 4), LE);
  const auto blocks_of = [&](Compressor c) {
    BlockList l{kBlock, {}};
    for (std::size_t at = 0; at < raw.size(); at += kBlock) l.packed.push_back(c == Compressor::ZLib ? zlib(slice(raw, at, kBlock)) : lz4(slice(raw, at, kBlock)));
    return l;
  };
  const std::string corrupt_zlib = R"(IO(Custom { kind: InvalidData, error: "corrupt deflate stream" }))";
  const std::string too_large = R"(IO(Custom { kind: InvalidData, error: "zlib stream larger than its declared size" }))";
  const std::string bad_lz4 =
      R"(LZ4DecompressError(Lz4DecompressError { message: "corrupt LZ4 block, or one larger than its declared size" }))";
  for (const Compressor c : {Compressor::ZLib, Compressor::LZ4}) {
    SCOPED_TRACE(common::debug_string(c));
    const auto pack = [&](const Bytes& b) { return c == Compressor::ZLib ? zlib(b) : lz4(b); };
    const EncodingInfo i = info(LE, ScalarType::UInt32, c);
    const std::uint64_t count = raw.size() / 4;

    // Blocks 5 and 17 hold 1000 and 6 bytes of their 4000.
    BlockList short_ones = blocks_of(c);
    short_ones.packed[5] = pack(slice(raw, 5 * kBlock, 1000));
    short_ones.packed[17] = pack(slice(raw, 17 * kBlock, 6));
    Bytes packed_bytes;
    for (std::size_t k = 0; k < 40; ++k) {
      const Bytes part = slice(raw, k * kBlock, k == 5 ? 1000 : k == 17 ? 6 : kBlock);
      packed_bytes.insert(packed_bytes.end(), part.begin(), part.end());
    }
    std::vector<std::int32_t> packed_values(packed_bytes.size() / 4);
    std::memcpy(packed_values.data(), packed_bytes.data(), packed_values.size() * 4);
    EXPECT_EQ(same_on_any_threads([&] { return outcome(short_ones.file(), count, i); }), digest(DataBuffer(packed_values)));

    // An array one value shorter than the blocks: the last block has too little room, unless
    // a short block before it leaves it more.
    const BlockList full = blocks_of(c);
    EXPECT_EQ(same_on_any_threads([&] { return outcome(full.file(), count - 1, i); }), c == Compressor::ZLib ? too_large : bad_lz4);
    BlockList fills = blocks_of(c);
    fills.packed[3] = pack(slice(raw, 3 * kBlock, 12));
    Bytes filled_bytes = concat({slice(raw, 0, 3 * kBlock + 12), slice(raw, 4 * kBlock, raw.size())});
    std::vector<std::int32_t> filled(filled_bytes.size() / 4);
    std::memcpy(filled.data(), filled_bytes.data(), filled_bytes.size());
    EXPECT_EQ(same_on_any_threads([&] { return outcome(fills.file(), count - 1, i); }), digest(DataBuffer(filled)));

    // Corrupt blocks: the earlier one is the error, whichever fails first.
    BlockList corrupt = blocks_of(c);
    corrupt.packed[30] = Bytes(corrupt.packed[30].size(), 0xff);
    corrupt.packed[12] = pack(slice(raw, 12 * kBlock, kBlock + 4));  // more than it declares
    EXPECT_EQ(same_on_any_threads([&] { return outcome(corrupt.file(), count, i); }), c == Compressor::ZLib ? too_large : bad_lz4);
    corrupt.packed[9] = Bytes(corrupt.packed[9].size(), 0xff);
    EXPECT_EQ(same_on_any_threads([&] { return outcome(corrupt.file(), count, i); }), c == Compressor::ZLib ? corrupt_zlib : bad_lz4);

    // A short block, then a corrupt one.
    BlockList both = blocks_of(c);
    both.packed[2] = pack(slice(raw, 2 * kBlock, 40));
    both.packed[20] = Bytes(both.packed[20].size(), 0xff);
    EXPECT_EQ(same_on_any_threads([&] { return outcome(both.file(), count, i); }), c == Compressor::ZLib ? corrupt_zlib : bad_lz4);
  }
}

// The groups of `n` bytes' Base64 text, with `n` around multiples of a chunk.
std::vector<std::size_t> lengths_around_chunks() {
  const std::size_t chunk_bytes = codec::kBase64ChunkChars / 4 * 3;
  std::vector<std::size_t> out = {1, 2, 3, 31, 32, 33};
  for (const std::size_t k : {1, 2, 3}) {
    for (const std::size_t d : {0, 1, 2, 3, 4, 5}) out.push_back(k * chunk_bytes + d - 3);
  }
  return out;
}

std::string decoded(std::string_view text, codec::Base64Mode mode) {
  std::vector<std::uint8_t> out(text.size() % 4 == 0 ? codec::base64_decoded_len(text) : 0);
  auto r = codec::base64_decode_into(text, out, mode);
  return r ? "ok " + digest_bytes(out) : common::debug_string(r.error());
}

TEST(ParallelDecode, Base64Runs) {
  std::mt19937 rng(11);
  for (const std::size_t n : lengths_around_chunks()) {
    SCOPED_TRACE(n);
    Bytes bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    const std::string text = b64(bytes);
    std::vector<std::uint8_t> out(bytes.size());
    for (const unsigned threads : {1u, 2u, 5u}) {
      const Threads t(threads);
      for (const codec::Base64Path path : {codec::Base64Path::Scalar, codec::Base64Path::Avx2}) {
        if (!codec::base64_path_supported(path)) continue;
        std::fill(out.begin(), out.end(), 0);
        ASSERT_TRUE(codec::base64_decode_into(text, out, codec::Base64Mode::Strict, path)) << threads;
        EXPECT_EQ(out, bytes) << threads;
      }
    }
  }
}

TEST(ParallelDecode, Base64Errors) {
  constexpr std::size_t kChunk = codec::kBase64ChunkChars;
  const std::string clean(3 * kChunk + 8, 'A');
  struct Case {
    const char* what;
    std::vector<std::pair<std::size_t, char>> changes;
    std::string want;
  };
  const auto at_end = [&](std::size_t back) { return clean.size() - back; };
  const Case cases[] = {
      {"bad characters in the third and fourth chunks", {{2 * kChunk + 17, '!'}, {3 * kChunk + 1, '*'}},
       "InvalidByte(" + std::to_string(2 * kChunk + 17) + ", 33)"},
      {"bad character ending a chunk", {{kChunk - 1, '#'}, {2 * kChunk, '!'}},
       "InvalidByte(" + std::to_string(kChunk - 1) + ", 35)"},
      {"padding ending a chunk", {{2 * kChunk - 1, '='}}, "InvalidByte(" + std::to_string(2 * kChunk - 1) + ", 61)"},
      {"padding starting a chunk", {{kChunk, '='}, {kChunk + 1, '='}},
       "InvalidByte(" + std::to_string(kChunk) + ", 61)"},
      {"bad last group after good chunks", {{at_end(2), '$'}}, "InvalidByte(" + std::to_string(at_end(2)) + ", 36)"},
      {"trailing bits, two padding characters", {{at_end(3), 'B'}, {at_end(2), '='}, {at_end(1), '='}},
       "InvalidLastSymbol(" + std::to_string(at_end(3)) + ", 66)"},
      {"trailing bits, one padding character", {{at_end(2), 'B'}, {at_end(1), '='}},
       "InvalidLastSymbol(" + std::to_string(at_end(2)) + ", 66)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = clean;
    for (const auto& [at, ch] : c.changes) text[at] = ch;
    EXPECT_EQ(same_on_any_threads([&] { return decoded(text, codec::Base64Mode::Strict); }), c.want);
  }
  // The trailing bits are ignored when allowed.
  std::string bits = clean;
  bits.replace(bits.size() - 2, 2, "B=");
  EXPECT_EQ(same_on_any_threads([&] { return decoded(bits, codec::Base64Mode::AllowTrailingBits); }).substr(0, 3), "ok ");
  EXPECT_EQ(same_on_any_threads([&] { return decoded(clean.substr(1), codec::Base64Mode::Strict); }),
            "InvalidLength");
}

// Inline Base64 arrays decode straight into their values, the header word skipped, on any
// number of threads.
TEST(ParallelDecode, InlineBase64Arrays) {
  const std::size_t chunk_values = codec::kBase64ChunkChars / 4 * 3 / 8;
  for (const std::size_t n : {std::size_t{1}, chunk_values - 1, chunk_values, 2 * chunk_values + 1}) {
    std::vector<double> f64(n);
    for (std::size_t k = 0; k < n; ++k) f64[k] = static_cast<double>(k) / 7;
    for (const ScalarType header : {ScalarType::UInt32, ScalarType::UInt64}) {
      for (const ByteOrder order : {LE, BE}) {
        SCOPED_TRACE(std::to_string(n) + " " + common::debug_string(header) + " " + common::debug_string(order));
        const Bytes bytes = concat({words({n * 8}, header == ScalarType::UInt64 ? 8 : 4, order), bytes_of(f64, order)});
        const DataArray a = array(ScalarType::Float64, DataArrayFormat::Binary, b64(bytes));
        const auto run = [&] {
          auto r = decode_data_array(a, n, std::nullopt, info(order, header));
          return r ? digest(r->data) : common::debug_string(r.error());
        };
        EXPECT_EQ(same_on_any_threads(run), digest(DataBuffer(f64)));
      }
    }
  }
  // A bad character in a late chunk of an array's text.
  std::string text = b64(Bytes(3 * codec::kBase64ChunkChars / 4 * 3, 1));
  text[2 * codec::kBase64ChunkChars + 5] = '.';
  const DataArray bad = array(ScalarType::UInt8, DataArrayFormat::Binary, text);
  EXPECT_EQ(same_on_any_threads([&] { return common::debug_string(decode_data_array(bad, 1, std::nullopt, info(LE)).error()); }),
            "Base64Decode(InvalidByte(" + std::to_string(2 * codec::kBase64ChunkChars + 5) + ", 46))");
}

TEST(ParallelDecode, ByteOrder) {
  std::vector<std::uint64_t> u64(300001);
  std::iota(u64.begin(), u64.end(), 0x0102030405060708u);
  const Bytes be = bytes_of(u64, BE);
  std::vector<std::uint16_t> u16(700001);
  std::iota(u16.begin(), u16.end(), std::uint16_t{3});
  const Bytes be16 = bytes_of(u16, BE);
  for (const unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(threads);
    const Threads t(threads);
    EXPECT_EQ(elements_from_bytes<std::uint64_t>(be, BE), u64);
    EXPECT_EQ(elements_from_bytes<std::uint16_t>(be16, BE), u16);
    std::vector<std::uint64_t> turned(u64);
    to_byte_order(std::span<std::uint64_t>(turned), BE);
    std::vector<std::uint64_t> want(u64.size());
    std::memcpy(want.data(), be.data(), be.size());
    EXPECT_EQ(turned, want);
    EXPECT_EQ(DataBuffer::from_bytes(be, model::ScalarType::U64, BE), DataBuffer(u64));
  }
}

// Writing: the Base64 text of an inline array is made in slices, on several threads when there
// are; the file is the same on any number of threads and reads back as it was.
TEST(ParallelEncode, InlineArraysAreTheSameOnAnyThreads) {
  for (const ByteOrder order : {BE, LE}) {
    for (const std::size_t n : {0, 1, 16383, 16384, 16385, 49153, 100000}) {
      SCOPED_TRACE(std::to_string(n) + " points");
      std::vector<double> xyz(3 * n);
      std::iota(xyz.begin(), xyz.end(), 0.5);
      std::vector<std::uint8_t> bytes(n);
      std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
      std::vector<std::int32_t> ints(n);
      std::iota(ints.begin(), ints.end(), -1000);
      PolyDataPiece piece;
      piece.points = DataBuffer(xyz);
      piece.data.point.push_back(model::DataArray{"b", element_kind::Generic{1}, DataBuffer(bytes)});
      piece.data.point.push_back(model::DataArray{"i", element_kind::Generic{1}, DataBuffer(ints)});
      Vtk vtk;
      vtk.byte_order = order;
      vtk.data = model::DataSet::from_piece(piece);
      std::vector<std::uint8_t> file;
      same_on_any_threads([&] {
        auto written = write_xml_bytes(vtk);
        if (!written) return written.error().to_string();
        file = std::move(written).value();
        return digest_bytes(file);
      });
      auto back = parse_xml_bytes(file);
      ASSERT_TRUE(back.ok()) << back.error().to_string();
      const auto& poly = std::get<model::data_set::PolyData>(back->data);
      const auto& read = std::get<model::piece::Inline<PolyDataPiece>>(poly.pieces.at(0)).data.get();
      EXPECT_EQ(read.points, piece.points);
      EXPECT_EQ(read.data.point, piece.data.point);
    }
  }
}

// A count-prefixed cell list is written as the text of its XML layout, its connectivity (and
// offsets, for cells of one count) made slice by slice as they are encoded, the pages of the
// list read given back as it goes: the same file as from the list in the XML layout, on any
// number of threads, for cells of one count and of several (some of no vertex), in an
// unstructured grid and in the sections of poly data.
TEST(ParallelEncode, CountPrefixedCellsAsTheirXmlLayout) {
  const auto list_of = [](std::uint32_t cells, std::uint32_t points, auto count_of) {
    LegacyCellVertices legacy{cells, {}};
    for (std::uint32_t c = 0; c < cells; ++c) {
      legacy.vertices.push_back(count_of(c));
      for (std::uint32_t k = 0; k < count_of(c); ++k) legacy.vertices.push_back((3 * c + k) % points);
    }
    return legacy;
  };
  constexpr std::uint32_t kPoints = 1000;
  // Lists of more than 4 MiB, whose connectivity takes more than one run of slices.
  const LegacyCellVertices lists[] = {
      list_of(400000, kPoints, [](std::uint32_t) { return 4u; }),
      list_of(450000, kPoints, [](std::uint32_t c) { return c % 7; }),
      list_of(5, kPoints, [](std::uint32_t c) { return c % 2; }),
  };
  const auto grid = [&](CellVertices cells, std::uint32_t num_cells) {
    UnstructuredGridPiece piece;
    piece.points = DataBuffer(std::vector<float>(3 * kPoints, 0.5f));
    piece.cells = model::Cells{std::move(cells), std::vector<model::CellType>(num_cells, model::CellType::Polygon)};
    return model::DataSet::from_piece(std::move(piece));
  };
  const auto poly = [&](CellVertices first, CellVertices second) {
    PolyDataPiece piece;
    piece.points = DataBuffer(std::vector<float>(3 * kPoints, 0.5f));
    piece.verts = std::move(first);
    piece.polys = std::move(second);
    return model::DataSet::from_piece(std::move(piece));
  };
  const auto xml = [](const LegacyCellVertices& l) { return CellVertices(CellVertices(l).into_xml().value()); };
  const std::pair<model::DataSet, model::DataSet> cases[] = {
      {grid(CellVertices(lists[0]), lists[0].num_cells), grid(xml(lists[0]), lists[0].num_cells)},
      {grid(CellVertices(lists[1]), lists[1].num_cells), grid(xml(lists[1]), lists[1].num_cells)},
      {poly(CellVertices(lists[2]), CellVertices(lists[1])), poly(xml(lists[2]), xml(lists[1]))},
  };
  for (const ByteOrder order : {BE, LE}) {
    for (const auto& [legacy, laid_out] : cases) {
      SCOPED_TRACE(common::debug_string(order));
      const auto written = [&order](const model::DataSet& data) {
        Vtk vtk;
        vtk.byte_order = order;
        vtk.data = data;
        auto bytes = write_xml_bytes(std::move(vtk));
        return bytes ? digest_bytes(*bytes) : bytes.error().to_string();
      };
      const std::string want = written(laid_out);
      EXPECT_EQ(same_on_any_threads([&] { return written(legacy); }), want);
    }
  }
}

}  // namespace
}  // namespace skelda::xml
