// Decoding XML data arrays (inline Base64, raw appended, zlib-compressed appended) against a
// memory copy of the decoded bytes, on the threads the library picks and on one. Every rate
// is counted in decoded bytes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/src/parallel.hpp"
#include "inputs.hpp"
#include "memcpy_baseline.hpp"
#include "vtk/src/codec/base64.hpp"
#include "vtk/src/xml/model/decode.hpp"

namespace {

using namespace skelda;  // NOLINT

constexpr std::size_t kValues = 4 << 20;  // 16 MiB of Float32
constexpr std::size_t kBlock = 32768;     // the reference library's block size

// Smooth values, which compress as measured data do.
const std::vector<float>& values() {
  static const std::vector<float> v = [] {
    std::vector<float> out(kValues);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::sin(static_cast<float>(i) * 1e-3f) * 100.0f;
    return out;
  }();
  return v;
}

std::vector<std::uint8_t> payload() {
  std::vector<std::uint8_t> b(kValues * sizeof(float));
  std::memcpy(b.data(), values().data(), b.size());
  return b;
}

void put_u64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

const xml::EncodingInfo kPlain{ByteOrder::LittleEndian, xml::ScalarType::UInt64, xml::Compressor::None, 0};
const xml::EncodingInfo kZlib{ByteOrder::LittleEndian, xml::ScalarType::UInt64, xml::Compressor::ZLib, 0};

xml::DataArray array_of(xml::DataArrayFormat format) {
  xml::DataArray a;
  a.scalar_type = xml::ScalarType::Float32;
  a.name = "values";
  a.format = format;
  if (format == xml::DataArrayFormat::Appended) a.offset = 0;
  return a;
}

// The argument is the thread count: 0 as the library picks it, 1 for one thread; rates are
// counted in wall time, as the work is spread over threads.
void decode(benchmark::State& state, const xml::DataArray& array, const std::optional<xml::AppendedData>& appended,
            xml::EncodingInfo info) {
  common::set_parallel_threads(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    xml::DataArray copy = array;  // decoding consumes the record
    state.ResumeTiming();
    auto r = xml::decode_data_array(std::move(copy), kValues, appended, info);
    if (!r) state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(r);
  }
  common::set_parallel_threads(0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * sizeof(float)));
}

void BM_MemcpyBaseline(benchmark::State& state) { bench::memcpy_baseline(state, payload()); }
BENCHMARK(BM_MemcpyBaseline);

void BM_DecodeInlineBase64(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  put_u64(bytes, kValues * sizeof(float));
  const std::vector<std::uint8_t> p = payload();
  bytes.insert(bytes.end(), p.begin(), p.end());
  xml::DataArray a = array_of(xml::DataArrayFormat::Binary);
  a.data.emplace_back(xml::data_item::Data{codec::base64_encode(bytes)});
  decode(state, a, std::nullopt, kPlain);
}
BENCHMARK(BM_DecodeInlineBase64)->ArgName("threads")->Arg(0)->Arg(1)->UseRealTime();

void BM_DecodeAppendedRaw(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  put_u64(bytes, kValues * sizeof(float));
  const std::vector<std::uint8_t> p = payload();
  bytes.insert(bytes.end(), p.begin(), p.end());
  const xml::AppendedData appended{xml::Encoding::Raw, {std::move(bytes)}};
  decode(state, array_of(xml::DataArrayFormat::Appended), appended, kPlain);
}
BENCHMARK(BM_DecodeAppendedRaw)->ArgName("threads")->Arg(0)->Arg(1)->UseRealTime();

void BM_DecodeAppendedZlib(benchmark::State& state) {
  xml::AppendedData appended{xml::Encoding::Raw, {}};
  appended.data.bytes = bench::zlib_blocks(payload(), 6, kBlock);
  decode(state, array_of(xml::DataArrayFormat::Appended), appended, kZlib);
}
BENCHMARK(BM_DecodeAppendedZlib)->ArgName("threads")->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
